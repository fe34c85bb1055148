// `duskward check` as a level check: each level of Tests/Levels/Check breaks play in one way,
// and the check prints exactly that warning at the line and column where the actor or value
// stands (the file named as it was given), exits 0 (2 under --werror) and gives the same
// finding as JSON with its pointer; a clean level gets nothing. Script files are checked at
// their own lines, comments in a designer's level do not move the places, and load errors
// carry their places in the JSON too. (A step that names an action as an axis is refused when
// the script loads, as run refuses it: MisspellingTest shows that error at its place.)
#include "Launch/DuskwardProcess.h"
#include "Support/CaseName.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
using DuskTests::PrintTo;

struct FCheckCase
{
    const char* Name;
    /// Every line the check prints after "duskward: FILE:", in order.
    TArray<FString> Warnings;
    /// The JSON pointer of the first warning.
    const char* Pointer;
};

/// Runs a duskward command in the source folder, where the test levels' paths are relative.
FProcessResult RunInSourceFolder(const FString& Arguments)
{
    return RunShellCommand("cd " + ShellQuote(DUSKWARD_SOURCE_DIR) + " && " + ShellQuote(DUSKWARD_EXECUTABLE) + " " + Arguments);
}

FString CheckLevel(const FString& Name) { return "Tests/Levels/Check/" + Name + ".json"; }

class LevelCheckTest : public testing::TestWithParam<FCheckCase>
{
};

TEST_P(LevelCheckTest, WarnsExactlyWhereTheFaultStands)
{
    const FCheckCase& Case = GetParam();
    const FString File = CheckLevel(Case.Name);
    const FProcessResult Result = RunInSourceFolder("check " + ShellQuote(File));
    EXPECT_EQ(Result.ExitCode, 0) << Result.Err;
    EXPECT_EQ(Result.Out, "");
    FString Expected;
    for (const FString& Warning : Case.Warnings) Expected += "duskward: " + File + ":" + Warning + "\n";
    EXPECT_EQ(Result.Err, Expected);

    EXPECT_EQ(RunInSourceFolder("check --werror " + ShellQuote(File)).ExitCode, 2);

    const FProcessResult Json = RunInSourceFolder("check --json " + ShellQuote(File));
    ASSERT_EQ(Json.ExitCode, 0) << Json.Err;
    const FJson Found = FJson::parse(Json.Out);
    ASSERT_EQ(Found.size(), Case.Warnings.size()) << Json.Out;
    const FJson& First = Found[0];
    const FString Place = std::to_string(First["line"].get<int>()) + ":" + std::to_string(First["column"].get<int>());
    EXPECT_EQ(First["file"], File);
    EXPECT_EQ(First["severity"], "warning");
    EXPECT_EQ(First["pointer"], Case.Pointer);
    EXPECT_EQ(Place + ": warning: " + First["message"].get<FString>(), Case.Warnings[0]);
}

INSTANTIATE_TEST_SUITE_P(
    BrokenLevels, LevelCheckTest,
    testing::Values(
        FCheckCase{"NoPlayerStart", {"3:3: warning: no player start (/Script/Engine.PlayerStart): the player appears at the world's origin"}, "/actors"},
        FCheckCase{"TwoPlayerStarts", {"10:5: warning: a second player start: the player starts at \"Start\" and this one is never used"}, "/actors/6"},
        FCheckCase{"StartInWall", {"5:5: warning: the player (at this start) is inside the wall \"Pillar\""}, "/actors/1"},
        FCheckCase{"StartOffTheFloor", {"5:5: warning: the player (at this start) is over no floor: it falls out of the level"}, "/actors/1"},
        FCheckCase{"MonsterInWall", {"10:5: warning: a ScriptedMonster_C is inside the wall \"Pillar\""}, "/actors/6"},
        FCheckCase{"MonsterOffTheFloor", {"9:5: warning: a ScriptedMonster_C is over no floor: it falls out of the level"}, "/actors/5"},
        FCheckCase{"CrateInWall", {"11:5: warning: a PhysicsBox is inside the wall \"Pillar\""}, "/actors/7"},
        FCheckCase{"CrateOffTheFloor", {"10:5: warning: a PhysicsBox is over no floor: it falls out of the level"}, "/actors/6"},
        FCheckCase{"LinkThroughWall",
                   {"6:119: warning: the link from \"West\" to \"East\" runs through the wall \"Pillar\"",
                    "7:118: warning: the link from \"East\" to \"West\" runs through the wall \"Pillar\""},
                   "/actors/2/properties/Neighbors/0"},
        FCheckCase{"OneWayLink",
                   {"7:126: warning: the link from \"East\" to \"North\" is one-way: the way back takes 1781 cm instead of 781 cm (+1000 cm)"},
                   "/actors/3/properties/Neighbors/1"},
        FCheckCase{"WanderPointOutOfReach",
                   {"10:175: warning: \"Far\" cannot be reached over the links from \"East\", the point nearest \"Hunter\": it never gets there"},
                   "/actors/6/properties/WanderPoints/1"},
        FCheckCase{"RunAwaySpotOutOfReach",
                   {"10:199: warning: \"Far\" cannot be reached over the links from \"East\", the point nearest \"Hunter\": it never gets there"},
                   "/actors/6/properties/RunAwaySpot"},
        FCheckCase{"NavPointOutsideTheLevel", {"8:5: warning: the navigation point is outside the level: there is no floor under it"}, "/actors/4"},
        FCheckCase{"ManagerWithoutVolume", {"10:5: warning: PPVol is not set: the manager has no volume, so no vignette shows"}, "/actors/6"},
        FCheckCase{"StepAfterTheEnd", {"13:5: warning: the step at 90 s comes after the play's end (60 s): it never applies"}, "/script/1"},
        FCheckCase{"StepsOutOfOrder", {"13:5: warning: the step at 2 s is listed after one at 5 s (script[0]): it applies first"}, "/script/1"}),
    FCaseName());

