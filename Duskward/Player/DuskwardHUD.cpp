/*
 * Registers the HUD class and has its constructor fill CrosshairTexture from one lookup shared by
 * all instances.
 */
#include "Player/DuskwardHUD.h"

#include "Assets/ConstructorHelpers.h"
#include "Assets/Texture2D.h"
#include "DuskwardModule.h"

IMPLEMENT_REFLECTED_CLASS(ADuskwardHUD, DuskwardPackage)
{
    Desc.CreationFlags = CLASS_Config | CLASS_Transient;
    Desc.ConfigName = "Game";
    Desc.ClassFlags = DuskwardUnexportedClassFlags | CLASS_Config | CLASS_Transient | CLASS_NotPlaceable;
    Desc.ExplicitConfigName = "Game";
}

ADuskwardHUD::ADuskwardHUD(const FObjectInitializer& ObjectInitializer) : AHUD(ObjectInitializer)
{
    static const ConstructorHelpers::FObjectFinder<UTexture2D> CrosshairTextureObject("/Game/FirstPerson/Textures/FirstPersonCrosshair");
    // Each HUD copies the pointer, so changing CrosshairTexture on one instance leaves the shared
    // lookup result as it was.
    CrosshairTexture = CrosshairTextureObject.Object;
}
