// Whole frames of the shipped game, headless, as `duskward run` plays them (session, script
// steps, state reports; no trace file): the default level Content/Maps/Default.json with its
// story script, and the same level crowded to 50 monsters (48 more copies of the monster
// Blueprint, 12 in each room, wandering their room's navigation points). One iteration is
// one frame at 60 frames per second, so a run covers minutes of game time from the start of
// play. Counters: frames per second of wall time, times faster than real time, and the
// wall seconds 10 minutes of game time take. A third benchmark times whole plays of the
// default level, 10 minutes of game time each, from loading the level to the last frame.
// The summary compares the default level with the goal of 2,000 times real time (10
// minutes in under 0.3 s).
#include "BenchmarkSummary.h"

#include "Content/AssetRegistry.h"
#include "CoreUObject/PropertyAccess.h"
#include "Launch/GameSession.h"
#include "Runtime/World.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <ostream>

namespace
{
constexpr int32 FramesPerSecond = 60;
constexpr double GoalTimesRealTime = 2000.0;
constexpr double PlaySeconds = 600.0;
const char* const MonsterClassPath = "/Game/Monsters/Blueprints/Monster.Monster_C";

class FQuietListener : public FSessionListener
{
public:
    void OnEvent(const FJson&) override {}
};

/// A room of the default level: its floor area and its navigation points.
struct FRoom
{
    float MinX, MinY;
    std::initializer_list<const char*> Points;
    const char* RunAwaySpot;
};

// The four rooms of Default.json (start, den, store, refuge); each crowd monster flees to
// the room across the level.
const FRoom Rooms[] = {
    {0.f, 0.f, {"N0", "N1", "N2", "N3", "N4", "N5"}, "N14"},
    {2400.f, 0.f, {"N7", "N8", "N9", "N10", "N11"}, "N19"},
    {2400.f, 1800.f, {"N13", "N14", "N15", "N16"}, "N0"},
    {0.f, 2000.f, {"N18", "N19", "N20", "N21"}, "N9"},
};

/// The level's actor of that name when it is of class ClassName; otherwise none, and Error
/// says the level has no Missing.
AActor* FindLevelActor(const UWorld& World, const char* Name, const char* ClassName, const FString& Missing, FString& Error)
{
    AActor* Actor = World.FindActorByName(Name);
    if (Actor && Actor->GetClass()->GetName() == ClassName) return Actor;
    Error = "the default level has no " + Missing;
    return nullptr;
}

/// Adds 12 monsters to each room on a 4 x 3 grid, set up as a level places them.
bool AddCrowd(FGameSession& Session, FString& Error)
{
    FLoadProblems Problems;
    UClass* MonsterClass = FAssetRegistry::Get().LoadClass(MonsterClassPath, Problems);
    if (!MonsterClass) return Error = Problems.ToString(), false;
    UWorld& World = Session.GetWorld();
    AActor* Planner = FindLevelActor(World, "Planner", "PathPlanner", "path planner \"Planner\"", Error);
    if (!Planner) return false;
    // The crowd names the level's points: a renamed point must stop the run, never hand a
    // monster a missing one.
    const auto FindPoint = [&World, &Error](const char* Name) -> UObject* { return FindLevelActor(World, Name, "NavPoint", FString("navigation point ") + Name, Error); };
    int32 Count = 0;
    for (const FRoom& Room : Rooms)
    {
        TArray<UObject*> WanderPoints;
        for (const char* Point : Room.Points)
            if (UObject* Found = FindPoint(Point)) WanderPoints.Add(Found);
            else return false;
        UObject* RunAwaySpot = FindPoint(Room.RunAwaySpot);
        if (!RunAwaySpot) return false;
        for (int32 Column = 0; Column < 4; ++Column)
            for (int32 Row = 0; Row < 3; ++Row)
            {
                FActorSpawnParameters Params;
                Params.Name = FName("Crowd" + std::to_string(Count++));
                Params.bDeferConstruction = true;
                const FVector Location(Room.MinX + 200.f + 250.f * float(Column), Room.MinY + 200.f + 250.f * float(Row), 100.f);
                AActor* Monster = World.SpawnActor(MonsterClass, Location, FRotator::ZeroRotator, Params);
                if (!Monster) return Error = "a crowd monster could not be spawned", false;
                const FStatus Set[] = {SetPropertyValue(Monster, "PathPlanner", Planner), SetPropertyValue(Monster, "WanderPoints", WanderPoints),
                                       SetPropertyValue(Monster, "RunAwaySpot", RunAwaySpot)};
                for (const FStatus& Status : Set)
                    if (!Status) return Error = Status.GetError(), false;
                World.FinishSpawningActor(Monster);
            }
    }
    return true;
}

void PlayFrames(benchmark::State& State, bool bCrowded)
{
    // A fresh program's generator, so every run plays the same game.
    std::srand(1);
    FSessionOptions Options;
    Options.FramesPerSecond = FramesPerSecond;
    Options.Seconds = 1e6;
    FLoadProblems Problems;
    std::unique_ptr<FGameSession> Session = FGameSession::Load(Options, Problems);
    if (!Session) return State.SkipWithError(Problems.ToString().c_str());
    if (FStatus Spawned = Session->Spawn(); !Spawned) return State.SkipWithError(Spawned.GetError().c_str());
    FString Error;
    if (bCrowded && !AddCrowd(*Session, Error)) return State.SkipWithError(Error.c_str());
    if (FStatus Started = Session->Start(); !Started) return State.SkipWithError(Started.GetError().c_str());

    FQuietListener Listener;
    for (auto _ : State)
    {
        const FStatus Frame = Session->RunFrame(Listener);
        if (!Frame) return State.SkipWithError(Frame.GetError().c_str());
    }
    int32 Monsters = 0;
    for (AActor* Actor : Session->GetWorld().GetActors())
        if (Actor->GetClass()->GetName() == "Monster_C") ++Monsters;
    State.counters["monsters"] = Monsters;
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
        std::srand(1);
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

void BM_DefaultLevel(benchmark::State& State) { PlayFrames(State, false); }
void BM_DefaultLevelWith50Monsters(benchmark::State& State) { PlayFrames(State, true); }

BENCHMARK(BM_DefaultLevel)->Name("Game/DefaultLevel")->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_DefaultLevelWith50Monsters)->Name("Game/DefaultLevel/50Monsters")->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_DefaultLevelTenMinutePlay)->Name("Game/DefaultLevel/TenMinutePlay")->Unit(benchmark::kMillisecond)->Iterations(3);

void PrintGameSummary(const FBenchmarkResults& Results, std::ostream& Out)
{
    for (const char* Name : {"Game/DefaultLevel", "Game/DefaultLevel/50Monsters"})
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
