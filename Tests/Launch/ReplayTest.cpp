// Recorded plays replayed by `duskward run`: a recording plays its own length on the level it
// was made on, a recording that no longer fits is refused with the key at fault, and
// `--expect` tells the first difference from a stored trace in words.
#include "Assets/ScriptRecording.h"
#include "Launch/DuskwardProcess.h"
#include "Launch/TraceExpectation.h"
#include "Support/CaseName.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
using DuskTests::PrintTo;

// Built from the source folder's path, so the tests find the level whatever folder they are
// started in.
const FString DefaultLevel = FString(DUSKWARD_SOURCE_DIR) + "/Content/Maps/Default.json";

// The game time of frame Frame at 60 frames per second, as the session's world reckons it.
double FrameTime(int64 Frame) { return double(Frame + 1) * double(1.f / 60.f); }

// A short play on the default level: walk forward, turn, light on and off.
FScriptRecordingWriter MakeWalk(const FString& Level)
{
    const TResult<FString> Digest = FScriptRecording::DigestFile(Level);
    // A fatal assertion cannot be used in a function that returns a value. The test therefore goes
    // on after a failure, and the next line falls back to an empty digest instead of reading a
    // failed result.
    EXPECT_TRUE(Digest.IsOk());
    FScriptRecordingWriter Writer(Level, Digest ? *Digest : FString(), 1.f / 60.f);
    // Six inputs are added here and one is dropped as unchanged, so the recording holds five
    // steps. Tests below rely on that count, on the order, and on the frames 3, 10, 11, 20 and 40.
    Writer.AddAxis(FrameTime(3), "MoveForward", 1.f);
    Writer.AddAxis(FrameTime(4), "MoveForward", 1.f); // unchanged: not written
    Writer.AddAxis(FrameTime(10), "Turn", -0.75f);
    // Going back to 0 is a change like any other and must be written, or the replayed player would
    // go on turning.
    Writer.AddAxis(FrameTime(11), "Turn", 0.f);
    Writer.AddAction(FrameTime(20), "Light", true);
    Writer.AddAction(FrameTime(40), "Light", false);
    return Writer;
}

TEST(ScriptRecordingTest, AxesAreWrittenOnlyWhenTheyChangeAndNumbersReadBackExactly)
{
    FTempFolder Folder("duskward-replay");
    const FString File = Folder.PathOf("walk.script.json");
    // The 90 is the number of frames played, not the frame of the last step. The recording goes on
    // for a while after the light is switched off in frame 40.
    ASSERT_TRUE(MakeWalk(DefaultLevel).WriteFile(File, 90).IsOk());
    EXPECT_FALSE(std::filesystem::exists(File + ".part")) << "the temporary file is renamed into place";

    FLoadProblems Problems;
    const std::optional<FScriptFileContents> Read = ReadScriptFileContents(File, Problems);
    ASSERT_TRUE(Read.has_value()) << Problems.ToString();
    ASSERT_TRUE(Read->Recording.has_value());
    EXPECT_EQ(Read->Recording->Level, DefaultLevel);
    // The step is compared without any tolerance: the float must survive being written as text and
    // read back.
    EXPECT_EQ(Read->Recording->Step, 1.f / 60.f);
    EXPECT_EQ(Read->Recording->EndFrame, 90);
    ASSERT_EQ(Read->Steps->size(), 5u);
    // The time of frame 3 is four steps, since a frame's time is that of its end. It is compared
    // as an exact double.
    EXPECT_EQ((*Read->Steps)[0]["at"].get<double>(), FrameTime(3));
    // The second step is already the turn, because the repeated MoveForward was left out.
    EXPECT_EQ((*Read->Steps)[1]["axis"].get<float>(), -0.75f);
    EXPECT_EQ((*Read->Steps)[2]["axis"].get<float>(), 0.f) << "the turn stops: written as 0";
    EXPECT_EQ((*Read->Steps)[3]["pressed"], true);
}

