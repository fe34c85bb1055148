#pragma once
// `duskward-play`: Duskward in a window. The same game session as `duskward run` steps the
// world on a fixed step; the window adds the player's input (keyboard, mouse, gamepads, fed
// to the game as named inputs at frame boundaries), a picture interpolated between the last
// two steps, overlays, sound, a pause menu, recording and the replay of recorded plays.
// Exit codes: 0 success, 1 failure while running, 2 bad arguments, bad content or no OpenGL 3.3.
#include "Core/CoreMinimal.h"

#include <functional>

/// What a test may add to a play.
struct FPlayWindowHooks
{
    /// Runs before the window reads its events for the frame about to be simulated (counted
    /// from 0): a test pushes synthesized SDL events here.
    std::function<void(int64 Frame)> BeforeFrameEvents;
};

/// Runs the program with its command line; returns the exit code.
int RunPlayWindow(int Argc, const char* const* Argv, const FPlayWindowHooks& Hooks = {});
