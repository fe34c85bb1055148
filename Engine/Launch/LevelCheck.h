#pragma once
// The level check behind `duskward check`: beyond what loading refuses, what a level that
// loads would get wrong in play. It looks at the spawned level before play: player starts,
// actors inside walls or over no floor, navigation links (the property Config/Run.json
// names "Links") that run through walls or go one way, wander points and run-away spots a
// monster cannot reach over the links, what the level's actors say of their own set-up,
// and script steps that come after the play's end or out of time order.
//
// Each finding names its place as a JSON pointer into the file ("/actors/12",
// "/actors/40/properties/Neighbors/1"; "/actors" for a problem of the whole level), which
// the command turns into a line and column.
#include "Assets/LevelLoader.h"

class UWorld;
struct FRunSettings;

struct FCheckFinding
{
    /// The file the finding is in: the level, or a script file given with --script.
    FString File;
    /// Where in File: a JSON pointer.
    FString Pointer;
    FString What;
};

struct FLevelCheckInput
{
    const FLevel& Level;
    /// The world the level was spawned in, before play.
    UWorld& World;
    /// The player's pawn the game mode spawned, or none.
    const AActor* PlayerPawn = nullptr;
    /// Whether the session has a player at all (a game mode with a pawn class).
    bool bHasPlayer = false;
    const FRunSettings& Run;
    /// Every script step the session plays (the level's, then the --script file's).
    const TArray<FScriptEntry>& Script;
    /// Whether the --script file is a recording (its steps are under "steps").
    bool bScriptIsRecording = false;
    /// How long the play lasts, in game seconds.
    double Seconds = 60.0;
};

namespace FLevelCheck
{
/// Every finding, in file order within each analysis.
TArray<FCheckFinding> Run(const FLevelCheckInput& Input);

// The analyses, one a file.
void CheckPlacement(const FLevelCheckInput& Input, TArray<FCheckFinding>& Out);
void CheckLinks(const FLevelCheckInput& Input, TArray<FCheckFinding>& Out);
void CheckScript(const FLevelCheckInput& Input, TArray<FCheckFinding>& Out);
void CheckActorWarnings(const FLevelCheckInput& Input, TArray<FCheckFinding>& Out);

/// The spawned actor of a level entry, or none.
AActor* FindSpawned(const FLevelCheckInput& Input, const FLevelActor& Entry);
/// "/actors/Index".
FString ActorPointer(const FLevelActor& Entry);
/// A length for messages: "640 cm".
FString Centimetres(double Length);
} // namespace FLevelCheck