TEST(ScriptRecordingTest, ALevelNamedInBytesThatAreNotUtf8IsStillWritten)
{
    // The level's name comes from the command line; the recording is written whole anyway.
    FTempFolder Folder("duskward-replay");
    // The byte e9 followed by a full stop is not valid UTF-8, which JSON text has to be, and the
    // JSON library throws by default when it dumps such a string. The level file has to exist
    // because MakeWalk takes its digest.
    const FString Level = Folder.Write("Caf\xe9.json", R"({"actors": []})");
    const FString File = Folder.PathOf("walk.script.json");
    ASSERT_TRUE(MakeWalk(Level).WriteFile(File, 90).IsOk());
    FLoadProblems Problems;
    const std::optional<FScriptFileContents> Read = ReadScriptFileContents(File, Problems);
    ASSERT_TRUE(Read.has_value() && Read->Recording.has_value()) << Problems.ToString();
    // The bad byte is replaced by U+FFFD, the three bytes ef bf bd. The recorded name therefore no
    // longer matches the name of the file on disk.
    EXPECT_EQ(Read->Recording->Level, Folder.PathOf("Caf\xef\xbf\xbd.json"));
    EXPECT_EQ(Read->Steps->size(), 5u);
}

TEST(ScriptRecordingTest, AReplayPlaysTheRecordedLengthAndAppliesEachStepAtItsFrame)
{
    FTempFolder Folder("duskward-replay");
    const FString File = Folder.PathOf("walk.script.json");
    ASSERT_TRUE(MakeWalk(DefaultLevel).WriteFile(File, 90).IsOk());
    // No --seconds is given, so the length has to come from the recording: 90 frames at 60 per
    // second are 1.5 s.
    const FProcessResult Result = RunDuskward("run " + ShellQuote(DefaultLevel) + " --script " + ShellQuote(File) + " --trace " +
                                              ShellQuote(Folder.PathOf("trace.jsonl")));
    ASSERT_EQ(Result.ExitCode, 0) << Result.Err;
    EXPECT_NE(Result.Out.find("for 1.5 s at 60 frames per second"), FString::npos) << Result.Out;
    EXPECT_NE(Result.Out.find("Played 1.500 s of game time in 90 frames"), FString::npos) << Result.Out;

    TArray<int64> InputFrames;
    for (const FJson& Event : ParseLines(Folder.ReadFile("trace.jsonl")))
        if (Event["event"] == "input") InputFrames.Add(Event["frame"].get<int64>());
    // These are the frames MakeWalk recorded. A slip of one frame between a step's time and the
    // frame that applies it would shift the numbers, and inputs from any other script would add to
    // them.
    EXPECT_EQ(InputFrames, (TArray<int64>{3, 10, 11, 20, 40})) << "only the recording plays: the level's companion script does not";

    // The same recording with 2 seconds asked for plays 120 frames, past its own end at 90.
    const FProcessResult Longer = RunDuskward("run " + ShellQuote(DefaultLevel) + " --script " + ShellQuote(File) + " --seconds 2");
    EXPECT_NE(Longer.Out.find("in 120 frames"), FString::npos) << "--seconds still decides when given: " << Longer.Out;
}

struct FMisfitCase
{
    const char* Name;
    /// Changes the recording's JSON (or the level's text) before the replay.
    std::function<void(FJson& Recording, FString& LevelText)> Change;
    // Added at the end of the command line; empty when the fault lies in the files alone.
    const char* RunArguments;
    // The start of the problem's text, which begins with the key at fault. The test looks for it
    // after a colon and a space.
    FString Expected;
};

class RecordingMisfitTest : public testing::TestWithParam<FMisfitCase>
{
};

TEST_P(RecordingMisfitTest, IsRefusedWithTheKeyAtFault)
{
    FTempFolder Folder("duskward-replay");
    FString LevelText = ReadTextFile(DefaultLevel);
    // The recording is finished in memory and turned into JSON, so that a case can remove or spoil
    // keys that the writer would always write correctly.
    FJson Recording = MakeWalk(DefaultLevel).Finish(90).ToJson();
    GetParam().Change(Recording, LevelText);
    // The run plays this copy while the recording still names the default level, so the two paths
    // differ in every case and the digest has to tell whether the level is the same.
    const FString Level = Folder.Write("Level.json", LevelText);
    // The digest is of the copy's bytes, unless the case changed the level after "recording".
    if (LevelText == ReadTextFile(DefaultLevel) && Recording.contains("levelDigest") && Recording["levelDigest"] == *FScriptRecording::DigestFile(DefaultLevel))
        Recording["levelDigest"] = *FScriptRecording::DigestFile(Level);
    const FString File = Folder.Write("play.script.json", Recording.dump(2));
    const FProcessResult Result = RunDuskward("run " + ShellQuote(Level) + " --script " + ShellQuote(File) + " " + GetParam().RunArguments);
    EXPECT_EQ(Result.ExitCode, 2) << Result.Out;
    // The problem names the file, and its place in it when it has one.
    EXPECT_NE(Result.Err.find("duskward: " + File), FString::npos) << Result.Err;
    EXPECT_NE(Result.Err.find(": " + GetParam().Expected), FString::npos) << Result.Err;
    // The run prints its "Played" line for a play that took place, so its absence shows that the
    // refusal came first.
    EXPECT_EQ(Result.Out.find("Played"), FString::npos) << "nothing plays";
}

