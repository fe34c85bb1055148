// A misspelt name in a level or its script is one error at its place, with the nearest name
// that fits (did you mean), and nothing more: the actor whose class is misspelt is not
// reported again for its properties, nor by the links and steps that name it. Each case
// changes one name of the clean check level (or adds one step) and runs `duskward check`.
#include "Launch/DuskwardProcess.h"
#include "Support/CaseName.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
using DuskTests::PrintTo;

// One row pairs a single text replacement in the clean level with the whole of what check must
// then print on standard error. Because the test compares all of that output, a second error
// caused by the same misspelling fails the row too.
struct FMisspellingCase
{
    const char* Name;
    /// Replaced once in the clean level...
    const char* Written;
    /// ...by this.
    const char* Misspelt;
    /// The only line check prints after "duskward: FILE:".
    const char* Expected;
};

class MisspellingTest : public testing::TestWithParam<FMisspellingCase>
{
};

// Patches the level's text rather than a parsed document, so the rest of the file keeps its layout
// and the line and column in the expected message can be checked to the character.
TEST_P(MisspellingTest, IsOneErrorWithTheNearestName)
{
    const FMisspellingCase& Case = GetParam();
    FString Text = ReadTextFile(FString(DUSKWARD_SOURCE_DIR) + "/Tests/Levels/Check/Clean.json");
    // Takes the first occurrence, so a row needs enough surrounding text to single out its target.
    // The Class row includes the name West because East is a NavPoint as well.
    const size_t At = Text.find(Case.Written);
    // Stops a row whose text the clean level no longer holds: npos must not reach replace, and the
    // failure then prints the text that was not found.
    ASSERT_NE(At, FString::npos) << Case.Written;
    // The two texts may differ in length. Only what follows the replaced part on that line shifts,
    // so expected columns count in the changed text.
    Text.replace(At, std::strlen(Case.Written), Case.Misspelt);
    FTempFolder Folder("duskward-misspelt");
    const FString Level = Folder.Write("level.json", Text);
    const FProcessResult Result = RunDuskward("check " + ShellQuote(Level));
    // Both checks are EXPECT, so when the exit code is wrong the failure still shows what was
    // printed.
    EXPECT_EQ(Result.ExitCode, 2);
    EXPECT_EQ(Result.Err, "duskward: " + Level + ":" + Case.Expected + "\n");
}

// The clean level's actors are Floor, Start, West, East, Planner and Hunter (lines 4 to 9);
// replacing the end of their array adds a script whose first step is on line 12.
constexpr const char* Actors = "\n  ]\n}";

