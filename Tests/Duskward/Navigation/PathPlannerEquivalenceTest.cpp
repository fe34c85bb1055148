// The planner against the reference planner, the plain form of its algorithm
// (FReferencePathPlanner in Tests/Shared/ReferencePathPlanner.h), on generated graphs:
// every route, before and after smoothing, must be the same, position
// for position. The graphs mix in every shape a level can hold: equal-cost ties, one-way
// links, dead ends, self links, repeated links, empty entries, untagged points, points
// sharing a location, walls that block some smoothing traces, and points destroyed
// between searches.
#include "Navigation/PathPlanner.h"
#include "Shared/NavGraphGenerator.h"
#include "Shared/ReferencePathPlanner.h"
#include "Support/CaseName.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
using DuskTests::PrintTo;

struct FEquivalenceCase
{
    const char* Name;
    uint64 Seed;
    FGeneratedNavGraph (*Make)(FNavRandom& Random);
    FNavGraphQuirks Quirks;
    int32 Queries = 300;
    /// Share of points destroyed after the first round of queries (0: none).
    float Destroy = 0.f;
};

FGeneratedNavGraph Geometric(FNavRandom& Random) { return MakeRandomGeometricGraph(Random, 300, 6.f, 200.f, 0.f, 80.f); }
FGeneratedNavGraph GeometricOnRoundNumbers(FNavRandom& Random) { return MakeRandomGeometricGraph(Random, 300, 6.f, 200.f, 50.f); }
FGeneratedNavGraph SparseGeometric(FNavRandom& Random) { return MakeRandomGeometricGraph(Random, 250, 3.f, 200.f, 25.f); }
FGeneratedNavGraph Grid4(FNavRandom&) { return MakeGridGraph(16, 14, 100.f, false); }
FGeneratedNavGraph Grid8(FNavRandom&) { return MakeGridGraph(13, 13, 100.f, true); }
// About one point per cell of a 100-unit lattice, densely linked: many points share a
// location, and many routes into a point improve on one another to exactly the estimate of
// another open point, where an open point keeping its place decides the expansion order.
FGeneratedNavGraph CrowdedLattice(FNavRandom& Random) { return MakeRandomGeometricGraph(Random, 300, 10.f, 100.f, 100.f); }

class PathPlannerEquivalenceTest : public testing::TestWithParam<FEquivalenceCase>
{
protected:
    void SetUp() override
    {
        FNavRandom Random(GetParam().Seed);
        Graph = GetParam().Make(Random);
        ApplyQuirks(Graph, Random, GetParam().Quirks);
        Points = SpawnNavGraph(*World, Graph);
        Planner = World.Spawn<APathPlanner>();
        Requester = World.Spawn<AActor>();
        for (int32 Index = 0; Index < Graph.Num(); ++Index)
            if (Graph.Untagged[Index]) UntaggedLocations.AddUnique(Graph.Locations[Index]);
    }

    // What a round of queries went through, so that each case shows it really reached
    // the shape it is named after (a tie rule that is never exercised proves nothing).
    struct FCoverage
    {
        int32 Routes = 0;
        int32 NoRoutes = 0;
        /// Smoothed routes that kept an intermediate position (a trace was blocked).
        int32 KeptByAWall = 0;
        /// Smoothed routes that dropped an intermediate position (a trace was clear).
        int32 Shortened = 0;
        /// Routes that stand on a point without the tag.
        int32 OverUntagged = 0;
        /// Searches that ended on another point at the goal point's location before the
        /// goal point itself was reached: the route is goal, the goal point, start.
        int32 EndedOnATwin = 0;
    };

