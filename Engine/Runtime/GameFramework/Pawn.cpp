/*
 * Implements the pawn's side of possession, movement input and view rotation. Movement input adds
 * up in a pending vector until a consumer takes it, while yaw, pitch and roll input is passed
 * straight to a possessing player controller. FaceRotation brings the controller's rotation back
 * onto the actor. Possession stores a plain pointer to the controller, and releasing it also
 * destroys the input component.
 */
#include "Runtime/GameFramework/Pawn.h"
#include "CoreUObject/ClassReflection.h"
#include "Runtime/GameFramework/InputComponent.h"
#include "Runtime/GameFramework/PlayerController.h"
#include "CoreUObject/ObjectInitializer.h"

IMPLEMENT_REFLECTED_CLASS(APawn, EnginePackage)
{
    Desc.ConfigName = "Engine";
    Desc.ClassFlags = CLASS_Native;
    REFLECT_PROPERTY(bUseControllerRotationPitch, CPF_EditDefaultsOnly | CPF_BlueprintReadWrite | CPF_PlainData);
    REFLECT_PROPERTY(bUseControllerRotationYaw, CPF_EditDefaultsOnly | CPF_BlueprintReadWrite | CPF_PlainData);
    REFLECT_PROPERTY(bUseControllerRotationRoll, CPF_EditDefaultsOnly | CPF_BlueprintReadWrite | CPF_PlainData);
    REFLECT_PROPERTY(Controller, CPF_Transient | CPF_PlainData);
}

APawn::APawn() : APawn(FObjectInitializer::Get()) {}
APawn::APawn(const FObjectInitializer& ObjectInitializer) : AActor(ObjectInitializer) { PrimaryActorTick.bCanEverTick = true; }
APawn::~APawn() = default;

bool APawn::IsPlayerControlled() const { return Cast<APlayerController>(Controller) != nullptr; }

void APawn::AddMovementInput(FVector WorldDirection, float ScaleValue, bool bForce)
{
    if (!bForce && IsMoveInputIgnored()) return;
    // Calls within a frame add up unclamped: (1,0,0) at scale 1 and (0,1,0) at scale 1 leave
    // (1,1,0), which is longer than 1, so limiting the length is up to the consumer.
    ControlInputVector += WorldDirection * ScaleValue;
}

FVector APawn::ConsumeMovementInputVector()
{
    // The last vector is overwritten even when nothing was pending, so after a frame without input
    // it reads zero. A second consumer in the same frame would also get zero.
    LastControlInputVector = ControlInputVector;
    ControlInputVector = FVector::ZeroVector;
    return LastControlInputVector;
}

bool APawn::IsMoveInputIgnored() const { return Controller && Controller->IsMoveInputIgnored(); }

void APawn::AddControllerYawInput(float Val)
{
    if (auto* PlayerController = Cast<APlayerController>(Controller)) PlayerController->AddYawInput(Val);
}

void APawn::AddControllerPitchInput(float Val)
{
    if (auto* PlayerController = Cast<APlayerController>(Controller)) PlayerController->AddPitchInput(Val);
}

void APawn::AddControllerRollInput(float Val)
{
    if (auto* PlayerController = Cast<APlayerController>(Controller)) PlayerController->AddRollInput(Val);
}

FRotator APawn::GetControlRotation() const { return Controller ? Controller->GetControlRotation() : GetActorRotation(); }

void APawn::PossessedBy(AController* NewController) { Controller = NewController; }

void APawn::UnPossessed()
{
    Controller = nullptr;
    DestroyPlayerInputComponent();
}

void APawn::FaceRotation(FRotator NewControlRotation, float DeltaTime)
{
    (void)DeltaTime;
    if (!bUseControllerRotationPitch && !bUseControllerRotationYaw && !bUseControllerRotationRoll) return;
    const FRotator Current = GetActorRotation();
    // Axes whose flag is off keep the actor's own value. With the default flags, a control
    // rotation of pitch -20, yaw 90 and an actor at pitch 0, yaw 45 give pitch 0, yaw 90.
    const FRotator Target(bUseControllerRotationPitch ? NewControlRotation.Pitch : Current.Pitch,
                          bUseControllerRotationYaw ? NewControlRotation.Yaw : Current.Yaw,
                          bUseControllerRotationRoll ? NewControlRotation.Roll : Current.Roll);
    if (Target != Current) SetActorRotation(Target);
}

UInputComponent* APawn::CreatePlayerInputComponent()
{
    // A repeated call returns the existing component with its bindings still in place; they go
    // away only through ClearBindings or DestroyPlayerInputComponent.
    if (!PlayerInputComponent) PlayerInputComponent.reset(NewObject<UInputComponent>(this, "PawnInputComponent0"));
    InputComponent = PlayerInputComponent.get();
    return InputComponent;
}

void APawn::DestroyPlayerInputComponent()
{
    // InputComponent is a plain pointer to the object PlayerInputComponent owns, so it is cleared
    // before the owner lets go and never points at a destroyed component.
    InputComponent = nullptr;
    PlayerInputComponent.reset();
}

void APawn::EndPlay()
{
    Super::EndPlay();
    // A controller must never keep a pawn that has left play.
    if (Controller) Controller->UnPossess();
}

static const TClassQueue<APawn> QueuedClasses;
