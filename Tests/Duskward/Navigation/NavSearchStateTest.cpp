// The planner's open list: the point with the lowest estimate comes first, and among equal
// estimates the one that entered first, also after a lowered estimate (a point keeps its
// place); only a strictly shorter route replaces a known one; closed points never come back.
#include "Navigation/NavSearchState.h"

#include <gtest/gtest.h>

namespace
{
struct FStep
{
    enum EKind
    {
        Open,
        /// Reach the point at Cost from point 7; Heuristic is used only if it is unseen.
        Relax,
        ExpectLowestThenClose,
    } Kind;
    int32 Node;
    float Cost = 0.f;
    float Heuristic = 0.f;
};

struct FOpenListCase
{
    const char* Name;
    TArray<FStep> Steps;
};

class NavSearchStateTest : public testing::TestWithParam<FOpenListCase>
{
};

TEST_P(NavSearchStateTest, ExpandsInThePlainListsOrder)
{
    FNavSearchState State;
    // Run twice: the second search must not see anything of the first.
    for (int32 Run = 0; Run < 2; ++Run)
    {
        State.Begin(8);
        for (const FStep& Step : GetParam().Steps)
        {
            switch (Step.Kind)
            {
            case FStep::Open:
                ASSERT_FALSE(State.IsOpen(Step.Node) || State.IsClosed(Step.Node));
                State.Open(Step.Node, Step.Cost, {Step.Heuristic, false}, NoNavNode);
                break;
            case FStep::Relax:
            {
                const bool bWasOpen = State.IsOpen(Step.Node), bWasClosed = State.IsClosed(Step.Node);
                const float Before = bWasOpen ? State.GetCost(Step.Node) : 0.f;
                const int32 CameFromBefore = State.GetCameFrom(Step.Node);
                bool bAskedForHeuristic = false;
                State.Relax(Step.Node, Step.Cost, 7, [&] {
                    bAskedForHeuristic = true;
                    return FNavSearchState::FGoalRelation{Step.Heuristic, false};
                });
                EXPECT_EQ(bAskedForHeuristic, !bWasOpen && !bWasClosed) << "the heuristic is computed once, on first reaching a point";
                const bool bTaken = !bWasClosed && (!bWasOpen || Before > Step.Cost);
                EXPECT_EQ(State.GetCameFrom(Step.Node), bTaken ? 7 : CameFromBefore);
                EXPECT_EQ(State.IsClosed(Step.Node), bWasClosed);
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
                      {{S::Open, 0, 0, 10}, {S::Open, 1, 3, 4}, {S::Open, 2, 1, 8}, {S::ExpectLowestThenClose, 1},
                       {S::ExpectLowestThenClose, 2}, {S::ExpectLowestThenClose, 0}}},
        FOpenListCase{"EqualEstimatesInOrderOfEntry",
                      {{S::Open, 3, 5, 5}, {S::Open, 1, 0, 10}, {S::Open, 2, 9, 1}, {S::ExpectLowestThenClose, 3},
                       {S::ExpectLowestThenClose, 1}, {S::ExpectLowestThenClose, 2}}},
        // Point 2 entered after point 0; lowering its estimate to 0's keeps it behind 0.
        FOpenListCase{"ALoweredEstimateKeepsItsPlace",
                      {{S::Open, 0, 0, 10}, {S::Open, 2, 8, 5}, {S::Relax, 2, 5}, {S::ExpectLowestThenClose, 0},
                       {S::ExpectLowestThenClose, 2}}},
        // Point 0 entered first; lowered to tie with a later point, it still goes first.
        FOpenListCase{"AnEarlierPointLoweredToATieGoesFirst",
                      {{S::Open, 0, 10, 10}, {S::Open, 1, 5, 10}, {S::Relax, 0, 5}, {S::ExpectLowestThenClose, 0},
                       {S::ExpectLowestThenClose, 1}}},
        FOpenListCase{"ALoweredEstimateOvertakes",
                      {{S::Open, 0, 0, 10}, {S::Open, 1, 20, 1}, {S::Relax, 1, 2}, {S::ExpectLowestThenClose, 1},
                       {S::ExpectLowestThenClose, 0}}},
        FOpenListCase{"RepeatedImprovementsLeaveNoStaleEntryBehind",
                      {{S::Open, 0, 0, 10}, {S::Open, 1, 30, 1}, {S::Relax, 1, 20}, {S::Relax, 1, 12},
                       {S::Relax, 1, 9}, {S::ExpectLowestThenClose, 0}, {S::Open, 4, 0, 12}, {S::ExpectLowestThenClose, 1},
                       {S::ExpectLowestThenClose, 4}}},
        FOpenListCase{"AnEqualOrLongerRouteChangesNothing",
                      {{S::Open, 0, 5, 5}, {S::Open, 1, 1, 10}, {S::Relax, 0, 5}, {S::Relax, 0, 6},
                       {S::ExpectLowestThenClose, 0}, {S::ExpectLowestThenClose, 1}}},
        FOpenListCase{"AClosedPointIsNeverReopened",
                      {{S::Open, 0, 0, 1}, {S::ExpectLowestThenClose, 0}, {S::Relax, 0, 0}, {S::Relax, 3, 2, 2},
                       {S::ExpectLowestThenClose, 3}}},
        FOpenListCase{"RelaxingAnUnseenPointOpensIt",
                      {{S::Relax, 2, 3, 4}, {S::Relax, 5, 1, 7}, {S::Relax, 4, 2, 5}, {S::ExpectLowestThenClose, 2},
                       {S::ExpectLowestThenClose, 4}, {S::ExpectLowestThenClose, 5}}},
        FOpenListCase{"PointsOpenedLaterJoinBehindEqualOnes",
                      {{S::Open, 0, 0, 7}, {S::ExpectLowestThenClose, 0}, {S::Open, 5, 4, 4}, {S::Open, 6, 2, 6},
                       {S::Open, 7, 1, 6}, {S::ExpectLowestThenClose, 7}, {S::ExpectLowestThenClose, 5},
                       {S::ExpectLowestThenClose, 6}}}),
    [](const testing::TestParamInfo<FOpenListCase>& Info) { return std::string(Info.param.Name); });

TEST(NavSearchState, AGrownGraphStartsFromScratch)
{
    FNavSearchState State;
    State.Begin(2);
    State.Open(1, 0, {0, false}, NoNavNode);
    State.Begin(4);
    for (int32 Node = 0; Node < 4; ++Node) EXPECT_FALSE(State.IsOpen(Node) || State.IsClosed(Node));
    EXPECT_EQ(State.GetCameFrom(1), NoNavNode);
    EXPECT_FALSE(State.HasOpen());
}
} // namespace
