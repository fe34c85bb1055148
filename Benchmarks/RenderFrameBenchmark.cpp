// The window's frame time: drawing the shipped level Content/Maps/Default.json at 1280x720
// from the player's camera, in an offscreen OpenGL 3.3 core context of Mesa's software
// rasteriser (EGL without a display, as the renderer's tests use). The play first runs its
// story script to 15 s, where the player's lamp is lit (a shadow-casting spot light, so the
// shadow pass is in every frame) and the lamps of the first room are near. One iteration is
// one whole frame: gathering the scene from the world, the shadow pass, the lit pass and the
// post-process pass, waited for with glFinish. A second benchmark measures the same frame
// without the lamp (no shadow pass). Time is wall time per frame; CPU is the process's,
// the rasteriser's threads included, so it tells the work a frame takes whatever else the
// machine is doing (wall time on a busy shared machine is mostly waiting for a core). The
// summary compares the frame time with the goal of 8 ms and gives both figures.
#include "BenchmarkSummary.h"

#include "Render/OffscreenContext.h"
#include "Render/Renderer.h"

#include "Launch/GameSession.h"
#include "Runtime/World.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <ostream>

namespace
{
constexpr int32 Width = 1280;
constexpr int32 Height = 720;
constexpr double GoalMilliseconds = 8.0;

class FQuietListener : public FSessionListener
{
public:
    void OnEvent(const FJson&) override {}
};

/// Plays the default level (with its companion script when bWithStory) for Frames frames.
std::unique_ptr<FGameSession> PlayDefaultLevel(int32 Frames, bool bWithStory, FWorldPose& OutPrevious, FWorldPose& OutCurrent, FString& OutError)
{
    std::srand(1);
    FSessionOptions Options;
    Options.Seconds = Frames / 60.0 + 1.0;
    // No companion script: an empty array of steps.
    if (!bWithStory) Options.ScriptFile = DUSKWARD_SOURCE_DIR "/Benchmarks/NoSteps.json";
    FLoadProblems Problems;
    std::unique_ptr<FGameSession> Session = FGameSession::Load(Options, Problems);
    if (!Session) return OutError = Problems.ToString(), nullptr;
    if (FStatus Started = Session->Start(); !Started) return OutError = Started.GetError(), nullptr;
    FQuietListener Listener;
    OutCurrent = FWorldPose::Capture(Session->GetWorld());
    for (int32 Frame = 0; Frame < Frames; ++Frame)
    {
        if (FStatus Ran = Session->RunFrame(Listener); !Ran) return OutError = Ran.GetError(), nullptr;
        OutPrevious = std::move(OutCurrent);
        OutCurrent = FWorldPose::Capture(Session->GetWorld());
    }
    return Session;
}

double ProcessCpuMilliseconds()
{
    timespec Now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &Now);
    return static_cast<double>(Now.tv_sec) * 1000.0 + static_cast<double>(Now.tv_nsec) / 1.0e6;
}

void DrawFrames(benchmark::State& State, bool bWithStory)
{
    FWorldPose Previous, Current;
    FString Error;
    std::unique_ptr<FGameSession> Session = PlayDefaultLevel(15 * 60, bWithStory, Previous, Current, Error);
    if (!Session) return State.SkipWithError(Error.c_str());
    FOffscreenContext Context(Width, Height);
    if (!Context.IsReady()) return State.SkipWithError(Context.GetError().c_str());
    std::unique_ptr<FRenderer> Renderer = FRenderer::Create(Error);
    if (!Renderer) return State.SkipWithError(Error.c_str());

    const UWorld& World = Session->GetWorld();
    float Alpha = 0.f;
    const double CpuAtStart = ProcessCpuMilliseconds();
    for (auto _ : State)
    {
        // The window draws between two steps; vary the blend so no frame repeats the last.
        Alpha = Alpha >= 1.f ? 0.f : Alpha + 0.125f;
        FRenderView View = MakePlayerView(World, Previous, Current, Alpha);
        View.Width = Width;
        View.Height = Height;
        Renderer->Draw(World, Previous, Current, Alpha, View);
        glFinish();
    }
    State.SetLabel(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    // Process CPU milliseconds per frame (averaged over the iterations).
    State.counters["cpu_ms"] = benchmark::Counter(ProcessCpuMilliseconds() - CpuAtStart, benchmark::Counter::kAvgIterations);
    State.counters["fps"] = benchmark::Counter(double(State.iterations()), benchmark::Counter::kIsRate);
}

void BM_DrawDefaultLevel720pLampLit(benchmark::State& State) { DrawFrames(State, true); }
void BM_DrawDefaultLevel720pLampOff(benchmark::State& State) { DrawFrames(State, false); }

BENCHMARK(BM_DrawDefaultLevel720pLampLit)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_DrawDefaultLevel720pLampOff)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void SummariseFrameTime(const FBenchmarkResults& Results, std::ostream& Out)
{
    for (const char* Name : {"BM_DrawDefaultLevel720pLampLit", "BM_DrawDefaultLevel720pLampOff"})
    {
        const FBenchmarkResult* Result = FindBenchmarkResult(Results, Name);
        if (!Result || !Result->Error.empty() || Result->SecondsPerIteration <= 0.0) continue;
        const double Milliseconds = Result->SecondsPerIteration * 1000.0;
        const auto Cpu = Result->Counters.find("cpu_ms");
        Out << Name << ": " << Milliseconds << " ms per 1280x720 frame (goal at most " << GoalMilliseconds << " ms: "
            << (Milliseconds <= GoalMilliseconds ? "met" : "missed") << "), "
            << (Cpu != Result->Counters.end() ? Cpu->second : 0.0) << " ms of CPU per frame over all threads\n";
    }
}

const bool Registered = RegisterBenchmarkSummary("Frame time of the window's renderer (Mesa's software OpenGL)", &SummariseFrameTime);
} // namespace
