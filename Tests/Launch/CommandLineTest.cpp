// The `duskward` command line, run as a program: run with its timeline and trace, the
// MyActorTest level, replays, every kind of bad input (exit 2, "duskward: FILE: WHERE:
// WHAT", nothing played), a failure while running (exit 1), check and classes.
#include "Assets/ContentJson.h"
#include "CoreUObject/Field.h"
#include "Launch/DuskwardProcess.h"
#include "Support/CaseName.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
using DuskTests::PrintTo;

const FString MyActorTestLevel = SourceFile("Tests/Levels/MyActorTest.json");

// Pins the defaults for level, play time and frame rate together: 60 s at 60 frames per second
// make 3600 frames.
TEST(CommandLineTest, WithoutArgumentsItPlaysTheShippedLevelForAMinute)
{
    const FProcessResult Result = RunDuskward("");
    EXPECT_EQ(Result.ExitCode, 0) << Result.Err;
    EXPECT_NE(Result.Out.find("Playing " + FString(DUSKWARD_SOURCE_DIR) + "/Content/Maps/Default.json for 60 s at 60 frames per second"), FString::npos) << Result.Out;
    EXPECT_NE(Result.Out.find("Played 60.000 s of game time in 3600 frames"), FString::npos) << Result.Out;
}

// The steps come from the level's own script, as no --script is given. 2 s at 30 frames per second
// make the 60 frames of the summary.
TEST(CommandLineTest, RunPrintsATimelineOfTheScriptAndASummary)
{
    const FProcessResult Result = RunDuskward("run " + MyActorTestLevel + " --seconds 2 --fps 30");
    EXPECT_EQ(Result.ExitCode, 0) << Result.Err;
    EXPECT_NE(Result.Out.find("    0.500  Dummy  set TotalDamage = 300\n"), FString::npos) << Result.Out;
    EXPECT_NE(Result.Out.find("    1.000  Dummy  set DamageTimeInSeconds = 0\n"), FString::npos) << Result.Out;
    EXPECT_NE(Result.Out.find("Played 2.000 s of game time in 60 frames: "), FString::npos) << Result.Out;
}

TEST(CommandLineTest, MyActorTestKeepsDamagePerSecondAtZero)
{
    FTempFolder Folder("duskward-cli");
    // No --fps is given, so the default of 60 applies: 2 s make frames 0 to 119, and every tenth
    // one is sampled.
    const FProcessResult Result = RunDuskward("run " + MyActorTestLevel + " --seconds 2 --sample 10 --trace " + ShellQuote(Folder.PathOf("trace.jsonl")));
    ASSERT_EQ(Result.ExitCode, 0) << Result.Err;
    int32 Samples = 0;
    for (const FJson& Event : ParseLines(Folder.ReadFile("trace.jsonl")))
    {
        // The trace also holds the script's set events, which have no "actors" to look into.
        if (Event["event"] != "sample") continue;
        ++Samples;
        const int64 Frame = Event["frame"].get<int64>();
        const FJson& Dummy = Event["actors"]["Dummy"]["properties"];
        EXPECT_EQ(Dummy["DamagePerSecond"], 0.0) << "frame " << Frame;
        // Frame N ends at (N + 1) / 60 s, so the step at 0.5 s takes effect in frame 29 and the
        // one at 1 s in frame 59. Among the sampled frames, 0 to 20 still show 150 and 30 onward
        // show 300; the damage time changes between frames 50 and 60.
        EXPECT_EQ(Dummy["TotalDamage"], Frame < 29 ? 150 : 300) << "frame " << Frame;
        EXPECT_EQ(Dummy["DamageTimeInSeconds"], Frame < 59 ? 2.5 : 0.0) << "frame " << Frame;
        // No step names this actor, so it must show the class defaults throughout. The whole
        // object is compared, which also fixes which properties a sample lists.
        EXPECT_EQ(Event["actors"]["Untouched"]["properties"], FJson::parse(R"({"InitialLifeSpan": 0.0, "TotalDamage": 0, "DamageTimeInSeconds": 0.0, "DamagePerSecond": 0.0})"));
        EXPECT_EQ(Event["actors"]["Dummy"]["class"], "MyActorTest");
    }
    // The count makes sure the checks in the loop ran at all, and that no sample is missing.
    EXPECT_EQ(Samples, 12) << "frames 0, 10, ..., 110";
}

