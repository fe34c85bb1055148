/*
 * Supplies a camera's location and rotation, preferring the control rotation of the owning pawn's
 * controller and falling back to the component's own. The tick writes that same rotation into the
 * component, so whatever is attached to it can follow the view.
 */
#include "Runtime/GameFramework/CameraComponent.h"
#include "CoreUObject/ClassReflection.h"
#include "Runtime/GameFramework/Controller.h"
#include "Runtime/GameFramework/Pawn.h"
#include "CoreUObject/ObjectInitializer.h"

IMPLEMENT_REFLECTED_CLASS(UCameraComponent, EnginePackage)
{
    Desc.ConfigName = "Engine";
    Desc.ClassFlags = CLASS_Native;
    REFLECT_PROPERTY(FieldOfView, CPF_EditAnywhere | CPF_BlueprintReadWrite | CPF_PlainData);
    REFLECT_PROPERTY(bUsePawnControlRotation, CPF_EditAnywhere | CPF_BlueprintReadWrite | CPF_PlainData);
}

UCameraComponent::UCameraComponent() : UCameraComponent(FObjectInitializer::Get()) {}
UCameraComponent::UCameraComponent(const FObjectInitializer& ObjectInitializer) : USceneComponent(ObjectInitializer)
{
    // Without this the component would not count as tick-enabled, and its rotation would stay
    // behind the view.
    PrimaryComponentTick.bCanEverTick = true;
}

bool UCameraComponent::GetPawnViewRotation(FRotator& OutRotation) const
{
    if (!bUsePawnControlRotation) return false;
    const APawn* Pawn = Cast<APawn>(GetOwner());
    // OutRotation is left untouched on failure, so callers must test the result.
    if (!Pawn || !Pawn->GetController()) return false;
    OutRotation = Pawn->GetController()->GetControlRotation();
    return true;
}

void UCameraComponent::GetCameraView(FVector& OutLocation, FRotator& OutRotation) const
{
    OutLocation = GetComponentLocation();
    // Asks the controller directly, so the view is current even before this frame's tick.
    if (!GetPawnViewRotation(OutRotation)) OutRotation = GetComponentRotation();
}

void UCameraComponent::TickComponent(float DeltaTime)
{
    Super::TickComponent(DeltaTime);
    FRotator ViewRotation;
    if (GetPawnViewRotation(ViewRotation)) SetWorldRotation(ViewRotation);
}

static const TClassQueue<UCameraComponent> QueuedClasses;
