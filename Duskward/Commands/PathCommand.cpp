// `duskward path LEVEL --from X,Y,Z --to X,Y,Z [--json]`: spawns a level without playing it
// and prints the path planner's route between two positions, goal first: one "x y z" line
// per position, or with --json one array of [x, y, z]. With no route it prints "no route",
// says why on standard error, and exits with 1. Numbers are printed with the fewest digits that read back as the same
// 32-bit float.
//
// The command lives in the game module because only the module calls FindPath natively;
// the launcher finds it through its command registry.
#include "Launch/GameSession.h"
#include "Launch/LauncherCommands.h"
#include "Navigation/NavPoint.h"
#include "Navigation/PathPlanner.h"
#include "Runtime/World.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>

namespace
{
// "X,Y,Z": three finite numbers separated by commas, nothing else.
std::optional<FVector> ParsePosition(const FString& Text)
{
    float Values[3];
    const char* Cursor = Text.data();
    const char* const End = Text.data() + Text.size();
    for (int32 Index = 0; Index < 3; ++Index)
    {
        if (Index > 0)
        {
            if (Cursor == End || *Cursor != ',') return std::nullopt;
            ++Cursor;
        }
        const auto [Next, Error] = std::from_chars(Cursor, End, Values[Index]);
        if (Error != std::errc() || !std::isfinite(Values[Index])) return std::nullopt;
        Cursor = Next;
    }
    if (Cursor != End) return std::nullopt;
    return FVector(Values[0], Values[1], Values[2]);
}

FString FormatNumber(float Value)
{
    char Buffer[32];
    const auto [End, Error] = std::to_chars(Buffer, Buffer + sizeof Buffer, Value);
    return Error == std::errc() ? FString(Buffer, End) : FString("0");
}

void PrintRoute(const TArray<FVector>& Route, bool bJson)
{
    if (bJson)
    {
        FString Text = "[";
        for (int32 Index = 0; Index < Route.Num(); ++Index)
        {
            const FVector& P = Route[Index];
            Text += (Index ? "," : "") + FString("[") + FormatNumber(P.X) + "," + FormatNumber(P.Y) + "," + FormatNumber(P.Z) + "]";
        }
        std::printf("%s]\n", Text.c_str());
        return;
    }
    for (const FVector& P : Route) std::printf("%s %s %s\n", FormatNumber(P.X).c_str(), FormatNumber(P.Y).c_str(), FormatNumber(P.Z).c_str());
}

// The points the links of From lead to, directly or over others, From left out, in the
// order a breadth-first walk meets them.
TArray<ANavPoint*> ReachableFrom(ANavPoint* From)
{
    TArray<ANavPoint*> Seen{From};
    for (int32 Index = 0; Index < Seen.Num(); ++Index)
        for (ANavPoint* Next : Seen[Index]->GetNeighbors())
            if (Next && std::find(Seen.begin(), Seen.end(), Next) == Seen.end()) Seen.Add(Next);
    Seen.erase(Seen.begin());
    return Seen;
}

// Why a search found nothing: no points at all, or no chain of links between the point
// nearest the start and the one nearest the goal (with where the links do lead).
FString WhyNoRoute(APathPlanner& Planner, const FVector& Start, const FVector& Goal)
{
    ANavPoint* StartPoint = Planner.FindNearestNavPoint(Start);
    ANavPoint* GoalPoint = Planner.FindNearestNavPoint(Goal);
    if (!StartPoint || !GoalPoint) return "the level has no navigation points";
    const FString From = "\"" + StartPoint->GetName() + "\"";
    FString Why = "no chain of links leads from " + From + " (the point nearest the start) to \"" + GoalPoint->GetName() +
                  "\" (the point nearest the goal)";
    const TArray<ANavPoint*> Reached = ReachableFrom(StartPoint);
    if (Reached.empty()) return Why + "; " + From + " links to no other point";
    constexpr int32 Listed = 5;
    FString Names;
    for (int32 Index = 0; Index < Reached.Num() && Index < Listed; ++Index) Names += (Index ? ", " : "") + Reached[Index]->GetName();
    if (Reached.Num() > Listed) Names += " and " + std::to_string(Reached.Num() - Listed) + " more";
    return Why + "; the links from " + From + " reach only " + Names;
}

struct FPathArguments
{
    FString Level;
    FString From;
    FString To;
    bool bJson = false;
};

int RunPathCommand(const FPathArguments& Arguments)
{
    using namespace FLauncherOutput;
    const std::optional<FVector> Start = ParsePosition(Arguments.From);
    if (!Start) return PrintError("--from: expected X,Y,Z (three numbers), got \"" + Arguments.From + "\""), BadInput;
    const std::optional<FVector> Goal = ParsePosition(Arguments.To);
    if (!Goal) return PrintError("--to: expected X,Y,Z (three numbers), got \"" + Arguments.To + "\""), BadInput;

    // The level is loaded and spawned as a play would, without its script or player.
    FLoadProblems Problems;
    FSessionOptions Options;
    Options.LevelFile = Arguments.Level;
    Options.bLevelOnly = true;
    const std::unique_ptr<FGameSession> Session = FGameSession::Load(Options, Problems);
    if (!Session || !Problems.IsEmpty()) return ReportProblems(Problems);
    const FStatus Spawned = Session->Spawn();
    if (!Spawned) return PrintError(Spawned.GetError()), BadInput;
    UWorld* World = &Session->GetWorld();

    // The level's own planner when it has one (the one its monsters ask), else a new one:
    // planners keep no settings, so both give the same route.
    APathPlanner* Planner = nullptr;
    for (TActorIterator<APathPlanner> It(World); It && !Planner; ++It) Planner = *It;
    if (!Planner) Planner = World->SpawnActor<APathPlanner>();

    const TArray<FVector> Route = Planner->FindPath(nullptr, *Start, *Goal);
    if (Route.empty())
    {
        std::printf("no route\n");
        PrintError(Arguments.Level + ": no route: " + WhyNoRoute(*Planner, *Start, *Goal));
        return RunFailure;
    }
    PrintRoute(Route, Arguments.bJson);
    return Success;
}

const FLauncherCommandRegistrant PathCommand(
    "path", "Print the path planner's route between two positions, goal first", [](CLI::App& Command) -> FLauncherCommandHandler {
        auto Arguments = std::make_shared<FPathArguments>();
        Command.add_option("LEVEL", Arguments->Level, "Level file")->required()->type_name("FILE");
        Command.add_option("--from", Arguments->From, "Start position X,Y,Z")->required()->type_name("X,Y,Z");
        Command.add_option("--to", Arguments->To, "Goal position X,Y,Z")->required()->type_name("X,Y,Z");
        Command.add_flag("--json", Arguments->bJson, "Print a JSON array of [x, y, z]");
        return [Arguments]() { return RunPathCommand(*Arguments); };
    });
} // namespace