TEST(CommandLineTest, TheTraceOnStandardOutputIsJsonLinesOnly)
{
    // 0.6 s make frames 0 to 35. Samples at frames 0 and 30, with the script's step in frame 29
    // between them, give exactly three lines, so a timeline or summary mixed into the output would
    // show up here.
    const FProcessResult Result = RunDuskward("run " + MyActorTestLevel + " --seconds 0.6 --trace - --sample 30");
    ASSERT_EQ(Result.ExitCode, 0) << Result.Err;
    const TArray<FJson> Lines = ParseLines(Result.Out);
    ASSERT_EQ(Lines.Num(), 3) << Result.Out;
    for (const FJson& Line : Lines)
    {
        TArray<FString> Keys;
        for (const auto& [Key, Value] : Line.items()) Keys.Add(Key);
        ASSERT_GE(Keys.Num(), 3);
        // The order of the keys is part of the format: each line starts with the same three,
        // whatever event it describes.
        EXPECT_EQ(TArray<FString>(Keys.begin(), Keys.begin() + 3), (TArray<FString>{"frame", "time", "event"}));
        // The time is the frame count times the float step, multiplied in double and rounded to
        // float once, so rounding errors don't add up over the frames. For frame 29, 30 times
        // 0.0166666675 is about 0.500000026, which rounds to the float 0.5 expected below.
        EXPECT_EQ(Line["time"].get<float>(), float(double(Line["frame"].get<int64>() + 1) * double(1.f / 60.f)));
    }
    EXPECT_EQ(Result.Out.rfind("{\"frame\":0,\"time\":0.016666668,\"event\":\"sample\"", 0), 0u) << "times read back as the same float";
    EXPECT_EQ(Lines[1], FJson::parse(R"({"frame": 29, "time": 0.5, "event": "set", "actor": "Dummy", "property": "TotalDamage", "value": 300})"));
    EXPECT_EQ(Lines[2]["frame"], 30);
}

TEST(CommandLineTest, TwoRunsWriteTheSameTrace)
{
    FTempFolder Folder("duskward-cli");
    // The crate appears at 0.25 s and its life span of 1.5 s ends at about 1.75 s, so both its
    // arrival and its removal fall inside the 3 s that are compared.
    const FString Script = Folder.Write("script.json", R"([{"at": 0.25, "spawn": "/Script/Engine.PhysicsBox", "name": "Crate",
        "location": [0, 0, 300], "properties": {"InitialLifeSpan": 1.5}}])");
    FString Traces[2];
    for (int32 Run = 0; Run < 2; ++Run)
    {
        // Each run writes its own file, so the second cannot overwrite the trace it is compared
        // with.
        const FString Trace = "trace" + std::to_string(Run) + ".jsonl";
        const FProcessResult Result = RunDuskward("run --seconds 3 --sample 7 --script " + ShellQuote(Script) + " --trace " + ShellQuote(Folder.PathOf(Trace)));
        ASSERT_EQ(Result.ExitCode, 0) << Result.Err;
        Traces[Run] = Folder.ReadFile(Trace);
    }
    // Two empty traces would be equal as well; the size and the spawn event below show that
    // something was really compared.
    EXPECT_GT(Traces[0].size(), 1000u);
    EXPECT_EQ(Traces[0], Traces[1]);
    EXPECT_NE(Traces[0].find("\"event\":\"spawn\",\"actor\":\"Crate\""), FString::npos);
}

// One wrong input to `run` and the message it must give. Expected holds placeholders because the
// temporary folder's path is known only while the test runs.
struct FBadInputCase
{
    const char* Name;
    /// The level written to LEVEL (none: Arguments name their own inputs).
    FString Level;
    /// Arguments after "run LEVEL"; LEVEL and FOLDER are replaced.
    FString Arguments;
    /// The first line of standard error; LEVEL and FOLDER are replaced.
    FString Expected;
};

class CommandLineBadInputTest : public testing::TestWithParam<FBadInputCase>
{
};

// Replaces each occurrence of From, going on after the inserted text so that a To containing From
// is not replaced again. From must not be empty: it would match at every position and the loop
// would not end.
FString Replace(FString Text, const FString& From, const FString& To)
{
    for (size_t At = Text.find(From); At != FString::npos; At = Text.find(From, At + To.size())) Text.replace(At, From.size(), To);
    return Text;
}

