#pragma once
// Reflected classes the session tests play with, in the package "/Script/LaunchTests": an
// actor whose debug state follows a Blueprint-writable property, a pawn, and a game mode
// that spawns that pawn as the player.
#include "Runtime/GameModeBase.h"

class ALaunchTestActor : public AActor
{
    DECLARE_CLASS(ALaunchTestActor, AActor)
public:
    ALaunchTestActor();

    /// Blueprint read/write, editable anywhere; the debug "state" is "Mood <n>" (none when negative).
    int32 Mood;
    /// Editable anywhere: the velocity the actor reports.
    FVector Drift;
    /// The Mood the actor saw in each of its ticks, in order.
    TArray<int32> MoodsSeenInTick;

    void Tick(float DeltaSeconds) override;
    FVector GetVelocity() const override { return Drift; }
    void GetDebugDescription(FDebugDescription& Out) const override;
    bool GetDebugState(FDebugValue& OutState) const override { return FindStateInDescription(OutState); }
    bool ReportsDebugState() const override { return true; }
};

class ALaunchTestPawn : public AActor
{
    DECLARE_CLASS(ALaunchTestPawn, AActor)
public:
    ALaunchTestPawn();
    /// Editable anywhere, Blueprint read/write.
    float Stamina;
};

class ALaunchTestGameMode : public AGameModeBase
{
    DECLARE_CLASS(ALaunchTestGameMode, AGameModeBase)
public:
    ALaunchTestGameMode();
    /// Spawns the pawn, named "Player", at the first actor named "Start" (or the origin).
    TResult<AActor*> StartPlayer(UClass* PawnClassOverride, const std::function<FStatus(AActor& Pawn)>& ConfigurePawn) override;
};