    // Runs a round of queries through both, comparing every route before and after
    // smoothing position for position.
    FCoverage CompareRound(FNavRandom& Random, FReferencePathPlanner& Reference)
    {
        FCoverage Coverage;
        TArray<FVector> Reused;
        for (int32 Query = 0; Query < GetParam().Queries; ++Query)
        {
            const FVector Start = MakeQueryPosition(Random, Graph);
            const FVector Goal = MakeQueryPosition(Random, Graph);
            const TArray<FVector> Expected = Reference.FindPath(Requester, Start, Goal, false);
            const TArray<FVector> ExpectedSmoothed = Reference.FindPath(Requester, Start, Goal, true);
            EXPECT_EQ(Planner->FindUnsmoothedPath(Start, Goal), Expected) << "query " << Query << ": " << Start.ToString() << " to " << Goal.ToString();
            EXPECT_EQ(Planner->FindPath(Requester, Start, Goal), ExpectedSmoothed) << "smoothed, query " << Query;
            // Written in place over the last route; every third time toward a position of
            // that route itself, passed by reference.
            Planner->FindPath(Requester, Start, Goal, Reused);
            EXPECT_EQ(Reused, ExpectedSmoothed) << "in place, query " << Query;
            if (Query % 3 == 0 && Reused.Num() > 1)
            {
                const FVector Toward = Reused[1];
                Planner->FindPath(Requester, Reused[Reused.Num() - 1], Reused[1], Reused);
                EXPECT_EQ(Reused, Reference.FindPath(Requester, Start, Toward, true)) << "in place toward its own position, query " << Query;
            }
            if (HasFailure()) break;
            if (Expected.empty())
            {
                ++Coverage.NoRoutes;
                continue;
            }
            ++Coverage.Routes;
            Coverage.KeptByAWall += ExpectedSmoothed.Num() > 2;
            Coverage.Shortened += ExpectedSmoothed.Num() < Expected.Num();
            Coverage.OverUntagged += std::any_of(Expected.begin() + 1, Expected.end() - 1, [&](const FVector& At) { return UntaggedLocations.Contains(At); });
            const FVector StartPointLocation = Reference.FindNearestNavPoint(Start)->GetActorLocation();
            Coverage.EndedOnATwin += Expected.Num() == 3 && Expected[1] != StartPointLocation;
        }
        return Coverage;
    }

    static void ExpectSome(bool bAskedFor, int32 Count, const char* What)
    {
        if (bAskedFor)
        {
            EXPECT_GT(Count, 0) << "the case must hold " << What;
        }
    }

    // Checks that the generated graph holds every shape its quirks ask for.
    void ExpectTheQuirksAreThere() const
    {
        const FNavGraphQuirks& Quirks = GetParam().Quirks;
        int32 SelfLinks = 0, Repeats = 0, EmptyEntries = 0, OneWay = 0, DeadEnds = 0, Shared = 0;
        TArray<bool> Linked(Graph.Locations.size(), false);
        for (int32 From = 0; From < Graph.Num(); ++From)
        {
            const TArray<int32>& List = Graph.Links[From];
            for (int32 Place = 0; Place < List.Num(); ++Place)
            {
                const int32 To = List[Place];
                if (To < 0)
                {
                    ++EmptyEntries;
                    continue;
                }
                Linked[To] = true;
                SelfLinks += To == From;
                Repeats += std::find(List.begin(), List.begin() + Place, To) != List.begin() + Place;
                OneWay += To != From && !Graph.Links[To].Contains(From);
            }
        }
        for (int32 Point = 0; Point < Graph.Num(); ++Point)
        {
            DeadEnds += Linked[Point] && std::none_of(Graph.Links[Point].begin(), Graph.Links[Point].end(), [](int32 To) { return To >= 0; });
            for (int32 Other = 0; Other < Point; ++Other) Shared += Graph.Locations[Other] == Graph.Locations[Point];
        }
        ExpectSome(Quirks.SelfLinks > 0, SelfLinks, "points that list themselves");
        ExpectSome(Quirks.DuplicateLinks > 0, Repeats, "points that list a neighbour twice");
        ExpectSome(Quirks.EmptyEntries > 0, EmptyEntries, "empty entries");
        ExpectSome(Quirks.OneWay > 0, OneWay, "one-way links");
        ExpectSome(Quirks.DeadEnds > 0, DeadEnds, "points that are reached but lead nowhere");
        ExpectSome(Quirks.SharedLocations > 0, Shared, "points sharing a location");
        ExpectSome(Quirks.Untagged > 0, UntaggedLocations.Num(), "points without the tag");
        EXPECT_EQ(Graph.Walls.Num(), Quirks.Walls);
    }

    void ExpectTheRoundCoveredTheCase(const FCoverage& Coverage) const
    {
        const FNavGraphQuirks& Quirks = GetParam().Quirks;
        EXPECT_GT(Coverage.Routes, GetParam().Queries / 50) << "the case must produce routes to compare";
        // A start point without links of its own reaches nothing.
        ExpectSome(Quirks.DeadEnds > 0, Coverage.NoRoutes, "queries without a route");
        ExpectSome(Quirks.Walls > 0, Coverage.KeptByAWall, "smoothed routes where a wall blocked a trace");
        ExpectSome(Quirks.Walls > 0, Coverage.Shortened, "smoothed routes where a trace was clear");
        if (Quirks.Walls == 0)
        {
            EXPECT_EQ(Coverage.KeptByAWall, 0) << "without walls every smoothed route is goal, start";
        }
        ExpectSome(Quirks.Untagged > 0, Coverage.OverUntagged, "routes over points without the tag");
        ExpectSome(Quirks.SharedLocations > 0, Coverage.EndedOnATwin, "searches ended on a twin of the goal point");
    }

