// Loading large levels: how reading, loading, checking and starting to play grow with the
// number of actors. Each level is generated into a temporary folder: a floor and a player
// start, then N boxes (/Script/Engine.StaticBox) on a grid 3 m apart, or N actors of a class
// that does not exist (every one a problem to report). One iteration is one whole job, as
// `duskward` does it:
//
//   Load/Parse/N        the content reader alone (FContentJson::ReadFile): text to document;
//   Load/Level/N        the level loader (FLevelLoader::Load): classes, places, properties;
//   Load/BadClass/N     the level loader on N actors of a missing class: N problems gathered;
//   Load/Check/N        what `duskward check` does: load, spawn, the level check, tear down;
//   Load/PlaySecond/N   what `duskward run --seconds 1` does: load, spawn, 60 frames, tear down;
//   Load/ArrayParse/N   one array of N small objects, read by the content reader.
//
// Each runs three times for 10,000 and 100,000 actors (the array: 20,000 and 200,000 objects);
// the summary gives the median, the ratio of the large size to the small one (10 is linear)
// and checks the goals: every job at 100,000 within 10 s, and no ratio far from linear.
#include "BenchmarkSummary.h"

#include "Assets/ContentJson.h"
#include "Assets/LevelLoader.h"
#include "Launch/GameSession.h"
#include "Launch/LevelCheck.h"
#include "Launch/PlayRecorder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <cstdio>
#include <map>
#include <memory>
#include <ostream>

namespace
{
constexpr int64_t ActorCounts[] = {10000, 100000};
constexpr int64_t ArrayCounts[] = {20000, 200000};
constexpr double GoalSeconds = 10.0;
/// A ratio of the large size's time to the small one's above this is not linear any more
/// (ten times the work; a little more for caches and allocation).
constexpr double MaxLinearRatio = 20.0;

/// The generated files, made once per process and removed at its end.
class FLevelFiles
{
public:
    static FLevelFiles& Get()
    {
        static FLevelFiles Files;
        return Files;
    }

    /// The level with Count actors of Class.
    const FString& Level(int64_t Count, const char* Class)
    {
        const FString Key = FString(Class) + "/" + std::to_string(Count);
        auto It = Files.find(Key);
        if (It != Files.end()) return It->second;
        FString Text = R"({"actors": [
{"class": "/Script/Engine.PlayerStart", "name": "Start", "location": [-500, -500, 100], "rotation": [0, 0, 0]},
{"class": "/Script/Engine.StaticBox", "name": "Floor", "location": [0, 0, -10], "extent": [100000, 100000, 10]})";
        const int64_t Row = 300;
        for (int64_t Index = 0; Index < Count; ++Index)
        {
            char Line[256];
            std::snprintf(Line, sizeof Line, ",\n{\"class\": \"%s\", \"name\": \"Box%lld\", \"location\": [%lld, %lld, 200], \"extent\": [20, 20, 20]}", Class,
                          static_cast<long long>(Index), static_cast<long long>((Index % Row) * 300), static_cast<long long>((Index / Row) * 300));
            Text += Line;
        }
        Text += "\n]}\n";
        return Files[Key] = Write("Level-" + std::to_string(Files.size()) + ".json", Text);
    }

    /// {"actors": [{"a": 0}, {"a": 1}, ...]} with Count objects.
    const FString& Array(int64_t Count)
    {
        const FString Key = "array/" + std::to_string(Count);
        auto It = Files.find(Key);
        if (It != Files.end()) return It->second;
        FString Text = "{\"actors\": [";
        for (int64_t Index = 0; Index < Count; ++Index) Text += (Index ? ", {\"a\": " : "{\"a\": ") + std::to_string(Index) + "}";
        Text += "]}\n";
        return Files[Key] = Write("Array-" + std::to_string(Count) + ".json", Text);
    }