TEST_P(CommandLineBadInputTest, ExitsWithTwoAndNamesFileWhereAndWhat)
{
    FTempFolder Folder("duskward-cli");
    // An empty Level names a file that is never written, which is how the MissingLevel case gets
    // its error.
    const FString Level = GetParam().Level.empty() ? Folder.PathOf("missing.json") : Folder.Write("level.json", GetParam().Level);
    auto Fill = [&](const FString& Text) { return Replace(Replace(Text, "LEVEL", Level), "FOLDER", Folder.Path()); };
    // A trace is asked for in each case so that its absence can be checked afterwards: bad input
    // has to be found before the trace file is created.
    const FString Trace = Folder.PathOf("trace.jsonl");
    const FProcessResult Result = RunDuskward("run " + ShellQuote(Level) + " --trace " + ShellQuote(Trace) + " " + Fill(GetParam().Arguments));
    EXPECT_EQ(Result.ExitCode, 2);
    // Further lines may follow the first problem. Without any newline, find gives npos and the
    // whole text is taken.
    const FString FirstLine = Result.Err.substr(0, Result.Err.find('\n'));
    EXPECT_EQ(FirstLine, Fill(GetParam().Expected)) << Result.Err;
    EXPECT_TRUE(Result.Out.empty()) << Result.Out;
    EXPECT_FALSE(std::filesystem::exists(Trace)) << "nothing was played";
}

// A fragment without braces, so that cases can add keys after it. Its length matters: the 13
// characters of {"actors": [{ and these 56 put a key added after a comma and a space at column 72,
// as UnknownKey expects. Changing the class or the name shifts the columns of the cases built on
// it.
const FString Dummy = R"("class": "/Script/Duskward.MyActorTest", "name": "Dummy")";

// Columns count from 1 and point at the key when the key is wrong (TotalDamge at 87) and at the
// value when the value is wrong ("lots" at 102). BrokenJson has 12 characters, so its error is at
// 13, one past the end. BadScriptFile names a file that nobody writes. Errors in the options
// themselves name the option instead of a file and a position.
INSTANTIATE_TEST_SUITE_P(
    Inputs, CommandLineBadInputTest,
    testing::Values(
        FBadInputCase{"BrokenJson", R"({"actors": [)", "",
                      "duskward: LEVEL:1:13: error: broken JSON: syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal"},
        FBadInputCase{"UnknownClass", R"({"actors": [{"class": "/Script/Duskward.Nope", "name": "X"}]})", "", "duskward: LEVEL:1:23: error: actors[0] \"X\": class: no class /Script/Duskward.Nope"},
        FBadInputCase{"UnknownKey", R"({"actors": [{)" + Dummy + R"(, "colour": "red"}]})", "", "duskward: LEVEL:1:72: error: actors[0] \"Dummy\": colour: unknown key"},
        FBadInputCase{"UnknownProperty", R"({"actors": [{)" + Dummy + R"(, "properties": {"TotalDamge": 1}}]})", "",
                      "duskward: LEVEL:1:87: error: actors[0] \"Dummy\": properties.TotalDamge: MyActorTest has no property \"TotalDamge\" (did you mean \"TotalDamage\"?)"},
        FBadInputCase{"VisibleOnlyProperty", R"({"actors": [{)" + Dummy + R"(, "properties": {"DamagePerSecond": 5}}]})", "",
                      "duskward: LEVEL:1:87: error: actors[0] \"Dummy\": properties.DamagePerSecond: DamagePerSecond is visible only"},
        FBadInputCase{"WrongType", R"({"actors": [{)" + Dummy + R"(, "properties": {"TotalDamage": "lots"}}]})", "",
                      "duskward: LEVEL:1:102: error: actors[0] \"Dummy\": properties.TotalDamage: expected a whole number, got a string"},
        FBadInputCase{"DanglingReference", R"({"actors": [{"class": "/Script/Duskward.Monster", "name": "M0", "properties": {"PathPlanner": "Planner"}}]})", "",
                      "duskward: LEVEL:1:95: error: actors[0] \"M0\": properties.PathPlanner: no actor named \"Planner\" in the level"},
        FBadInputCase{"ReadOnlyScriptSet", R"({"actors": [{)" + Dummy + R"(}], "script": [{"at": 1, "actor": "Dummy", "set": "DamagePerSecond", "value": 1}]})", "",
                      "duskward: LEVEL:1:120: error: script[0]: set: DamagePerSecond is Blueprint read-only"},
        FBadInputCase{"BadScriptFile", R"({"actors": [{)" + Dummy + R"(}]})", "--script " + FString("FOLDER/steps.json"),
                      "duskward: FOLDER/steps.json: cannot be read: No such file or directory"},
        FBadInputCase{"MissingLevel", "", "", "duskward: LEVEL: cannot be read: No such file or directory"},
        FBadInputCase{"NoFrames", R"({"actors": []})", "--fps 0", "duskward: --fps: the frame rate must be from 1 to 1000"},
        FBadInputCase{"NegativeSeconds", R"({"actors": []})", "--seconds -1", "duskward: --seconds: the play time must be 0 or more"},
        FBadInputCase{"NotANumber", R"({"actors": []})", "--seconds soon", "duskward: Could not convert: --seconds = soon"},
        FBadInputCase{"UnknownOption", R"({"actors": []})", "--speed 3", "duskward: The following arguments were not expected: 3 --speed"}),
    FCaseName());

