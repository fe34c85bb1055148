#include "Runtime/GameFramework/CameraComponent.h"
#include "Runtime/GameFramework/Controller.h"
#include "Runtime/GameFramework/Pawn.h"
#include "CoreUObject/ObjectInitializer.h"

IMPLEMENT_ENGINE_CLASS(UCameraComponent, "CameraComponent", "Engine", WithInitializer, CLASS_Native,
    Desc.Properties
        .Float("FieldOfView", MEMBER_OFFSET(UCameraComponent, FieldOfView), CPF_EditAnywhere | CPF_BlueprintReadWrite | CPF_PlainData)
        .Bool("bUsePawnControlRotation", BOOL_SETTER(UCameraComponent, bUsePawnControlRotation), CPF_EditAnywhere | CPF_BlueprintReadWrite | CPF_PlainData);)

UCameraComponent::UCameraComponent() : UCameraComponent(FObjectInitializer::Get()) {}
UCameraComponent::UCameraComponent(const FObjectInitializer& ObjectInitializer) : USceneComponent(ObjectInitializer)
{
    PrimaryComponentTick.bCanEverTick = true;
}

bool UCameraComponent::GetPawnViewRotation(FRotator& OutRotation) const
{
    if (!bUsePawnControlRotation) return false;
    const APawn* Pawn = Cast<APawn>(GetOwner());
    if (!Pawn || !Pawn->GetController()) return false;
    OutRotation = Pawn->GetController()->GetControlRotation();
    return true;
}

void UCameraComponent::GetCameraView(FVector& OutLocation, FRotator& OutRotation) const
{
    OutLocation = GetComponentLocation();
    if (!GetPawnViewRotation(OutRotation)) OutRotation = GetComponentRotation();
}

void UCameraComponent::TickComponent(float DeltaTime)
{
    Super::TickComponent(DeltaTime);
    FRotator ViewRotation;
    if (GetPawnViewRotation(ViewRotation)) SetWorldRotation(ViewRotation);
}