    ~FLevelFiles()
    {
        std::error_code Ignored;
        if (!Root.empty()) std::filesystem::remove_all(Root, Ignored);
    }

private:
    FLevelFiles()
    {
        FString Pattern = (std::filesystem::temp_directory_path() / "duskward-load-benchmark-XXXXXX").string();
        if (::mkdtemp(Pattern.data())) Root = Pattern;
    }
    FString Write(const FString& Name, const FString& Text) const
    {
        const FString File = Root + "/" + Name;
        std::ofstream(File, std::ios::binary) << Text;
        return File;
    }

    FString Root;
    std::map<FString, FString> Files;
};

const char* const BoxClass = "/Script/Engine.StaticBox";
const char* const MissingClass = "/Script/Engine.NoSuchBox";

class FQuietListener : public FSessionListener
{
public:
    void OnEvent(const FJson&) override {}
};

void BM_Parse(benchmark::State& State)
{
    const FString& File = FLevelFiles::Get().Level(State.range(0), BoxClass);
    for (auto _ : State)
    {
        FLoadProblems Problems;
        std::optional<FContentDocument> Document = FContentJson::ReadFile(File, Problems);
        if (!Document) return State.SkipWithError(Problems.ToString().c_str());
        benchmark::DoNotOptimize(Document->GetRoot().size());
    }
}

void BM_Level(benchmark::State& State)
{
    const FString& File = FLevelFiles::Get().Level(State.range(0), BoxClass);
    for (auto _ : State)
    {
        FLoadProblems Problems;
        std::optional<FLevel> Level = FLevelLoader::Load(File, FLevelLoadOptions{}, Problems);
        if (!Level) return State.SkipWithError(Problems.ToString().substr(0, 300).c_str());
    }
}

void BM_BadClass(benchmark::State& State)
{
    const FString& File = FLevelFiles::Get().Level(State.range(0), MissingClass);
    for (auto _ : State)
    {
        FLoadProblems Problems;
        if (FLevelLoader::Load(File, FLevelLoadOptions{}, Problems)) return State.SkipWithError("a level of a missing class loaded");
        if (Problems.Num() < State.range(0)) return State.SkipWithError("fewer problems than actors of the missing class");
    }
}

void BM_Check(benchmark::State& State)
{
    const FString& File = FLevelFiles::Get().Level(State.range(0), BoxClass);
    for (auto _ : State)
    {
        FSessionOptions Options;
        Options.LevelFile = File;
        FLoadProblems Problems;
        std::unique_ptr<FGameSession> Session = FGameSession::Load(Options, Problems);
        const FRunSettings Run = FRunSettings::Load(Problems);
        if (!Session) return State.SkipWithError(Problems.ToString().substr(0, 300).c_str());
        if (FStatus Spawned = Session->Spawn(); !Spawned) return State.SkipWithError(Spawned.GetError().c_str());
        const FLevel& Level = Session->GetLevel();
        const FLevelCheckInput Input{Level, Session->GetWorld(), Session->GetPlayerPawn(), bool(Level.Names.Find(FScriptNames::PlayerName)), Run,
                                     Session->GetScript(), false, Options.Seconds};
        benchmark::DoNotOptimize(FLevelCheck::Run(Input).size());
    }
}

void BM_PlaySecond(benchmark::State& State)
{
    const FString& File = FLevelFiles::Get().Level(State.range(0), BoxClass);
    FQuietListener Listener;
    for (auto _ : State)
    {
        FSessionOptions Options;
        Options.LevelFile = File;
        Options.Seconds = 1.0;
        FLoadProblems Problems;
        std::unique_ptr<FGameSession> Session = FGameSession::Load(Options, Problems);
        if (!Session) return State.SkipWithError(Problems.ToString().substr(0, 300).c_str());
        if (FStatus Played = Session->Play(Listener); !Played) return State.SkipWithError(Played.GetError().c_str());
    }
}