INSTANTIATE_TEST_SUITE_P(
    Replays, RecordingMisfitTest,
    testing::Values(
        FMisfitCase{"AnotherStep", [](FJson&, FString&) {}, "--fps 30",
                    "step: the play was recorded at 60 frames per second and replays only at that rate; this run plays at 30 (give --fps 60)"},
        FMisfitCase{"ChangedLevel", [](FJson&, FString& Level) { Level += "\n"; }, "",
                    "levelDigest: the play was recorded on " + DefaultLevel + " as it was then"},
        FMisfitCase{"MissingEndFrame", [](FJson& Recording, FString&) { Recording.erase("endFrame"); }, "", "endFrame: missing"},
        FMisfitCase{"UnknownKey", [](FJson& Recording, FString&) { Recording["speed"] = 2; }, "", "speed: unknown key"},
        FMisfitCase{"FractionalEndFrame", [](FJson& Recording, FString&) { Recording["endFrame"] = 1.5; }, "", "endFrame: expected the number of frames played"},
        FMisfitCase{"UnmappedInput", [](FJson& Recording, FString&) { Recording["steps"][0]["input"] = "Crouch"; }, "",
                    "script[0]: input: no key is mapped to the axis \"Crouch\""}),
    FCaseName());

TEST(TraceExpectationTest, TheFirstDifferenceIsToldInWords)
{
    // Frame 812 ends at 813/60 s, which is 13.55 s. Stalker stands before Player in the text, and
    // the actors' members are of several kinds, so the cases can reach a property, a part of a
    // vector and the frame itself.
    const FJson Sample = FJson::parse(R"({"frame": 812, "time": 13.55, "event": "sample", "actors": {
        "Stalker": {"class": "Monster", "properties": {"Pain": 0.5}},
        "Player": {"class": "FirstPersonCharacter_C", "location": [1, 2, 3], "properties": {"Health": 80}}}})");
    struct FCase
    {
        const char* Name;
        // A JSON pointer to the one value that the case changes, such as /actors/Player/location/1
        // for the second coordinate.
        const char* Pointer;
        FJson NewValue;
        const char* Expected;
    } Cases[] = {
        {"SampledProperty", "/actors/Player/properties/Health", 60, R"(frame 812 (13.550 s), "sample" event, actor "Player", properties.Health: stored 80, new 60)"},
        {"VectorPart", "/actors/Player/location/1", 2.5, R"(frame 812 (13.550 s), "sample" event, actor "Player", location[1]: stored 2, new 2.5)"},
        {"FirstActorFirst", "/actors/Stalker/properties/Pain", 1, R"(actor "Stalker", properties.Pain: stored 0.5, new 1)"},
        {"AnotherFrame", "/frame", 813, R"(the stored trace has a "sample" event at frame 812 (13.550 s), the new one a "sample" event at frame 813 (13.550 s))"},
    };
    for (const FCase& Case : Cases)
    {
        // Each case starts from a fresh copy, so exactly one value differs and the difference
        // found first is never in doubt.
        FJson New = Sample;
        New[FJson::json_pointer(Case.Pointer)] = Case.NewValue;
        EXPECT_NE(FTraceExpectation::DescribeDifference(Sample, New).find(Case.Expected), FString::npos)
            << Case.Name << ": " << FTraceExpectation::DescribeDifference(Sample, New);
    }
    // An empty description means that the two events are equal.
    EXPECT_EQ(FTraceExpectation::DescribeDifference(Sample, Sample), "");
    // Here the difference lies in a string, which the message shows in quotes, unlike the numbers
    // above.
    const FJson State = FJson::parse(R"({"frame": 480, "time": 8.017, "event": "state", "actor": "Stalker", "state": "Agro::Run to Player"})");
    FJson Other = State;
    Other["state"] = "Wander";
    EXPECT_EQ(FTraceExpectation::DescribeDifference(State, Other),
              R"(frame 480 (8.017 s), "state" event, actor "Stalker", state: stored "Agro::Run to Player", new "Wander")");
}

