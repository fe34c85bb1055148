#pragma once
// Actors and helpers for the game framework tests: a character that records what its
// input bindings receive, a content graph that records the events the engine raises, and
// a world with a floor in which a game mode starts the player.
#include "Runtime/ActorGraph.h"
#include "Runtime/GameFramework/Character.h"
#include "Support/GameModeTestWorld.h"

/// Binds "Fire" (pressed and released), "MoveForward" and "Turn" and records every call.
class AInputProbeCharacter : public ACharacter
{
    DECLARE_CLASS(AInputProbeCharacter, ACharacter)
public:
    explicit AInputProbeCharacter(const FObjectInitializer& ObjectInitializer) : ACharacter(ObjectInitializer) {}

    int32 SetupCalls = 0;
    /// "Fire pressed", "Fire released", in call order.
    TArray<FString> Actions;
    /// One value per frame.
    TArray<float> MoveForwardValues;
    /// When set, the "Fire" press handler makes the controller let go of this pawn.
    bool bUnpossessOnFire = false;

    void SetupPlayerInputComponent(UInputComponent* InInputComponent) override;
    void OnFirePressed();
    void OnFireReleased() { Actions.Add("Fire released"); }
    void OnMoveForward(float Value) { MoveForwardValues.Add(Value); }
};

/// Records the events a content graph receives, one line each.
class FRecordingGraph final : public FActorGraph
{
public:
    explicit FRecordingGraph(TArray<FString>& InLog) : Log(InLog) {}
    void ReceiveInputAction(AActor&, FName ActionName, bool bPressed) override
    {
        Log.Add(ActionName.ToString() + (bPressed ? " pressed" : " released"));
    }
    void ReceiveDrawHUD(AActor&, int32 SizeX, int32 SizeY) override { Log.Add("DrawHUD " + std::to_string(SizeX) + "x" + std::to_string(SizeY)); }

private:
    TArray<FString>& Log;
};

/// Mappings the input tests use: "Fire" on F and the left mouse button, "Light" (bound by
/// no native handler) on L, "MoveForward" on W, S and the left stick, "Turn" on the mouse.
FInputSettings MakeTestInputSettings();

/// A world with a floor and a game mode that starts the player with a chosen pawn class.
class FGameFrameworkTestWorld : public FGameModeTestWorld
{
public:
    explicit FGameFrameworkTestWorld(float FramesPerSecond = 60.f) : FGameModeTestWorld(4000.f, FramesPerSecond) {}

    /// Starts the player with PawnClass (at the first player start, if one was placed) and
    /// gives the controller the test input settings.
    APawn* StartPlayer(UClass* PawnClass);
};
