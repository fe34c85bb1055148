// Arguments out of bounds are refused before anything plays, with exit code 2 and a message
// naming the option (or the file and the place): numbers a play cannot use, values that name
// nothing, a picture that could never be written, and level and input values so large the
// physics would turn them into infinity or NaN.
#include "Launch/DuskwardProcess.h"
#include "Support/CaseName.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
using DuskTests::PrintTo;

FString Replace(FString Text, const FString& From, const FString& To)
{
    for (size_t At = Text.find(From); At != FString::npos; At = Text.find(From, At + To.size())) Text.replace(At, From.size(), To);
    return Text;
}

const FString PlainLevel = R"({"actors": [{"class": "/Script/Engine.PlayerStart", "name": "Start", "location": [0, 0, 100]},
  {"class": "/Script/Engine.StaticBox", "name": "Floor", "location": [0, 0, -10], "extent": [2000, 2000, 10]}]})";

struct FArgumentCase
{
    const char* Name;
    /// Everything after the program's name; {LEVEL} (a sound level, or Level below) and
    /// {FOLDER} (an empty folder of the case's own) are replaced.
    FString Arguments;
    /// The first line of standard error; {LEVEL} and {FOLDER} are replaced.
    FString Expected;
    /// The level file's text, when not the plain one.
    FString Level = {};
};

class RunArgumentsTest : public testing::TestWithParam<FArgumentCase>
{
};

TEST_P(RunArgumentsTest, AreRefusedBeforePlayWithExitCodeTwo)
{
    const FArgumentCase& Case = GetParam();
    FTempFolder Levels("duskward-arguments");
    FTempFolder Folder("duskward-arguments-out");
    const FString Level = Levels.Write("level.json", Case.Level.empty() ? PlainLevel : Case.Level);
    auto Fill = [&](const FString& Text) { return Replace(Replace(Text, "{LEVEL}", Level), "{FOLDER}", Folder.Path()); };
    const FProcessResult Result = RunDuskward(Fill(Case.Arguments));
    EXPECT_EQ(Result.ExitCode, 2) << Result.Err;
    EXPECT_EQ(Result.Err.substr(0, Result.Err.find('\n')), Fill(Case.Expected)) << Result.Err;
    EXPECT_EQ(Result.Out.find("Playing"), FString::npos) << "nothing was played: " << Result.Out;
    EXPECT_TRUE(std::filesystem::is_empty(Folder.Path())) << "nothing was written";
}

const FString Axis(const char* Value)
{
    return R"({"actors": [{"class": "/Script/Engine.PlayerStart", "name": "Start", "location": [0, 0, 100]}],
  "script": [{"at": 0.5, "input": "MoveForward", "axis": )" + FString(Value) + "}]}";
}

