#include "Monster/ThirdPersonCharacter.h"

#include "DuskwardModule.h"

IMPLEMENT_REFLECTED_CLASS(AThirdPersonCharacter, DuskwardPackage)
{
    Desc.ConfigName = "Game";
    Desc.ClassFlags = DuskwardExportedClassFlags;
    REFLECT_PROPERTY(BaseLookUpRate, CPF_VisibleAnywhere | CPF_BlueprintReadOnlyAccess | CPF_PlainData);
}

// BaseLookUpRate keeps the zeroed object memory as its default.
AThirdPersonCharacter::AThirdPersonCharacter()
{
    PrimaryActorTick.bCanEverTick = true;
    // The facing belongs to the character itself, never to whatever controls it.
    bUseControllerRotationPitch = false;
    bUseControllerRotationYaw = false;
    bUseControllerRotationRoll = false;
}

void AThirdPersonCharacter::BeginPlay() { Super::BeginPlay(); }

void AThirdPersonCharacter::Tick(float DeltaSeconds) { Super::Tick(DeltaSeconds); }
