// A script shown in the window, driven by its replay keys: pause, the speeds from a quarter to
// eight times, jumps (a replay from the start up to the moment), the free camera while paused
// and the debug overlay. The window's trace after any of them is the trace of a headless play
// as long as the steps the window simulated, byte for byte.
#include "Launch/DuskwardProcess.h"
#include "Launch/PlayWindowProgram.h"
#include "Platform/PlayProcess.h"
#include "Support/CaseName.h"
#include "Support/TempFolder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <map>

namespace
{
using DuskTests::PrintTo;

const FString DefaultLevel = FString(DUSKWARD_SOURCE_DIR) + "/Content/Maps/Default.json";
const FString DefaultScript = FString(DUSKWARD_SOURCE_DIR) + "/Content/Maps/Default.script.json";

void PushKey(SDL_Scancode Key, bool bDown)
{
    SDL_Event Event{};
    Event.type = bDown ? SDL_KEYDOWN : SDL_KEYUP;
    Event.key.keysym.scancode = Key;
    Event.key.state = bDown ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&Event);
}

/// Keys tapped (down and up) before the window reads its events for a frame.
using FKeySchedule = std::multimap<int64, SDL_Scancode>;

int ShowInWindow(const TArray<FString>& Arguments, const FKeySchedule& Taps, const FKeySchedule& Holds = {})
{
    FPlayWindowHooks Hooks;
    Hooks.BeforeFrameEvents = [&](int64 Frame) {
        for (auto [It, End] = Taps.equal_range(Frame); It != End; ++It) PushKey(It->second, true), PushKey(It->second, false);
        for (auto [It, End] = Holds.equal_range(Frame); It != End; ++It) PushKey(It->second, true);
    };
    TArray<const char*> Argv{"duskward-play"};
    for (const FString& Argument : Arguments) Argv.Add(Argument.c_str());
    return RunPlayWindow(Argv.Num(), Argv.data(), Hooks);
}

struct FReplayCase
{
    const char* Name;
    FKeySchedule Taps;
    int64 WindowFrames;
    /// Fixed steps the shown play ran through by the end.
    int64 StepsPlayed;
};

class ReplayControls : public testing::TestWithParam<FReplayCase>
{
};

TEST_P(ReplayControls, ShowThePlayTheHeadlessRunGives)
{
    const FReplayCase& Case = GetParam();
    FTempFolder Folder("duskward-replay");
    const FString Shown = Folder.PathOf("shown.jsonl"), Headless = Folder.PathOf("headless.jsonl");
    ASSERT_EQ(ShowInWindow({DefaultLevel, "--script", DefaultScript, "--frames", std::to_string(Case.WindowFrames), "--size", "320x180",
                            "--trace", Shown, "--sample", "1"},
                           Case.Taps),
              0);
    char Seconds[32];
    std::snprintf(Seconds, sizeof(Seconds), "%.9f", double(Case.StepsPlayed) / 60.0);
    const FProcessResult Run = RunDuskward("run " + ShellQuote(DefaultLevel) + " --script " + ShellQuote(DefaultScript) + " --seconds " + Seconds +
                                           " --sample 1 --trace " + ShellQuote(Headless));
    ASSERT_EQ(Run.ExitCode, 0) << Run.Err;
    // Every frame is sampled, so the two are the same only when they are as long.
    const FString ShownTrace = ReadTextFile(Shown);
    int64 Samples = 0;
    for (const FJson& Line : ParseLines(ShownTrace)) Samples += Line["event"] == "sample";
    EXPECT_EQ(Samples, Case.StepsPlayed) << "steps the window simulated";
    EXPECT_TRUE(ShownTrace == ReadTextFile(Headless)) << "the window showed another play than the headless run";
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ReplayControls,
    testing::Values(FReplayCase{"NormalSpeedIsOneStepAFrame", {}, 60, 60},
                    FReplayCase{"SpacePausesAndResumes", {{10, SDL_SCANCODE_SPACE}, {30, SDL_SCANCODE_SPACE}}, 60, 40},
                    FReplayCase{"TwiceAsFast", {{0, SDL_SCANCODE_RIGHTBRACKET}}, 30, 60},
                    FReplayCase{"NoFasterThanEightTimes", {{0, SDL_SCANCODE_RIGHTBRACKET}, {0, SDL_SCANCODE_RIGHTBRACKET}, {0, SDL_SCANCODE_RIGHTBRACKET}, {0, SDL_SCANCODE_RIGHTBRACKET}}, 10, 80},
                    FReplayCase{"NoSlowerThanAQuarter", {{0, SDL_SCANCODE_LEFTBRACKET}, {0, SDL_SCANCODE_LEFTBRACKET}, {0, SDL_SCANCODE_LEFTBRACKET}}, 40, 10},
                    // At frame 5, five seconds on: 305 steps replayed at once, then one a frame.
                    FReplayCase{"RightJumpsFiveSecondsOn", {{5, SDL_SCANCODE_RIGHT}}, 60, 360},
                    // Back from 320 to 20 by a replay from the start: the same play as no jump.
                    FReplayCase{"LeftJumpsBackByReplayingFromTheStart", {{5, SDL_SCANCODE_RIGHT}, {20, SDL_SCANCODE_LEFT}}, 60, 60},
                    FReplayCase{"HomeGoesBackToTheStart", {{40, SDL_SCANCODE_HOME}}, 60, 20}),
    FCaseName());

/// The share of pixels that differ between two pictures of the same size.
float ShareDiffering(const FPicture& A, const FPicture& B)
{
    if (A.Pixels.size() != B.Pixels.size() || A.Pixels.empty()) return -1.f;
    size_t Differing = 0;
    for (size_t I = 0; I < A.Pixels.size(); ++I) Differing += A.Pixels[I] != B.Pixels[I];
    return float(Differing) / float(A.Pixels.size());
}

TEST(ReplayView, WhilePausedTheFreeCameraFliesAndTheDebugOverlayShows)
{
    FTempFolder Folder("duskward-replay");
    const auto Picture = [&](const char* Name, const FKeySchedule& Taps, const FKeySchedule& Holds) {
        const FString Shot = Folder.PathOf(FString(Name) + ".png");
        EXPECT_EQ(ShowInWindow({DefaultLevel, "--script", DefaultScript, "--frames", "90", "--size", "320x180", "--screenshot", Shot}, Taps, Holds), 0);
        return FPicture::Read(Shot);
    };
    const FKeySchedule Pause{{60, SDL_SCANCODE_SPACE}};
    const FPicture Paused = Picture("paused", Pause, {});
    // Held W flies the camera forward for the last 20 frames; the play itself stays where it was.
    const FPicture Flown = Picture("flown", Pause, {{70, SDL_SCANCODE_W}});
    FKeySchedule PauseAndDebug = Pause;
    PauseAndDebug.insert({61, SDL_SCANCODE_F1});
    const FPicture Debug = Picture("debug", PauseAndDebug, {});
    ASSERT_EQ(Paused.Width, 320);
    EXPECT_EQ(ShareDiffering(Paused, Picture("paused-again", Pause, {})), 0.f) << "the same replay gives the same picture";
    EXPECT_GT(ShareDiffering(Paused, Flown), 0.05f) << "the free camera did not move";
    EXPECT_GT(ShareDiffering(Paused, Debug), 0.001f) << "F1 showed no debug overlay";
}
} // namespace
