#include "Launch/PlayWindow.h"
#include "Assets/ContentJson.h"
#include "Assets/InputSettingsReader.h"
#include "Runtime/World.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>

using namespace FPlayWindowExit;

namespace
{
void PrintError(const FString& Message) { PrintPlayError(Message); }

/// The action a lamp-lit capture holds: the content's light.
const FName CaptureLampAction("Light");

/// The time the world will have during the frame about to run, computed as it does.
double NextFrameTime(const UWorld& World) { return double(World.GetFrameNumber() + 1) * double(World.GetDeltaSeconds()); }

/// A window input as the script step that plays it at At.
FJson InputStepJson(double At, const FNamedInputStep& Step)
{
    FJson Entry = FJson::object();
    Entry["at"] = At;
    Entry["input"] = Step.Name.ToString();
    if (Step.bAxis) Entry["axis"] = FContentJson::Float(Step.Value);
    else Entry["pressed"] = Step.bPressed;
    return Entry;
}

/// A framebuffer of its own, for pictures that are written rather than shown: its size is the
/// one asked for whatever the screen, and a hidden window still draws into it.
class FOffscreenTarget
{
public:
    FOffscreenTarget(int32 Width, int32 Height)
    {
        glGenFramebuffers(1, &Framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, Framebuffer);
        glGenRenderbuffers(1, &Colour);
        glBindRenderbuffer(GL_RENDERBUFFER, Colour);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, Width, Height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, Colour);
        glGenRenderbuffers(1, &Depth);
        glBindRenderbuffer(GL_RENDERBUFFER, Depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, Width, Height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, Depth);
        bComplete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    ~FOffscreenTarget()
    {
        glDeleteRenderbuffers(1, &Depth);
        glDeleteRenderbuffers(1, &Colour);
        glDeleteFramebuffers(1, &Framebuffer);
    }
    bool IsComplete() const { return bComplete; }
    void Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, Framebuffer); }

private:
    GLuint Framebuffer = 0, Colour = 0, Depth = 0;
    bool bComplete = false;
};
} // namespace

FString NumberedPlayFile(const FString& File, int32 Play)
{
    if (Play <= 1 || File == "-") return File;
    const FString Number = "-" + std::to_string(Play);
    static const FString RecordingEnd = ".script.json";
    if (File.size() > RecordingEnd.size() && File.compare(File.size() - RecordingEnd.size(), RecordingEnd.size(), RecordingEnd) == 0)
        return File.substr(0, File.size() - RecordingEnd.size()) + Number + RecordingEnd;
    const size_t Slash = File.find_last_of('/');
    const size_t Dot = File.find_last_of('.');
    const bool bHasExtension = Dot != FString::npos && Dot > 0 && (Slash == FString::npos || Dot > Slash + 1);
    return bHasExtension ? File.substr(0, Dot) + Number + File.substr(Dot) : File + Number;
}

int FPlayWindow::Run()
{
    const int Started = Start();
    if (Started != Success) return Started;
    const int Played = Options.IsScripted() ? RunScripted() : RunInteractive();
    const int Finished = FinishPlay();
    return Played != Success ? Played : Finished;
}

std::unique_ptr<FGameSession> FPlayWindow::LoadSession(FLoadProblems& Problems) const
{
    FSessionOptions Session;
    Session.LevelFile = Options.LevelFile;
    Session.FramesPerSecond = Options.FramesPerSecond;
    Session.SampleEvery = Options.SampleEvery;
    Session.ScriptFile = Options.ScriptFile;
    // The player plays: the level's companion script is for headless runs.
    Session.bPlayCompanionScript = false;
    return FGameSession::Load(Session, Problems);
}

