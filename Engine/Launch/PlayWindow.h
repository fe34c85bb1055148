#pragma once
// FPlayWindow: one run of `duskward-play` (Launch/PlayWindowProgram.h): the game session
// stepped on its fixed step, the window's input fed to it as named inputs at frame boundaries,
// the picture drawn between the last two steps, the overlays, menus and sounds, the recording
// and the trace, and the replay controls when the window shows a script.
#include "Launch/GameSession.h"
#include "Launch/PlayWindowCues.h"
#include "Launch/PlayWindowOptions.h"
#include "Launch/PlayWindowOverlay.h"
#include "Launch/PlayWindowProgram.h"
#include "Launch/PlayWindowSettings.h"
#include "Launch/TraceWriter.h"
#include "Assets/ScriptRecording.h"
#include "Platform/AudioOutput.h"
#include "Platform/ImGuiLayer.h"
#include "Platform/PlatformWindow.h"
#include "Platform/WindowInput.h"
#include "Render/Renderer.h"

#include <csignal>
#include <cstdio>

/// Set by an interrupt or a termination signal: the play ends as if quit.
inline volatile std::sig_atomic_t GPlayStopSignal = 0;

namespace FPlayWindowExit
{
constexpr int Success = 0;
constexpr int RunFailure = 1;
constexpr int BadInput = 2;
} // namespace FPlayWindowExit

/// "duskward-play: WHAT" on standard error.
inline void PrintPlayError(const FString& Message) { std::fprintf(stderr, "duskward-play: %s\n", Message.c_str()); }

/// A camera of the viewer's own while a replay is paused: it flies where the keys send it and
/// turns with the mouse while the right button is held.
struct FFreeCamera
{
    FVector Location;
    FRotator Rotation;
    bool bActive = false;

    /// Flies by the held keys (W A S D, Q E down and up, Shift faster) for Seconds.
    void Move(const FWindowInput& Keys, double Seconds);
};

/// The file the Play-th play of a window writes: the first writes File itself, later ones
/// add "-N" before the extension ("walk.script.json", "walk-2.script.json"); "-" (standard
/// output) stays itself.
FString NumberedPlayFile(const FString& File, int32 Play);

class FPlayWindow
{
public:
    FPlayWindow(FPlayWindowOptions InOptions, FPlayWindowSettings InSettings, const FPlayWindowHooks& InHooks)
        : Options(std::move(InOptions)), Settings(std::move(InSettings)), Hooks(InHooks), Cues(Settings)
    {
    }

    int Run();

    /// Replay speeds, slowest first, and the one a replay starts at.
    static constexpr float Speeds[] = {0.25f, 0.5f, 1.f, 2.f, 4.f, 8.f};
    static constexpr int32 NormalSpeed = 2;
    /// Real seconds one picture may hand to the simulation; a longer stall (a window being
    /// dragged, a debugger) is not caught up all at once.
    static constexpr double MaxCatchUpSeconds = 0.25;
    /// How far the seek keys jump in a replay.
    static constexpr double SeekSeconds = 5.0;

private:
    // --- Starting and ending a play ------------------------------------------------------

    std::unique_ptr<FGameSession> LoadSession(FLoadProblems& Problems) const;

    int Start();

    /// Everything a fresh play of the loaded session needs: its trace, its recording, its first pose.
    bool BeginPlay();

    /// Writes the recording and closes the trace; either failing is a failure of the play.
    int FinishPlay();

    /// The level again from its start: the play so far is written out first.
    int Restart(int64 RunTo = 0);

    // --- The simulation ------------------------------------------------------------------

    /// One fixed step: the player's input as script steps at this frame's time, then the frame.
    int StepFrame();

    /// A restart asked for (R, the menu) or a jump in a replay, when there is one.
    int TakeRestartOrJump();

    /// A recording shown in the window ends where the recorded play ended.
    bool ReachedEnd() const;

    // --- Events --------------------------------------------------------------------------

    bool IsPlaying() const { return !bMenuOpen && !bPaused && !bPlayEnded; }

    void PumpEvents();

    /// The window's own keys; true when the key was one of them.
    bool HandleWindowKey(int32 Scancode, bool bRepeat);

    int64 FramesIn(double Seconds) const { return std::llround(Seconds * double(Options.FramesPerSecond)); }

    void OpenMenu();
    void CloseMenu() { bMenuOpen = false; }

    void SetPaused(bool bNewPaused);

    // --- Pictures ------------------------------------------------------------------------

    FRenderView MakeView(float Alpha, int32 Width, int32 Height) const;

    void DrawPicture(float Alpha, int32 Width, int32 Height);

    /// The pause menu, the end of a play and the replay bar.
    void DrawPanels(const FRenderView& View);

    void DrawReplayBar(const FRenderView& View);

    void PlayCues();

    // --- Loops ---------------------------------------------------------------------------

    /// N frames as fast as they go, the last one drawn and written.
    int RunScripted();

    int RunInteractive();

    FPlayWindowOptions Options;
    FPlayWindowSettings Settings;
    const FPlayWindowHooks& Hooks;
    std::unique_ptr<FGameSession> Session;
    std::unique_ptr<FPlatformWindow> Window;
    std::unique_ptr<FRenderer> Renderer;
    std::unique_ptr<FImGuiLayer> ImGuiLayer;
    std::unique_ptr<FAudioOutput> Audio;
    std::unique_ptr<FWindowInput> Input;
    std::FILE* TraceOut = nullptr;
    std::unique_ptr<FTraceWriter> Trace;
    std::unique_ptr<FScriptRecordingWriter> Recorder;
    FListenerFanout Listeners;
    FPlayWindowCues Cues;
    FWorldPose Previous, Current;
    FFrameTimes Times;
    FFreeCamera FreeCamera;
    FString EndText = "The play has ended";
    bool bReplay = false;
    bool bQuit = false;
    bool bMenuOpen = false;
    bool bPaused = false;
    bool bPlayEnded = false;
    bool bDebugOverlay = false;
    bool bRestartWanted = false;
    /// Plays since the window opened: the second and later write their recording and trace
    /// beside the first's (NumberedPlayFile).
    int32 PlayNumber = 1;
    FString RecordPath, TracePath;
    int64 SeekTarget = -1;
    int SliderFrame = 0;
    int SpeedIndex = NormalSpeed;
};
