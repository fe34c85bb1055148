#pragma once
// Project settings under the content root: Config/Game.json names the game mode,
//     {"GameMode": "/Script/Duskward.DuskwardGameMode"}
// and the optional Config/Collision.json adds collision profiles (CollisionSettings.h).
#include "Assets/LoadProblems.h"
#include "CoreUObject/Field.h"

struct FGameSettings
{
    /// The game mode's class path as written; empty when the settings name none.
    FString GameModePath;
    /// The class it names, or none when that class does not exist (yet): the game is
    /// then played without a player. When set, it derives from AGameModeBase.
    UClass* GameModeClass = nullptr;
    /// Whether the settings name a game mode that was refused (a problem says why): what
    /// then lacks a player adds nothing to that problem.
    bool bGameModeRefused = false;
};

namespace FProjectSettings
{
/// <content root>/Config/Game.json.
FString GetGameSettingsFile();
/// Reads the game settings. A missing file names no game mode; a broken file, an unknown
/// key or a class that is not a game mode adds problems.
FGameSettings LoadGameSettings(FLoadProblems& Problems);
} // namespace FProjectSettings