TEST(CommandLineTest, SamplesNeedATrace)
{
    const FProcessResult Result = RunDuskward("run " + MyActorTestLevel + " --sample 10");
    EXPECT_EQ(Result.ExitCode, 2);
    // Compared in full, so no other message may come with it. This is a mistake in the arguments,
    // hence exit 2.
    EXPECT_EQ(Result.Err, "duskward: --sample: samples go to the trace; give --trace FILE, --trace - or --expect FILE\n");
}

TEST(CommandLineTest, ATraceThatCannotBeWrittenIsAFailure)
{
    // /dev/full opens, takes buffered writes and fails when they reach it: the one sample
    // line of this run stays in the buffer until the file is closed, and fails only then.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this machine";
    // 0.1 s make 6 frames, of which only frame 0 is a multiple of 100, and the level's first step
    // at 0.5 s is never reached. So the trace holds a single line.
    const FProcessResult Result = RunDuskward("run " + MyActorTestLevel + " --seconds 0.1 --sample 100 --trace /dev/full");
    EXPECT_EQ(Result.ExitCode, 1);
    EXPECT_EQ(Result.Err, "duskward: /dev/full: the trace could not be written completely\n");
    // The summary may be printed only once the trace is known to be complete.
    EXPECT_EQ(Result.Out.find("Played"), FString::npos) << "no summary of a failed run";
}

TEST(CommandLineTest, AStepThatCannotBeAppliedIsAFailureWhileRunning)
{
    FTempFolder Folder("duskward-cli");
    // The actor exists in the level, so the step is accepted when the level is loaded. Its life
    // span ends at 0.2 s, long before the step at 1 s looks for it, so the problem shows only
    // during play: exit 1, not 2.
    const FString Level = Folder.Write("level.json", R"({"actors": [{"class": "/Script/Duskward.MyActorTest", "name": "Brief",
        "properties": {"InitialLifeSpan": 0.2}}], "script": [{"at": 1, "actor": "Brief", "set": "TotalDamage", "value": 1}]})");
    const FProcessResult Result = RunDuskward("run " + ShellQuote(Level) + " --seconds 2");
    EXPECT_EQ(Result.ExitCode, 1);
    EXPECT_NE(Result.Err.find("duskward: " + Level + ": script[0]: no actor named \"Brief\" is in the world now\n"), FString::npos) << Result.Err;
}

TEST(CommandLineTest, ContentCanComeFromAnotherFolder)
{
    FTempFolder Folder("duskward-cli");
    // The folder holds a level and no project settings, which is why the run reports that they
    // name no game mode.
    Folder.Write("Maps/Default.json", R"({"actors": [{"class": "/Script/Duskward.MyActorTest", "name": "Only"}]})");
    // The option must work both before the command, as an option of the program, and after it.
    for (const FString& Arguments : {"--content " + ShellQuote(Folder.Path()) + " run --seconds 1", "run --seconds 1 --content " + ShellQuote(Folder.Path())})
    {
        const FProcessResult Result = RunDuskward(Arguments);
        EXPECT_EQ(Result.ExitCode, 0) << Result.Err;
        EXPECT_NE(Result.Out.find("Playing " + Folder.Path() + "/Maps/Default.json"), FString::npos) << Result.Out;
        EXPECT_NE(Result.Out.find("the project settings name no game mode"), FString::npos) << Result.Out;
    }
    // A content folder that does not exist counts as bad input.
    EXPECT_EQ(RunDuskward("run --content " + ShellQuote(Folder.PathOf("nowhere"))).ExitCode, 2);
}

