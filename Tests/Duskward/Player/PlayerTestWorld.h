#pragma once
// FPlayerTestWorld: a floor and a game mode that starts the player's character under a
// player controller using the project's own input settings (Content/Config/Input.json),
// so that tests drive the character through the same path as a script or a keyboard.
// FDuskwardCharacterInternals lets tests set the character's private resource state.
#include "Player/DuskwardCharacter.h"
#include "Support/GameModeTestWorld.h"

struct FDuskwardCharacterInternals
{
    static void SetSprintRem(ADuskwardCharacter& Character, float Value) { Character.SprintRem = Value; }
    static void SetCanSprint(ADuskwardCharacter& Character, bool bValue) { Character.CanSprint = bValue; }
    static void SetExhaustionEndTime(ADuskwardCharacter& Character, float Value) { Character.ExhaustionEndTime = Value; }
    static void SetHealingResumeTime(ADuskwardCharacter& Character, float Value) { Character.HealingResumeTime = Value; }
};

/// Records every movement input the character adds, then adds it.
class ASpyDuskwardCharacter : public ADuskwardCharacter
{
    DECLARE_CLASS(ASpyDuskwardCharacter, ADuskwardCharacter)
public:
    explicit ASpyDuskwardCharacter(const FObjectInitializer& ObjectInitializer) : ADuskwardCharacter(ObjectInitializer) {}

    struct FMovementInput
    {
        FVector Direction;
        float Scale;
        bool bForce;
    };
    TArray<FMovementInput> MovementInputs;

    void AddMovementInput(FVector WorldDirection, float ScaleValue = 1.f, bool bForce = false) override
    {
        MovementInputs.Add({WorldDirection, ScaleValue, bForce});
        Super::AddMovementInput(WorldDirection, ScaleValue, bForce);
    }
};

class FPlayerTestWorld : public FGameModeTestWorld
{
public:
    explicit FPlayerTestWorld(float FramesPerSecond = 60.f) : FGameModeTestWorld(8000.f, FramesPerSecond) {}

    /// Starts the player with CharacterClass (a spy by default); play has not begun yet.
    ADuskwardCharacter* StartPlayer(UClass* CharacterClass = ASpyDuskwardCharacter::StaticClass())
    {
        return Cast<ADuskwardCharacter>(FGameModeTestWorld::StartPlayer(CharacterClass));
    }
    /// Presses or releases the key the input settings map to an action (as the "input" step does).
    void SetAction(FName Action, bool bPressed);
    /// Holds an axis at Value through its mapped key.
    void SetAxis(FName Axis, float Value);
};
