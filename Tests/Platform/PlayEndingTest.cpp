// The end of a play in the window: the player's death stops the play and shows on screen,
// what was recorded and traced is written at once, and R plays the level again from its start,
// recording the new play beside the first.
#include "Launch/PlayWindow.h"
#include "Platform/PlayProcess.h"
#include "Support/CaseName.h"
#include "Support/TempFolder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <map>

namespace
{
using DuskTests::PrintTo;

// A monster hits the standing player five times; the fifth, about five seconds in, kills.
const FString DyingLevel = FString(DUSKWARD_SOURCE_DIR) + "/Tests/Levels/Content/PlayerDies.json";

bool IsRed(int32 R, int32 G, int32 B) { return R > 150 && G < 80 && B < 80; }

TEST(PlayEnding, ThePlayersDeathShowsInTheMiddleOfTheWindow)
{
    FTempFolder Folder("duskward-ending");
    const auto Shoot = [&](const char* Frames) {
        const FString Shot = Folder.PathOf(FString("at-") + Frames + ".png");
        const FProcessResult Result = RunDuskwardPlay(ShellQuote(DyingLevel) + " --frames " + Frames + " --size 640x360 --screenshot " + ShellQuote(Shot));
        EXPECT_EQ(Result.ExitCode, 0) << Result.Err;
        return FPicture::Read(Shot);
    };
    const FPicture Alive = Shoot("200"), Dead = Shoot("400");
    ASSERT_EQ(Alive.Width, 640);
    ASSERT_EQ(Dead.Width, 640);
    // The ending is written large and red across the middle; before it, the middle is the level.
    EXPECT_EQ(Alive.Share(160, 120, 480, 240, IsRed), 0.f);
    EXPECT_GT(Dead.Share(160, 120, 480, 240, IsRed), 0.005f);
}

void PushKeyEvent(SDL_Scancode Key, bool bDown)
{
    SDL_Event Event{};
    Event.type = bDown ? SDL_KEYDOWN : SDL_KEYUP;
    Event.key.keysym.scancode = Key;
    Event.key.state = bDown ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&Event);
}

void PressR(int64 Frame)
{
    if (Frame != 330) return;
    PushKeyEvent(SDL_SCANCODE_R, true);
    PushKeyEvent(SDL_SCANCODE_R, false);
}

TEST(PlayEnding, RAfterDeathPlaysTheLevelAgainAndKeepsTheFirstPlaysFiles)
{
    FTempFolder Folder("duskward-ending");
    const FString Recording = Folder.PathOf("play.script.json"), Trace = Folder.PathOf("play.jsonl");
    FPlayWindowHooks Hooks;
    Hooks.BeforeFrameEvents = &PressR;
    const TArray<FString> Arguments{DyingLevel, "--frames", "400", "--size", "320x180", "--record", Recording, "--trace", Trace};
    TArray<const char*> Argv{"duskward-play"};
    for (const FString& Argument : Arguments) Argv.Add(Argument.c_str());
    ASSERT_EQ(RunPlayWindow(Argv.Num(), Argv.data(), Hooks), 0);

    // The first play ended with the death, and its files say so.
    const FJson First = FJson::parse(ReadTextFile(Recording));
    const TArray<FJson> FirstTrace = ParseLines(ReadTextFile(Trace));
    ASSERT_FALSE(FirstTrace.empty());
    EXPECT_EQ(FirstTrace.back()["event"], "end");
    EXPECT_EQ(First["endFrame"].get<int64>(), FirstTrace.back()["frame"].get<int64>() + 1);

    // The second started from the level's start and had not got as far when the window closed.
    const FString SecondRecording = Folder.PathOf("play-2.script.json"), SecondTrace = Folder.PathOf("play-2.jsonl");
    const FJson Second = FJson::parse(ReadTextFile(SecondRecording));
    const TArray<FJson> SecondLines = ParseLines(ReadTextFile(SecondTrace));
    ASSERT_FALSE(SecondLines.empty());
    EXPECT_EQ(SecondLines.front()["frame"], 0);
    EXPECT_LT(Second["endFrame"].get<int64>(), First["endFrame"].get<int64>());
    for (const FJson& Line : SecondLines) EXPECT_NE(Line["event"], "end");

    // Each replays headless to its own trace.
    for (const auto& [Script, Stored] : {std::pair{Recording, Trace}, std::pair{SecondRecording, SecondTrace}})
    {
        const FString Replayed = Folder.PathOf("replayed.jsonl");
        const FProcessResult Replay = RunDuskward("run " + ShellQuote(DyingLevel) + " --script " + ShellQuote(Script) + " --trace " + ShellQuote(Replayed));
        ASSERT_EQ(Replay.ExitCode, 0) << Replay.Err;
        EXPECT_EQ(ReadTextFile(Replayed), ReadTextFile(Stored)) << Script;
    }
}

struct FNumberedCase
{
    const char* Name;
    FString File;
    int32 Play;
    FString Expected;
};

class NumberedPlayFiles : public testing::TestWithParam<FNumberedCase>
{
};

TEST_P(NumberedPlayFiles, SitBesideTheFirstPlaysFile) { EXPECT_EQ(NumberedPlayFile(GetParam().File, GetParam().Play), GetParam().Expected); }

