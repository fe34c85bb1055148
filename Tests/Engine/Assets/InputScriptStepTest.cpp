// The "input" script step: checked against the project's input settings when the script
// loads, applied by pressing the mapped key of the first player's controller.
#include "Assets/InputSettingsReader.h"
#include "Assets/ScriptStep.h"
#include "Engine/Assets/ContentTestHelpers.h"
#include "Engine/GameFramework/GameFrameworkTestActors.h"
#include "Support/CaseName.h"

#include <gtest/gtest.h>

namespace
{
using DuskTests::PrintTo;

// Loads Text as a script whose messages begin with "script.json". Text has to be valid JSON, since
// Problems goes only to ParseScript and not to the JSON parser. With bWithPlayer false no player
// class is named, and "input" steps are then refused.
TArray<FScriptEntry> Parse(const char* Text, FLoadProblems& Problems, bool bWithPlayer = true)
{
    FScriptNames Names;
    if (bWithPlayer) Names.SetPlayer(ACharacter::StaticClass());
    return ParseScript(FJson::parse(Text), "script.json", Names, Problems);
}

// Applies the steps by hand, one after another, so their "at" times play no part here.
TEST(InputScriptStep, PressesAndHoldsTheMappedKeys)
{
    FLoadProblems Problems;
    TArray<FScriptEntry> Steps = Parse(R"([
        {"at": 0.5, "input": "Sprint", "pressed": true},
        {"at": 0.5, "input": "MoveForward", "axis": -0.3},
        {"at": 1.0, "input": "Sprint", "pressed": false}])", Problems);
    ASSERT_TRUE(Problems.IsEmpty()) << Problems.ToString();
    ASSERT_EQ(Steps.Num(), 3);
    EXPECT_EQ(Steps[0].Verb, "input");

    FGameFrameworkTestWorld World;
    // The player has to be started first, because the next line reaches the input through its
    // controller.
    ASSERT_TRUE(World.GameMode->StartPlayer(ACharacter::StaticClass(), {}));
    FPlayerInput& Input = World.GetController()->GetPlayerInput();
    // The project's settings, as the script was checked against them.
    Input.SetSettings(FInputSettingsReader::GetProjectSettings());
    // Taken after SetSettings, so the key lookups below use the mappings just installed.
    const FInputSettings& Settings = Input.GetSettings();
    FWorldRunContext Context(*World);

    // Apply writes the step's trace fields into this object.
    FJson Event = FJson::object();
    ASSERT_TRUE(Steps[0].Step->Apply(Context, Event));
    EXPECT_EQ(Event["input"], "Sprint");
    EXPECT_EQ(Event["pressed"], true);
    EXPECT_TRUE(Input.IsKeyDown(Settings.FindActionKey("Sprint")));

    Event = FJson::object();
    ASSERT_TRUE(Steps[1].Step->Apply(Context, Event));
    // Widened to a double, the float -0.3 would print as -0.30000001192092896, so comparing the
    // text catches a lost short form.
    EXPECT_EQ(Event["axis"].dump(), "-0.3") << "traced as the float it is, in its shortest form";
    // Exact equality needs the key's value times the mapping's scale to give back the very same
    // float.
    EXPECT_EQ(Input.GetAxisValue("MoveForward"), -0.3f);

    ASSERT_TRUE(Steps[2].Step->Apply(Context, Event));
    EXPECT_FALSE(Input.IsKeyDown(Settings.FindActionKey("Sprint")));
    // Both events are Sprint's; holding the axis queues none. They are still pending because
    // nothing in this test ticks the controller.
    EXPECT_EQ(Input.GetPendingKeyEvents().Num(), 2) << "a press and a release wait for the controller";
}

// The script loads because Parse names a player class, but no player is ever started in this
// world. The lack of a controller therefore shows only when the step is applied, as a failed
// status and not as a load problem.
TEST(InputScriptStep, FailsWhenThereIsNoPlayerControllerToTakeIt)
{
    FLoadProblems Problems;
    TArray<FScriptEntry> Steps = Parse(R"([{"at": 0, "input": "Jump", "pressed": true}])", Problems);
    ASSERT_EQ(Steps.Num(), 1) << Problems.ToString();
    FTestWorld World;
    FWorldRunContext Context(*World);
    FJson Event = FJson::object();
    FStatus Applied = Steps[0].Step->Apply(Context, Event);
    ASSERT_FALSE(Applied);
    EXPECT_EQ(Applied.GetError(), "there is no player controller to take the input");
}

