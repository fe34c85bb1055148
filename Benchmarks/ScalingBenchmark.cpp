// How the frame grows with the crowd and with the navigation graph. Every level is the
// shipped one (Content/Maps/Default.json, its walls, crates, volumes and 23 navigation
// points) with the shipped script built in, played headless as `duskward run` plays it:
//
//   Scaling/Monsters/N   N monsters in the shipped rooms: 1 (the Stalker alone), 2 (the
//                        shipped level itself), 10, 50 and 200 (the Stalker, the Lurker and
//                        N - 2 more copies of the monster Blueprint, dealt round the four
//                        rooms on a grid, each wandering its own room's points and fleeing
//                        to the room across the level);
//   Scaling/NavPoints/N  the shipped level's 2 monsters with N navigation points in all: the
//                        shipped 23 and a grid of linked points far east of the rooms, which
//                        no monster ever routes over, so only the world's bookkeeping sees
//                        them.
//
// One iteration is one 60-second play at 60 frames per second, timed from the first frame
// to the last (loading and spawning are left out): nine times for the short plays (up to
// 10 monsters, and the navigation rows), three for 50 and 200 monsters; the summary takes
// the median. The table reports processor time, which a shared machine disturbs far less
// than it does wall time (a run that waits for a core is not slower); Google Benchmark's
// own lines show both. It reports frames per second, times faster than real time, the
// frame, the frame per monster and the frame against the shipped level's, and checks the
// goals.
//
// Tests/Levels/Crowd/Crowd50.json is the 50-monster level this generator makes, saved so
// that `duskward run Tests/Levels/Crowd/Crowd50.json --seconds 60` plays the same crowd;
// the summary says whether the saved file still matches. Running the benchmark with
// DUSKWARD_WRITE_CROWD_LEVEL=1 in the environment writes it again.
#include "BenchmarkSummary.h"

#include "Assets/ContentJson.h"
#include "Assets/ContentPath.h"
#include "Launch/GameSession.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>

