#pragma once
// AThirdPersonCharacter: the enemies' character base. It ticks and is never turned by a
// controller's rotation; whatever derives from it moves through movement input and sets
// its own facing.
#include "Runtime/GameFramework/Character.h"

class AThirdPersonCharacter : public ACharacter
{
    DECLARE_CLASS(AThirdPersonCharacter, ACharacter)
public:
    AThirdPersonCharacter();

    /// Degrees per second; visible only, Blueprint read-only. Kept for the content: no
    /// native code reads it, and it stays 0 unless the content sets it.
    float BaseLookUpRate;

    /// Only the engine's start of play.
    void BeginPlay() override;
    /// Only the engine's per-frame update.
    void Tick(float DeltaSeconds) override;
};