// One faulty step and the whole message it must give. Step is a single JSON object, without the
// array around it.
struct FBadStepCase
{
    // Also read by the test body: "NoPlayer" switches the player off.
    const char* Name;
    const char* Step;
    const char* Message;
};

class BadInputStepTest : public testing::TestWithParam<FBadStepCase>
{
};

TEST_P(BadInputStepTest, IsReportedWhenTheScriptLoads)
{
    FLoadProblems Problems;
    // The step is the array's only entry, which is why the expected messages all say "script[0]".
    const FString Text = FString("[") + GetParam().Step + "]";
    // Renaming the "NoPlayer" case would give it a player; its step is otherwise sound, so it
    // would load and the test would fail.
    TArray<FScriptEntry> Steps = Parse(Text.c_str(), Problems, FString(GetParam().Name) != "NoPlayer");
    EXPECT_TRUE(Steps.empty());
    // Stops here unless there is exactly one problem, so the index below is valid and a second,
    // follow-on message also fails the case.
    ASSERT_EQ(Problems.Num(), 1) << Problems.ToString();
    EXPECT_EQ(Problems.GetMessages()[0], GetParam().Message);
}

// Near misses get a suggestion even when the case differs, as "moveforwad" does, while "Fly" gets
// none. The value 1e39 fits a double but is beyond the largest float, about 3.4e38, so it passes
// the JSON parser and has to be caught by the step.
INSTANTIATE_TEST_SUITE_P(
    Steps, BadInputStepTest,
    testing::Values(
        FBadStepCase{"UnknownAction", R"({"at": 0, "input": "Fly", "pressed": true})", "script.json: script[0]: input: no key is mapped to the action \"Fly\""},
        FBadStepCase{"MisspeltAction", R"({"at": 0, "input": "Sprnit", "pressed": true})",
                     "script.json: script[0]: input: no key is mapped to the action \"Sprnit\" (did you mean \"Sprint\"?)"},
        FBadStepCase{"MisspeltAxis", R"({"at": 0, "input": "moveforwad", "axis": 1})",
                     "script.json: script[0]: input: no key is mapped to the axis \"moveforwad\" (did you mean \"MoveForward\"?)"},
        FBadStepCase{"AxisUsedAsAction", R"({"at": 0, "input": "MoveForward", "pressed": true})",
                     "script.json: script[0]: input: \"MoveForward\" is an axis, not an action: hold it with \"axis\" instead of \"pressed\""},
        FBadStepCase{"ActionUsedAsAxis", R"({"at": 0, "input": "Sprint", "axis": 1})", "script.json: script[0]: input: \"Sprint\" is an action, not an axis: press it with \"pressed\" instead of \"axis\""},
        FBadStepCase{"BothKinds", R"({"at": 0, "input": "Sprint", "pressed": true, "axis": 1})",
                     "script.json: script[0]: input: needs exactly one of \"pressed\" (an action) and \"axis\" (an axis)"},
        FBadStepCase{"NeitherKind", R"({"at": 0, "input": "Sprint"})",
                     "script.json: script[0]: input: needs exactly one of \"pressed\" (an action) and \"axis\" (an axis)"},
        FBadStepCase{"PressedNotABool", R"({"at": 0, "input": "Sprint", "pressed": 1})", "script.json: script[0]: pressed: expected true or false, got a number"},
        FBadStepCase{"AxisNotANumber", R"({"at": 0, "input": "Turn", "axis": "fast"})", "script.json: script[0]: axis: expected a finite number, got a string"},
        FBadStepCase{"AxisTooLargeForAFloat", R"({"at": 0, "input": "Turn", "axis": 1e39})", "script.json: script[0]: axis: the number is too large for a float"},
        FBadStepCase{"UnknownKey", R"({"at": 0, "input": "Sprint", "pressed": true, "actor": "Player"})", "script.json: script[0]: actor: unknown key"},
        FBadStepCase{"NoPlayer", R"({"at": 0, "input": "Sprint", "pressed": true})", "script.json: script[0]: input: there is no player in this session"}),
    FCaseName());
} // namespace
