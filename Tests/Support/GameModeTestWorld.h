#pragma once
// FGameModeTestWorld: a test world with a floor (its top at Z = 0) and a game mode set as the
// world's authority, which starts the player.
#include "Runtime/GameFramework/GameMode.h"
#include "Runtime/GameFramework/PlayerController.h"
#include "Support/TestWorld.h"

class FGameModeTestWorld : public FTestWorld
{
public:
    /// The floor is FloorHalfSize across each way from the origin and 20 thick.
    FGameModeTestWorld(float FloorHalfSize, float FramesPerSecond);

    AGameMode* GameMode = nullptr;
    /// The first player's controller (none before the player starts).
    APlayerController* GetController() const;

protected:
    /// The game mode starts the player with PawnClass; a failure fails the test and gives null.
    AActor* StartPlayer(UClass* PawnClass);
};
