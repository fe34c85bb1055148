#include "Runtime/Physics/OverlapEvents.h"
#include "Runtime/Physics/PhysScene.h"
#include "Runtime/PrimitiveComponent.h"
#include "Runtime/World.h"

#include <algorithm>
#include <cstring>

namespace
{
using FPairKey = TPair<int32, int32>;

/// The world's primitive components in the pass's fixed order (actors in spawn order, their
/// components in creation order), numbered again only when the world's list changed.
void IndexComponents(const UWorld& World, FOverlapPassState& State)
{
    if (State.bBuilt && State.Version == World.GetComponentListVersion()) return;
    State.Components.Reset();
    State.Keys.clear();
    for (AActor* Actor : World.GetAllActorsIncludingPendingKill())
        for (UObject* Subobject : Actor->GetOwnedSubobjects())
            if (auto* Primitive = Cast<UPrimitiveComponent>(Subobject)) State.Keys.emplace_back(Primitive, State.Components.Add(Primitive));
    std::sort(State.Keys.begin(), State.Keys.end(), [](const auto& A, const auto& B) { return std::less<const UPrimitiveComponent*>()(A.first, B.first); });
    State.Version = World.GetComponentListVersion();
    State.bBuilt = true;
}

const int32* FindKey(const FOverlapPassState& Index, const UPrimitiveComponent* Component)
{
    const auto It = std::lower_bound(Index.Keys.begin(), Index.Keys.end(), Component, [](const auto& Entry, const UPrimitiveComponent* Wanted) {
        return std::less<const UPrimitiveComponent*>()(Entry.first, Wanted);
    });
    return It != Index.Keys.end() && It->first == Component ? &It->second : nullptr;
}

FPairKey MakeKey(int32 A, int32 B) { return A < B ? FPairKey(A, B) : FPairKey(B, A); }

using ECollisionEnabled::AllowsQuery;

bool IsAlive(const UPrimitiveComponent& Component)
{
    const AActor* Owner = Component.GetOwner();
    return Owner && !Owner->IsPendingKill() && !Component.IsPendingKill();
}

/// Whether the component can overlap anything at this moment.
bool TakesPart(const UPrimitiveComponent& Component)
{
    return IsAlive(Component) && Component.IsRegistered() && Component.GetPhysicsBody() && AllowsQuery(Component.GetCollisionEnabled());
}

ECollisionResponse MutualResponse(const UPrimitiveComponent& A, const UPrimitiveComponent& B)
{
    return std::min(A.GetCollisionResponseToChannel(B.GetCollisionObjectType()), B.GetCollisionResponseToChannel(A.GetCollisionObjectType()));
}

bool HasOverlapResponse(const UPrimitiveComponent& Component)
{
    const auto& Responses = Component.BodyInstance.Responses.Responses;
    static_assert(sizeof(Responses[0]) == 1, "responses are searched as bytes");
    return std::memchr(Responses.data(), ECR_Overlap, Responses.size()) != nullptr;
}

bool IsPawn(const UPrimitiveComponent& Component) { return Component.GetCollisionObjectType() == ECC_Pawn; }

/// Whether Other can form a pair of the wanted kind with Source; asked before their shapes
/// are compared, so that bodies which could never count (the floor under a pawn, which
/// blocks it) cost nothing.
bool CanPair(const UPrimitiveComponent& Source, const UPrimitiveComponent& Other, ECollisionResponse Wanted, bool bPawnsOnly)
{
    return Other.GetOwner() != Source.GetOwner() && TakesPart(Other) && (!bPawnsOnly || IsPawn(Other)) && MutualResponse(Source, Other) == Wanted;
}

/// Finds the pairs that overlap now, by the rules in the header, into State.Current
/// (sorted, without repeats).
void FindCurrentPairs(UWorld& World, FOverlapPassState& State)
{
    FPhysScene& Scene = World.GetPhysicsScene();
    State.Current.clear();
    struct FPairFilter final : FPhysScene::FOverlapFilter
    {
        const UPrimitiveComponent& Source;
        ECollisionResponse Wanted;
        bool bPawnsOnly;
        FPairFilter(const UPrimitiveComponent& InSource, ECollisionResponse InWanted, bool bInPawnsOnly)
            : Source(InSource), Wanted(InWanted), bPawnsOnly(bInPawnsOnly)
        {
        }
        bool MayAccept(ECollisionEnabled::Type Enabled, ECollisionChannel ObjectType, const FCollisionResponseContainer& Responses) const override
        {
            // The parts of CanPair that the settings alone decide.
            return AllowsQuery(Enabled) && (!bPawnsOnly || ObjectType == ECC_Pawn) &&
                   std::min(Source.GetCollisionResponseToChannel(ObjectType), Responses.GetResponse(Source.GetCollisionObjectType())) == Wanted;
        }
        bool Accepts(const UPrimitiveComponent& Other) const override { return CanPair(Source, Other, Wanted, bPawnsOnly); }
    };
    auto Collect = [&](int32 SourceKey, int32 Slot, float Grow, ECollisionResponse Wanted, bool bPawnsOnly) {
        const UPrimitiveComponent& Source = *State.Components[SourceKey];
        Scene.FindComponentOverlaps(Source, Slot, Grow, FPairFilter(Source, Wanted, bPawnsOnly), State.Found);
        for (UPrimitiveComponent* Other : State.Found)
        {
            const int32* OtherKey = FindKey(State, Other);
            if (OtherKey && CanPair(Source, *Other, Wanted, bPawnsOnly)) State.Current.push_back(MakeKey(SourceKey, *OtherKey));
        }
    };
    Scene.BeginOverlapPass();
    for (int32 Key = 0; Key < State.Components.Num(); ++Key)
    {
        const UPrimitiveComponent& Source = *State.Components[Key];
        if (!TakesPart(Source)) continue;
        const bool bPawn = IsPawn(Source);
        if (bPawn || HasOverlapResponse(Source)) Collect(Key, 0, 0.f, ECR_Overlap, false);
        if (bPawn) Collect(Key, 1, FOverlapTracker::TouchTolerance, ECR_Block, true);
    }
    Scene.EndOverlapPass();
    std::sort(State.Current.begin(), State.Current.end());
    State.Current.erase(std::unique(State.Current.begin(), State.Current.end()), State.Current.end());
}

bool Contains(const std::vector<FPairKey>& Sorted, const FPairKey& Pair) { return std::binary_search(Sorted.begin(), Sorted.end(), Pair); }

bool ActorsOverlap(const AActor& A, const AActor& B)
{
    for (UActorComponent* Component : A.GetComponents())
    {
        const auto* Primitive = Cast<UPrimitiveComponent>(Component);
        if (Primitive && Primitive->IsOverlappingActor(&B)) return true;
    }
    return false;
}
} // namespace

