/*
 * Turns a player's input into view rotation once per tick. Input handlers run first and may add to
 * RotationInput; UpdateRotation then moves that sum into the control rotation and lets the pawn
 * face it, so look input takes effect in the same tick. On possession the pawn's input component
 * is created before the binding hook receives it.
 */
#include "Runtime/GameFramework/PlayerController.h"
#include "CoreUObject/ClassReflection.h"
#include "Runtime/GameFramework/HUD.h"
#include "Runtime/GameFramework/Pawn.h"
#include "CoreUObject/ObjectInitializer.h"

#include <cstring>

IMPLEMENT_REFLECTED_CLASS(APlayerController, EnginePackage)
{
    Desc.ConfigName = "Engine";
    Desc.ClassFlags = CLASS_Native | CLASS_NotPlaceable | CLASS_Config;
    REFLECT_PROPERTY(MyHUD, CPF_Transient | CPF_PlainData);
}

namespace
{
FRotator ClampViewRotation(const FRotator& Rotation)
{
    // Normalizing comes first so that equivalent angles clamp alike: a pitch of 350 becomes -10
    // before it meets the limits.
    FRotator Result = Rotation.GetNormalized();
    Result.Pitch = FMath::Clamp(Result.Pitch, -APlayerController::ViewPitchLimit, APlayerController::ViewPitchLimit);
    return Result;
}

// Bit for bit: a remembered clamp is reused only for exactly the rotation it was worked out
// from (0 and -0 differ, a NaN matches only its own bits, which clamp alike).
bool SameBits(const FRotator& A, const FRotator& B) { return std::memcmp(&A, &B, sizeof(FRotator)) == 0; }
} // namespace

APlayerController::APlayerController() : APlayerController(FObjectInitializer::Get()) {}
APlayerController::APlayerController(const FObjectInitializer& ObjectInitializer) : AController(ObjectInitializer)
{
    PrimaryActorTick.bCanEverTick = true;
}

void APlayerController::AddYawInput(float Val)
{
    if (!IsLookInputIgnored()) RotationInput.Yaw += Val;
}

void APlayerController::AddPitchInput(float Val)
{
    if (!IsLookInputIgnored()) RotationInput.Pitch += Val;
}

void APlayerController::AddRollInput(float Val)
{
    if (!IsLookInputIgnored()) RotationInput.Roll += Val;
}

void APlayerController::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    PlayerTick(DeltaSeconds);
}

void APlayerController::PlayerTick(float DeltaSeconds)
{
    ProcessPlayerInput();
    UpdateRotation(DeltaSeconds);
}

void APlayerController::ProcessPlayerInput()
{
    // The component is supplied through a callable that reads Pawn when called, so it gives the
    // current pawn's component even if possession has changed since.
    PlayerInput.ProcessInputStack([this]() -> UInputComponent* { return Pawn ? Pawn->InputComponent : nullptr; }, Pawn);
}

void APlayerController::UpdateRotation(float DeltaSeconds)
{
    // The sum is taken and cleared before use, so no input is applied twice. Two yaw inputs of 1.5
    // on a control yaw of 10 give 13.
    const FRotator Input = RotationInput;
    RotationInput = FRotator::ZeroRotator;
    SetControlRotation(ControlRotation + Input);
    if (Pawn) Pawn->FaceRotation(ControlRotation, DeltaSeconds);
}

void APlayerController::SetControlRotation(const FRotator& NewRotation)
{
    // ClampedFrom holds the rotation as passed in, not the result. While the view is at rest the
    // same rotation arrives each tick and the stored clamp is reused; bClampKnown covers the first
    // call.
    if (!bClampKnown || !SameBits(ClampedFrom, NewRotation))
    {
        ClampedFrom = NewRotation;
        Clamped = ClampViewRotation(NewRotation);
        bClampKnown = true;
    }
    ControlRotation = Clamped;
}

void APlayerController::OnPossess(APawn* InPawn)
{
    // Writing ControlRotation directly leaves the remembered clamp valid, because that depends
    // only on the rotation it was computed from.
    ControlRotation = ClampViewRotation(ControlRotation);
    UInputComponent* Component = InPawn->CreatePlayerInputComponent();
    InPawn->SetupPlayerInputComponent(Component);
}

static const TClassQueue<APlayerController> QueuedClasses;
