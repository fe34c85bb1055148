/*
 * Keeps one table of collision profiles, keyed by name, for the whole program. The first call of
 * any function here fills it with the built-in profiles; lookups, additions and listings then all
 * work on that same table, so an added profile is found by later lookups.
 */
#include "Runtime/Physics/CollisionProfile.h"

namespace
{
FCollisionProfile MakeProfile(const char* Name, ECollisionEnabled::Type Enabled, ECollisionChannel ObjectType, ECollisionResponse Default,
                              std::initializer_list<TPair<ECollisionChannel, ECollisionResponse>> Exceptions = {})
{
    FCollisionProfile Profile{Name, Enabled, ObjectType, FCollisionResponseContainer(Default)};
    // Runs after the default has filled the responses, so an exception wins for its channel:
    // "Pawn" starts as Block and ends with Visibility on Ignore.
    for (const auto& [Channel, Response] : Exceptions) Profile.Responses.SetResponse(Channel, Response);
    return Profile;
}

TMap<FName, FCollisionProfile>& Profiles()
{
    // Built once, on first use, so callers need no set-up step. Held by reference to a heap object
    // that is not deleted here, it stays usable while other statics are destroyed at exit.
    static TMap<FName, FCollisionProfile>& Table = *[] {
        auto* Built = new TMap<FName, FCollisionProfile>;
        using namespace ECollisionEnabled;
        for (const FCollisionProfile& Profile : {
                 MakeProfile("NoCollision", NoCollision, ECC_WorldStatic, ECR_Ignore),
                 MakeProfile("BlockAll", QueryAndPhysics, ECC_WorldStatic, ECR_Block),
                 MakeProfile("BlockAllDynamic", QueryAndPhysics, ECC_WorldDynamic, ECR_Block),
                 MakeProfile("OverlapAll", QueryOnly, ECC_WorldStatic, ECR_Overlap),
                 MakeProfile("OverlapAllDynamic", QueryOnly, ECC_WorldDynamic, ECR_Overlap),
                 MakeProfile("Pawn", QueryAndPhysics, ECC_Pawn, ECR_Block, {{ECC_Visibility, ECR_Ignore}}),
                 MakeProfile("PhysicsActor", QueryAndPhysics, ECC_PhysicsBody, ECR_Block),
                 MakeProfile("Trigger", QueryOnly, ECC_WorldDynamic, ECR_Overlap, {{ECC_Visibility, ECR_Ignore}, {ECC_Camera, ECR_Ignore}}),
             })
            Built->Add(Profile.Name, Profile);
        return Built;
    }();
    return Table;
}
} // namespace

const FCollisionProfile* UCollisionProfile::FindProfile(FName Name) { return Profiles().Find(Name); }

// The key is taken from the profile's own Name, as for the built-ins.
void UCollisionProfile::AddProfile(const FCollisionProfile& Profile) { Profiles().Add(Profile.Name, Profile); }

TArray<FName> UCollisionProfile::GetProfileNames()
{
    TArray<FName> Names;
    for (const auto& [Name, Profile] : Profiles()) Names.Add(Name);
    return Names;
}
