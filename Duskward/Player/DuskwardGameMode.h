#pragma once
// ADuskwardGameMode: the game's rules object. It names the content's character Blueprint
// ("/Game/FirstPerson/Blueprints/FirstPersonCharacter", derived from ADuskwardCharacter) as
// the player's pawn and ADuskwardHUD as the HUD; it adds nothing else.
#include "Runtime/GameFramework/GameMode.h"

class ADuskwardGameMode : public AGameMode
{
    DECLARE_CLASS(ADuskwardGameMode, AGameMode)
public:
    /// The character Blueprint is looked up on the first construction in the process (the
    /// class default object, at start-up) and the result is kept: later game modes reuse
    /// it, found or not, without searching again.
    explicit ADuskwardGameMode(const FObjectInitializer& ObjectInitializer);
};
