/*
 * Keeps weak pointers to the volumes of one kind that an actor overlaps. Seed rebuilds the list
 * from a physics query and passes each hit's owner through Begin, the entry the overlap events
 * also use, so the kind filter and duplicate check sit in one place. End drops entries, and
 * IsInside only reads.
 */
#include "VolumeOverlaps.h"

#include "GraphSupport.h"
#include "Runtime/Physics/PhysScene.h"
#include "Runtime/Physics/PhysicsActors.h"
#include "Runtime/PrimitiveComponent.h"
#include "Runtime/World.h"

namespace DuskwardGraphs
{
void FVolumeOverlaps::Seed(const AActor& Self)
{
    Volumes.Empty();
    const UWorld* World = Self.GetWorld();
    if (!World) return;
    for (UActorComponent* Component : Self.GetComponents())
    {
        const auto* Primitive = Cast<UPrimitiveComponent>(Component);
        if (!Primitive || !Primitive->GetPhysicsBody() || !ECollisionEnabled::AllowsQuery(Primitive->GetCollisionEnabled())) continue;
        // The same question the world's overlap pass asks for this component.
        FCollisionQueryParams Params;
        FCollisionResponseParams Responses;
        Primitive->InitSweepCollisionParams(Params, Responses);
        const TArray<UPrimitiveComponent*> Found = World->GetPhysicsScene().OverlapMulti(
            Primitive->GetComponentLocation(), Primitive->GetComponentRotation(), Primitive->GetCollisionObjectType(), Primitive->GetCollisionShape(),
            Params, Responses);
        // Several components of Self or of one volume can report the same owner; Begin keeps it
        // once.
        for (UPrimitiveComponent* Other : Found)
            if (AActor* Owner = Other->GetOwner(); Owner && !Owner->IsPendingKill()) Begin(*Owner);
    }
}

bool FVolumeOverlaps::Begin(AActor& Other)
{
    if (!IsVolumeOfKind(Other, Kind)) return false;
    for (const TWeakObjectPtr<AActor>& Volume : Volumes)
        if (Volume.Get() == &Other) return false;
    Volumes.Add(TWeakObjectPtr<AActor>(&Other));
    return true;
}

bool FVolumeOverlaps::End(AActor& Other)
{
    bool bChanged = false;
    // Runs backwards because RemoveAt shifts later entries down; a forward walk would skip the one
    // after each removal.
    for (int32 Index = Volumes.Num() - 1; Index >= 0; --Index)
    {
        // A volume being destroyed ends its overlaps while its weak pointer already answers
        // none: such entries go as well.
        const AActor* Volume = Volumes[Index].Get();
        if (Volume && Volume != &Other) continue;
        Volumes.RemoveAt(Index);
        bChanged = true;
    }
    // Also true when only a dead entry went, even if Other was never listed.
    return bChanged;
}

bool FVolumeOverlaps::IsInside() const
{
    for (const TWeakObjectPtr<AActor>& Volume : Volumes)
        if (Volume.Get()) return true;
    return false;
}
} // namespace DuskwardGraphs
