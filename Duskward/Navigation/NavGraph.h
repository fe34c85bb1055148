#pragma once
// FNavGraph: the planner's picture of its navigation points, taken when it collects them:
// the collected (tagged) points and every untagged point their links reach, numbered so
// that points near each other in the level get numbers near each other (a search then
// touches few cache lines); each point's links resolved once to numbers, in Neighbors
// order, with their lengths; locations in a flat array; and a grid that finds the collected
// point nearest to a position, the earlier collected among equal distances.
//
// Distances are computed once with the same single-precision operations the points
// themselves use, so every value a search reads is bit for bit the value it would compute
// from the actors. The picture is taken again whenever a point moved, was relinked or left
// play (ANavPoint counts those changes), so a search never reads a stale place or link;
// testing every point's actor before every search would cost more than the search.
#include "CoreUObject/WeakObjectPtr.h"
#include "Navigation/NavPointGrid.h"

#include <span>

class ANavPoint;

class FNavGraph
{
public:
    struct FLink
    {
        int32 To;
        /// FVector::Dist between the two points' locations.
        float Length;
    };

    /// Takes the picture. Collected are the points a search may start or end at, in order,
    /// all in play (the planner's list: live actors, or the live points of the last picture).
    void Build(const TArray<ANavPoint*>& Collected);

    int32 Num() const { return Locations.Num(); }
    /// Collected points in the picture.
    int32 NumCollected() const { return CollectedNodes.Num(); }

    const FVector& GetLocation(int32 Node) const { return Locations[Node]; }
    /// Every point's location, by number.
    const TArray<FVector>& GetLocations() const { return Locations; }
    /// Links of a point in Neighbors order (empty entries and points leaving play left out).
    std::span<const FLink> GetLinks(int32 Node) const
    {
        return {Links.data() + LinkStart[Node], static_cast<size_t>(LinkStart[Node + 1] - LinkStart[Node])};
    }
    /// The actor behind a number, or null once it has left play.
    ANavPoint* GetPoint(int32 Node) const;
    /// The collected points still in play, in collection order.
    TArray<ANavPoint*> GetCollectedPoints() const;

    /// The collected point nearest to Position (FVector::Dist; ties to the earlier
    /// collected); NoNavNode when there is none.
    int32 FindNearest(const FVector& Position) const
    {
        const int32 Place = Nearest.FindNearest(Position);
        return Place == NoNavNode ? NoNavNode : CollectedNodes[Place];
    }

private:
    TArray<TWeakObjectPtr<ANavPoint>> Points;
    TArray<FVector> Locations;
    /// Links of point N are Links[LinkStart[N] .. LinkStart[N + 1]).
    TArray<int32> LinkStart;
    TArray<FLink> Links;
    /// Number of each collected point, by its place in the collection.
    TArray<int32> CollectedNodes;
    FNavPointGrid Nearest;
};
