// The input settings file: what a sound file maps, what a broken one reports (file, place,
// problem), and which key a script drives for each action and axis.
#include "Assets/ContentPath.h"
#include "Assets/InputSettingsReader.h"
#include "Support/CaseName.h"

#include <gtest/gtest.h>

namespace
{
using DuskTests::PrintTo;

// Jump and MoveForward are each mapped twice, to show that repeated names are kept as separate
// entries in file order.
TEST(InputSettingsReader, ReadsActionAndAxisMappingsInFileOrder)
{
    // Parse works on text alone; the second argument is the name that error messages begin with.
    TResult<FInputSettings> Settings = FInputSettingsReader::Parse(R"({
        "actionMappings": [ {"action": "Jump", "key": "SpaceBar"}, {"action": "Jump", "key": "Gamepad_FaceButton_Bottom"} ],
        "axisMappings": [ {"axis": "MoveForward", "key": "W", "scale": 1}, {"axis": "MoveForward", "key": "S", "scale": -1},
                          {"axis": "Turn", "key": "MouseX"} ]
    })", "Input.json");
    ASSERT_TRUE(Settings) << Settings.GetError();
    // The counts are asserted before the entries are indexed, so a short array ends the test
    // instead of being read past its end.
    ASSERT_EQ(Settings->ActionMappings.Num(), 2);
    EXPECT_EQ(Settings->ActionMappings[1].ActionName, FName("Jump"));
    EXPECT_EQ(Settings->ActionMappings[1].Key, FName("Gamepad_FaceButton_Bottom"));
    ASSERT_EQ(Settings->AxisMappings.Num(), 3);
    EXPECT_EQ(Settings->AxisMappings[1].Scale, -1.f);
    EXPECT_EQ(Settings->AxisMappings[2].Scale, 1.f) << "the scale defaults to 1";
    // Jump has two keys, and the one listed first is returned.
    EXPECT_EQ(Settings->FindActionKey("Jump"), FName("SpaceBar"));
    // An unmapped action gives the none name and not an error, so callers have to check for it.
    EXPECT_TRUE(Settings->FindActionKey("Sprint").IsNone());
}

// An analog key is preferred because it can hold any value, while a plain key is only up or down.
// MoveForward lists W first, yet Gamepad_LeftY is chosen, whatever its scale.
TEST(InputSettingsReader, ScriptsDriveAnAxisThroughItsFirstAnalogKey)
{
    TResult<FInputSettings> Settings = FInputSettingsReader::Parse(R"({"axisMappings": [
        {"axis": "MoveForward", "key": "W"}, {"axis": "MoveForward", "key": "Gamepad_LeftY", "scale": 2},
        {"axis": "TurnRate", "key": "Left", "scale": -1}, {"axis": "TurnRate", "key": "Right"} ]})", "Input.json");
    ASSERT_TRUE(Settings) << Settings.GetError();
    const FInputAxisKeyMapping* Forward = Settings->FindAxisMappingForScript("MoveForward");
    ASSERT_NE(Forward, nullptr);
    EXPECT_EQ(Forward->Key, FName("Gamepad_LeftY"));
    const FInputAxisKeyMapping* Turn = Settings->FindAxisMappingForScript("TurnRate");
    ASSERT_NE(Turn, nullptr);
    // Only the order decides here: Left wins over Right although its scale is -1.
    EXPECT_EQ(Turn->Key, FName("Left")) << "without an analog key, the first one";
    // An axis without any mapping gives null, so the result has to be checked before use.
    EXPECT_EQ(Settings->FindAxisMappingForScript("LookUp"), nullptr);
}

// One broken settings text and the complete error it must give.
struct FBadSettingsCase
{
    const char* Name;
    const char* Text;
    // Reads "file:line:column: error: place: problem", with lines and columns counted from 1. In
    // KeyGivenTwice the second key's opening quote is the 24th character, hence 1:24. An unknown
    // key is placed at the key, a wrong value at the value, and a missing member at the object
    // that lacks it: in MissingName that object opens at column 19. Input that ends too early is
    // placed one past its end, so the 20 characters of NotJson give column 21.
    const char* Message;
};

