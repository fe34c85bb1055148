#pragma once
// What the window reads of the game for its overlays and sounds. The names are content
// (Config/Play.json), so the window never needs the game's headers:
//
//     {"Health": "Health", "MaxHealth": 100, "Light": "LightRem", "MaxLight": "MaxLightAmmount",
//      "LightOn": "Firing", "Sprint": "SprintRem", "MaxSprint": "MaxSprintAmmount",
//      "CanSprint": "CanSprint", "Links": "Neighbors", "ChaseStates": ["Agro::Run to Player"]}
//
// Each name is a reflected property of the player's pawn or an entry of its debug description
// (the pawn's inner values). Every key is optional; what is not named is not shown.
#include "Assets/ContentJson.h"
#include "Runtime/Actor.h"

#include <optional>

struct FPlayWindowSettings
{
    FName Health;
    /// The health the bar shows as full.
    float MaxHealth = 100.f;
    FName Light;
    FName MaxLight;
    /// A bool: the player's light is on.
    FName LightOn;
    FName Sprint;
    FName MaxSprint;
    /// A bool: false while the player is exhausted.
    FName CanSprint;
    /// The array of actor references drawn as navigation links in the debug overlay.
    FName Links;
    /// Behaviour states that start a chase: a monster entering one from another kind of state cries.
    TArray<FString> ChaseStates;

    /// <content root>/Config/Play.json.
    static FString GetFile();
    /// Reads the file when it exists; unknown keys and values of the wrong kind are problems.
    static FPlayWindowSettings Load(FLoadProblems& Problems);
    static FPlayWindowSettings Parse(const FJson& Json, const FString& File, FLoadProblems& Problems);
};

/// The player's resources as the overlay shows them; each is none when not named or not found.
struct FPlayerVitals
{
    std::optional<float> Health, Light, MaxLight, Sprint, MaxSprint;
    std::optional<bool> LightOn, CanSprint;

    static FPlayerVitals Read(const AActor& Pawn, const FPlayWindowSettings& Settings);
};

/// A number or bool of an actor, by reflected property name or debug description entry.
std::optional<float> ReadActorNumber(const AActor& Actor, FName Name);
std::optional<bool> ReadActorBool(const AActor& Actor, FName Name);
