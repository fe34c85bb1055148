#pragma once
// UGameplayStatics: the engine's gameplay helpers that take a world context object (any
// object inside a world). A function library: only static functions, never instantiated.
#include "Core/CoreMinimal.h"

class UObject;
class UWorld;
class APlayerController;
class APawn;
class ACharacter;
class AGameModeBase;

class UGameplayStatics
{
public:
    UGameplayStatics() = delete;

    /// The controller of a player (0 is the first), or none.
    static APlayerController* GetPlayerController(const UObject* WorldContextObject, int32 PlayerIndex);
    /// The pawn that player's controller possesses, or none.
    static APawn* GetPlayerPawn(const UObject* WorldContextObject, int32 PlayerIndex);
    /// That pawn if it is a character, else none.
    static ACharacter* GetPlayerCharacter(const UObject* WorldContextObject, int32 PlayerIndex);
    /// The length of the current frame in seconds; 0 without a world.
    static float GetWorldDeltaSeconds(const UObject* WorldContextObject);
    /// The world's game time in seconds; 0 without a world.
    static float GetTimeSeconds(const UObject* WorldContextObject);
    /// The world's game mode, or none.
    static AGameModeBase* GetGameMode(const UObject* WorldContextObject);
};