TEST(TraceExpectationTest, RunComparesItsTraceWithAStoredOneAndFailsOnTheFirstDifference)
{
    FTempFolder Folder("duskward-replay");
    const FString Stored = Folder.PathOf("stored.jsonl");
    const FString Level = SourceFile("Tests/Levels/Monster/MonsterChasesAndHits.json");
    // The stored trace comes from the program under test, run with the same arguments as the
    // comparison below. The test thus needs no trace file kept up to date, but it does need the
    // play to be repeatable.
    ASSERT_EQ(RunDuskward("run " + Level + " --seconds 3 --sample 30 --trace " + ShellQuote(Stored)).ExitCode, 0);

    const FProcessResult Same = RunDuskward("run " + Level + " --seconds 3 --sample 30 --expect " + ShellQuote(Stored));
    EXPECT_EQ(Same.ExitCode, 0) << Same.Err;
    EXPECT_NE(Same.Out.find("The trace matches " + Stored), FString::npos) << Same.Out;

    // One value of one sample altered, as a regression would.
    TArray<FJson> Lines = ParseLines(ReadTextFile(Stored));
    ASSERT_GT(Lines.Num(), 3);
    size_t Altered = 0;
    while (Altered < Lines.size() && Lines[Altered]["event"] != "sample") ++Altered;
    // If no sample was found, Altered equals the number of lines, and using it as an index would
    // read past the end.
    ASSERT_LT(Altered, Lines.size());
    // A reference into Lines, so the change below ends up in the text written out afterwards.
    FJson& Actors = Lines[Altered]["actors"];
    const FString FirstActor = Actors.begin().key();
    // Adding a whole unit changes the value whatever it was, so the test does not depend on where
    // the actor stands.
    Actors[FirstActor]["location"][0] = Actors[FirstActor]["location"][0].get<double>() + 1.0;
    FString Text;
    // All lines are dumped again, not just the altered one. The comparison must still find the
    // first difference at the altered line, so the unaltered lines must match after being
    // rewritten.
    for (const FJson& Line : Lines) Text += Line.dump() + "\n";
    const FString AlteredFile = Folder.Write("altered.jsonl", Text);

    const FProcessResult Different = RunDuskward("run " + Level + " --seconds 3 --sample 30 --expect " + ShellQuote(AlteredFile));
    EXPECT_EQ(Different.ExitCode, 1);
    const FString Frame = "frame " + std::to_string(Lines[Altered]["frame"].get<int64>()) + " (";
    // Altered counts from 0 and the lines in the message count from 1.
    EXPECT_NE(Different.Err.find("duskward: " + AlteredFile + ":" + std::to_string(Altered + 1) + ": " + Frame), FString::npos) << Different.Err;
    EXPECT_NE(Different.Err.find("actor \"" + FirstActor + "\", location[0]: stored "), FString::npos) << Different.Err;

    // The new play lasts 2 seconds against the 3 stored, so the new trace runs out while the
    // stored one still has events. That counts as a difference, too.
    const FProcessResult Shorter = RunDuskward("run " + Level + " --seconds 2 --sample 30 --expect " + ShellQuote(Stored));
    EXPECT_EQ(Shorter.ExitCode, 1);
    EXPECT_NE(Shorter.Err.find("the new trace ends after"), FString::npos) << Shorter.Err;
    // A stored trace that does not exist gives exit code 2, an argument that cannot be used, while
    // a trace that differs gives 1.
    EXPECT_EQ(RunDuskward("run " + Level + " --expect " + ShellQuote(Folder.PathOf("none.jsonl"))).ExitCode, 2);
}
} // namespace
