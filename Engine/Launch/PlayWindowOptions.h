#pragma once
// The `duskward-play` command line:
//     duskward-play [LEVEL] [--script FILE] [--fps F] [--size WxH] [--fullscreen] [--mute]
//                   [--frames N [--screenshot FILE.png]] [--record FILE.script.json] [--trace FILE [--sample N]]
//                   [--content DIR]
// Errors go to standard error as "duskward-play: ..." and the program exits with 2.
#include "Assets/LoadProblems.h"

#include <optional>

struct FPlayWindowOptions
{
    /// Empty plays the default level.
    FString LevelFile;
    /// A script or a recording to show instead of taking the player's input.
    FString ScriptFile;
    int32 FramesPerSecond = 60;
    int32 Width = 1280;
    int32 Height = 720;
    bool bFullscreen = false;
    bool bMute = false;
    /// With N > 0: plays N frames as fast as it can (no real-time wait, no mouse capture),
    /// draws the last one, writes it to ScreenshotFile when given, and exits.
    int64 Frames = 0;
    FString ScreenshotFile;
    FString RecordFile;
    FString TraceFile;
    /// With N > 0, the trace samples every actor at frames 0, N, 2N, ...
    int32 SampleEvery = 0;
    FString ContentDir;

    bool IsScripted() const { return Frames > 0; }
    /// A picture of the level as its player finds it: frames played for a screenshot with no
    /// script to play and nothing recorded. Nobody is at the keys, so the player stands where
    /// the level starts them and holds the light, and the picture shows what the lamp lights.
    bool IsLampLitCapture() const { return IsScripted() && !ScreenshotFile.empty() && ScriptFile.empty() && RecordFile.empty(); }
};

namespace FPlayWindowCommandLine
{
/// Reads the arguments. None with the problems (each a message without the program's name)
/// when they are wrong; with bOutHelpShown the help was printed and the program should end (0).
std::optional<FPlayWindowOptions> Parse(int Argc, const char* const* Argv, FLoadProblems& Problems, bool& bOutHelpShown);
/// "1280x720" into its two numbers, each from 64 to 16384.
bool ParseSize(const FString& Text, int32& OutWidth, int32& OutHeight);
} // namespace FPlayWindowCommandLine
