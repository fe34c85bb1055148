#pragma once
// APathPlanner: routes for monsters over the hand-linked navigation points. A route
// attaches start and goal to their nearest points, runs A* along the links (straight-line
// lengths, straight-line estimate to the goal point) and then drops every intermediate
// position that a line trace shows can be skipped.
//
// The planner keeps nothing between searches but its points: it collects them on its first
// search and keeps them for its lifetime (points that leave play drop out). It reads their
// places and links again whenever some point moved, was relinked or left play.
#include "Navigation/NavGraph.h"
#include "Navigation/NavSearchState.h"
#include "Runtime/Actor.h"

class ANavPoint;

class APathPlanner : public AActor
{
    DECLARE_CLASS(APathPlanner, AActor)
public:
    APathPlanner();

    /// A route from start to goal, goal first: goal exactly as passed, the locations of the
    /// route's points from the goal end (less those the smoothing dropped), start exactly as
    /// passed. Empty when no route exists, also when the world holds no navigation point.
    /// requester (may be null) is left out of the smoothing's line traces; the monster
    /// passes itself.
    TArray<FVector> FindPath(AActor* requester, const FVector& start, const FVector& goal);
    /// FindPath's route written into OutPath, whose storage is reused (a monster plans a
    /// route every few frames); empty when no route exists.
    void FindPath(AActor* requester, const FVector& start, const FVector& goal, TArray<FVector>& OutPath);
    /// The same route before smoothing (tools and benchmarks): goal, every point of the
    /// route, start; empty when none exists.
    TArray<FVector> FindUnsmoothedPath(const FVector& start, const FVector& goal);

    /// Fills the planner's list with every live actor of its world that carries the tag
    /// "ANavPoint" and is a navigation point, in the world's order, and takes the picture
    /// of their links. Replaces an earlier list.
    void CollectNavPoints();
    /// The listed point nearest to Position, the earliest listed among equal distances;
    /// null when the list is empty. Collects nothing; sees points that moved or left play.
    ANavPoint* FindNearestNavPoint(const FVector& Position);
    /// The planner's navigation points in order (empty before the first search).
    TArray<ANavPoint*> GetNavPoints() const { return Graph.GetCollectedPoints(); }

    /// Drops every intermediate position past which a trace from the position before it
    /// to the one after it, on ECC_WorldStatic with Params, reports no blocking hit.
    /// The first and last positions always stay.
    static void SmoothPath(const UWorld& World, const FCollisionQueryParams& Params, TArray<FVector>& Path);
    /// The smoothing's trace query: no tag, simple collision, leaving out requester and
    /// the character of player 0 of this planner's world.
    FCollisionQueryParams MakeSmoothingQuery(const AActor* requester) const;

private:
    /// Reads the places and links of Points (the list, in order) and their links' points.
    void TakePicture(const TArray<ANavPoint*>& Points);
    /// Takes the picture of the same list again when some point moved, was relinked or
    /// left play since the last one.
    void RefreshPicture();
    /// Refreshes the picture, and collects when the list is empty (the first search, or
    /// every point has gone). False when there is still no point to search.
    bool PrepareNavPoints();
    /// Runs A* from the point nearest to start; true when it reached the goal point's
    /// location. OutGoalNode is the goal point, from which the route is rebuilt.
    bool SearchRoute(const FVector& start, const FVector& goal, int32& OutGoalNode);
    /// The open point with the lowest estimate (ties: the one that entered first).
    int32 FindLowestScorePoint();
    /// goal, the goal point, its came-from chain back to the start point, start: written
    /// into Path, which held anything before.
    void BuildRoute(int32 GoalNode, const FVector& start, const FVector& goal, TArray<FVector>& Path) const;
    /// The route rebuilt from the goal point into Path, then smoothed.
    void ReconstructPath(AActor* requester, int32 GoalNode, const FVector& start, const FVector& goal, TArray<FVector>& Path);

    /// The list of navigation points and their links, numbered for the search.
    FNavGraph Graph;
    /// Working data of a search, kept only to reuse its memory.
    FNavSearchState Search;
    /// ANavPoint::GetGraphChanges of the planner's world when the picture was taken.
    uint64 PictureChanges = 0;
    /// MakeSmoothingQuery's query, made again in place for every route so that its list of
    /// actors left out keeps its storage.
    FCollisionQueryParams SmoothingQuery;
};
