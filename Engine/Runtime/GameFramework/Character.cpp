/*
 * Builds a walking pawn from a root capsule and a movement component that moves it, and records
 * jump requests. Jump only sets a flag; the movement component reads it in its tick, tries the
 * jump and clears it.
 */
#include "Runtime/GameFramework/Character.h"
#include "CoreUObject/ClassReflection.h"
#include "Runtime/GameFramework/CharacterMovementComponent.h"
#include "CoreUObject/ObjectInitializer.h"

IMPLEMENT_REFLECTED_CLASS(ACharacter, EnginePackage)
{
    Desc.ConfigName = "Engine";
    Desc.ClassFlags = CLASS_Native;
    REFLECT_PROPERTY(CapsuleComponent, CPF_VisibleAnywhere | CPF_BlueprintReadOnlyAccess | CPF_InstancedComponent | CPF_PlainData);
    REFLECT_PROPERTY(CharacterMovement, CPF_VisibleAnywhere | CPF_BlueprintReadOnlyAccess | CPF_InstancedComponent | CPF_PlainData);
}

ACharacter::ACharacter() : ACharacter(FObjectInitializer::Get()) {}
ACharacter::ACharacter(const FObjectInitializer& ObjectInitializer) : APawn(ObjectInitializer)
{
    CapsuleComponent = CreateDefaultSubobject<UCapsuleComponent>("CapsuleComponent");
    // The half-height includes the hemispheres: 88 gives a height of 176, of which 176 - 2 * 34 =
    // 108 is straight side.
    CapsuleComponent->InitCapsuleSize(DefaultCapsuleRadius, DefaultCapsuleHalfHeight);
    CapsuleComponent->BodyInstance.SetCollisionProfileName("Pawn");
    // Nobody stands on another character's head.
    CapsuleComponent->CanCharacterStepUpOn = ECB_No;
    RootComponent = CapsuleComponent;

    CharacterMovement = CreateDefaultSubobject<UCharacterMovementComponent>("CharMoveComp");
    // The capsule must already exist here; with no UpdatedComponent the movement tick returns
    // without moving anything.
    CharacterMovement->UpdatedComponent = CapsuleComponent;
}

void ACharacter::Jump() { bPressedJump = true; }

void ACharacter::StopJumping() { bPressedJump = false; }

bool ACharacter::CanJump() const { return CharacterMovement && CharacterMovement->CanJumpNow(); }

static const TClassQueue<ACharacter> QueuedClasses;
