/*
 * Registers the game mode class and, in its constructor, fills the pawn and HUD class fields
 * inherited from the base game mode.
 */
#include "Player/DuskwardGameMode.h"

#include "Assets/ConstructorHelpers.h"
#include "DuskwardModule.h"
#include "Player/DuskwardHUD.h"
#include "Runtime/GameFramework/Pawn.h"

IMPLEMENT_REFLECTED_CLASS(ADuskwardGameMode, DuskwardPackage)
{
    Desc.CreationFlags = CLASS_Config | CLASS_Transient;
    Desc.ConfigName = "Game";
    Desc.ClassFlags = DuskwardUnexportedClassFlags | CLASS_Config | CLASS_Transient | CLASS_NotPlaceable | CLASS_MinimalAPI | GameModeClassFlags;
    Desc.ExplicitConfigName = "Game";
}

ADuskwardGameMode::ADuskwardGameMode(const FObjectInitializer& ObjectInitializer) : AGameMode(ObjectInitializer)
{
    // A function-local static is initialised once, so the path must not depend on the instance
    // being constructed.
    static const ConstructorHelpers::FClassFinder<APawn> PlayerPawnClass("/Game/FirstPerson/Blueprints/FirstPersonCharacter");
    DefaultPawnClass = PlayerPawnClass.Class;
    HUDClass = ADuskwardHUD::StaticClass();
}
