// `duskward-play` as a person or a test script runs it: scripted frames and screenshots, the
// refusals of bad arguments and content (exit 2), a failure while running (exit 1), and a
// play ended by a signal that still writes its recording and trace completely.
#include "Assets/ScriptRecording.h"
#include "Platform/PlayProcess.h"
#include "Support/CaseName.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

namespace
{
using DuskTests::PrintTo;

const FString DefaultLevel = FString(DUSKWARD_SOURCE_DIR) + "/Content/Maps/Default.json";

TEST(PlayProgram, ScriptedFramesWriteAPictureOfTheAskedSizeWithThePlayersOverlay)
{
    FTempFolder Folder("duskward-play");
    const FString Shot = Folder.PathOf("shot.png");
    const FProcessResult Result = RunDuskwardPlay(ShellQuote(DefaultLevel) + " --frames 30 --size 480x270 --screenshot " + ShellQuote(Shot));
    ASSERT_EQ(Result.ExitCode, 0) << Result.Err;
    const FPicture Picture = FPicture::Read(Shot);
    ASSERT_EQ(Picture.Width, 480);
    ASSERT_EQ(Picture.Height, 270);
    // The health bar, full and red, in the overlay at the bottom left.
    const float Red = Picture.Share(0, 135, 240, 270, [](int32 R, int32 G, int32 B) { return R > 150 && G < 80 && B < 80; });
    EXPECT_GT(Red, 0.02f);
    // The rest of the picture is the dark level, not the overlay's colours.
    const float RedElsewhere = Picture.Share(240, 0, 480, 150, [](int32 R, int32 G, int32 B) { return R > 150 && G < 80 && B < 80; });
    EXPECT_EQ(RedElsewhere, 0.f);
}

struct FCaptureCase
{
    const char* Name;
    /// Arguments after the level, --frames 20 --size 320x180 and --trace.
    FString Arguments;
    bool bHoldsTheLight;
};

class PlayProgramCapture : public testing::TestWithParam<FCaptureCase>
{
};

// Nobody is at the keys of a capture: a picture taken with no script to play and nothing
// recorded holds the light from the first frame, so it shows what the lamp lights. A script,
// a recording or a run without a picture leave the keys alone.
TEST_P(PlayProgramCapture, APictureWithoutAScriptHoldsTheLight)
{
    const FCaptureCase& Case = GetParam();
    FTempFolder Folder("duskward-play");
    const FString Trace = Folder.PathOf("trace.jsonl");
    const FString Empty = Folder.Write("empty.script.json", "[]");
    // The case's words SHOT, EMPTY and REC stand for files in the folder. Whole words are
    // replaced, in one pass: the folder's random name may hold those letters too.
    const std::map<FString, FString> Files{{"SHOT", Folder.PathOf("shot.png")}, {"EMPTY", Empty}, {"REC", Folder.PathOf("rec.script.json")}};
    FString Arguments;
    std::istringstream Words(Case.Arguments);
    for (FString Word; Words >> Word;)
    {
        const auto File = Files.find(Word);
        Arguments += (Arguments.empty() ? "" : " ") + (File != Files.end() ? ShellQuote(File->second) : Word);
    }
    const FProcessResult Result =
        RunDuskwardPlay(ShellQuote(DefaultLevel) + " --frames 20 --size 320x180 --trace " + ShellQuote(Trace) + " " + Arguments);
    ASSERT_EQ(Result.ExitCode, 0) << Result.Err;
    std::ifstream In(Trace);
    std::stringstream Lines;
    Lines << In.rdbuf();
    const bool bHeld = Lines.str().find(R"("frame":0,"time":0.016666668,"event":"input","input":"Light","pressed":true)") != FString::npos;
    EXPECT_EQ(bHeld, Case.bHoldsTheLight) << Lines.str().substr(0, 400);
}

INSTANTIATE_TEST_SUITE_P(Runs, PlayProgramCapture,
                         testing::Values(FCaptureCase{"PictureWithoutAScript", "--screenshot SHOT", true},
                                         FCaptureCase{"PictureOfAScript", "--script EMPTY --screenshot SHOT", false},
                                         FCaptureCase{"FramesWithoutAPicture", "", false},
                                         FCaptureCase{"PictureOfARecordedPlay", "--record REC --screenshot SHOT", false}),
                         FCaseName());

struct FRefusalCase
{
    const char* Name;
    FString Arguments;
    /// A part of the message.
    FString Message;
};

class PlayProgramRefusals : public testing::TestWithParam<FRefusalCase>
{
};

TEST_P(PlayProgramRefusals, SayWhyAndExitWithTwo)
{
    const FProcessResult Result = RunDuskwardPlay(GetParam().Arguments);
    EXPECT_EQ(Result.ExitCode, 2) << Result.Err;
    EXPECT_EQ(Result.Err.rfind("duskward-play: ", 0), 0u) << Result.Err;
    EXPECT_NE(Result.Err.find(GetParam().Message), FString::npos) << Result.Err;
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, PlayProgramRefusals,
    testing::Values(FRefusalCase{"SizeTooSmall", "--frames 1 --size 12x12", "--size: expected WIDTHxHEIGHT"},
                    FRefusalCase{"SizeNotNumbers", "--frames 1 --size wide", "got 'wide'"},
                    FRefusalCase{"ScreenshotWithoutFrames", "--screenshot shot.png", "--screenshot: needs --frames N"},
                    FRefusalCase{"ScreenshotNotPng", "--frames 1 --screenshot shot.jpg", "give a file name ending in .png"},
                    FRefusalCase{"ScreenshotFolderMissing", "--frames 1 --screenshot /no/such/folder/shot.png", "the folder /no/such/folder does not exist"},
                    FRefusalCase{"FramesNegative", "--frames -3", "--frames"},
                    FRefusalCase{"FrameRateZero", "--frames 1 --fps 0", "--fps: the frame rate must be from 1 to 1000"},
                    FRefusalCase{"RecordingAReplay", "--frames 1 --record rec.script.json --script other.json", "--record: a play shown from --script"},
                    FRefusalCase{"UnknownOption", "--frames 1 --bogus", "--bogus"},
                    FRefusalCase{"MissingLevel", "/no/such/level.json --frames 1", "/no/such/level.json"},
                    FRefusalCase{"MissingScript", ShellQuote(DefaultLevel) + " --script /no/such/script.json --frames 1", "/no/such/script.json"},
                    FRefusalCase{"MissingContentFolder", "--content /no/such/content --frames 1", "/no/such/content"},
                    FRefusalCase{"EmptyContentFolder", "--content '' --frames 1", "--content: the value is empty"},
                    FRefusalCase{"EmptyTrace", "--frames 1 --trace ''", "--trace: the value is empty"},
                    FRefusalCase{"SampleZero", "--frames 1 --trace - --sample 0", "--sample: must be a whole number of frames, 1 or more"},
                    FRefusalCase{"RecordingWhereNoFileCanBeMade", "--frames 1 --record /proc/duskward.script.json", "--record: cannot be written"}),
    FCaseName());

TEST(PlayProgram, InputSettingsWithAKeyTheWindowCannotFeedAreRefusedAtStart)
{
    FTempFolder Content("duskward-play-content");
    std::filesystem::copy(FString(DUSKWARD_SOURCE_DIR) + "/Content", Content.Path(), std::filesystem::copy_options::recursive);
    Content.Write("Config/Input.json", R"({"actionMappings": [{"action": "Jump", "key": "Keypad_Enter"}], "axisMappings": []})");
    const FProcessResult Result = RunDuskwardPlay("--content " + ShellQuote(Content.Path()) + " --frames 1");
    EXPECT_EQ(Result.ExitCode, 2);
    EXPECT_NE(Result.Err.find(Content.PathOf("Config/Input.json") + ":1:47: error: actionMappings[0]"), FString::npos) << Result.Err;
    EXPECT_NE(Result.Err.find("Keypad_Enter"), FString::npos) << Result.Err;
}

TEST(PlayProgram, WithoutOpenGl33ItSaysSoAndExitsWithTwo)
{
    // Mesa can be told to offer no more than OpenGL 3.0, as an old driver would.
    const FProcessResult Result = RunDuskwardPlay("--frames 1", "MESA_GL_VERSION_OVERRIDE=3.0 MESA_GLSL_VERSION_OVERRIDE=130");
    EXPECT_EQ(Result.ExitCode, 2) << Result.Err;
    EXPECT_NE(Result.Err.find("OpenGL 3.3"), FString::npos) << Result.Err;
}

TEST(PlayProgram, ATraceToStandardOutputIsTheHeadlessRunsTrace)
{
    // A level without a companion script, so that the headless run plays what the window does.
    const FString Level = FString(DUSKWARD_SOURCE_DIR) + "/Tests/Levels/Content/PlayerDies.json";
    const FProcessResult Shown = RunDuskwardPlay(ShellQuote(Level) + " --frames 120 --size 320x180 --trace -");
    ASSERT_EQ(Shown.ExitCode, 0) << Shown.Err;
    const FProcessResult Headless = RunDuskward("run " + ShellQuote(Level) + " --seconds 2 --trace -");
    ASSERT_EQ(Headless.ExitCode, 0) << Headless.Err;
    EXPECT_FALSE(Shown.Out.empty());
    EXPECT_EQ(Shown.Out, Headless.Out);
}

TEST(PlayProgram, ATraceThatCannotBeWrittenFailsThePlayWithOne)
{
    const FProcessResult Result = RunDuskwardPlay(ShellQuote(DefaultLevel) + " --frames 20 --trace /dev/full");
    EXPECT_EQ(Result.ExitCode, 1);
    EXPECT_NE(Result.Err.find("/dev/full: the trace could not be written completely"), FString::npos) << Result.Err;
}

/// Every line on standard error is the program's own ("duskward-play: ..."), and none twice.
void ExpectOnlyItsOwnWordsOnce(const FString& Err)
{
    std::istringstream Lines(Err);
    std::set<FString> Seen;
    for (FString Line; std::getline(Lines, Line);)
    {
        EXPECT_EQ(Line.rfind("duskward-play: ", 0), 0u) << "not the program's: " << Line;
        EXPECT_TRUE(Seen.insert(Line).second) << "said twice: " << Line;
    }
}

TEST(PlayProgram, WhatTheMachineLacksIsSaidOnceInTheProgramsOwnWords)
{
    // A play by hand, interrupted after a while: whatever of sound, vsync and gamepads this
    // machine lacks is told once each, and nothing of the libraries below reaches the terminal.
    const FProcessResult Result = RunDuskwardPlay(ShellQuote(DefaultLevel) + " --size 320x180", "timeout --preserve-status -s INT 2");
    EXPECT_EQ(Result.ExitCode, 0) << Result.Err;
    ExpectOnlyItsOwnWordsOnce(Result.Err);
}

TEST(PlayProgram, WithoutADisplayOnlyTheProgramSpeaks)
{
    // SDL may find an offscreen driver and play on, or say there is no display (exit 2); the
    // video drivers it probes on the way keep their own complaints to themselves.
    const FProcessResult Result = RunDuskwardPlay(ShellQuote(DefaultLevel) + " --frames 2 --size 320x180", "env -u DISPLAY -u WAYLAND_DISPLAY");
    EXPECT_TRUE(Result.ExitCode == 0 || Result.ExitCode == 2) << Result.Err;
    ExpectOnlyItsOwnWordsOnce(Result.Err);
}

TEST(PlayProgram, ATerminatedPlayStillWritesItsRecordingAndTraceCompletely)
{
    FTempFolder Folder("duskward-play");
    const FString Recording = Folder.PathOf("play.script.json"), Trace = Folder.PathOf("play.jsonl");
    const pid_t Child = ::fork();
    ASSERT_GE(Child, 0);
    if (Child == 0)
    {
        ::execl(DUSKWARD_PLAY_EXECUTABLE, DUSKWARD_PLAY_EXECUTABLE, DefaultLevel.c_str(), "--mute", "--size", "320x180", "--record",
                Recording.c_str(), "--trace", Trace.c_str(), "--sample", "1", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Let it play a while in real time (its trace has begun, however slow the machine is to
    // start it), then end it the way a terminal or a desktop does.
    // (A sample of every actor each frame fills the trace's buffer within the first frames.)
    const auto GiveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;)
    {
        std::error_code Error;
        const auto Size = std::filesystem::file_size(Trace, Error);
        if ((!Error && Size > 0) || std::chrono::steady_clock::now() >= GiveUp) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ::kill(Child, SIGTERM);
    int Status = 0;
    ASSERT_EQ(::waitpid(Child, &Status, 0), Child);
    ASSERT_TRUE(WIFEXITED(Status)) << "killed by the signal instead of ending the play";
    EXPECT_EQ(WEXITSTATUS(Status), 0);

    const FJson Recorded = FJson::parse(ReadTextFile(Recording));
    EXPECT_GT(Recorded["endFrame"].get<int64>(), 0);
    const TArray<FJson> Lines = ParseLines(ReadTextFile(Trace));
    ASSERT_FALSE(Lines.empty());
    EXPECT_LT(Lines.back()["frame"].get<int64>(), Recorded["endFrame"].get<int64>()) << "the trace covers the recorded frames";
    // The replay of what was recorded is the play the window traced.
    FTempFolder Replayed("duskward-play");
    const FProcessResult Replay = RunDuskward("run " + ShellQuote(DefaultLevel) + " --script " + ShellQuote(Recording) + " --sample 1 --trace " +
                                              ShellQuote(Replayed.PathOf("replay.jsonl")));
    ASSERT_EQ(Replay.ExitCode, 0) << Replay.Err;
    EXPECT_EQ(Replayed.ReadFile("replay.jsonl"), ReadTextFile(Trace));
}
} // namespace

namespace
{
/// A recording of the default level that stopped fitting in one way, and what the refusal names.
struct FStaleRecordingCase
{
    const char* Name;
    /// Steps after a first one that walks forward.
    FJson MoreSteps;
    double Step;
    bool bLevelChangedSince;
    FString Message;
};

class StaleRecordings : public testing::TestWithParam<FStaleRecordingCase>
{
};

TEST_P(StaleRecordings, AreRefusedNamingTheStepBeforeAnythingPlays)
{
    const FStaleRecordingCase& Case = GetParam();
    FTempFolder Folder("duskward-stale");
    const FString Level = Folder.Write("Level.json", ReadTextFile(DefaultLevel));
    const TResult<FString> Digest = FScriptRecording::DigestFile(Level);
    ASSERT_TRUE(Digest);
    FScriptRecording Recording;
    Recording.Level = Level;
    Recording.LevelDigest = *Digest;
    Recording.Step = float(Case.Step);
    Recording.EndFrame = 120;
    Recording.Steps = FJson::array({{{"at", 0.5}, {"input", "MoveForward"}, {"axis", 1.0}}});
    for (const FJson& Step : Case.MoreSteps) Recording.Steps.push_back(Step);
    const FString Script = Folder.Write("play.script.json", Recording.ToJson().dump(1));
    // A designer moved a lamp after the play was recorded.
    if (Case.bLevelChangedSince) Folder.Write("Level.json", ReadTextFile(DefaultLevel) + "\n");

    const FProcessResult Result = RunDuskwardPlay(ShellQuote(Level) + " --script " + ShellQuote(Script) + " --frames 10");
    EXPECT_EQ(Result.ExitCode, 2) << Result.Err;
    // The problem names the script, and the step's line and column when it stands at one.
    EXPECT_NE(Result.Err.find("duskward-play: " + Script), FString::npos) << Result.Err;
    EXPECT_NE(Result.Err.find(": " + Case.Message), FString::npos) << Result.Err;
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, StaleRecordings,
    testing::Values(FStaleRecordingCase{"LevelChangedSince", FJson::array(), 1.0 / 60.0, true, "levelDigest: the play was recorded on"},
                    FStaleRecordingCase{"OtherStep", FJson::array(), 1.0 / 30.0, false, "step: the play was recorded at 30 frames per second"},
                    FStaleRecordingCase{"InputNoLongerMapped", FJson::array({{{"at", 0.6}, {"input", "Crouch"}, {"pressed", true}}}), 1.0 / 60.0, false,
                                        "script[1]: input: no key is mapped to the action \"Crouch\""},
                    FStaleRecordingCase{"ActorNoLongerThere", FJson::array({{{"at", 0.6}, {"actor", "Ghost"}, {"set", "Health"}, {"value", 1}}}), 1.0 / 60.0,
                                        false, "script[1]: actor: no actor named \"Ghost\""}),
    FCaseName());
} // namespace
