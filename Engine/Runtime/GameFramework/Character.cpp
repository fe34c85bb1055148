#include "Runtime/GameFramework/Character.h"
#include "Runtime/GameFramework/CharacterMovementComponent.h"
#include "CoreUObject/ObjectInitializer.h"

IMPLEMENT_ENGINE_CLASS(ACharacter, "Character", "Engine", WithInitializer, CLASS_Native,
    Desc.Properties
        .Object<UCapsuleComponent>("CapsuleComponent", MEMBER_OFFSET(ACharacter, CapsuleComponent),
                                   CPF_VisibleAnywhere | CPF_BlueprintReadOnlyAccess | CPF_InstancedComponent | CPF_PlainData)
        .Object<UCharacterMovementComponent>("CharacterMovement", MEMBER_OFFSET(ACharacter, CharacterMovement),
                                             CPF_VisibleAnywhere | CPF_BlueprintReadOnlyAccess | CPF_InstancedComponent | CPF_PlainData);)

ACharacter::ACharacter() : ACharacter(FObjectInitializer::Get()) {}
ACharacter::ACharacter(const FObjectInitializer& ObjectInitializer) : APawn(ObjectInitializer)
{
    CapsuleComponent = CreateDefaultSubobject<UCapsuleComponent>("CapsuleComponent");
    CapsuleComponent->InitCapsuleSize(DefaultCapsuleRadius, DefaultCapsuleHalfHeight);
    CapsuleComponent->BodyInstance.SetCollisionProfileName("Pawn");
    // Nobody stands on another character's head.
    CapsuleComponent->CanCharacterStepUpOn = ECB_No;
    RootComponent = CapsuleComponent;

    CharacterMovement = CreateDefaultSubobject<UCharacterMovementComponent>("CharMoveComp");
    CharacterMovement->UpdatedComponent = CapsuleComponent;
}

void ACharacter::Jump() { bPressedJump = true; }

void ACharacter::StopJumping() { bPressedJump = false; }

bool ACharacter::CanJump() const { return CharacterMovement && CharacterMovement->CanJumpNow(); }