class BadInputSettingsTest : public testing::TestWithParam<FBadSettingsCase>
{
};

// Compares the whole error text, so an additional problem, a different order or a shifted column
// fails the case. Several problems are joined by line breaks with none after the last.
TEST_P(BadInputSettingsTest, NamesTheFileThePlaceAndTheProblem)
{
    TResult<FInputSettings> Settings = FInputSettingsReader::Parse(GetParam().Text, "Content/Config/Input.json");
    ASSERT_FALSE(Settings);
    EXPECT_EQ(Settings.GetError(), GetParam().Message);
}

// Every problem of a file is reported, one a line, at its place: the reader is the one
// every content file goes through (syntax, numbers beyond a double, keys given twice).
INSTANTIATE_TEST_SUITE_P(
    Files, BadInputSettingsTest,
    testing::Values(
        FBadSettingsCase{"NotJson", "{\"actionMappings\": [",
                         "Content/Config/Input.json:1:21: error: broken JSON: syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal"},
        FBadSettingsCase{"NumberBeyondAnyDouble", R"({"axisMappings": [{"axis": "Turn", "key": "MouseX", "scale": 1e400}]})",
                         "Content/Config/Input.json:1:62: error: the number 1e400 is too large"},
        FBadSettingsCase{"KeyGivenTwice", R"({"actionMappings": [], "actionMappings": []})",
                         "Content/Config/Input.json:1:24: error: key \"actionMappings\" is given twice in one object"},
        FBadSettingsCase{"NotAnObject", "[]", "Content/Config/Input.json:1:1: error: top level: must be an object"},
        FBadSettingsCase{"UnknownTopKey", R"({"actionMapings": []})", "Content/Config/Input.json:1:2: error: actionMapings: unknown key"},
        FBadSettingsCase{"MappingsNotAnArray", R"({"axisMappings": {}})", "Content/Config/Input.json:1:18: error: axisMappings: must be an array"},
        FBadSettingsCase{"EntryNotAnObject", R"({"actionMappings": ["Jump"]})", "Content/Config/Input.json:1:21: error: actionMappings[0]: must be an object"},
        FBadSettingsCase{"UnknownKeyName", R"({"actionMappings": [{"action": "Jump", "key": "SpaceBar"}, {"action": "Jump", "key": "Spacebar"}]})",
                         "Content/Config/Input.json:1:86: error: actionMappings[1].key: unknown key 'Spacebar'"},
        FBadSettingsCase{"MissingName", R"({"axisMappings": [{"key": "W"}]})",
                         "Content/Config/Input.json:1:19: error: axisMappings[0].axis: must be a non-empty string"},
        FBadSettingsCase{"EmptyName", R"({"actionMappings": [{"action": "", "key": "W"}]})",
                         "Content/Config/Input.json:1:32: error: actionMappings[0].action: must be a non-empty string"},
        FBadSettingsCase{"MissingKey", R"({"actionMappings": [{"action": "Jump"}]})",
                         "Content/Config/Input.json:1:21: error: actionMappings[0].key: must be a key name"},
        FBadSettingsCase{"ScaleOnAnAction", R"({"actionMappings": [{"action": "Jump", "key": "W", "scale": 1}]})",
                         "Content/Config/Input.json:1:52: error: actionMappings[0].scale: unknown key"},
        FBadSettingsCase{"ZeroScale", R"({"axisMappings": [{"axis": "Turn", "key": "MouseX", "scale": 0}]})",
                         "Content/Config/Input.json:1:62: error: axisMappings[0].scale: must be a number other than 0, from -1000000 to 1000000"},
        // Past a million, a key's value times an axis value can overflow the movement input.
        FBadSettingsCase{"HugeScale", R"({"axisMappings": [{"axis": "Turn", "key": "MouseX", "scale": 3e38}]})",
                         "Content/Config/Input.json:1:62: error: axisMappings[0].scale: must be a number other than 0, from -1000000 to 1000000"},
        FBadSettingsCase{"TextScale", R"({"axisMappings": [{"axis": "Turn", "key": "MouseX", "scale": "1"}]})",
                         "Content/Config/Input.json:1:62: error: axisMappings[0].scale: must be a number other than 0, from -1000000 to 1000000"},
        FBadSettingsCase{"SameKeyTwice", R"({"axisMappings": [{"axis": "Turn", "key": "MouseX"}, {"axis": "Turn", "key": "MouseX", "scale": 2}]})",
                         "Content/Config/Input.json:1:54: error: axisMappings[1]: maps key 'MouseX' to axis 'Turn' a second time"},
        FBadSettingsCase{"EveryProblemOnItsOwnLine",
                         "{\"actionMappings\": [{\"action\": \"Jump\", \"key\": \"Spacebar\"}],\n"
                         " \"axisMappings\": [{\"axis\": \"Turn\", \"key\": \"MouseX\", \"scale\": 0}], \"extra\": 1}",
                         "Content/Config/Input.json:1:47: error: actionMappings[0].key: unknown key 'Spacebar'\n"
                         "Content/Config/Input.json:2:62: error: axisMappings[0].scale: must be a number other than 0, from -1000000 to 1000000\n"
                         "Content/Config/Input.json:2:67: error: extra: unknown key"}),
    FCaseName());