void BM_ArrayParse(benchmark::State& State)
{
    const FString& File = FLevelFiles::Get().Array(State.range(0));
    for (auto _ : State)
    {
        FLoadProblems Problems;
        std::optional<FContentDocument> Document = FContentJson::ReadFile(File, Problems);
        if (!Document) return State.SkipWithError(Problems.ToString().c_str());
        benchmark::DoNotOptimize(Document->GetRoot().size());
    }
}

void ForActors(benchmark::internal::Benchmark* Benchmark)
{
    for (int64_t Count : ActorCounts) Benchmark->Arg(Count);
    Benchmark->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
}

BENCHMARK(BM_Parse)->Name("Load/Parse")->Apply(ForActors);
BENCHMARK(BM_Level)->Name("Load/Level")->Apply(ForActors);
BENCHMARK(BM_BadClass)->Name("Load/BadClass")->Apply(ForActors);
BENCHMARK(BM_Check)->Name("Load/Check")->Apply(ForActors);
BENCHMARK(BM_PlaySecond)->Name("Load/PlaySecond")->Apply(ForActors);
BENCHMARK(BM_ArrayParse)->Name("Load/ArrayParse")->ArgsProduct({{ArrayCounts[0], ArrayCounts[1]}})->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

/// The median wall time of every repetition of Name, in seconds; 0 when none ran.
double MedianSeconds(const FBenchmarkResults& Results, const std::string& Name)
{
    std::vector<double> Times;
    for (const FBenchmarkResult& Result : Results)
        if (Result.Name == Name && Result.Error.empty()) Times.push_back(Result.SecondsPerIteration);
    if (Times.empty()) return 0.0;
    std::sort(Times.begin(), Times.end());
    return Times.size() % 2 ? Times[Times.size() / 2] : (Times[Times.size() / 2 - 1] + Times[Times.size() / 2]) / 2.0;
}

void PrintLoadSummary(const FBenchmarkResults& Results, std::ostream& Out)
{
    char Line[200];
    bool bAny = false, bWithinGoal = true, bLinear = true;
    for (const char* Job : {"Parse", "Level", "BadClass", "Check", "PlaySecond", "ArrayParse"})
    {
        const bool bArray = std::string(Job) == "ArrayParse";
        const int64_t Small = bArray ? ArrayCounts[0] : ActorCounts[0], Large = bArray ? ArrayCounts[1] : ActorCounts[1];
        const std::string Name = std::string("Load/") + Job;
        const double SmallSeconds = MedianSeconds(Results, Name + "/" + std::to_string(Small));
        const double LargeSeconds = MedianSeconds(Results, Name + "/" + std::to_string(Large));
        if (SmallSeconds <= 0.0 && LargeSeconds <= 0.0) continue;
        if (!bAny) Out << "job          small      large  median small (ms)  median large (ms)  ratio\n";
        bAny = true;
        const double Ratio = SmallSeconds > 0.0 && LargeSeconds > 0.0 ? LargeSeconds / SmallSeconds : 0.0;
        std::snprintf(Line, sizeof Line, "%-10s %7lld %10lld %18.1f %18.1f %6.1f\n", Job, static_cast<long long>(Small), static_cast<long long>(Large),
                      SmallSeconds * 1e3, LargeSeconds * 1e3, Ratio);
        Out << Line;
        if (LargeSeconds > GoalSeconds) bWithinGoal = false;
        if (Ratio > MaxLinearRatio) bLinear = false;
    }
    if (!bAny) return;
    Out << "\nGoals\n"
        << "  every job on the large file within 10 s: " << (bWithinGoal ? "met" : "NOT MET") << '\n'
        << "  ten times the file takes at most " << MaxLinearRatio << " times as long (linear): " << (bLinear ? "met" : "NOT MET") << '\n';
}

const bool bSummaryRegistered = RegisterBenchmarkSummary("Loading large levels", &PrintLoadSummary);
} // namespace