void FOverlapTracker::BeginPair(UPrimitiveComponent& A, UPrimitiveComponent& B)
{
    AActor& OwnerA = *A.GetOwner();
    AActor& OwnerB = *B.GetOwner();
    const bool bFirstForActors = !ActorsOverlap(OwnerA, OwnerB);
    A.OverlappingComponents.Add(&B);
    B.OverlappingComponents.Add(&A);
    A.OnComponentBeginOverlap.Broadcast({&OwnerB, &B});
    B.OnComponentBeginOverlap.Broadcast({&OwnerA, &A});
    if (!bFirstForActors) return;
    if (!OwnerA.IsPendingKill()) OwnerA.ReceiveActorBeginOverlap(OwnerB);
    if (!OwnerB.IsPendingKill()) OwnerB.ReceiveActorBeginOverlap(OwnerA);
}

void FOverlapTracker::EndPair(UPrimitiveComponent& A, UPrimitiveComponent& B)
{
    A.OverlappingComponents.Remove(&B);
    B.OverlappingComponents.Remove(&A);
    AActor& OwnerA = *A.GetOwner();
    AActor& OwnerB = *B.GetOwner();
    const bool bLastForActors = !ActorsOverlap(OwnerA, OwnerB);
    // Bound handlers of a destroyed object are skipped by the delegate itself.
    A.OnComponentEndOverlap.Broadcast({&OwnerB, &B});
    B.OnComponentEndOverlap.Broadcast({&OwnerA, &A});
    if (!bLastForActors) return;
    if (!OwnerA.IsPendingKill()) OwnerA.ReceiveActorEndOverlap(OwnerB);
    if (!OwnerB.IsPendingKill()) OwnerB.ReceiveActorEndOverlap(OwnerA);
}

void FOverlapTracker::UpdateOverlaps(UWorld& World)
{
    FOverlapPassState& State = World.GetPhysicsScene().GetOverlapPassState();
    IndexComponents(World, State);
    FindCurrentPairs(World, State);
    // Only the next pass numbers the components again, so handlers that spawn actors leave
    // these lists as they are.
    const TArray<UPrimitiveComponent*>& Components = State.Components;
    const std::vector<FPairKey>& Current = State.Current;

    std::vector<FPairKey>& Previous = State.Previous;
    Previous.clear();
    for (int32 Key = 0; Key < Components.Num(); ++Key)
    {
        UPrimitiveComponent& Component = *Components[Key];
        TArray<UPrimitiveComponent*>& Listed = Component.OverlappingComponents;
        for (int32 Index = 0; Index < Listed.Num();)
        {
            if (const int32* OtherKey = FindKey(State, Listed[Index]))
            {
                Previous.push_back(MakeKey(Key, *OtherKey));
                ++Index;
            }
            else
            {
                UPrimitiveComponent* const Stray = Listed[Index]; // not in this world: never dereferenced
                Listed.Remove(Stray);
            }
        }
    }
    std::sort(Previous.begin(), Previous.end());
    Previous.erase(std::unique(Previous.begin(), Previous.end()), Previous.end());

    // Handlers run between the pairs and may destroy, move or switch off anything, so each
    // pair is checked again just before its events.
    for (const FPairKey& Pair : Previous)
    {
        UPrimitiveComponent& A = *Components[Pair.first];
        UPrimitiveComponent& B = *Components[Pair.second];
        if (!Contains(Current, Pair) && A.IsOverlappingComponent(&B)) EndPair(A, B);
    }
    for (const FPairKey& Pair : Current)
    {
        UPrimitiveComponent& A = *Components[Pair.first];
        UPrimitiveComponent& B = *Components[Pair.second];
        if (!Contains(Previous, Pair) && TakesPart(A) && TakesPart(B) && !A.IsOverlappingComponent(&B)) BeginPair(A, B);
    }

    // Whatever a handler destroyed during this pass is freed at the end of the frame, so its
    // overlaps end now rather than in the next pass.
    for (bool bEnded = true; bEnded;)
    {
        bEnded = false;
        for (UPrimitiveComponent* Component : Components)
        {
            if (Component->OverlappingComponents.empty() || IsAlive(*Component)) continue;
            EndPair(*Component, *Component->OverlappingComponents[0]);
            bEnded = true;
        }
    }
}
