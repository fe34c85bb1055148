// A play made by hand in the window replays byte for byte headless: the window is driven
// with synthesized SDL input events (walk, turn, sprint, the light, a throw) for a few
// seconds of play, records it and writes its trace; `duskward run` replays the recording and
// must write the same trace.
#include "Launch/DuskwardProcess.h"
#include "Launch/PlayWindowProgram.h"
#include "Support/TempFolder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <map>

namespace
{
const FString DefaultLevel = FString(DUSKWARD_SOURCE_DIR) + "/Content/Maps/Default.json";

// The game time of frame Frame at 60 frames per second, as the session's world reckons it.
double FrameTime(int64 Frame) { return double(Frame + 1) * double(1.f / 60.f); }

void PushKey(SDL_Scancode Key, bool bDown)
{
    SDL_Event Event{};
    Event.type = bDown ? SDL_KEYDOWN : SDL_KEYUP;
    Event.key.keysym.scancode = Key;
    Event.key.state = bDown ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&Event);
}

void PushButton(Uint8 Button, bool bDown)
{
    SDL_Event Event{};
    Event.type = bDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    Event.button.button = Button;
    Event.button.state = bDown ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&Event);
}

void PushMotion(int32 X, int32 Y)
{
    SDL_Event Event{};
    Event.type = SDL_MOUSEMOTION;
    Event.motion.xrel = X;
    Event.motion.yrel = Y;
    SDL_PushEvent(&Event);
}

/// A person at the keyboard, frame by frame: walk east, glance about, run, the light on and
/// off, a throw.
void Perform(int64 Frame)
{
    switch (Frame)
    {
    case 5: PushKey(SDL_SCANCODE_W, true); break;
    case 30: PushMotion(12, 0); break;
    case 31: PushMotion(9, -4); break;
    case 32: PushMotion(3, 0); PushMotion(2, 1); break;
    case 60: PushKey(SDL_SCANCODE_LSHIFT, true); break;
    case 120: PushKey(SDL_SCANCODE_LSHIFT, false); break;
    case 130: PushButton(SDL_BUTTON_LEFT, true); break;
    case 150: PushKey(SDL_SCANCODE_F, true); break;
    case 160: PushButton(SDL_BUTTON_LEFT, false); break;
    case 175: PushKey(SDL_SCANCODE_F, false); break;
    case 185: PushMotion(-20, 0); break;
    case 200: PushButton(SDL_BUTTON_RIGHT, true); break;
    case 204: PushButton(SDL_BUTTON_RIGHT, false); break;
    case 210: PushKey(SDL_SCANCODE_W, false); PushKey(SDL_SCANCODE_D, true); break;
    case 230: PushKey(SDL_SCANCODE_D, false); break;
    default: break;
    }
}

int PlayInWindow(const TArray<FString>& Arguments, const FPlayWindowHooks& Hooks)
{
    TArray<const char*> Argv{"duskward-play"};
    for (const FString& Argument : Arguments) Argv.Add(Argument.c_str());
    return RunPlayWindow(Argv.Num(), Argv.data(), Hooks);
}

TEST(RecordReplayTest, APlayDrivenThroughTheWindowReplaysHeadlessToTheSameTraceByteForByte)
{
    FTempFolder Folder("duskward-record");
    const FString Recording = Folder.PathOf("walk.script.json");
    const FString WindowTrace = Folder.PathOf("window.jsonl");
    const FString ReplayTrace = Folder.PathOf("replay.jsonl");
    FPlayWindowHooks Hooks;
    Hooks.BeforeFrameEvents = &Perform;
    ASSERT_EQ(PlayInWindow({DefaultLevel, "--frames", "240", "--record", Recording, "--trace", WindowTrace, "--size", "320x180"}, Hooks), 0);

    // Everything the person did reached the game, and the recording holds it.
    const FJson Recorded = FJson::parse(ReadTextFile(Recording));
    EXPECT_EQ(Recorded["endFrame"], 240);
    EXPECT_EQ(Recorded["level"], DefaultLevel);
    std::map<FString, int32> StepsByInput;
    for (const FJson& Step : Recorded["steps"]) ++StepsByInput[Step["input"].get<FString>()];
    for (const char* Input : {"MoveForward", "MoveRight", "Turn", "LookUp", "Sprint", "Light", "Throw"})
        EXPECT_GT(StepsByInput[Input], 0) << Input << " never reached the recording";
    // The light is pressed once though two buttons hold it, and released once both let go.
    EXPECT_EQ(StepsByInput["Light"], 2);
    for (const FJson& Step : Recorded["steps"])
        if (Step["input"] == "Light" && Step["pressed"] == false) { EXPECT_EQ(Step["at"].get<double>(), FrameTime(175)) << "F still held the light"; }

    const FProcessResult Replay = RunDuskward("run " + ShellQuote(DefaultLevel) + " --script " + ShellQuote(Recording) + " --trace " + ShellQuote(ReplayTrace));
    ASSERT_EQ(Replay.ExitCode, 0) << Replay.Err;
    const FString Played = ReadTextFile(WindowTrace), Replayed = ReadTextFile(ReplayTrace);
    EXPECT_FALSE(Played.empty());
    EXPECT_EQ(Played, Replayed) << "the headless replay wrote another trace than the window";
}

TEST(RecordReplayTest, TheRecordedPlayMovesAndTurnsThePlayer)
{
    FTempFolder Folder("duskward-record");
    const FString Recording = Folder.PathOf("walk.script.json");
    FPlayWindowHooks Hooks;
    Hooks.BeforeFrameEvents = &Perform;
    ASSERT_EQ(PlayInWindow({DefaultLevel, "--frames", "240", "--record", Recording, "--size", "320x180"}, Hooks), 0);
    const FProcessResult Replay =
        RunDuskward("run " + ShellQuote(DefaultLevel) + " --script " + ShellQuote(Recording) + " --sample 239 --trace -");
    ASSERT_EQ(Replay.ExitCode, 0) << Replay.Err;
    TArray<FJson> Samples;
    for (const FJson& Line : ParseLines(Replay.Out))
        if (Line["event"] == "sample") Samples.Add(Line);
    ASSERT_EQ(Samples.size(), 2u);
    const FJson& Start = Samples[0]["actors"]["Player"];
    const FJson& End = Samples[1]["actors"]["Player"];
    EXPECT_GT((TraceVector(End["location"]) - TraceVector(Start["location"])).Size2D(), 300.f) << "the player walked and ran";
    EXPECT_NE(End["rotation"][1], Start["rotation"][1]) << "the mouse turned the player";
}
} // namespace
