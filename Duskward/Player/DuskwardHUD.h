#pragma once
// ADuskwardHUD: the game's HUD. It keeps the content's crosshair texture
// ("/Game/FirstPerson/Textures/FirstPersonCrosshair") but draws nothing of its own: its
// per-frame draw is the base HUD's.
#include "Runtime/GameFramework/HUD.h"

class UTexture2D;

class ADuskwardHUD : public AHUD
{
    DECLARE_CLASS(ADuskwardHUD, AHUD)
public:
    /// The texture is looked up on the first construction in the process and kept for all
    /// later HUDs, found or not.
    explicit ADuskwardHUD(const FObjectInitializer& ObjectInitializer);

    /// The crosshair, or none when the content has no such texture. Not drawn, not reflected.
    UTexture2D* CrosshairTexture;
};
