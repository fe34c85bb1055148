// The planner against the plain form of its algorithm (Benchmarks/ReferencePathPlanner.h)
// on generated graphs: every route, before and after smoothing, must be the same, position
// for position. The graphs mix in every shape a level can hold: equal-cost ties, one-way
// links, dead ends, self links, repeated links, empty entries, untagged points, points
// sharing a location, walls that block some smoothing traces, and points destroyed
// between searches.
#include "../../../Benchmarks/ReferencePathPlanner.h"
#include "Duskward/Navigation/NavGraphGenerator.h"
#include "Navigation/PathPlanner.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

namespace
{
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
    }

    // Runs a round of queries through both; returns how many found a route.
    int32 CompareRound(FNavRandom& Random, FReferencePathPlanner& Reference)
    {
        int32 Found = 0;
        for (int32 Query = 0; Query < GetParam().Queries; ++Query)
        {
            const FVector Start = MakeQueryPosition(Random, Graph);
            const FVector Goal = MakeQueryPosition(Random, Graph);
            const TArray<FVector> Expected = Reference.FindPath(Requester, Start, Goal, false);
            EXPECT_EQ(Planner->FindUnsmoothedPath(Start, Goal), Expected) << "query " << Query << ": " << Start.ToString() << " to " << Goal.ToString();
            EXPECT_EQ(Planner->FindPath(Requester, Start, Goal), Reference.FindPath(Requester, Start, Goal, true))
                << "smoothed, query " << Query;
            if (!Expected.empty()) ++Found;
            if (HasFailure()) break;
        }
        return Found;
    }

    FTestWorld World;
    FGeneratedNavGraph Graph;
    TArray<ANavPoint*> Points;
    APathPlanner* Planner = nullptr;
    AActor* Requester = nullptr;
};

TEST_P(PathPlannerEquivalenceTest, EveryRouteIsTheReferencesRoute)
{
    World.BeginPlay();
    FReferencePathPlanner Reference(*World);
    FNavRandom Random(GetParam().Seed ^ 0xabcdef);
    EXPECT_GT(CompareRound(Random, Reference), 0) << "the case must produce routes to compare";
    if (GetParam().Destroy <= 0.f || HasFailure()) return;

    for (ANavPoint* Point : Points)
        if (Random.Chance(GetParam().Destroy)) Point->Destroy();
    CompareRound(Random, Reference); // destroyed, not yet freed
    World.Step();
    CompareRound(Random, Reference); // freed; links to them are now empty entries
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
        FEquivalenceCase{"SparseAndBroken", 13, &SparseGeometric, {.OneWay = 0.3f, .DeadEnds = 0.1f, .Walls = 4}},
        FEquivalenceCase{"EverythingAtOnce", 14, &GeometricOnRoundNumbers,
                         {.OneWay = 0.25f, .DeadEnds = 0.05f, .SelfLinks = 0.1f, .DuplicateLinks = 0.1f, .EmptyEntries = 0.1f,
                          .Untagged = 0.15f, .SharedLocations = 0.1f, .Walls = 6}},
        FEquivalenceCase{"DestroyedPoints", 15, &Geometric, {.Walls = 4}, 200, 0.15f},
        FEquivalenceCase{"DestroyedPointsOnAGrid", 16, &Grid4, {.OneWay = 0.1f, .Untagged = 0.1f}, 200, 0.3f}),
    [](const testing::TestParamInfo<FEquivalenceCase>& Info) { return std::string(Info.param.Name); });
} // namespace