INSTANTIATE_TEST_SUITE_P(
    Names, NumberedPlayFiles,
    testing::Values(FNumberedCase{"FirstPlayKeepsTheName", "runs/walk.script.json", 1, "runs/walk.script.json"},
                    FNumberedCase{"RecordingKeepsItsDoubleExtension", "runs/walk.script.json", 2, "runs/walk-2.script.json"},
                    FNumberedCase{"TraceBeforeItsExtension", "/tmp/t.jsonl", 3, "/tmp/t-3.jsonl"},
                    FNumberedCase{"DotInAFolderIsNotAnExtension", "out.d/trace", 2, "out.d/trace-2"},
                    FNumberedCase{"HiddenFileWithoutExtension", "out/.trace", 2, "out/.trace-2"},
                    FNumberedCase{"StandardOutputStaysItself", "-", 2, "-"}),
    FCaseName());
} // namespace

namespace
{
TEST(PlayEnding, ClosingTheWindowWritesTheRecordingOfThePlaySoFar)
{
    FTempFolder Folder("duskward-ending");
    const FString Recording = Folder.PathOf("walk.script.json"), Trace = Folder.PathOf("walk.jsonl");
    const FString Level = FString(DUSKWARD_SOURCE_DIR) + "/Content/Maps/Default.json";
    FPlayWindowHooks Hooks;
    Hooks.BeforeFrameEvents = [](int64 Frame) {
        SDL_Event Event{};
        if (Frame == 3) Event.type = SDL_KEYDOWN, Event.key.keysym.scancode = SDL_SCANCODE_W, Event.key.state = SDL_PRESSED;
        else if (Frame == 90) Event.type = SDL_QUIT;
        else return;
        SDL_PushEvent(&Event);
    };
    const TArray<FString> Arguments{Level, "--frames", "200", "--size", "320x180", "--record", Recording, "--trace", Trace};
    TArray<const char*> Argv{"duskward-play"};
    for (const FString& Argument : Arguments) Argv.Add(Argument.c_str());
    ASSERT_EQ(RunPlayWindow(Argv.Num(), Argv.data(), Hooks), 0);

    // The play stopped where the window closed, with the walk in it.
    const FJson Recorded = FJson::parse(ReadTextFile(Recording));
    EXPECT_EQ(Recorded["endFrame"], 90);
    ASSERT_FALSE(Recorded["steps"].empty());
    EXPECT_EQ(Recorded["steps"][0]["input"], "MoveForward");
    const FString Replayed = Folder.PathOf("replayed.jsonl");
    const FProcessResult Replay = RunDuskward("run " + ShellQuote(Level) + " --script " + ShellQuote(Recording) + " --trace " + ShellQuote(Replayed));
    ASSERT_EQ(Replay.ExitCode, 0) << Replay.Err;
    EXPECT_EQ(ReadTextFile(Replayed), ReadTextFile(Trace));
}
} // namespace

namespace
{
TEST(PlayEnding, TheMenuStopsThePlayAndItsKeysRestartAndQuit)
{
    FTempFolder Folder("duskward-ending");
    const FString Recording = Folder.PathOf("menu.script.json"), Trace = Folder.PathOf("menu.jsonl");
    const FString Level = FString(DUSKWARD_SOURCE_DIR) + "/Content/Maps/Default.json";
    FPlayWindowHooks Hooks;
    // Walk, open the menu (nothing plays while it is open), restart from it; walk again, open
    // it and quit.
    Hooks.BeforeFrameEvents = [](int64 Frame) {
        static const std::map<int64, SDL_Scancode> Taps{{30, SDL_SCANCODE_ESCAPE}, {50, SDL_SCANCODE_R}, {80, SDL_SCANCODE_ESCAPE}, {95, SDL_SCANCODE_Q}};
        if (Frame == 2 || Frame == 55) PushKeyEvent(SDL_SCANCODE_W, true);
        if (const auto Found = Taps.find(Frame); Found != Taps.end()) PushKeyEvent(Found->second, true), PushKeyEvent(Found->second, false);
    };
    const TArray<FString> Arguments{Level, "--frames", "200", "--size", "320x180", "--record", Recording, "--trace", Trace};
    TArray<const char*> Argv{"duskward-play"};
    for (const FString& Argument : Arguments) Argv.Add(Argument.c_str());
    ASSERT_EQ(RunPlayWindow(Argv.Num(), Argv.data(), Hooks), 0);

    // Frames 0-29 were played, then 50-79 of the restarted play.
    const FString Second = Folder.PathOf("menu-2.script.json");
    EXPECT_EQ(FJson::parse(ReadTextFile(Recording))["endFrame"], 30);
    EXPECT_EQ(FJson::parse(ReadTextFile(Second))["endFrame"], 30);
    for (const auto& [Script, Stored] : {std::pair{Recording, Trace}, std::pair{Second, Folder.PathOf("menu-2.jsonl")}})
    {
        const FString Replayed = Folder.PathOf("replayed.jsonl");
        const FProcessResult Replay = RunDuskward("run " + ShellQuote(Level) + " --script " + ShellQuote(Script) + " --trace " + ShellQuote(Replayed));
        ASSERT_EQ(Replay.ExitCode, 0) << Replay.Err;
        EXPECT_EQ(ReadTextFile(Replayed), ReadTextFile(Stored)) << Script;
    }
}
} // namespace
