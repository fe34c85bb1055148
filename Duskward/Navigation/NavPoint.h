#pragma once
// ANavPoint: a marker a level designer places and links by hand to other points. The links
// form the directed graph the path planner searches; monsters also use points directly as
// wander targets and run-away spots.
#include "Runtime/PlaceableActors.h"

class ANavPoint : public ATargetPoint
{
    DECLARE_CLASS(ANavPoint, ATargetPoint)
public:
    /// The tag by which the planner finds navigation points (not by their class).
    static const FName NavPointTag;

    explicit ANavPoint(const FObjectInitializer& ObjectInitializer);

    /// Points reachable directly from this one, one-way, in the order a search examines
    /// them. Editable anywhere; Blueprint read/write. Empty entries are skipped.
    TArray<ANavPoint*> Neighbors;

    /// A copy of Neighbors, in the same order.
    TArray<ANavPoint*> GetNeighbors() const { return Neighbors; }
    /// Straight-line distance in units between this point's location and Other's
    /// (single precision, computed on every call). Other must not be null.
    float DistanceToPoint(const ANavPoint* Other) const;

    /// Leaving play tells the world's planners that their graph lost a point.
    void EndPlay() override;
};