int FPlayWindow::Start()
{
    FLoadProblems Problems;
    Session = LoadSession(Problems);
    if (!Session)
    {
        for (const FString& Message : Problems.GetMessages()) PrintError(Message);
        return BadInput;
    }
    if (!Session->GetNote().empty()) std::fprintf(stderr, "duskward-play: note: %s\n", Session->GetNote().c_str());
    bReplay = !Options.ScriptFile.empty();

    FWindowSettings WindowSettings;
    WindowSettings.Width = Options.Width;
    WindowSettings.Height = Options.Height;
    WindowSettings.bFullscreen = Options.bFullscreen && !Options.IsScripted();
    WindowSettings.bHidden = Options.IsScripted();
    WindowSettings.bVsync = !Options.IsScripted();
    FString Problem;
    Window = FPlatformWindow::Create(WindowSettings, Problem);
    if (!Window) return PrintError(Problem), BadInput;
    Renderer = FRenderer::Create(Problem);
    if (!Renderer) return PrintError("the renderer cannot start on " + Window->DescribeContext() + ": " + Problem), BadInput;
    ImGuiLayer = std::make_unique<FImGuiLayer>(*Window);
    Input = std::make_unique<FWindowInput>(FInputSettingsReader::GetProjectSettings());

    if (!Options.IsScripted())
    {
        // Each of these is told once, and the play goes on without it.
        if (!Window->GetVsyncProblem().empty()) PrintError(Window->GetVsyncProblem() + "; frames are paced by the clock");
        Audio = FAudioOutput::Open(Problem);
        if (!Audio) PrintError(Problem + "; playing on in silence");
        else Audio->SetMuted(Options.bMute);
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) PrintError(FString("no gamepads: ") + SDL_GetError());
        else if (SDL_NumJoysticks() == 0) PrintError("no gamepad connected; keyboard and mouse only (a gamepad plugged in later is taken)");
    }
    return BeginPlay() ? Success : RunFailure;
}

bool FPlayWindow::BeginPlay()
{
    // The game draws on the C runtime's rand, which a headless run meets fresh in a process of
    // its own. Every play in the window (a restart, a jump in a replay) starts that stream from
    // where a fresh process has it, so it plays exactly as `duskward run` does.
    std::srand(1);
    FStatus Started = Session->Start();
    if (!Started) return PrintError(Started.GetError()), false;
    TracePath = Options.TraceFile.empty() ? FString() : NumberedPlayFile(Options.TraceFile, PlayNumber);
    RecordPath = Options.RecordFile.empty() ? FString() : NumberedPlayFile(Options.RecordFile, PlayNumber);
    if (PlayNumber > 1 && !RecordPath.empty()) std::fprintf(stderr, "duskward-play: the restarted play records to %s\n", RecordPath.c_str());
    if (PlayNumber > 1 && !TracePath.empty()) std::fprintf(stderr, "duskward-play: the restarted play traces to %s\n", TracePath.c_str());
    if (!TracePath.empty())
    {
        // "-" is standard output, as for `duskward run`.
        TraceOut = TracePath == "-" ? stdout : std::fopen(TracePath.c_str(), "w");
        if (!TraceOut) return PrintError(TracePath + ": cannot be written: " + std::strerror(errno)), false;
        Trace = std::make_unique<FTraceWriter>(TraceOut);
    }
    if (!RecordPath.empty())
    {
        const FString Level = Options.LevelFile.empty() ? Session->GetLevelFile() : Options.LevelFile;
        TResult<FString> Digest = FScriptRecording::DigestFile(Session->GetLevelFile());
        if (!Digest) return PrintError(Session->GetLevelFile() + ": " + Digest.GetError()), false;
        Recorder = std::make_unique<FScriptRecordingWriter>(Level, *Digest, Session->GetWorld().GetDeltaSeconds());
    }
    Listeners = FListenerFanout();
    if (Trace) Listeners.Add(*Trace);
    Listeners.Add(Cues);
    Cues.Reset();
    Current = FWorldPose::Capture(Session->GetWorld());
    Previous = Current;
    bPlayEnded = false;
    EndText = "The play has ended";
    return true;
}

int FPlayWindow::FinishPlay()
{
    int Result = Success;
    if (Recorder)
    {
        const FStatus Written = Recorder->WriteFile(RecordPath, Session->GetFramesRun());
        if (!Written) PrintError(RecordPath + ": " + Written.GetError()), Result = RunFailure;
        Recorder.reset();
    }
    if (TraceOut)
    {
        const bool bGood = Trace->IsGood();
        const bool bClosed = TraceOut == stdout ? std::fflush(stdout) == 0 : std::fclose(TraceOut) == 0;
        if (!bClosed || !bGood) PrintError((TracePath == "-" ? FString("standard output") : TracePath) + ": the trace could not be written completely"), Result = RunFailure;
        TraceOut = nullptr;
        Trace.reset();
    }
    return Result;
}