TEST(LevelCheck, LevelsWithOnlyWhatTheyNeedGetNothing)
{
    for (const FString& File : {CheckLevel("Clean"), FString("Tests/Levels/Docs/FirstChase.json")})
    {
        const FProcessResult Result = RunInSourceFolder("check --werror " + ShellQuote(File));
        EXPECT_EQ(Result.ExitCode, 0) << File << "\n" << Result.Err;
        EXPECT_EQ(Result.Out, "ok\n") << File;
        EXPECT_EQ(Result.Err, "") << File;
        const FProcessResult Json = RunInSourceFolder("check --json " + ShellQuote(File));
        EXPECT_EQ(Json.Out, "[]\n") << File;
    }
}

TEST(LevelCheck, ScriptFilesAreCheckedAtTheirOwnLines)
{
    FTempFolder Folder("duskward-check");
    const FString Steps = Folder.Write("late.json", "[\n  {\"at\": 1, \"input\": \"Jump\", \"pressed\": true},\n  {\"at\": 30, \"input\": \"Jump\", \"pressed\": false}\n]\n");
    const FProcessResult Result = RunInSourceFolder("check " + ShellQuote(CheckLevel("Clean")) + " --seconds 10 --script " + ShellQuote(Steps));
    EXPECT_EQ(Result.ExitCode, 0) << Result.Err;
    EXPECT_EQ(Result.Err, "duskward: " + Steps + ":3:3: warning: the step at 30 s comes after the play's end (10 s): it never applies\n");

    // The level's own steps come first, then the script file's, each at its own place.
    const FProcessResult Both = RunInSourceFolder("check " + ShellQuote(CheckLevel("StepsOutOfOrder")) + " --seconds 4 --script " + ShellQuote(Steps));
    EXPECT_EQ(Both.Err, "duskward: " + CheckLevel("StepsOutOfOrder") + ":12:5: warning: the step at 5 s comes after the play's end (4 s): it never applies\n"
                        "duskward: " + Steps + ":3:3: warning: the step at 30 s comes after the play's end (4 s): it never applies\n");
    const FJson Json = FJson::parse(RunInSourceFolder("check --json " + ShellQuote(CheckLevel("Clean")) + " --seconds 10 --script " + ShellQuote(Steps)).Out);
    ASSERT_EQ(Json.size(), 1u);
    EXPECT_EQ(Json[0]["pointer"], "/1");
    EXPECT_EQ(Json[0]["line"], 3);
}

TEST(LevelCheck, CommentsInADesignersLevelKeepThePlaces)
{
    FTempFolder Folder("duskward-check");
    FString Text = ReadTextFile(FString(DUSKWARD_SOURCE_DIR) + "/" + CheckLevel("NoPlayerStart"));
    Text.insert(Text.find("\"actors\""), "// the hall; a /* block */ comment\n  /* a block\n     of two lines */ ");
    const FString Level = Folder.Write("commented.json", Text);
    const FProcessResult Result = RunDuskward("check " + ShellQuote(Level));
    EXPECT_EQ(Result.Err, "duskward: " + Level + ":5:22: warning: no player start (/Script/Engine.PlayerStart): the player appears at the world's origin\n");
}

TEST(LevelCheck, ErrorsCarryTheirPlacesAsJsonToo)
{
    FTempFolder Folder("duskward-check");
    const FString Level = Folder.Write("level.json", "{\"actors\": [\n  {\"class\": \"/Script/Engine.StaticBox\", \"name\": \"Floor\", \"extent\": [0, 1, 1]}\n]}\n");
    const FProcessResult Result = RunDuskward("check --json " + ShellQuote(Level));
    EXPECT_EQ(Result.ExitCode, 2);
    const FJson Found = FJson::parse(Result.Out);
    ASSERT_EQ(Found.size(), 1u) << Result.Out;
    EXPECT_EQ(Found[0]["file"], Level);
    EXPECT_EQ(Found[0]["line"], 2);
    EXPECT_EQ(Found[0]["column"], 68);
    EXPECT_EQ(Found[0]["severity"], "error");
    EXPECT_EQ(Found[0]["message"], "actors[0] \"Floor\": extent: every half size must be more than 0");
}
} // namespace
