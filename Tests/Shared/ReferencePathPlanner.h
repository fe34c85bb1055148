#pragma once
// FReferencePathPlanner: the path planner's algorithm written out plainly, with the same
// choices as APathPlanner (no point: no route; empty Neighbors entries skipped; points that
// left play drop out of the list and are never stepped on). Arrays with linear scans, maps
// keyed by point, every distance recomputed from the actors at each use.
//
// It is the reference the planner is checked against (Tests/Duskward/Navigation) and timed
// against (Benchmarks/NavigationBenchmark.cpp). It is header-only so that both programs can
// build it.
#include "Navigation/NavPoint.h"
#include "Runtime/GameFramework/Character.h"
#include "Runtime/GameFramework/GameplayStatics.h"
#include "Runtime/World.h"

#include <algorithm>

// Searches the world's tagged nav points for a route between two positions. FindPath drops dead
// points, picks those nearest to Start and Goal, and expands the open point with the lowest cost
// plus straight-line estimate until it reaches the goal point's location. ReconstructPath follows
// the recorded predecessors back, so the returned array runs from Goal to Start, and SmoothPath
// may then thin it. NavPoints carries over between calls; the search lists and maps start afresh.
class FReferencePathPlanner
{
public:
    explicit FReferencePathPlanner(const UWorld& InWorld) : World(InWorld) {}

    TArray<TWeakObjectPtr<ANavPoint>> NavPoints;

    void CollectNavPoints()
    {
        for (TActorIterator<AActor> It(&World); It; ++It)
            if (It->ActorHasTag(ANavPoint::NavPointTag))
                if (ANavPoint* Point = Cast<ANavPoint>(*It)) NavPoints.Add(Point);
    }

    // Needs a non-empty NavPoints whose entries are all live, since the pointers are used
    // unchecked; FindPath prunes and refills the list first. On equal distances the earlier entry
    // stays.
    ANavPoint* FindNearestNavPoint(const FVector& Position) const
    {
        ANavPoint* Candidate = NavPoints[0].Get();
        float BestDistance = FVector::Dist(Candidate->GetActorLocation(), Position);
        for (const TWeakObjectPtr<ANavPoint>& Entry : NavPoints)
        {
            ANavPoint* Point = Entry.Get();
            const float Distance = FVector::Dist(Point->GetActorLocation(), Position);
            if (Distance < BestDistance)
            {
                Candidate = Point;
                BestDistance = Distance;
            }
        }
        return Candidate;
    }

    // OpenList must not be empty, and each point in it needs an entry in Estimates, as the lookup
    // is dereferenced directly. Equal estimates go to the point nearest the front of the list.
    static ANavPoint* FindLowestScorePoint(const TArray<ANavPoint*>& OpenList, const TMap<ANavPoint*, float>& Estimates)
    {
        ANavPoint* Candidate = OpenList[0];
        float BestEstimate = *Estimates.Find(Candidate);
        for (ANavPoint* Point : OpenList)
        {
            const float Estimate = *Estimates.Find(Point);
            if (Estimate < BestEstimate)
            {
                Candidate = Point;
                BestEstimate = Estimate;
            }
        }
        return Candidate;
    }

    /// bSmooth false returns the route as rebuilt, before smoothing.
    TArray<FVector> FindPath(const AActor* Requester, const FVector& Start, const FVector& Goal, bool bSmooth = true)
    {
        NavPoints.erase(std::remove_if(NavPoints.begin(), NavPoints.end(), [](const auto& Point) { return !Point.IsValid(); }),
                        NavPoints.end());
        // The world is scanned only when no live point is left; otherwise the list is used as it
        // stands.
        if (NavPoints.Num() == 0) CollectNavPoints();
        if (NavPoints.Num() == 0) return {};

        ANavPoint* StartPoint = FindNearestNavPoint(Start);
        ANavPoint* GoalPoint = FindNearestNavPoint(Goal);
        TArray<ANavPoint*> OpenList;
        TArray<ANavPoint*> ClosedList;
        TMap<ANavPoint*, float> CostSoFar;
        TMap<ANavPoint*, float> Estimates;
        TMap<ANavPoint*, ANavPoint*> CameFrom;
        OpenList.Add(StartPoint);
        CostSoFar.Add(StartPoint, 0.f);
        Estimates.Add(StartPoint, 0.f + FVector::Dist(GoalPoint->GetActorLocation(), StartPoint->GetActorLocation()));

        for (;;)
        {
            ANavPoint* Current = FindLowestScorePoint(OpenList, Estimates);
            if (Current->GetActorLocation() == GoalPoint->GetActorLocation())
                return ReconstructPath(Requester, CameFrom, GoalPoint, Start, Goal, bSmooth);
            OpenList.RemoveAt(OpenList.Find(Current));
            ClosedList.Add(Current);

            for (ANavPoint* Neighbor : Current->GetNeighbors())
            {
                if (!Neighbor || Neighbor->IsPendingKill()) continue;
                if (ClosedList.Contains(Neighbor)) continue;
                const float Tentative = *CostSoFar.Find(Current) + Current->DistanceToPoint(Neighbor);
                // An open neighbour changes only for a strictly shorter way: with 500 recorded,
                // 450 replaces it and another 500 does not.
                if (OpenList.Contains(Neighbor) && !(*CostSoFar.Find(Neighbor) > Tentative)) continue;
                CameFrom.Add(Neighbor, Current);
                CostSoFar.Add(Neighbor, Tentative);
                Estimates.Add(Neighbor, Tentative + FVector::Dist(GoalPoint->GetActorLocation(), Neighbor->GetActorLocation()));
                if (!OpenList.Contains(Neighbor)) OpenList.Add(Neighbor);
            }
            // With nothing left to expand, the goal point cannot be reached.
            if (OpenList.Num() == 0) return {};
        }
    }

    TArray<FVector> ReconstructPath(const AActor* Requester, const TMap<ANavPoint*, ANavPoint*>& CameFrom, ANavPoint* GoalPoint,
                                    const FVector& Start, const FVector& Goal, bool bSmooth) const
    {
        TArray<FVector> Path;
        Path.Add(Goal);
        Path.Add(GoalPoint->GetActorLocation());
        ANavPoint* Point = GoalPoint;
        // The start point is closed before any neighbour is looked at, so it never gets an entry
        // in CameFrom, and that ends the walk.
        while (ANavPoint* const* Previous = CameFrom.Find(Point))
        {
            Point = *Previous;
            Path.Add(Point->GetActorLocation());
        }
        Path.Add(Start);
        if (bSmooth) SmoothPath(Requester, Path);
        return Path;
    }

    // Drops a point when the trace between the points on either side of it hits nothing; both ends
    // stay. With G, C, B, A, S: G to B is clear, so C goes; G to A is blocked, so Index moves on
    // to B; B to S is clear, so A goes, leaving G, B, S.
    void SmoothPath(const AActor* Requester, TArray<FVector>& Path) const
    {
        FCollisionQueryParams Params(NAME_None, false);
        // The requester and the player are ignored so that their own bodies do not count as
        // obstacles.
        Params.AddIgnoredActor(Requester);
        Params.AddIgnoredActor(UGameplayStatics::GetPlayerCharacter(&World, 0));
        int32 Index = 0;
        while (Index < Path.Num() - 2)
        {
            FHitResult Hit;
            if (World.LineTraceSingle(Hit, Path[Index], Path[Index + 2], ECC_WorldStatic, Params)) ++Index;
            else Path.RemoveAt(Index + 1);
        }
    }

private:
    const UWorld& World;
};