int FPlayWindow::Restart(int64 RunTo)
{
    const int Finished = FinishPlay();
    if (Finished != Success) return Finished;
    FLoadProblems Problems;
    std::unique_ptr<FGameSession> Fresh = LoadSession(Problems);
    if (!Fresh)
    {
        for (const FString& Message : Problems.GetMessages()) PrintError(Message);
        return RunFailure;
    }
    Session = std::move(Fresh);
    // A new play of the player's is kept beside the one before; a jump in a replay plays the
    // same play again.
    if (!bReplay) ++PlayNumber;
    if (!BeginPlay()) return RunFailure;
    // A fresh play holds nothing: let go of every key, and hand none of the releases to it
    // (they belonged to the play before; the recording would not have them).
    Input->ReleaseAll();
    Input->TakeFrameSteps();
    // A jump in a replay: every frame up to the moment, as fast as the machine allows.
    while (Session->GetFramesRun() < RunTo && !bPlayEnded)
        if (StepFrame() != Success) return RunFailure;
    Previous = Current;
    return Success;
}

int FPlayWindow::StepFrame()
{
    UWorld& World = Session->GetWorld();
    if (!bReplay)
    {
        const TArray<FNamedInputStep> Steps = Input->TakeFrameSteps();
        if (!Steps.empty())
        {
            const double At = NextFrameTime(World);
            FJson Json = FJson::array();
            for (const FNamedInputStep& Step : Steps)
            {
                Json.push_back(InputStepJson(At, Step));
                if (Recorder && Step.bAxis) Recorder->AddAxis(At, Step.Name.ToString(), Step.Value);
                if (Recorder && !Step.bAxis) Recorder->AddAction(At, Step.Name.ToString(), Step.bPressed);
            }
            const FStatus Queued = Session->QueueScriptSteps(Json, "window input");
            if (!Queued) return PrintError(Queued.GetError()), RunFailure;
        }
    }
    const auto Begin = std::chrono::steady_clock::now();
    const FStatus Frame = Session->RunFrame(Listeners);
    Times.StepMilliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Begin).count();
    if (!Frame) return PrintError(Frame.GetError()), RunFailure;
    Previous = std::move(Current);
    Current = FWorldPose::Capture(World);
    Cues.Observe(*Session, World.GetDeltaSeconds());
    // A content rule ended the match (the player died): the play stops after this frame, as
    // it does headless, and the window says how it ended.
    if (Session->HasEnded())
    {
        bPlayEnded = true;
        EndText = Session->GetEnding();
        // What was recorded and traced is written now, not when the window closes.
        if (const int Written = FinishPlay(); Written != Success) return Written;
    }
    if (ReachedEnd()) bPlayEnded = true;
    return Success;
}

int FPlayWindow::TakeRestartOrJump()
{
    if (!bRestartWanted && SeekTarget < 0) return Success;
    const int64 Target = std::max<int64>(SeekTarget, 0);
    bRestartWanted = false;
    SeekTarget = -1;
    return Restart(bReplay ? Target : 0);
}

bool FPlayWindow::ReachedEnd() const
{
    return bReplay && Session->GetRecording() && Session->GetFramesRun() >= Session->GetRecording()->EndFrame;
}

FRenderView FPlayWindow::MakeView(float Alpha, int32 Width, int32 Height) const
{
    FRenderView View = MakePlayerView(Session->GetWorld(), Previous, Current, Alpha);
    if (FreeCamera.bActive)
    {
        View.Location = FreeCamera.Location;
        View.Rotation = FreeCamera.Rotation;
    }
    View.Width = Width;
    View.Height = Height;
    return View;
}

void FPlayWindow::DrawPicture(float Alpha, int32 Width, int32 Height)
{
    const FRenderView View = MakeView(Alpha, Width, Height);
    glViewport(0, 0, Width, Height);
    Renderer->Draw(Session->GetWorld(), Previous, Current, Alpha, View);
    ImGuiLayer->BeginFrame();
    if (const AActor* Pawn = Session->GetPlayerPawn()) FPlayWindowOverlay::DrawPlayer(FPlayerVitals::Read(*Pawn, Settings), Settings, View);
    if (bDebugOverlay) FPlayWindowOverlay::DrawDebug(*Session, Settings, View, Times);
    DrawPanels(View);
    ImGuiLayer->EndFrame();
}

void FPlayWindow::PlayCues()
{
    TArray<FSoundCue> Played = Cues.TakeCues();
    if (!Audio) return;
    const FRenderView View = MakeView(1.f, Options.Width, Options.Height);
    for (const FSoundCue& Cue : Played)
    {
        float Pan = 0.f, Volume = 1.f;
        FPlayWindowCues::Place(Cue.Location, View.Location, View.Rotation, Pan, Volume);
        Audio->Play(Cue.Sound, Pan, Volume);
    }
}

