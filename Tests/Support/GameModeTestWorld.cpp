/*
 * Builds the floor and registers the game mode in the constructor, so that StartPlayer can later
 * go through that game mode.
 */
#include "Support/GameModeTestWorld.h"

#include <gtest/gtest.h>

FGameModeTestWorld::FGameModeTestWorld(float FloorHalfSize, float FramesPerSecond) : FTestWorld(FramesPerSecond)
{
    // Centred at -10 with a half height of 10, the box has its top at 0.
    SpawnBox({0, 0, -10}, {FloorHalfSize, FloorHalfSize, 10}, "Floor");
    GameMode = Spawn<AGameMode>();
    Get()->SetAuthGameMode(GameMode);
}

APlayerController* FGameModeTestWorld::GetController() const { return Cast<APlayerController>(Get()->GetPlayerController(0)); }

AActor* FGameModeTestWorld::StartPlayer(UClass* PawnClass)
{
    TResult<AActor*> Pawn = GameMode->StartPlayer(PawnClass, {});
    EXPECT_TRUE(Pawn) << Pawn.GetError();
    return Pawn ? *Pawn : nullptr;
}
