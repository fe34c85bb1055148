#pragma once
// Levels: JSON files of placed actors, an optional player override and an optional script.
//     { "player": { "class": "/Game/...", "properties": { ... } },
//       "actors": [ { "class": "/Script/Engine.StaticBox", "name": "Floor", "location": [0, 0, -10],
//                     "rotation": [0, 0, 0], "extent": [2000, 2000, 10], "mass": 50,
//                     "properties": { "Neighbors": ["N1"] } }, ... ],
//       "script": [ STEP, ... ] }
// Loading is all or nothing: the whole file is checked first (classes, names, keys, values,
// reference targets, the script) and a level with any problem spawns no actor.
#include "Assets/ProjectSettings.h"
#include "Assets/ScriptStep.h"

#include <optional>

class UWorld;

/// One placed actor, checked.
struct FLevelActor
{
    int32 Index = 0;
    /// Where the actor's object begins in the level file, for messages about it.
    FTextPlace Place;
    FString Name;
    UClass* Class = nullptr;
    FVector Location;
    FRotator Rotation;
    /// Half size of the actor's root box, when the level gives one.
    std::optional<FVector> Extent;
    /// Mass in kilograms of the actor's simulated root box (0: from its volume), when given.
    std::optional<float> Mass;
    /// Names added to the actor's Tags (content finds volumes and markers by them).
    TArray<FName> Tags;
    /// Property values; references name other actors of the level.
    TArray<FPropertyAssignment> Properties;
};

/// The level's "player": what the game mode spawns for the first player.
struct FLevelPlayer
{
    /// The pawn class the level asks for, or none to keep the game mode's.
    UClass* Class = nullptr;
    /// Set on the pawn before start of play; references name actors of the level.
    TArray<FPropertyAssignment> Properties;
};

struct FLevel
{
    FString File;
    TArray<FLevelActor> Actors;
    std::optional<FLevelPlayer> Player;
    TArray<FScriptEntry> Script;
    /// Every name a script step may use; further scripts are checked against it.
    FScriptNames Names;
};

struct FLevelLoadOptions
{
    /// The pawn class the game mode spawns, or none. With a game mode and a pawn class
    /// (its own or the level's), scripts may name "Player".
    UClass* DefaultPawnClass = nullptr;
    bool bHasGameMode = false;
    /// The settings named a game mode that was refused: steps naming "Player" add nothing.
    bool bGameModeRefused = false;
    /// The game mode's pawn class could not be loaded (its constructor's finders say why):
    /// steps naming "Player" add nothing either.
    bool bPawnClassRefused = false;
};

namespace FLevelLoader
{
/// The most placed actors that work every frame a level may hold: those that tick (monsters,
/// pawns and the like) and those the physics simulates (crates). Each costs a share of every
/// frame: past a few thousand a second of play takes longer than a designer would wait
/// (10,000 monsters or 100,000 crates take many seconds a played second), so a level beyond
/// it is refused as it loads rather than crawling. Actors that stand still (walls, boxes,
/// triggers, navigation points) are not counted.
inline constexpr int32 MaxBusyActors = 5000;

/// The farthest a level may place anything from the origin, in centimetres on each axis
/// (100 km): beyond it the physics' sums stop being finite. Sizes and masses have the
/// limits of FWorldLimits.
inline constexpr float MaxCoordinate = 1e7f;

/// The options the project's game settings give: a game mode when it exists, and the pawn
/// class its class default names.
FLevelLoadOptions OptionsFor(const FGameSettings& Settings);

/// Why Class cannot be placed in a level (not an actor, abstract, not placeable), or empty.
FString WhyNotPlaceable(const UClass& Class);

/// Reads and checks a level file; none when it has problems (every one is reported).
std::optional<FLevel> Load(const FString& File, const FLevelLoadOptions& Options, FLoadProblems& Problems);

/// Spawns the level's actors in file order: each deferred, its extent and mass set, then
/// every actor's properties (references can name any of them), then each finished. Fails
/// without spawning anything when a name is already taken in World.
TResult<TArray<AActor*>> Spawn(UWorld& World, const FLevel& Level);
} // namespace FLevelLoader