    FTestWorld World;
    FGeneratedNavGraph Graph;
    TArray<ANavPoint*> Points;
    APathPlanner* Planner = nullptr;
    AActor* Requester = nullptr;
    TArray<FVector> UntaggedLocations;
};

TEST_P(PathPlannerEquivalenceTest, EveryRouteIsTheReferencesRoute)
{
    ExpectTheQuirksAreThere();
    World.BeginPlay();
    FReferencePathPlanner Reference(*World);
    FNavRandom Random(GetParam().Seed ^ 0xabcdef);
    ExpectTheRoundCoveredTheCase(CompareRound(Random, Reference));
    if (GetParam().Destroy <= 0.f || HasFailure()) return;

    int32 Destroyed = 0;
    for (ANavPoint* Point : Points)
        if (Random.Chance(GetParam().Destroy)) Destroyed += Point->Destroy();
    ASSERT_GT(Destroyed, 0);
    EXPECT_GT(CompareRound(Random, Reference).Routes, 0) << "destroyed, not yet freed";
    World.Step();
    EXPECT_GT(CompareRound(Random, Reference).Routes, 0) << "freed; links to them are now empty entries";
}

// Quirk shares are per point (or per link for one-way).
INSTANTIATE_TEST_SUITE_P(
    Graphs, PathPlannerEquivalenceTest,
    testing::Values(
        FEquivalenceCase{"RandomGeometric", 1, &Geometric, {}},
        FEquivalenceCase{"RandomGeometricOnRoundNumbers", 2, &GeometricOnRoundNumbers, {}},
        FEquivalenceCase{"GridWithEqualCostTies", 3, &Grid4, {}},
        FEquivalenceCase{"GridWithDiagonals", 4, &Grid8, {}},
        FEquivalenceCase{"OneWayLinksAndDeadEnds", 5, &Geometric, {.OneWay = 0.35f, .DeadEnds = 0.1f}},
        FEquivalenceCase{"OneWayGrid", 6, &Grid4, {.OneWay = 0.4f, .DeadEnds = 0.05f}},
        FEquivalenceCase{"SelfRepeatedAndEmptyEntries", 7, &GeometricOnRoundNumbers,
                         {.SelfLinks = 0.3f, .DuplicateLinks = 0.3f, .EmptyEntries = 0.3f}},
        FEquivalenceCase{"UntaggedPoints", 8, &Grid8, {.Untagged = 0.3f}},
        FEquivalenceCase{"PointsSharingALocation", 9, &GeometricOnRoundNumbers, {.SharedLocations = 0.15f}},
        FEquivalenceCase{"SharedLocationsOnAGrid", 10, &Grid4, {.OneWay = 0.2f, .SharedLocations = 0.2f}},
        FEquivalenceCase{"WallsBlockSomeTraces", 11, &Geometric, {.Walls = 10}},
        FEquivalenceCase{"WallsOnAGrid", 12, &Grid4, {.Walls = 8}},
        FEquivalenceCase{"SparseAndBroken", 13, &SparseGeometric, {.OneWay = 0.3f, .DeadEnds = 0.1f, .Walls = 4}, 600},
        FEquivalenceCase{"EverythingAtOnce", 14, &GeometricOnRoundNumbers,
                         {.OneWay = 0.25f, .DeadEnds = 0.05f, .SelfLinks = 0.1f, .DuplicateLinks = 0.1f, .EmptyEntries = 0.1f,
                          .Untagged = 0.15f, .SharedLocations = 0.1f, .Walls = 6}},
        FEquivalenceCase{"CrowdedLattice", 17, &CrowdedLattice, {}, 600},
        FEquivalenceCase{"CrowdedLatticeWithOneWayLinks", 18, &CrowdedLattice, {.OneWay = 0.3f}, 600},
        FEquivalenceCase{"DestroyedPoints", 15, &Geometric, {.Walls = 4}, 200, 0.15f},
        FEquivalenceCase{"DestroyedPointsOnAGrid", 16, &Grid4, {.OneWay = 0.1f, .Untagged = 0.1f}, 200, 0.3f}),
    FCaseName());
} // namespace