const FString Box(const char* Extent, const char* Mass = nullptr)
{
    return R"({"actors": [{"class": "/Script/Engine.PhysicsBox", "name": "Crate", "location": [0, 0, 50], "extent": )" + FString(Extent) +
           (Mass ? FString(R"(, "mass": )") + Mass : FString()) + "}]}";
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, RunArgumentsTest,
    testing::Values(
        // 1e30 s is more frames than a play can count; it used to play none and succeed.
        FArgumentCase{"SecondsBeyondAFrameCount", "run {LEVEL} --seconds 1e30 --trace {FOLDER}/t.jsonl",
                      "duskward: --seconds: at 60 frames per second a play lasts at most 150119987579016 s"},
        FArgumentCase{"SecondsBeyondAFrameCountAtAnotherRate", "run {LEVEL} --seconds 1e14 --fps 1000",
                      "duskward: --seconds: at 1000 frames per second a play lasts at most 9007199254740 s"},
        FArgumentCase{"SampleZero", "run {LEVEL} --sample 0 --trace {FOLDER}/t.jsonl", "duskward: --sample: must be a whole number of frames, 1 or more"},
        FArgumentCase{"SampleNegative", "run {LEVEL} --sample -3 --trace {FOLDER}/t.jsonl", "duskward: --sample: must be a whole number of frames, 1 or more"},
        FArgumentCase{"EmptyTrace", "run {LEVEL} --trace ''", "duskward: --trace: the value is empty: give a name"},
        FArgumentCase{"EmptyMap", "run {LEVEL} --map ''", "duskward: --map: the value is empty: give a name"},
        FArgumentCase{"EmptyScript", "run {LEVEL} --script ''", "duskward: --script: the value is empty: give a name"},
        FArgumentCase{"EmptyExpect", "run {LEVEL} --expect ''", "duskward: --expect: the value is empty: give a name"},
        FArgumentCase{"EmptyLevel", "run ''", "duskward: LEVEL: the value is empty: give a name"},
        FArgumentCase{"EmptyLevelToCheck", "check ''", "duskward: LEVEL: the value is empty: give a name"},
        FArgumentCase{"EmptyContent", "--content '' run {LEVEL}", "duskward: --content: the value is empty: give a name"},
        FArgumentCase{"EmptyContentAfterTheCommand", "run {LEVEL} --content ''", "duskward: --content: the value is empty: give a name"},
        // The picture is drawn after the whole play: a place it can never be written is
        // found first.
        FArgumentCase{"MapInAMissingFolder", "run {LEVEL} --map {FOLDER}/none/map.png", "duskward: {FOLDER}/none/map.png: --map: the folder {FOLDER}/none does not exist"},
        FArgumentCase{"MapWhereNoFileCanBeMade", "run {LEVEL} --map /proc/duskward-map.png",
                      "duskward: /proc/duskward-map.png: --map: cannot be written: No such file or directory"},
        // Sizes and inputs that would overflow in the physics' 32-bit arithmetic.
        FArgumentCase{"HugeExtent", "run {LEVEL}", "duskward: {LEVEL}:1:103: error: actors[0] \"Crate\": extent: every half size must be at most 100000 units (1 km)",
                      Box("[1e30, 50, 50]")},
        FArgumentCase{"HugeMass", "run {LEVEL}", "duskward: {LEVEL}:1:125: error: actors[0] \"Crate\": mass: must be at most 1000000000 kg", Box("[50, 50, 50]", "3e38")},
        FArgumentCase{"HugeAxisValue", "run {LEVEL}", "duskward: {LEVEL}:2:58: error: script[0]: axis: must be from -1000000 to 1000000", Axis("1e30")},
        FArgumentCase{"HugeNegativeAxisValue", "run {LEVEL}", "duskward: {LEVEL}:2:58: error: script[0]: axis: must be from -1000000 to 1000000", Axis("-3e38")}),
    FCaseName());

TEST(RunArguments, ValuesAtTheBoundsPlay)
{
    FTempFolder Folder("duskward-arguments");
    const FString Level = Folder.Write("level.json", R"({"actors": [{"class": "/Script/Engine.PlayerStart", "name": "Start", "location": [0, 0, 100]},
  {"class": "/Script/Engine.StaticBox", "name": "Floor", "location": [0, 0, -10], "extent": [100000, 100000, 10]},
  {"class": "/Script/Engine.PhysicsBox", "name": "Crate", "location": [300, 0, 60], "extent": [50, 50, 50], "mass": 1e9}],
  "script": [{"at": 0.1, "input": "MoveForward", "axis": 1000000}]})");
    const FString Trace = Folder.PathOf("trace.jsonl");
    const FProcessResult Result = RunDuskward("run " + ShellQuote(Level) + " --seconds 1 --sample 1 --map " + ShellQuote(Folder.PathOf("map.png")) +
                                              " --trace " + ShellQuote(Trace));
    ASSERT_EQ(Result.ExitCode, 0) << Result.Err;
    // Every number of the play stays finite: the trace never writes null for a NaN or an infinity.
    const FString Text = ReadTextFile(Trace);
    EXPECT_EQ(Text.find("null"), FString::npos);
    // The player runs at its walking speed however hard the axis is pushed, and the floor holds it.
    const FJson Last = FJson::parse(Text.substr(Text.rfind("{\"frame\"")));
    EXPECT_GT(Last["actors"]["Player"]["location"][0].get<float>(), 100.f);
    EXPECT_GT(Last["actors"]["Player"]["location"][2].get<float>(), 50.f);
    EXPECT_TRUE(std::filesystem::exists(Folder.PathOf("map.png")));
}
} // namespace