// Mistaken keys and property names are placed at the key, wrong values at the value. In East's
// line the key "Neighbors" starts at column 104, and the 14 characters up to and including the
// bracket put its first element at 118. In a script step, four spaces, the brace and "at": 1 bring
// the actor, input or spawn value to column 25. The two FarFromAny rows expect no suggestion at
// all, and ActionAsAxis expects advice instead of one, since Jump is spelt correctly but used as
// the wrong kind.
INSTANTIATE_TEST_SUITE_P(
    Names, MisspellingTest,
    testing::Values(
        FMisspellingCase{"Class", "/Script/Duskward.NavPoint\", \"name\": \"West\"", "/Script/Duskward.NavPiont\", \"name\": \"West\"",
                         "6:16: error: actors[2] \"West\": class: no class /Script/Duskward.NavPiont (did you mean \"/Script/Duskward.NavPoint\"?)"},
        FMisspellingCase{"ClassOfAnotherPackage", "/Script/Engine.PlayerStart", "/Script/Duskward.PlayerStart",
                         "5:16: error: actors[1] \"Start\": class: no class /Script/Duskward.PlayerStart (did you mean \"/Script/Engine.PlayerStart\"?)"},
        FMisspellingCase{"ClassCase", "/Script/Duskward.PathPlanner", "/Script/Duskward.Pathplanner",
                         "8:16: error: actors[4] \"Planner\": class: no class /Script/Duskward.Pathplanner (did you mean \"/Script/Duskward.PathPlanner\"?)"},
        FMisspellingCase{"Blueprint", "/Game/Monsters/Blueprints/ScriptedMonster", "/Game/Monsters/Blueprints/ScriptedMonstr",
                         "9:16: error: actors[5] \"Hunter\": class: no class /Game/Monsters/Blueprints/ScriptedMonstr (did you mean "
                         "\"/Game/Monsters/Blueprints/ScriptedMonster\"?)"},
        FMisspellingCase{"ClassFarFromAny", "/Script/Duskward.PathPlanner", "/Script/Duskward.Router",
                         "8:16: error: actors[4] \"Planner\": class: no class /Script/Duskward.Router"},
        FMisspellingCase{"Key", "\"name\": \"East\", \"location\"", "\"name\": \"East\", \"locaton\"",
                         "7:61: error: actors[3] \"East\": locaton: unknown key (did you mean \"location\"?)"},
        FMisspellingCase{"Property", "\"Neighbors\": [\"West\"]", "\"Neighbours\": [\"West\"]",
                         "7:104: error: actors[3] \"East\": properties.Neighbours: NavPoint has no property \"Neighbours\" (did you mean \"Neighbors\"?)"},
        FMisspellingCase{"PropertyFarFromAny", "\"Neighbors\": [\"West\"]", "\"Friends\": [\"West\"]",
                         "7:104: error: actors[3] \"East\": properties.Friends: NavPoint has no property \"Friends\""},
        FMisspellingCase{"BlueprintVariable", "\"RunAwaySpot\"", "\"RunAwaySpto\"",
                         "9:184: error: actors[5] \"Hunter\": properties.RunAwaySpto: ScriptedMonster_C has no property \"RunAwaySpto\" (did you mean "
                         "\"RunAwaySpot\"?)"},
        FMisspellingCase{"Actor", "\"Neighbors\": [\"West\"]", "\"Neighbors\": [\"Wset\"]",
                         "7:118: error: actors[3] \"East\": properties.Neighbors[0]: no actor named \"Wset\" in the level (did you mean \"West\"?)"},
        FMisspellingCase{"ScriptActor", Actors, "\n  ],\n  \"script\": [\n    { \"at\": 1, \"actor\": \"hunter\", \"call\": \"DetectPlayer\" }\n  ]\n}",
                         "12:25: error: script[0]: actor: no actor named \"hunter\" (did you mean \"Hunter\"?)"},
        FMisspellingCase{"ScriptFunction", Actors, "\n  ],\n  \"script\": [\n    { \"at\": 1, \"actor\": \"Hunter\", \"call\": \"DetectPlayr\" }\n  ]\n}",
                         "12:43: error: script[0]: call: ScriptedMonster_C has no function \"DetectPlayr\" (did you mean \"DetectPlayer\"?)"},
        FMisspellingCase{"ScriptProperty", Actors, "\n  ],\n  \"script\": [\n    { \"at\": 1, \"actor\": \"East\", \"set\": \"Neigbors\", \"value\": [] }\n  ]\n}",
                         "12:40: error: script[0]: set: NavPoint has no property \"Neigbors\" (did you mean \"Neighbors\"?)"},
        FMisspellingCase{"Axis", Actors, "\n  ],\n  \"script\": [\n    { \"at\": 1, \"input\": \"MoveFoward\", \"axis\": 1 }\n  ]\n}",
                         "12:25: error: script[0]: input: no key is mapped to the axis \"MoveFoward\" (did you mean \"MoveForward\"?)"},
        FMisspellingCase{"Action", Actors, "\n  ],\n  \"script\": [\n    { \"at\": 1, \"input\": \"Lihgt\", \"pressed\": true }\n  ]\n}",
                         "12:25: error: script[0]: input: no key is mapped to the action \"Lihgt\" (did you mean \"Light\"?)"},
        FMisspellingCase{"ActionAsAxis", Actors, "\n  ],\n  \"script\": [\n    { \"at\": 1, \"input\": \"Jump\", \"axis\": 1 }\n  ]\n}",
                         "12:25: error: script[0]: input: \"Jump\" is an action, not an axis: press it with \"pressed\" instead of \"axis\""}),
    FCaseName());

