/*
 * Maps collision channels to names and back through one table, and resolves the weak references of
 * a hit.
 */
#include "Runtime/EngineTypes.h"
#include "Runtime/Actor.h"
#include "Runtime/PrimitiveComponent.h"

const FCollisionResponseParams FCollisionResponseParams::DefaultResponseParam{};

namespace
{
// Indexed by channel, so the entries must keep the enum's order.
const char* const ChannelNames[ECC_MAX] = {
    "WorldStatic", "WorldDynamic", "Pawn", "Visibility", "Camera", "PhysicsBody", "Vehicle", "Destructible", "GameTraceChannel1", "GameTraceChannel2",
};
} // namespace

const char* GetCollisionChannelName(ECollisionChannel Channel) { return Channel < ECC_MAX ? ChannelNames[Channel] : "Unknown"; }

ECollisionChannel FindCollisionChannel(const FString& Name)
{
    // Exact match; "Unknown" is not in the table, so it gives ECC_MAX.
    for (int32 Index = 0; Index < ECC_MAX; ++Index)
        if (Name == ChannelNames[Index]) return ECollisionChannel(Index);
    return ECC_MAX;
}

AActor* FHitResult::GetActor() const { return Actor.Get(); }
UPrimitiveComponent* FHitResult::GetComponent() const { return Component.Get(); }