namespace
{
constexpr int32 FramesPerSecond = 60;
constexpr double PlaySeconds = 60.0;
constexpr int32 MonsterCounts[] = {1, 2, 10, 50, 200};
constexpr int32 NavPointCounts[] = {23, 100, 1000, 10000};
constexpr int32 ShippedNavPoints = 23;
constexpr int32 SavedCrowd = 50;
const char* const MonsterClass = "/Game/Monsters/Blueprints/Monster";

/// A room of the shipped level: its floor inside the walls, its navigation points and the
/// run-away spot in the room across the level.
struct FRoom
{
    float MinX, MinY, MaxX, MaxY;
    std::initializer_list<const char*> Points;
    const char* RunAwaySpot;
};

// Start (south-west), den (south-east), store (north-east), refuge (north-west).
const FRoom Rooms[] = {
    {0.f, 0.f, 1200.f, 1000.f, {"N0", "N1", "N2", "N3", "N4", "N5"}, "N14"},
    {2400.f, 0.f, 3600.f, 1200.f, {"N7", "N8", "N9", "N10", "N11"}, "N19"},
    {2400.f, 1800.f, 3600.f, 2800.f, {"N13", "N14", "N15", "N16"}, "N0"},
    {0.f, 2000.f, 1200.f, 2800.f, {"N18", "N19", "N20", "N21"}, "N9"},
};

// A monster's capsule is 34 units wide; a crowd monster keeps this far from walls, crates,
// the player's start and the shipped monsters.
constexpr float Clearance = 60.f;
constexpr float WallMargin = 110.f;
// The extra points start this far east: farther from every room spot than any shipped
// point, so no monster's nearest point changes.
constexpr float FarPointsX = 6000.f;
constexpr float FarPointSpacing = 100.f;

struct FFootprint
{
    float MinX, MinY, MaxX, MaxY;
};

bool IsClear(float X, float Y, const TArray<FFootprint>& Solids, const TArray<FVector>& Occupied)
{
    for (const FFootprint& Solid : Solids)
        if (X > Solid.MinX - Clearance && X < Solid.MaxX + Clearance && Y > Solid.MinY - Clearance && Y < Solid.MaxY + Clearance) return false;
    for (const FVector& Place : Occupied)
        if (std::hypot(Place.X - X, Place.Y - Y) < 2.f * Clearance) return false;
    return true;
}

/// Up to Count free places in a room on an even grid, row by row.
TArray<FVector> RoomPlaces(const FRoom& Room, int32 Count, const TArray<FFootprint>& Solids, const TArray<FVector>& Occupied)
{
    const float Width = Room.MaxX - Room.MinX - 2.f * WallMargin, Depth = Room.MaxY - Room.MinY - 2.f * WallMargin;
    // Grow the grid until enough of its cells are free.
    for (int32 Extra = 0; Extra < 64; ++Extra)
    {
        const int32 Columns = std::max(1, int32(std::ceil(std::sqrt(float(Count) * Width / Depth))) + Extra);
        const int32 Rows = std::max(1, int32(std::ceil(float(Count) / float(Columns))) + Extra);
        TArray<FVector> Places;
        for (int32 Row = 0; Row < Rows && Places.Num() < Count; ++Row)
            for (int32 Column = 0; Column < Columns && Places.Num() < Count; ++Column)
            {
                const float X = std::round(Room.MinX + WallMargin + (Columns == 1 ? Width / 2.f : Width * float(Column) / float(Columns - 1)));
                const float Y = std::round(Room.MinY + WallMargin + (Rows == 1 ? Depth / 2.f : Depth * float(Row) / float(Rows - 1)));
                if (IsClear(X, Y, Solids, Occupied)) Places.Add(FVector(X, Y, 100.f));
            }
        if (Places.Num() == Count) return Places;
    }
    return {};
}

FJson Vector(const FVector& Value) { return FJson::array({Value.X, Value.Y, Value.Z}); }

/// The JSON of a content file read, or none when it could not be read.
std::optional<FJson> RootOf(const std::optional<FContentDocument>& Document)
{
    if (!Document) return std::nullopt;
    return Document->GetRoot();
}

/// Health of the generated levels' player: more than a minute of hits from any crowd takes.
constexpr float CrowdPlayerHealth = 1.0e6f;

/// The shipped level with Monsters monsters and NavPoints navigation points in all, the
/// shipped script built in; an error says what of the shipped level it could not find.
TResult<FJson> MakeScalingLevel(int32 Monsters, int32 NavPoints)
{
    FLoadProblems Problems;
    const FString Maps = FContentPath::GetContentRoot() + "/Maps/";
    std::optional<FJson> Level = RootOf(FContentJson::ReadObjectFile(Maps + "Default.json", "a level object", Problems));
    std::optional<FJson> Script = RootOf(FContentJson::ReadFile(Maps + "Default.script.json", Problems));
    if (!Level || !Script) return FError{Problems.ToString()};

    FJson Actors = FJson::array();
    TArray<FFootprint> Solids;
    TArray<FVector> Occupied;
    for (const FJson& Actor : (*Level)["actors"])
    {
        const FString Class = Actor.value("class", "");
        const FString Name = Actor.value("name", "");
        if (Monsters < 2 && Name == "Lurker") continue;
        Actors.push_back(Actor);
        if (!Actor.contains("location")) continue;
        const FVector Location(Actor["location"][0].get<float>(), Actor["location"][1].get<float>(), Actor["location"][2].get<float>());
        if (Class.ends_with("Box") && !Class.ends_with("TriggerBox") && Actor.contains("extent"))
        {
            const float ExtentX = Actor["extent"][0].get<float>(), ExtentY = Actor["extent"][1].get<float>(), ExtentZ = Actor["extent"][2].get<float>();
            // The floor lies under everything; only what stands on it is in the way.
            if (Location.Z + ExtentZ > 1.f) Solids.Add({Location.X - ExtentX, Location.Y - ExtentY, Location.X + ExtentX, Location.Y + ExtentY});
        }
        else if (Class == MonsterClass || Class.ends_with("PlayerStart"))
            Occupied.Add(Location);
    }

    // Crowd monsters are dealt round the rooms: the first to the start room, the next to
    // the den, and so on.
    const int32 Crowd = std::max(0, Monsters - 2);
    int32 Number = 0;
    for (int32 RoomIndex = 0; RoomIndex < 4; ++RoomIndex)
    {
        const FRoom& Room = Rooms[RoomIndex];
        const int32 InRoom = Crowd / 4 + (RoomIndex < Crowd % 4 ? 1 : 0);
        if (InRoom == 0) continue;
        const TArray<FVector> Places = RoomPlaces(Room, InRoom, Solids, Occupied);
        if (Places.Num() != InRoom) return FError{"room " + std::to_string(RoomIndex) + " has no room for " + std::to_string(InRoom) + " monsters"};
        FJson WanderPoints = FJson::array();
        for (const char* Point : Room.Points) WanderPoints.push_back(Point);
        for (const FVector& Place : Places)
        {
            FJson Monster = FJson::object();
            Monster["class"] = MonsterClass;
            Monster["name"] = "Crowd" + std::to_string(Number++);
            Monster["location"] = Vector(Place);
            Monster["properties"] = {{"PathPlanner", "Planner"}, {"RunAwaySpot", Room.RunAwaySpot}, {"WanderPoints", WanderPoints}};
            Actors.push_back(std::move(Monster));
        }
    }

    // The extra points: rows of 100 linked to their neighbours both ways.
    const int32 Far = std::max(0, NavPoints - ShippedNavPoints);
    constexpr int32 PerRow = 100;
    for (int32 Index = 0; Index < Far; ++Index)
    {
        const int32 Column = Index % PerRow, Row = Index / PerRow;
        FJson Neighbors = FJson::array();
        if (Column > 0) Neighbors.push_back("Far" + std::to_string(Index - 1));
        if (Column + 1 < PerRow && Index + 1 < Far) Neighbors.push_back("Far" + std::to_string(Index + 1));
        if (Row > 0) Neighbors.push_back("Far" + std::to_string(Index - PerRow));
        if (Index + PerRow < Far) Neighbors.push_back("Far" + std::to_string(Index + PerRow));
        FJson Point = FJson::object();
        Point["class"] = "/Script/Duskward.NavPoint";
        Point["name"] = "Far" + std::to_string(Index);
        Point["location"] = Vector(FVector(FarPointsX + FarPointSpacing * float(Column), FarPointSpacing * float(Row), 100.f));
        Point["properties"] = {{"Neighbors", Neighbors}};
        Actors.push_back(std::move(Point));
    }

    FJson Out = FJson::object();
    // The player must live through the whole measured minute: a crowd kills a player of
    // ordinary health within seconds, and the play ends with the player's death.
    Out["player"] = {{"properties", {{"Health", CrowdPlayerHealth}}}};
    Out["actors"] = std::move(Actors);
    Out["script"] = std::move(*Script);
    return Out;
}

/// The level as a file: one actor and one step a line, like the shipped level.
FString LevelText(const FJson& Level)
{
    // The saved crowd level lives in Tests/Levels/Crowd and names the level schema from there.
    FString Text = "{\n  \"$schema\": \"../../../Content/Schemas/Level.schema.json\",\n";
    if (Level.contains("player")) Text += "  \"player\": " + Level["player"].dump() + ",\n";
    Text += "  \"actors\": [\n";
    for (size_t Index = 0; Index < Level["actors"].size(); ++Index)
        Text += "    " + Level["actors"][Index].dump() + (Index + 1 < Level["actors"].size() ? ",\n" : "\n");
    Text += "  ],\n  \"script\": [\n";
    for (size_t Index = 0; Index < Level["script"].size(); ++Index)
        Text += "    " + Level["script"][Index].dump() + (Index + 1 < Level["script"].size() ? ",\n" : "\n");
    return Text + "  ]\n}\n";
}

FString SavedCrowdLevelFile() { return FContentPath::GetContentRoot() + "/../Tests/Levels/Crowd/Crowd50.json"; }

/// The generated levels, written once each to a folder of this run's own.
class FScalingLevels
{
public:
    ~FScalingLevels()
    {
        std::error_code Ignored;
        if (!Folder.empty()) std::filesystem::remove_all(Folder, Ignored);
    }

