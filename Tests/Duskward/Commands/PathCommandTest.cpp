// `duskward path`, run as a program, on a small level where a wall stands inside a U of
// one-way links (Tests/Levels/Navigation/WallRoute.json): the smoothed route, checked by
// hand, as text and as JSON; no route (exit 1, with the reason on standard error); bad
// arguments and files (exit 2).
//
// The hand check. Points, all at z 50: N0 (0, 0) -> N1 (0, 600) -> N2 (600, 600) -> N3
// (600, 0), links one-way in that order. The wall is the box x 200..400, y -200..400,
// z -150..250.
// - Start (-50, 0, 50) is 50 from N0 and at least 605 from the others: start point N0.
//   Goal (650, 0, 50) is 50 from N3: goal point N3. The only route is N0, N1, N2, N3.
// - Before smoothing: [goal, N3, N2, N1, N0, start].
// - i = 0: goal -> N2 runs along x 650..600, outside the wall's x range: clear, N3 goes.
//   i = 0 again: goal -> N1 passes (325, 300) halfway, inside the wall: blocked, N2 stays.
// - i = 1: N2 -> N0 runs along x = y and passes (300, 300), inside the wall: blocked, N1
//   stays.
// - i = 2: N1 -> start runs along x -50..0, outside the wall: clear, N0 goes. Three
//   positions are left after i, the loop ends.
// - Result: [goal, N2, N1, start] = (650 0 50), (600 600 50), (0 600 50), (-50 0 50).
#include "Launch/DuskwardProcess.h"
#include "Support/CaseName.h"

#include <gtest/gtest.h>

namespace
{
using DuskTests::PrintTo;

struct FPathCommandCase
{
    const char* Name;
    FString Arguments;
    int ExitCode;
    FString Out;
    /// Text standard error must contain (empty: must be empty).
    FString ErrFragment;
};

class PathCommandTest : public testing::TestWithParam<FPathCommandCase>
{
};

TEST_P(PathCommandTest, PrintsTheRouteGoalFirst)
{
    const FPathCommandCase& Case = GetParam();
    const FProcessResult Result = RunDuskward("path " + Case.Arguments);
    EXPECT_EQ(Result.ExitCode, Case.ExitCode) << Result.Err;
    EXPECT_EQ(Result.Out, Case.Out);
    if (Case.ErrFragment.empty()) EXPECT_EQ(Result.Err, "");
    else EXPECT_NE(Result.Err.find(Case.ErrFragment), FString::npos) << Result.Err;
}

FString NavigationLevel(const char* Name) { return SourceFile(FString("Tests/Levels/Navigation/") + Name); }
const FString WallLevel = NavigationLevel("WallRoute.json");

INSTANTIATE_TEST_SUITE_P(
    Cases, PathCommandTest,
    testing::Values(
        FPathCommandCase{"Text", WallLevel + " --from -50,0,50 --to 650,0,50", 0, "650 0 50\n600 600 50\n0 600 50\n-50 0 50\n", ""},
        FPathCommandCase{"Json", WallLevel + " --from=-50,0,50 --to=650,0,50 --json", 0, "[[650,0,50],[600,600,50],[0,600,50],[-50,0,50]]\n", ""},
        FPathCommandCase{"StartAndGoalAsPassed", WallLevel + " --from 0.1,0,50 --to 1e3,0,5e1", 0, "1000 0 50\n600 600 50\n0 600 50\n0.1 0 50\n", ""},
        FPathCommandCase{"AgainstTheOneWayLinks", WallLevel + " --from 650,0,50 --to -50,0,50", 1, "no route\n",
                         "WallRoute.json: no route: no chain of links leads from \"N3\" (the point nearest the start) to \"N0\" (the point "
                         "nearest the goal); \"N3\" links to no other point\n"},
        FPathCommandCase{"BackAlongTheOneWayLinks", WallLevel + " --from 0,600,50 --to -50,0,50", 1, "no route\n",
                         "WallRoute.json: no route: no chain of links leads from \"N1\" (the point nearest the start) to \"N0\" (the point "
                         "nearest the goal); the links from \"N1\" reach only N2, N3\n"},
        FPathCommandCase{"ALevelWithoutPoints", NavigationLevel("NoPoints.json") + " --from 0,0,0 --to 10,0,0", 1,
                         "no route\n", "NoPoints.json: no route: the level has no navigation points\n"},
        FPathCommandCase{"TwoCoordinates", WallLevel + " --from 1,2 --to 0,0,0", 2, "", "duskward: --from: expected X,Y,Z"},
        FPathCommandCase{"NotANumber", WallLevel + " --from 0,0,0 --to 0,x,0", 2, "", "duskward: --to: expected X,Y,Z"},
        FPathCommandCase{"TrailingText", WallLevel + " --from 0,0,0,1 --to 0,0,0", 2, "", "duskward: --from:"},
        FPathCommandCase{"MissingLevel", NavigationLevel("Missing.json") + " --from 0,0,0 --to 0,0,0", 2, "", "Missing.json"},
        FPathCommandCase{"ALinkToNoActor", NavigationLevel("DanglingNeighbor.json") + " --from 0,0,0 --to 600,0,0", 2, "",
                         "DanglingNeighbor.json:4:119: error: actors[0] \"N0\": properties.Neighbors[1]: no actor named \"Nowhere\""},
        FPathCommandCase{"NotFinite", WallLevel + " --from 0,0,0 --to inf,0,0", 2, "", "duskward: --to: expected X,Y,Z"},
        FPathCommandCase{"MissingOption", WallLevel + " --from 0,0,0", 2, "", "--to"}),
    FCaseName());
} // namespace
