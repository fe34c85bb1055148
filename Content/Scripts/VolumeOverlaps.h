#pragma once
// FVolumeOverlaps: the volumes of one kind (safe zones, chargers) an actor stands in. The
// overlap events keep it up to date; at start of play, before the world's first overlap
// pass, it asks the physics scene what the actor already overlaps, so an actor that starts
// outside every volume never counts as inside, and one that starts inside does at once.
// Volumes that overlap each other count once each: leaving one while still inside another
// keeps the actor inside.
#include "CoreUObject/WeakObjectPtr.h"
#include "Runtime/Actor.h"

namespace DuskwardGraphs
{
class FVolumeOverlaps
{
public:
    explicit FVolumeOverlaps(FName InKind) : Kind(InKind) {}

    /// Fills the list from what Self's collision overlaps right now.
    void Seed(const AActor& Self);
    /// An overlap event with Other; true when the list changed.
    bool Begin(AActor& Other);
    bool End(AActor& Other);
    /// Whether the actor stands in at least one live volume of the kind.
    bool IsInside() const;

private:
    FName Kind;
    TArray<TWeakObjectPtr<AActor>> Volumes;
};
} // namespace DuskwardGraphs