    TResult<FString> File(int32 Monsters, int32 NavPoints)
    {
        const auto Key = std::make_pair(Monsters, NavPoints);
        if (const auto Found = Files.find(Key); Found != Files.end()) return Found->second;
        if (Folder.empty())
        {
            FString Pattern = (std::filesystem::temp_directory_path() / "duskward-scaling-XXXXXX").string();
            if (!::mkdtemp(Pattern.data())) return FError{"cannot make a temporary folder"};
            Folder = Pattern;
        }
        TResult<FJson> Level = MakeScalingLevel(Monsters, NavPoints);
        if (!Level) return FError{Level.GetError()};
        const FString Path = Folder + "/Scaling_" + std::to_string(Monsters) + "_" + std::to_string(NavPoints) + ".json";
        std::ofstream(Path, std::ios::binary) << LevelText(*Level);
        Files[Key] = Path;
        return Path;
    }

private:
    FString Folder;
    std::map<std::pair<int32, int32>, FString> Files;
};

FScalingLevels& Levels()
{
    static FScalingLevels Instance;
    return Instance;
}

class FQuietListener : public FSessionListener
{
public:
    void OnEvent(const FJson&) override {}
};

void PlayLevel(benchmark::State& State, int32 Monsters, int32 NavPoints)
{
    TResult<FString> File = Levels().File(Monsters, NavPoints);
    if (!File) return State.SkipWithError(File.GetError().c_str());
    FQuietListener Listener;
    int64 Frames = 0;
    for (auto _ : State)
    {
        State.PauseTiming();
        FSessionOptions Options;
        Options.LevelFile = *File;
        Options.FramesPerSecond = FramesPerSecond;
        Options.Seconds = PlaySeconds;
        FLoadProblems Problems;
        std::unique_ptr<FGameSession> Session = FGameSession::Load(Options, Problems);
        if (!Session) return State.SkipWithError(Problems.ToString().c_str());
        if (FStatus Started = Session->Start(); !Started) return State.SkipWithError(Started.GetError().c_str());
        State.ResumeTiming();
        if (FStatus Played = Session->Play(Listener); !Played) return State.SkipWithError(Played.GetError().c_str());
        Frames += Session->GetFramesRun();
        State.PauseTiming();
        Session.reset();
        State.ResumeTiming();
    }
    State.counters["monsters"] = Monsters;
    State.counters["nav_points"] = NavPoints;
    State.counters["fps"] = benchmark::Counter(double(Frames), benchmark::Counter::kIsRate);
}

void BM_Monsters(benchmark::State& State) { PlayLevel(State, int32(State.range(0)), ShippedNavPoints); }
void BM_NavPoints(benchmark::State& State) { PlayLevel(State, 2, int32(State.range(0))); }

// Plays of up to this many monsters take well under a second each, so nine of them make a
// steadier median; the larger crowds' plays take seconds, and three do.
constexpr int32 ShortPlayMonsters = 10;

void Configure(benchmark::internal::Benchmark* Benchmark, int32 Repetitions)
{
    Benchmark->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(Repetitions);
}

const bool bRegistered = [] {
    for (int32 Count : MonsterCounts)
        Configure(benchmark::RegisterBenchmark("Scaling/Monsters", &BM_Monsters)->Arg(Count), Count <= ShortPlayMonsters ? 9 : 3);
    auto* Points = benchmark::RegisterBenchmark("Scaling/NavPoints", &BM_NavPoints);
    // The shipped level's own 23 points are the row Scaling/Monsters/2.
    for (int32 Count : NavPointCounts)
        if (Count != ShippedNavPoints) Points->Arg(Count);
    Configure(Points, 9);

    if (const char* Write = std::getenv("DUSKWARD_WRITE_CROWD_LEVEL"); Write && *Write)
    {
        if (TResult<FJson> Level = MakeScalingLevel(SavedCrowd, ShippedNavPoints))
        {
            std::filesystem::create_directories(std::filesystem::path(SavedCrowdLevelFile()).parent_path());
            std::ofstream(SavedCrowdLevelFile(), std::ios::binary) << LevelText(*Level);
        }
    }
    return true;
}();

// --- The table ----------------------------------------------------------------------------

/// Median processor seconds per frame over the repetitions of one run; 0 when it did not
/// run or failed.
double MedianFrameSeconds(const FBenchmarkResults& Results, const std::string& Name)
{
    std::vector<double> Frames;
    for (const FBenchmarkResult& Result : Results)
    {
        if (Result.Name != Name) continue;
        if (!Result.Error.empty()) return 0.0;
        Frames.push_back(Result.CpuSecondsPerIteration / (PlaySeconds * FramesPerSecond));
    }
    if (Frames.empty()) return 0.0;
    std::sort(Frames.begin(), Frames.end());
    return Frames.size() % 2 ? Frames[Frames.size() / 2] : (Frames[Frames.size() / 2 - 1] + Frames[Frames.size() / 2]) / 2.0;
}

const FBenchmarkResult* FindAny(const FBenchmarkResults& Results, const std::string& Name)
{
    for (const FBenchmarkResult& Result : Results)
        if (Result.Name == Name && !Result.Error.empty()) return &Result;
    return FindBenchmarkResult(Results, Name);
}

void PrintScalingTable(const FBenchmarkResults& Results, std::ostream& Out)
{
    const double Shipped = MedianFrameSeconds(Results, "Scaling/Monsters/2");
    std::map<int32, double> ByMonsters, ByPoints;
    char Line[256];
    bool bAnyRow = false;
    auto Row = [&](const std::string& Name, int32 Monsters, int32 Points) -> double {
        const FBenchmarkResult* Any = FindAny(Results, Name);
        if (!Any) return 0.0;
        if (!bAnyRow)
        {
            std::snprintf(Line, sizeof Line, "%8s %10s | %10s %12s %10s %14s %12s\n", "monsters", "nav points", "frames/s", "x real time",
                          "frame us", "us per monster", "x shipped");
            Out << Line;
            bAnyRow = true;
        }
        if (!Any->Error.empty())
        {
            Out << "  " << Name << ": " << Any->Error << '\n';
            return 0.0;
        }
        const double Frame = MedianFrameSeconds(Results, Name);
        char Ratio[32] = "-";
        if (Shipped > 0) std::snprintf(Ratio, sizeof Ratio, "%.2f", Frame / Shipped);
        std::snprintf(Line, sizeof Line, "%8d %10d | %10.0f %12.0f %10.2f %14.2f %12s\n", Monsters, Points, 1.0 / Frame,
                      1.0 / (Frame * FramesPerSecond), Frame * 1e6, Frame * 1e6 / Monsters, Ratio);
        Out << Line;
        return Frame;
    };
    for (int32 Count : MonsterCounts) ByMonsters[Count] = Row("Scaling/Monsters/" + std::to_string(Count), Count, ShippedNavPoints);
    for (int32 Count : NavPointCounts)
        if (Count != ShippedNavPoints) ByPoints[Count] = Row("Scaling/NavPoints/" + std::to_string(Count), 2, Count);
    if (!bAnyRow) return;

    auto TimesRealTime = [](double Frame) { return Frame > 0 ? 1.0 / (Frame * FramesPerSecond) : 0.0; };
    auto Verdict = [](bool bMeasured, bool bMet) { return !bMeasured ? "not measured" : bMet ? "met" : "NOT MET"; };
    const double PerMonster10 = ByMonsters[10] / 10.0, PerMonster200 = ByMonsters[200] / 200.0;
    Out << "\nGoals\n"
        << "  the shipped level at least 5,000 x real time: " << Verdict(Shipped > 0, TimesRealTime(Shipped) >= 5000.0) << '\n'
        << "  50 monsters at least 300 x real time: " << Verdict(ByMonsters[50] > 0, TimesRealTime(ByMonsters[50]) >= 300.0) << '\n'
        << "  50 monsters' frame at most 25 x the shipped level's: "
        << Verdict(ByMonsters[50] > 0 && Shipped > 0, ByMonsters[50] <= 25.0 * Shipped) << '\n'
        << "  200 monsters at least 60 x real time: " << Verdict(ByMonsters[200] > 0, TimesRealTime(ByMonsters[200]) >= 60.0) << '\n'
        << "  frame per monster at 200 at most 1.5 x that at 10: "
        << Verdict(PerMonster10 > 0 && PerMonster200 > 0, PerMonster200 <= 1.5 * PerMonster10) << '\n'
        << "  10,000 navigation points within 2 x the shipped level's frame: "
        << Verdict(ByPoints[10000] > 0 && Shipped > 0, ByPoints[10000] <= 2.0 * Shipped) << '\n';

    // The saved crowd level is what `duskward run` plays for the 50-monster check.
    FLoadProblems Problems;
    std::optional<FJson> Saved = RootOf(FContentJson::ReadFile(SavedCrowdLevelFile(), Problems));
    TResult<FJson> Generated = MakeScalingLevel(SavedCrowd, ShippedNavPoints);
    if (Saved) Saved->erase("$schema");
    Out << "  Tests/Levels/Crowd/Crowd50.json is the generated 50-monster level: "
        << (Saved && Generated && *Saved == *Generated ? "yes" : "NO (run with DUSKWARD_WRITE_CROWD_LEVEL=1 to write it again)") << '\n';
}

const bool bTableRegistered =
    RegisterBenchmarkSummary("Scaling: 60-second plays of the shipped rooms (median processor time of 9 plays, of 3 for 50 and 200 monsters)",
                             &PrintScalingTable);
} // namespace