// Nothing was parsed, so the message has no line or column, only the path and the system's own
// wording for a file that does not exist.
TEST(InputSettingsReader, AMissingFileIsReportedByName)
{
    TResult<FInputSettings> Settings = FInputSettingsReader::LoadFromFile("/nonexistent/Config/Input.json");
    ASSERT_FALSE(Settings);
    EXPECT_EQ(Settings.GetError(), "/nonexistent/Config/Input.json: cannot be read: No such file or directory");
}

// Guards the real settings file: renaming or dropping one of these mappings there fails this test.
TEST(InputSettingsReader, TheShippedSettingsMapEveryNameTheCharacterBinds)
{
    // The path is built from the source folder fixed at compile time, so the test does not depend
    // on the working directory.
    TResult<FInputSettings> Settings = FInputSettingsReader::LoadFromFile(FInputSettingsReader::GetProjectSettingsPath(FString(DUSKWARD_SOURCE_DIR) + "/Content"));
    ASSERT_TRUE(Settings) << Settings.GetError();
    for (const char* Action : {"Jump", "Sprint"}) EXPECT_TRUE(Settings->HasAction(Action)) << Action;
    for (const char* Axis : {"MoveForward", "MoveRight", "Turn", "TurnRate", "LookUp", "LookUpRate"})
    {
        // This is the same lookup that prefers analog keys, so the check below fails only when an
        // axis has no analog key at all.
        const FInputAxisKeyMapping* Mapping = Settings->FindAxisMappingForScript(Axis);
        ASSERT_NE(Mapping, nullptr) << Axis;
        EXPECT_TRUE(EKeys::IsAnalog(Mapping->Key)) << Axis << ": a script can hold any value on it";
        // With a scale of 1 the key's value and the axis value are the same number, so a scripted
        // -0.3 arrives as -0.3.
        EXPECT_EQ(Mapping->Scale, 1.f) << Axis;
    }
}

// The project settings are shared by the whole process, so a failed load that cleared them would
// also affect later users, such as the script step tests.
TEST(InputSettingsReader, FailedProjectLoadKeepsTheSettingsInUse)
{
    // Holding this pointer keeps the old settings alive, so a replacement could not reuse their
    // address and pass the comparison below by chance.
    const std::shared_ptr<const FInputSettings> Before = FInputSettingsReader::GetProjectSettings();
    EXPECT_FALSE(FInputSettingsReader::LoadProjectSettings("/nonexistent"));
    // Compares the pointers, not the contents: even an equal copy would fail.
    EXPECT_EQ(FInputSettingsReader::GetProjectSettings(), Before);
}
} // namespace
