#include "Runtime/SceneComponent.h"
#include "CoreUObject/ClassReflection.h"
#include "Runtime/Actor.h"
#include "CoreUObject/ObjectInitializer.h"

IMPLEMENT_REFLECTED_CLASS(USceneComponent, EnginePackage)
{
    Desc.ConfigName = "Engine";
    Desc.ClassFlags = CLASS_Native;
}

USceneComponent::USceneComponent() : USceneComponent(FObjectInitializer::Get()) {}
USceneComponent::USceneComponent(const FObjectInitializer& ObjectInitializer) : UActorComponent(ObjectInitializer) {}

FVector USceneComponent::GetComponentLocation() const
{
    if (!AttachParent) return RelativeLocation;
    return AttachParent->GetComponentLocation() + AttachParent->GetComponentRotation().RotateVector(RelativeLocation);
}

FRotator USceneComponent::GetComponentRotation() const
{
    if (!AttachParent) return RelativeRotation;
    // Composes the parent's rotation with ours through their axes.
    const FRotator Parent = AttachParent->GetComponentRotation();
    FVector X, Y, Z;
    RelativeRotation.GetAxes(X, Y, Z);
    return FRotator::FromAxes(Parent.RotateVector(X), Parent.RotateVector(Y), Parent.RotateVector(Z));
}

FVector USceneComponent::GetRightVector() const
{
    FVector X, Y, Z;
    GetComponentRotation().GetAxes(X, Y, Z);
    return Y;
}

FVector USceneComponent::GetUpVector() const
{
    FVector X, Y, Z;
    GetComponentRotation().GetAxes(X, Y, Z);
    return Z;
}

void USceneComponent::SetWorldLocationAndRotation(const FVector& Location, const FRotator& Rotation)
{
    if (!AttachParent)
    {
        RelativeLocation = Location;
        RelativeRotation = Rotation;
    }
    else
    {
        const FRotator Parent = AttachParent->GetComponentRotation();
        RelativeLocation = Parent.UnrotateVector(Location - AttachParent->GetComponentLocation());
        FVector X, Y, Z;
        Rotation.GetAxes(X, Y, Z);
        RelativeRotation = FRotator::FromAxes(Parent.UnrotateVector(X), Parent.UnrotateVector(Y), Parent.UnrotateVector(Z));
    }
    PropagateTransformChanged();
}

bool USceneComponent::MoveComponent(const FVector& Delta, const FRotator& NewRotation, bool, FHitResult* OutHit)
{
    // A plain scene component has no shape, so nothing can block it.
    const FVector Start = GetComponentLocation();
    SetWorldLocationAndRotation(Start + Delta, NewRotation);
    if (OutHit) *OutHit = FHitResult(Start, Start + Delta);
    return true;
}

void USceneComponent::PropagateTransformChanged()
{
    OnTransformChanged();
    AActor* Owner = GetOwner();
    if (!Owner) return;
    // Children follow: every scene component of the owner attached (directly or not) to us.
    const int32 ComponentCount = Owner->GetComponentsView().Num();
    for (int32 Index = 0; Index < ComponentCount; ++Index)
    {
        auto* Child = Cast<USceneComponent>(Owner->GetComponentsView()[Index]);
        if (Child && Child->AttachParent == this) Child->PropagateTransformChanged();
    }
    // Once the whole actor stands in its new place.
    if (Owner->GetRootComponent() == this) Owner->OnRootComponentMoved();
}

static const TClassQueue<USceneComponent> QueuedClasses;
