// The planner's open list: the point with the lowest estimate comes first, and among equal
// estimates the one that entered first, also after a lowered estimate (a point keeps its
// place); only a strictly shorter route replaces a known one; closed points never come back.
#include "Navigation/NavSearchState.h"
#include "Support/CaseName.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>

namespace
{
using DuskTests::PrintTo;

constexpr int32 NumNodes = 8;

struct FStep
{
    enum EKind
    {
        Open,
        /// Reach the point at Cost from point 7.
        Relax,
        ExpectLowestThenClose,
    } Kind;
    int32 Node;
    float Cost = 0.f;
};

struct FOpenListCase
{
    const char* Name;
    /// Each point's straight-line distance from the goal point (points stand on the X axis,
    /// the goal point at the origin, so these are exact).
    std::array<float, NumNodes> Heuristics;
    TArray<FStep> Steps;
};

class NavSearchStateTest : public testing::TestWithParam<FOpenListCase>
{
};

TEST_P(NavSearchStateTest, ExpandsInThePlainListsOrder)
{
    TArray<FVector> Locations;
    for (float Heuristic : GetParam().Heuristics) Locations.Add({Heuristic, 0.f, 0.f});
    FNavSearchState State;
    State.Bind(Locations);
    // Run twice: the second search must not see anything of the first.
    for (int32 Run = 0; Run < 2; ++Run)
    {
        State.Begin(FVector::ZeroVector);
        for (const FStep& Step : GetParam().Steps)
        {
            switch (Step.Kind)
            {
            case FStep::Open:
                ASSERT_FALSE(State.IsOpen(Step.Node) || State.IsClosed(Step.Node));
                State.Open(Step.Node, Step.Cost, NoNavNode);
                EXPECT_TRUE(State.IsOpen(Step.Node));
                break;
            case FStep::Relax:
            {
                const bool bWasOpen = State.IsOpen(Step.Node), bWasClosed = State.IsClosed(Step.Node);
                const float Before = bWasOpen ? State.GetCost(Step.Node) : 0.f;
                const int32 CameFromBefore = State.GetCameFrom(Step.Node);
                State.Relax(Step.Node, Step.Cost, 7);
                const bool bTaken = !bWasClosed && (!bWasOpen || Before > Step.Cost);
                EXPECT_EQ(State.GetCameFrom(Step.Node), bTaken ? 7 : CameFromBefore);
                EXPECT_EQ(State.IsClosed(Step.Node), bWasClosed);
                EXPECT_EQ(State.IsOpen(Step.Node), !bWasClosed);
                if (bTaken)
                {
                    EXPECT_EQ(State.GetCost(Step.Node), Step.Cost);
                }
                break;
            }
            case FStep::ExpectLowestThenClose:
                ASSERT_TRUE(State.HasOpen());
                ASSERT_EQ(State.PeekLowest(), Step.Node);
                State.CloseLowest(Step.Node);
                EXPECT_TRUE(State.IsClosed(Step.Node));
                break;
            }
        }
        EXPECT_FALSE(State.HasOpen());
    }
}

using S = FStep;
INSTANTIATE_TEST_SUITE_P(
    Cases, NavSearchStateTest,
    testing::Values(
        FOpenListCase{"LowestEstimateFirst",
                      {10, 4, 8},
                      {{S::Open, 0, 0}, {S::Open, 1, 3}, {S::Open, 2, 1}, {S::ExpectLowestThenClose, 1}, {S::ExpectLowestThenClose, 2},
                       {S::ExpectLowestThenClose, 0}}},
        FOpenListCase{"EqualEstimatesInOrderOfEntry",
                      {0, 10, 1, 5},
                      {{S::Open, 3, 5}, {S::Open, 1, 0}, {S::Open, 2, 9}, {S::ExpectLowestThenClose, 3}, {S::ExpectLowestThenClose, 1},
                       {S::ExpectLowestThenClose, 2}}},
        // Point 2 entered after point 0; lowering its estimate to 0's keeps it behind 0.
        FOpenListCase{"ALoweredEstimateKeepsItsPlace",
                      {10, 0, 5},
                      {{S::Open, 0, 0}, {S::Open, 2, 8}, {S::Relax, 2, 5}, {S::ExpectLowestThenClose, 0}, {S::ExpectLowestThenClose, 2}}},
        // Point 0 entered first; lowered to tie with a later point, it still goes first.
        FOpenListCase{"AnEarlierPointLoweredToATieGoesFirst",
                      {10, 10},
                      {{S::Open, 0, 10}, {S::Open, 1, 5}, {S::Relax, 0, 5}, {S::ExpectLowestThenClose, 0}, {S::ExpectLowestThenClose, 1}}},
        FOpenListCase{"ALoweredEstimateOvertakes",
                      {10, 1},
                      {{S::Open, 0, 0}, {S::Open, 1, 20}, {S::Relax, 1, 2}, {S::ExpectLowestThenClose, 1}, {S::ExpectLowestThenClose, 0}}},
        FOpenListCase{"RepeatedImprovementsLeaveNoStaleEntryBehind",
                      {10, 1, 0, 0, 12},
                      {{S::Open, 0, 0}, {S::Open, 1, 30}, {S::Relax, 1, 20}, {S::Relax, 1, 12}, {S::Relax, 1, 9},
                       {S::ExpectLowestThenClose, 0}, {S::Open, 4, 0}, {S::ExpectLowestThenClose, 1}, {S::ExpectLowestThenClose, 4}}},
        FOpenListCase{"AnEqualOrLongerRouteChangesNothing",
                      {5, 10},
                      {{S::Open, 0, 5}, {S::Open, 1, 1}, {S::Relax, 0, 5}, {S::Relax, 0, 6}, {S::ExpectLowestThenClose, 0},
                       {S::ExpectLowestThenClose, 1}}},
        FOpenListCase{"AClosedPointIsNeverReopened",
                      {1, 0, 0, 2},
                      {{S::Open, 0, 0}, {S::ExpectLowestThenClose, 0}, {S::Relax, 0, 0}, {S::Relax, 3, 2}, {S::ExpectLowestThenClose, 3}}},
        FOpenListCase{"RelaxingAnUnseenPointOpensIt",
                      {0, 0, 4, 0, 5, 7},
                      {{S::Relax, 2, 3}, {S::Relax, 5, 1}, {S::Relax, 4, 2}, {S::ExpectLowestThenClose, 2}, {S::ExpectLowestThenClose, 4},
                       {S::ExpectLowestThenClose, 5}}},
        FOpenListCase{"PointsOpenedLaterJoinBehindEqualOnes",
                      {7, 0, 0, 0, 0, 4, 6, 6},
                      {{S::Open, 0, 0}, {S::ExpectLowestThenClose, 0}, {S::Open, 5, 4}, {S::Open, 6, 2}, {S::Open, 7, 1},
                       {S::ExpectLowestThenClose, 7}, {S::ExpectLowestThenClose, 5}, {S::ExpectLowestThenClose, 6}}},
        // Enough points for two levels of the heap; estimates 3, 3, then five 4s (point 0
        // lowered to 4 keeps its place as the first to enter), then 5.
        FOpenListCase{"ADeeperHeapKeepsTheOrder",
                      {0, 3, 3, 1, 2, 2, 1, 0},
                      {{S::Open, 0, 5}, {S::Open, 1, 0}, {S::Open, 2, 1}, {S::Open, 3, 3}, {S::Open, 4, 2}, {S::Open, 5, 1}, {S::Open, 6, 4},
                       {S::Open, 7, 4}, {S::Relax, 0, 4}, {S::ExpectLowestThenClose, 1}, {S::ExpectLowestThenClose, 5},
                       {S::ExpectLowestThenClose, 0}, {S::ExpectLowestThenClose, 2}, {S::ExpectLowestThenClose, 3},
                       {S::ExpectLowestThenClose, 4}, {S::ExpectLowestThenClose, 7}, {S::ExpectLowestThenClose, 6}}}),
    FCaseName());

TEST(NavSearchState, ARecordKnowsWhetherItStandsAtTheGoal)
{
    FNavSearchState State;
    State.Bind({{0, 0, 0}, {5, 0, 0}, {5, 0, 0}, {5, 0, 1}});
    State.Begin({5, 0, 0});
    EXPECT_FALSE(State.IsAtGoal(0));
    EXPECT_TRUE(State.IsAtGoal(1));
    EXPECT_TRUE(State.IsAtGoal(2)) << "any point at the goal point's location";
    EXPECT_FALSE(State.IsAtGoal(3)) << "the comparison is exact";
}

TEST(NavSearchState, ANewGraphStartsFromScratch)
{
    FNavSearchState State;
    State.Bind({{0, 0, 0}, {1, 0, 0}});
    State.Begin({0, 0, 0});
    State.Open(1, 0, 0);
    State.Bind({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    State.Begin({0, 0, 0});
    for (int32 Node = 0; Node < 4; ++Node) EXPECT_FALSE(State.IsOpen(Node) || State.IsClosed(Node));
    EXPECT_EQ(State.GetCameFrom(1), NoNavNode);
    EXPECT_FALSE(State.HasOpen());
}
} // namespace
