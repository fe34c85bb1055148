#pragma once
// ACharacter: a pawn that walks. Its root is an upright capsule (radius 34, half-height 88,
// profile "Pawn"), moved by its character movement component; it can jump.
#include "Runtime/GameFramework/Pawn.h"
#include "Runtime/ShapeComponents.h"

class UCharacterMovementComponent;

class ACharacter : public APawn
{
    DECLARE_CLASS(ACharacter, APawn)
public:
    ACharacter();
    explicit ACharacter(const FObjectInitializer& ObjectInitializer);

    /// The engine's default capsule size, in world units.
    static constexpr float DefaultCapsuleRadius = 34.f;
    static constexpr float DefaultCapsuleHalfHeight = 88.f;

    /// The collision capsule, the character's root.
    UCapsuleComponent* CapsuleComponent = nullptr;
    /// Walking, falling and jumping.
    UCharacterMovementComponent* CharacterMovement = nullptr;

    UCapsuleComponent* GetCapsuleComponent() const { return CapsuleComponent; }
    UCharacterMovementComponent* GetCharacterMovement() const { return CharacterMovement; }

    /// Asks for a jump: the movement component takes it at its next update if the
    /// character stands on walkable ground. One request per press.
    virtual void Jump();
    /// Withdraws a jump request that was not taken yet.
    virtual void StopJumping();
    /// Whether a jump could start now.
    bool CanJump() const;
    /// A jump was asked for and not yet taken or withdrawn.
    bool IsJumpPressed() const { return bPressedJump; }
    /// The movement component took (or dropped) the request.
    void ClearJumpInput() { bPressedJump = false; }

private:
    bool bPressedJump = false;
};
