// `duskward path`, run as a program, on a small level where a wall stands inside a U of
// one-way links (Levels/WallRoute.json): the smoothed route, checked by hand, as text and
// as JSON; no route (exit 1); bad arguments and files (exit 2).
//
// The hand check: start (-50, 0, 50) attaches to N0, goal (650, 0, 50) to N3; the only
// route is N0, N1, N2, N3. Smoothing from the goal end: goal -> N2 is clear (N3 goes),
// goal -> N1 and N2 -> N0 cross the wall (N2 and N1 stay), N1 -> start is clear (N0 goes).
#include "Launch/DuskwardProcess.h"

#include <gtest/gtest.h>

namespace
{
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

const FString WallLevel = SourceFile("Tests/Duskward/Navigation/Levels/WallRoute.json");

INSTANTIATE_TEST_SUITE_P(
    Cases, PathCommandTest,
    testing::Values(
        FPathCommandCase{"Text", WallLevel + " --from -50,0,50 --to 650,0,50", 0, "650 0 50\n600 600 50\n0 600 50\n-50 0 50\n", ""},
        FPathCommandCase{"Json", WallLevel + " --from=-50,0,50 --to=650,0,50 --json", 0, "[[650,0,50],[600,600,50],[0,600,50],[-50,0,50]]\n", ""},
        FPathCommandCase{"StartAndGoalAsPassed", WallLevel + " --from 0.1,0,50 --to 1e3,0,5e1", 0, "1000 0 50\n600 600 50\n0 600 50\n0.1 0 50\n", ""},
        FPathCommandCase{"AgainstTheOneWayLinks", WallLevel + " --from 650,0,50 --to -50,0,50", 1, "no route\n", ""},
        FPathCommandCase{"ALevelWithoutPoints", SourceFile("Tests/Duskward/Navigation/Levels/NoPoints.json") + " --from 0,0,0 --to 10,0,0", 1,
                         "no route\n", ""},
        FPathCommandCase{"TwoCoordinates", WallLevel + " --from 1,2 --to 0,0,0", 2, "", "duskward: --from: expected X,Y,Z"},
        FPathCommandCase{"NotANumber", WallLevel + " --from 0,0,0 --to 0,x,0", 2, "", "duskward: --to: expected X,Y,Z"},
        FPathCommandCase{"TrailingText", WallLevel + " --from 0,0,0,1 --to 0,0,0", 2, "", "duskward: --from:"},
        FPathCommandCase{"MissingLevel", SourceFile("Tests/Duskward/Navigation/Levels/Missing.json") + " --from 0,0,0 --to 0,0,0", 2, "",
                         "Missing.json"},
        FPathCommandCase{"MissingOption", WallLevel + " --from 0,0,0", 2, "", "--to"}),
    [](const testing::TestParamInfo<FPathCommandCase>& Info) { return std::string(Info.param.Name); });
} // namespace
