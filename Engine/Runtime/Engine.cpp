/*
 * Registers queued classes before loading the game module; an empty game name loads none.
 */
#include "Runtime/Engine.h"
#include "CoreUObject/ModuleManager.h"
#include "CoreUObject/Registration.h"

void FEngine::Initialize()
{
    ProcessNewlyLoadedUObjects();
    const FString GameName = GetGameName();
    if (!GameName.empty()) FModuleManager::Get().LoadModule(FName(GameName));
}