// Misspells two classes, that of West in the level and that of Extra in a spawn step, and expects
// exactly two lines. The first and third steps set properties on these actors, and the third also
// has West as a value; none of that may add a line.
TEST(Misspelling, AnActorWhoseClassIsMisspeltIsNotReportedAgainByWhatNamesIt)
{
    // West is linked from East, wandered to by Hunter and called by a step and set by another.
    FString Text = ReadTextFile(FString(DUSKWARD_SOURCE_DIR) + "/Tests/Levels/Check/Clean.json");
    // The first NavPoint in the file is West's, so the bare class path is enough here. Its length
    // is 25, and the replacement has the same length, so no column moves.
    Text.replace(Text.find("/Script/Duskward.NavPoint"), 25, "/Script/Duskward.NavPiont");
    Text.replace(Text.rfind("\n  ]\n}"), 6,
                 "\n  ],\n  \"script\": [\n    { \"at\": 1, \"actor\": \"West\", \"set\": \"Neighbors\", \"value\": [] },\n"
                 "    { \"at\": 1, \"spawn\": \"/Script/Duskward.NavPont\", \"name\": \"Extra\" },\n"
                 "    { \"at\": 2, \"actor\": \"Extra\", \"set\": \"Neighbors\", \"value\": [\"West\"] }\n  ]\n}");
    FTempFolder Folder("duskward-misspelt");
    const FString Level = Folder.Write("level.json", Text);
    const FProcessResult Result = RunDuskward("check " + ShellQuote(Level));
    EXPECT_EQ(Result.ExitCode, 2);
    // The comparison fixes the order as well: the actor's error comes before the script's.
    EXPECT_EQ(Result.Err, "duskward: " + Level + ":6:16: error: actors[2] \"West\": class: no class /Script/Duskward.NavPiont (did you mean \"/Script/Duskward.NavPoint\"?)\n"
                          "duskward: " + Level + ":13:25: error: script[1]: spawn: no class /Script/Duskward.NavPont (did you mean \"/Script/Duskward.NavPoint\"?)\n");
}

// Runs check against a private copy of the content folder, so that the game mode can be misspelt
// without touching the real settings.
TEST(Misspelling, AMisspeltGameModeIsOneErrorNotOneForEachStepThatFeedsThePlayer)
{
    FTempFolder Folder("duskward-misspelt");
    // Without the recursive option, copy would leave out the contents of subfolders.
    std::filesystem::copy(FString(DUSKWARD_SOURCE_DIR) + "/Content", Folder.PathOf("Content"), std::filesystem::copy_options::recursive);
    const FString Settings = Folder.Write("Content/Config/Game.json", "{\n  \"GameMode\": \"/Script/Duskward.DuskwardGameMod\"\n}\n");
    FString Text = ReadTextFile(FString(DUSKWARD_SOURCE_DIR) + "/Tests/Levels/Check/Clean.json");
    // Jump and MoveForward are correct names of an action and an axis, so a line about either step
    // could only stem from the unknown game mode.
    Text.replace(Text.rfind("\n  ]\n}"), 6,
                 "\n  ],\n  \"script\": [\n    { \"at\": 1, \"input\": \"Jump\", \"pressed\": true },\n"
                 "    { \"at\": 2, \"input\": \"MoveForward\", \"axis\": 1 }\n  ]\n}");
    const FString Level = Folder.Write("level.json", Text);
    const FProcessResult Result = RunDuskward("--content " + ShellQuote(Folder.PathOf("Content")) + " check " + ShellQuote(Level));
    EXPECT_EQ(Result.ExitCode, 2);
    // The error carries the path of the settings file, where the mistake is, and not that of the
    // level being checked.
    EXPECT_EQ(Result.Err, "duskward: " + Settings + ":2:15: error: GameMode: no class /Script/Duskward.DuskwardGameMod (did you mean \"/Script/Duskward.DuskwardGameMode\"?)\n");
}
} // namespace