int FPlayWindow::RunScripted()
{
    // Each window frame is one fixed step of the clock the play is shown by: at normal speed
    // it simulates one step, at 2x two, at 1/4x one every fourth. Paused, with the menu open, or
    // after the play ended, frames go on without a step: the ending stays on screen, R
    // restarts, the free camera flies, as in a play by hand.
    const double Step = double(Session->GetWorld().GetDeltaSeconds());
    if (Options.IsLampLitCapture() && FInputSettingsReader::GetProjectSettings()->HasAction(CaptureLampAction))
    {
        // Pressed for the first frame and held to the last, as a script step would hold it.
        FJson Press = FJson::array();
        Press.push_back(InputStepJson(NextFrameTime(Session->GetWorld()), {CaptureLampAction, false, true, 0.f}));
        const FStatus Queued = Session->QueueScriptSteps(Press, "the capture's lamp");
        if (!Queued) return PrintError(Queued.GetError()), RunFailure;
    }
    double Budget = 0.0;
    for (int64 Frame = 0; Frame < Options.Frames && !bQuit; ++Frame)
    {
        if (Hooks.BeforeFrameEvents) Hooks.BeforeFrameEvents(Frame);
        PumpEvents();
        if (bQuit) break;
        if (TakeRestartOrJump() != Success) return RunFailure;
        if (FreeCamera.bActive) FreeCamera.Move(*Input, Step);
        if (bPlayEnded || bPaused || bMenuOpen) continue;
        Budget += double(Speeds[SpeedIndex]);
        for (; Budget >= 1.0 && !bPlayEnded; Budget -= 1.0)
            if (StepFrame() != Success) return RunFailure;
    }
    Cues.TakeCues();
    FOffscreenTarget Target(Options.Width, Options.Height);
    if (!Target.IsComplete()) return PrintError("the picture's framebuffer could not be made"), RunFailure;
    Target.Bind();
    // ImGui sizes a window on the frame after it first appears: the first picture only lays
    // the overlays out, the second shows them.
    DrawPicture(1.f, Options.Width, Options.Height);
    DrawPicture(1.f, Options.Width, Options.Height);
    if (Options.ScreenshotFile.empty()) return Success;
    const TArray<uint8> Pixels = Renderer->ReadPixels(Options.Width, Options.Height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    FString Problem;
    if (!WritePng(Options.ScreenshotFile, Options.Width, Options.Height, Pixels, Problem))
        return PrintError(Options.ScreenshotFile + ": " + Problem), RunFailure;
    return Success;
}

int FPlayWindow::RunInteractive()
{
    SpeedIndex = NormalSpeed;
    const double Step = double(Session->GetWorld().GetDeltaSeconds());
    auto Last = std::chrono::steady_clock::now();
    double Accumulated = 0.0;
    int64 StepsSinceStats = 0, PicturesSinceStats = 0;
    while (!bQuit)
    {
        PumpEvents();
        if (bQuit) break;
        if (bRestartWanted || SeekTarget >= 0) Accumulated = 0.0;
        if (TakeRestartOrJump() != Success) return RunFailure;
        Window->SetMouseCaptured(IsPlaying() && !bReplay);

        const auto Now = std::chrono::steady_clock::now();
        const double Real = std::min(std::chrono::duration<double>(Now - Last).count(), MaxCatchUpSeconds);
        Times.FrameMilliseconds = std::chrono::duration<double, std::milli>(Now - Last).count();
        Last = Now;
        if (FreeCamera.bActive) FreeCamera.Move(*Input, Real);
        if (IsPlaying() || (bReplay && !bPaused && !bMenuOpen && !bPlayEnded))
        {
            Accumulated += Real * double(Speeds[SpeedIndex]);
            while (Accumulated >= Step && !bPlayEnded)
            {
                if (StepFrame() != Success) return RunFailure;
                Accumulated -= Step;
                ++StepsSinceStats;
            }
            if (bPlayEnded) Accumulated = 0.0;
        }
        PlayCues();
        ++PicturesSinceStats;
        Times.StepsPerFrame = double(StepsSinceStats) / double(PicturesSinceStats);
        if (PicturesSinceStats >= 60) StepsSinceStats = PicturesSinceStats = 0;

        int32 Width = 0, Height = 0;
        Window->GetDrawableSize(Width, Height);
        const float Alpha = float(std::clamp(Accumulated / Step, 0.0, 1.0));
        DrawPicture(Alpha, Width, Height);
        Window->Present();
        // Without vsync the clock paces the pictures, near the display's usual rate.
        if (!Window->GetVsyncProblem().empty()) SDL_Delay(4);
    }
    return Success;
}
