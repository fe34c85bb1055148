// Whole frames of the shipped game, headless, as `duskward run` plays them (session, script
// steps, state reports; no trace file): the default level Content/Maps/Default.json with its
// story script (crowds and large graphs are ScalingBenchmark.cpp's). One iteration is one
// frame at 60 frames per second, so a run covers minutes of game time from the start of
// play. Counters: frames per second of wall time, times faster than real time, and the
// wall seconds 10 minutes of game time take. A second benchmark times whole plays of the
// default level, 10 minutes of game time each, from loading the level to the last frame.
// The summary compares the default level with the goal of 2,000 times real time (10
// minutes in under 0.3 s).
#include "BenchmarkSummary.h"

#include "Launch/GameSession.h"
#include "Runtime/World.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <ostream>

namespace
{
constexpr int32 FramesPerSecond = 60;
constexpr double GoalTimesRealTime = 2000.0;
constexpr double PlaySeconds = 600.0;

class FQuietListener : public FSessionListener
{
public:
    void OnEvent(const FJson&) override {}
};

void BM_DefaultLevel(benchmark::State& State)
{
    FSessionOptions Options;
    Options.FramesPerSecond = FramesPerSecond;
    Options.Seconds = 1e6;
    FLoadProblems Problems;
    std::unique_ptr<FGameSession> Session = FGameSession::Load(Options, Problems);
    if (!Session) return State.SkipWithError(Problems.ToString().c_str());
    if (FStatus Spawned = Session->Spawn(); !Spawned) return State.SkipWithError(Spawned.GetError().c_str());
    if (FStatus Started = Session->Start(); !Started) return State.SkipWithError(Started.GetError().c_str());

    FQuietListener Listener;
    for (auto _ : State)
    {
        const FStatus Frame = Session->RunFrame(Listener);
        if (!Frame) return State.SkipWithError(Frame.GetError().c_str());
    }
    State.counters["fps"] = benchmark::Counter(double(State.iterations()), benchmark::Counter::kIsRate);
    State.counters["x_real_time"] = benchmark::Counter(double(State.iterations()) / FramesPerSecond, benchmark::Counter::kIsRate);
    State.counters["s_per_10_min"] =
        benchmark::Counter(double(State.iterations()) / (600.0 * FramesPerSecond), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

/// Whole plays: load, spawn, start and 10 minutes of frames, as `duskward run --seconds 600`.
void BM_DefaultLevelTenMinutePlay(benchmark::State& State)
{
    FQuietListener Listener;
    for (auto _ : State)
    {
        FSessionOptions Options;
        Options.FramesPerSecond = FramesPerSecond;
        Options.Seconds = PlaySeconds;
        FLoadProblems Problems;
        std::unique_ptr<FGameSession> Session = FGameSession::Load(Options, Problems);
        if (!Session) return State.SkipWithError(Problems.ToString().c_str());
        if (FStatus Played = Session->Play(Listener); !Played) return State.SkipWithError(Played.GetError().c_str());
        if (Session->GetFramesRun() != int64(PlaySeconds * FramesPerSecond)) return State.SkipWithError("the play stopped early");
    }
}


BENCHMARK(BM_DefaultLevel)->Name("Game/DefaultLevel")->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_DefaultLevelTenMinutePlay)->Name("Game/DefaultLevel/TenMinutePlay")->Unit(benchmark::kMillisecond)->Iterations(3);

void PrintGameSummary(const FBenchmarkResults& Results, std::ostream& Out)
{
    for (const char* Name : {"Game/DefaultLevel"})
    {
        const FBenchmarkResult* Result = FindBenchmarkResult(Results, Name);
        if (!Result) continue;
        if (!Result->Error.empty())
        {
            Out << "  " << Name << ": " << Result->Error << '\n';
            continue;
        }
        const double TimesRealTime = 1.0 / (Result->SecondsPerIteration * FramesPerSecond);
        Out << "  " << Name << ": " << 1.0 / Result->SecondsPerIteration << " frames/s, " << TimesRealTime << " x real time, "
            << 600.0 / TimesRealTime << " s per 10 min of game";
        if (std::string(Name) == "Game/DefaultLevel")
            Out << (TimesRealTime >= GoalTimesRealTime ? "  (meets" : "  (misses") << " the goal of " << GoalTimesRealTime << " x)";
        Out << '\n';
    }
    if (const FBenchmarkResult* Play = FindBenchmarkResult(Results, "Game/DefaultLevel/TenMinutePlay"))
    {
        if (!Play->Error.empty()) Out << "  Game/DefaultLevel/TenMinutePlay: " << Play->Error << '\n';
        else
            Out << "  Game/DefaultLevel/TenMinutePlay: " << Play->SecondsPerIteration << " s of wall time per 10 min of game"
                << (Play->SecondsPerIteration < PlaySeconds / GoalTimesRealTime ? "  (meets" : "  (misses") << " the goal of "
                << PlaySeconds / GoalTimesRealTime << " s)\n";
    }
}

const bool Registered = RegisterBenchmarkSummary("Game frames (headless, 60 frames per second of game time)", &PrintGameSummary);
} // namespace
