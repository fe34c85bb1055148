#include "Navigation/PathPlanner.h"

#include "DuskwardModule.h"
#include "Navigation/NavPoint.h"
#include "Runtime/GameFramework/Character.h"
#include "Runtime/GameFramework/GameplayStatics.h"
#include "Runtime/World.h"

IMPLEMENT_REFLECTED_CLASS(APathPlanner, DuskwardPackage) { Desc.ClassFlags = DuskwardExportedClassFlags; }

APathPlanner::APathPlanner() { PrimaryActorTick.bCanEverTick = false; }

void APathPlanner::CollectNavPoints()
{
    TArray<ANavPoint*> Found;
    for (TActorIterator<AActor> It(GetWorld()); It; ++It)
    {
        // The tag decides; the class test only keeps an actor of another class that
        // carries the tag by mistake out of a list of navigation points.
        if (!It->ActorHasTag(ANavPoint::NavPointTag)) continue;
        if (ANavPoint* Point = Cast<ANavPoint>(*It)) Found.Add(Point);
    }
    TakePicture(Found);
}

void APathPlanner::TakePicture(const TArray<ANavPoint*>& Points)
{
    Graph.Build(Points);
    Search.Bind(Graph.GetLocations());
    PictureChanges = ANavPoint::GetGraphChanges(GetWorld());
}

void APathPlanner::RefreshPicture()
{
    if (PictureChanges != ANavPoint::GetGraphChanges(GetWorld())) TakePicture(Graph.GetCollectedPoints());
}

ANavPoint* APathPlanner::FindNearestNavPoint(const FVector& Position)
{
    RefreshPicture();
    const int32 Node = Graph.FindNearest(Position);
    return Node == NoNavNode ? nullptr : Graph.GetPoint(Node);
}

bool APathPlanner::PrepareNavPoints()
{
    RefreshPicture();
    if (Graph.NumCollected() == 0) CollectNavPoints();
    return Graph.NumCollected() > 0;
}

int32 APathPlanner::FindLowestScorePoint() { return Search.PeekLowest(); }

bool APathPlanner::SearchRoute(const FVector& start, const FVector& goal, int32& OutGoalNode)
{
    if (!PrepareNavPoints()) return false;
    const int32 StartNode = Graph.FindNearest(start);
    const int32 GoalNode = Graph.FindNearest(goal);
    OutGoalNode = GoalNode;

    Search.Begin(Graph.GetLocation(GoalNode));
    Search.Open(StartNode, 0.f, NoNavNode);
    for (;;)
    {
        const int32 Current = FindLowestScorePoint();
        // Any point at the goal point's location ends the search; the route is still
        // rebuilt from the goal point itself.
        if (Search.IsAtGoal(Current)) return true;
        const float CurrentCost = Search.CloseLowest(Current);
        const std::span<const FNavGraph::FLink> Links = Graph.GetLinks(Current);
        // Closed: skipped. Open: replaced only by a strictly shorter route. Unseen: opened
        // with the estimate cost + distance from the goal point.
        for (const FNavGraph::FLink& Link : Links) Search.Relax(Link.To, CurrentCost + Link.Length, Current);
        if (!Search.HasOpen()) return false;
    }
}

void APathPlanner::BuildRoute(int32 GoalNode, const FVector& start, const FVector& goal, TArray<FVector>& Path) const
{
    Path.Reset();
    Path.Add(goal);
    Path.Add(Graph.GetLocation(GoalNode));
    // Came-from entries always lead to points closed earlier, so the walk ends, at the
    // start point (the only point without an entry), or at once when the goal point has
    // none of its own.
    for (int32 Node = Search.GetCameFrom(GoalNode); Node != NoNavNode; Node = Search.GetCameFrom(Node))
        Path.Add(Graph.GetLocation(Node));
    Path.Add(start);
}

void APathPlanner::ReconstructPath(AActor* requester, int32 GoalNode, const FVector& start, const FVector& goal, TArray<FVector>& Path)
{
    BuildRoute(GoalNode, start, goal, Path);
    const UWorld* World = GetWorld();
    if (!World) return;
    // MakeSmoothingQuery's query: no tag, simple collision, the requester and the player left out.
    SmoothingQuery.TraceTag = NAME_None;
    SmoothingQuery.bTraceComplex = false;
    SmoothingQuery.IgnoredActors.Reset();
    SmoothingQuery.AddIgnoredActor(requester);
    SmoothingQuery.AddIgnoredActor(UGameplayStatics::GetPlayerCharacter(this, 0));
    SmoothPath(*World, SmoothingQuery, Path);
}

TArray<FVector> APathPlanner::FindPath(AActor* requester, const FVector& start, const FVector& goal)
{
    TArray<FVector> Path;
    FindPath(requester, start, goal, Path);
    return Path;
}

void APathPlanner::FindPath(AActor* requester, const FVector& start, const FVector& goal, TArray<FVector>& OutPath)
{
    // The ends are copied first: either may be a position of the route OutPath held.
    const FVector Start = start, Goal = goal;
    int32 GoalNode = NoNavNode;
    if (!SearchRoute(Start, Goal, GoalNode))
    {
        OutPath.Reset();
        return;
    }
    ReconstructPath(requester, GoalNode, Start, Goal, OutPath);
}

TArray<FVector> APathPlanner::FindUnsmoothedPath(const FVector& start, const FVector& goal)
{
    int32 GoalNode = NoNavNode;
    if (!SearchRoute(start, goal, GoalNode)) return {};
    TArray<FVector> Path;
    BuildRoute(GoalNode, start, goal, Path);
    return Path;
}

FCollisionQueryParams APathPlanner::MakeSmoothingQuery(const AActor* requester) const
{
    FCollisionQueryParams Params(NAME_None, false, requester);
    Params.AddIgnoredActor(UGameplayStatics::GetPlayerCharacter(this, 0));
    return Params;
}

void APathPlanner::SmoothPath(const UWorld& World, const FCollisionQueryParams& Params, TArray<FVector>& Path)
{
    // The reference planner (FReferencePathPlanner, this algorithm written out plainly, which
    // the equivalence test and the navigation benchmark compare with) tests position i
    // against i + 2 and either keeps i + 1 (moving on) or removes it (testing i again).
    // Writing the kept positions forward gives the same traces in the same order without
    // shifting the array on every removal.
    const int32 Count = Path.Num();
    if (Count < 3) return;
    int32 Kept = 1;      // Path[0, Kept) is final; Path[Kept - 1] is position i.
    int32 Middle = 1;    // position i + 1
    for (int32 Next = 2; Next < Count; ++Next)
    {
        FHitResult Hit;
        if (World.LineTraceSingle(Hit, Path[Kept - 1], Path[Next], ECC_WorldStatic, Params)) Path[Kept++] = Path[Middle];
        Middle = Next;
    }
    Path[Kept++] = Path[Middle];
    Path.resize(static_cast<size_t>(Kept));
}