TEST(CommandLineTest, CheckSaysOkForASoundLevel)
{
    const FProcessResult Result = RunDuskward("check " + MyActorTestLevel);
    EXPECT_EQ(Result.ExitCode, 0) << Result.Err;
    EXPECT_EQ(Result.Out, "ok\n");
    EXPECT_TRUE(Result.Err.empty()) << Result.Err;
}

TEST(CommandLineTest, CheckReportsEveryProblem)
{
    FTempFolder Folder("duskward-cli");
    const FString Level = Folder.Write("level.json", R"({"actors": [
        {"class": "/Script/Duskward.MyActorTest", "name": "A", "properties": {"DamagePerSecond": 1}},
        {"class": "/Script/Duskward.MyActorTest", "name": "A"}],
        "script": [{"at": 0, "actor": "B", "set": "TotalDamage", "value": 1}]})");
    const FProcessResult Result = RunDuskward("check " + ShellQuote(Level));
    EXPECT_EQ(Result.ExitCode, 2);
    // Unlike the `run` cases, which look at the first line only, this compares the whole of
    // standard error: checking goes on after the first problem and lists the problems in the order
    // of the file.
    EXPECT_EQ(Result.Err, "duskward: " + Level + ":2:79: error: actors[0] \"A\": properties.DamagePerSecond: DamagePerSecond is visible only\n"
                          "duskward: " + Level + ":3:59: error: actors[1] \"A\": name: another actor already has this name\n"
                          "duskward: " + Level + ":4:39: error: script[0]: actor: no actor named \"B\"\n");
    EXPECT_TRUE(Result.Out.empty());
}

TEST(CommandLineTest, CheckAsJsonNamesAFileWhoseNameIsNotUtf8)
{
    // A file name is bytes: one that is not UTF-8 is still reported, its stray byte shown as
    // U+FFFD, instead of the JSON writer's exception aborting the program.
    const FProcessResult Result = RunDuskward("check --json " + ShellQuote("missing-\xe4" "5.json"));
    EXPECT_EQ(Result.ExitCode, 2) << Result.Err;
    // Parsing with exceptions turned off gives a discarded value for broken JSON. It is no array,
    // so the assertion below fails and shows the output.
    const FJson Report = FJson::parse(Result.Out, nullptr, false);
    ASSERT_TRUE(Report.is_array() && Report.size() == 1) << Result.Out;
    // The literal is split before the 5 because a hex escape takes in all hex digits that follow
    // it; unsplit, the 5 would become part of the escape.
    EXPECT_NE(Result.Out.find("missing-\xef\xbf\xbd" "5.json"), FString::npos) << Result.Out;
    EXPECT_EQ(Report[0]["severity"], "error");
}

TEST(CommandLineTest, ClassesListsTheModulesClassesInRegistrationOrder)
{
    const FProcessResult Result = RunDuskward("classes --json");
    ASSERT_EQ(Result.ExitCode, 0) << Result.Err;
    const FJson Classes = FJson::parse(Result.Out);
    ASSERT_TRUE(Classes.is_array());

    TArray<FString> Names;
    for (const FJson& Class : Classes) Names.Add(Class["name"].get<FString>());
    // The expected names come from the class registry inside the test program itself, so a newly
    // registered class needs no change here. Comparing arrays checks the order as well as the
    // names.
    TArray<FString> Registered;
    for (const UClass* Class : FindPackage("/Script/Duskward")->GetClasses()) Registered.Add(Class->GetName());
    EXPECT_EQ(Names, Registered);
}

TEST(CommandLineTest, ClassesAsTextIsReadable)
{
    const FProcessResult Result = RunDuskward("classes");
    ASSERT_EQ(Result.ExitCode, 0) << Result.Err;
    // One search text spans two lines, which ties the package line to this class and not to
    // another one in the list.
    EXPECT_NE(Result.Out.find("MyActorTest (AMyActorTest) : Actor\n  package /Script/Duskward, config Engine\n"), FString::npos) << Result.Out;
    // The text stops after "transient" without a closing bracket, so further flags may follow.
    EXPECT_NE(Result.Out.find("  property DamagePerSecond: FloatProperty [visible only, Blueprint read-only, transient"), FString::npos) << Result.Out;
}

TEST(CommandLineTest, HelpListsTheCommands)
{
    const FProcessResult Result = RunDuskward("--help");
    EXPECT_EQ(Result.ExitCode, 0);
    for (const char* Command : {"run", "check", "classes"}) EXPECT_NE(Result.Out.find(Command), FString::npos) << Command;
}
} // namespace
