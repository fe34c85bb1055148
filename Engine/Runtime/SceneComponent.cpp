#include "Runtime/SceneComponent.h"
#include "CoreUObject/ClassReflection.h"
#include "Runtime/Actor.h"
#include "CoreUObject/ObjectInitializer.h"

#include <cstring>

IMPLEMENT_REFLECTED_CLASS(USceneComponent, EnginePackage)
{
    Desc.ConfigName = "Engine";
    Desc.ClassFlags = CLASS_Native;
}

USceneComponent::USceneComponent() : USceneComponent(FObjectInitializer::Get()) {}
USceneComponent::USceneComponent(const FObjectInitializer& ObjectInitializer) : UActorComponent(ObjectInitializer) {}

namespace
{
// Bit for bit, so that a remembered result is reused only for exactly the inputs it was
// worked out from (0 and -0 differ, a NaN never matches itself).
template <typename T> bool SameBits(const T& A, const T& B) { return std::memcmp(&A, &B, sizeof(T)) == 0; }
} // namespace

FVector USceneComponent::AttachedLocation() const
{
    const FRotator Parent = AttachParent->GetComponentRotation();
    // Our offset turned by the parent's rotation: remembered, as it is asked for many times
    // a frame while neither changes.
    if (!WorldMemo.bOffsetKnown || !SameBits(WorldMemo.OffsetParentRotation, Parent) || !SameBits(WorldMemo.OffsetOf, RelativeLocation))
    {
        WorldMemo.OffsetParentRotation = Parent;
        WorldMemo.OffsetOf = RelativeLocation;
        WorldMemo.Offset = Parent.RotateVector(RelativeLocation);
        WorldMemo.bOffsetKnown = true;
    }
    return AttachParent->GetComponentLocation() + WorldMemo.Offset;
}

FRotator USceneComponent::AttachedRotation() const
{
    const FRotator Parent = AttachParent->GetComponentRotation();
    if (WorldMemo.bRotationKnown && SameBits(WorldMemo.RotationParent, Parent) && SameBits(WorldMemo.RotationOf, RelativeRotation))
        return WorldMemo.Rotation;
    // Composes the parent's rotation with ours through their axes.
    const FRotationAxes ParentAxes = Parent.GetAxes();
    const FRotationAxes Own = RelativeRotation.GetAxes();
    WorldMemo.RotationParent = Parent;
    WorldMemo.RotationOf = RelativeRotation;
    WorldMemo.Rotation = FRotator::FromAxes(ParentAxes.Rotate(Own.X), ParentAxes.Rotate(Own.Y), ParentAxes.Rotate(Own.Z));
    WorldMemo.bRotationKnown = true;
    return WorldMemo.Rotation;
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
        const FRotationAxes ParentAxes = Parent.GetAxes();
        RelativeLocation = ParentAxes.Unrotate(Location - AttachParent->GetComponentLocation());
        // The relative rotation that gives Rotation under this parent: remembered, as a
        // component placed every frame (a camera) is mostly given the same one again.
        if (!WorldMemo.bRelativeKnown || !SameBits(WorldMemo.RelativeParent, Parent) || !SameBits(WorldMemo.RelativeFor, Rotation))
        {
            const FRotationAxes World = Rotation.GetAxes();
            WorldMemo.RelativeParent = Parent;
            WorldMemo.RelativeFor = Rotation;
            WorldMemo.Relative = FRotator::FromAxes(ParentAxes.Unrotate(World.X), ParentAxes.Unrotate(World.Y), ParentAxes.Unrotate(World.Z));
            WorldMemo.bRelativeKnown = true;
        }
        RelativeRotation = WorldMemo.Relative;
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
    // The list is fetched again for each entry, as a child's change may add components.
    const int32 ComponentCount = Owner->GetSceneComponentsView().Num();
    for (int32 Index = 0; Index < ComponentCount; ++Index)
    {
        USceneComponent* Child = Owner->GetSceneComponentsView()[Index];
        if (Child->AttachParent == this) Child->PropagateTransformChanged();
    }
    // Once the whole actor stands in its new place.
    if (Owner->GetRootComponent() == this) Owner->OnRootComponentMoved();
}

static const TClassQueue<USceneComponent> QueuedClasses;
