/*
 * Answers gameplay questions from an object inside a world, with a null or zero result where a
 * step of the lookup finds nothing. Each function starts by turning the context object into its
 * world; the player lookups then build on each other, from world to controller, from controller to
 * pawn and from pawn to character. Nothing is cached here, so a result reflects possession and
 * time at the moment of the call.
 */
#include "Runtime/GameFramework/GameplayStatics.h"
#include "Runtime/GameFramework/Character.h"
#include "Runtime/GameFramework/PlayerController.h"
#include "Runtime/GameModeBase.h"
#include "Runtime/World.h"

namespace
{
UWorld* WorldOf(const UObject* WorldContextObject) { return WorldContextObject ? WorldContextObject->GetWorld() : nullptr; }
} // namespace

APlayerController* UGameplayStatics::GetPlayerController(const UObject* WorldContextObject, int32 PlayerIndex)
{
    const UWorld* World = WorldOf(WorldContextObject);
    return World ? Cast<APlayerController>(World->GetPlayerController(PlayerIndex)) : nullptr;
}

APawn* UGameplayStatics::GetPlayerPawn(const UObject* WorldContextObject, int32 PlayerIndex)
{
    const APlayerController* Controller = GetPlayerController(WorldContextObject, PlayerIndex);
    return Controller ? Controller->GetPawn() : nullptr;
}

ACharacter* UGameplayStatics::GetPlayerCharacter(const UObject* WorldContextObject, int32 PlayerIndex)
{
    // GetPlayerPawn may give null, so this relies on Cast accepting a null pointer.
    return Cast<ACharacter>(GetPlayerPawn(WorldContextObject, PlayerIndex));
}

float UGameplayStatics::GetWorldDeltaSeconds(const UObject* WorldContextObject)
{
    const UWorld* World = WorldOf(WorldContextObject);
    return World ? World->GetDeltaSeconds() : 0.f;
}

float UGameplayStatics::GetTimeSeconds(const UObject* WorldContextObject)
{
    const UWorld* World = WorldOf(WorldContextObject);
    return World ? World->GetTimeSeconds() : 0.f;
}

AGameModeBase* UGameplayStatics::GetGameMode(const UObject* WorldContextObject)
{
    const UWorld* World = WorldOf(WorldContextObject);
    return World ? Cast<AGameModeBase>(World->GetAuthGameMode()) : nullptr;
}
