#pragma once
// USceneComponent: a component with a transform, relative to the component it is attached
// to (or to the world when it is a root).
#include "Runtime/ActorComponent.h"
#include "Runtime/EngineTypes.h"

class USceneComponent : public UActorComponent
{
    DECLARE_CLASS(USceneComponent, UActorComponent)
public:
    USceneComponent();
    explicit USceneComponent(const FObjectInitializer& ObjectInitializer);

    /// The component this one follows; set directly during construction or through AttachTo.
    USceneComponent* AttachParent = nullptr;
    FVector RelativeLocation;
    FRotator RelativeRotation;
    /// Velocity reported for components that move themselves (units per second).
    FVector ComponentVelocity;

    void AttachTo(USceneComponent* Parent) { AttachParent = Parent; }

    /// Inline for a root, whose world transform is its own: queries and moves ask for it
    /// many times a frame for every character.
    FVector GetComponentLocation() const { return AttachParent ? AttachedLocation() : RelativeLocation; }
    FRotator GetComponentRotation() const { return AttachParent ? AttachedRotation() : RelativeRotation; }
    FVector GetForwardVector() const { return GetComponentRotation().Vector(); }
    FVector GetRightVector() const;
    FVector GetUpVector() const;
    /// Velocity of this component: its own, or a simulated body's.
    virtual FVector GetComponentVelocity() const { return ComponentVelocity; }

    /// Places the component without testing for collision.
    void SetWorldLocation(const FVector& Location) { SetWorldLocationAndRotation(Location, GetComponentRotation()); }
    void SetWorldRotation(const FRotator& Rotation) { SetWorldLocationAndRotation(GetComponentLocation(), Rotation); }
    void SetWorldLocationAndRotation(const FVector& Location, const FRotator& Rotation);

    /// Moves by Delta and turns to NewRotation. With bSweep the move stops at the first
    /// blocking body and OutHit describes it. Returns false when the move was blocked at once.
    virtual bool MoveComponent(const FVector& Delta, const FRotator& NewRotation, bool bSweep, FHitResult* OutHit = nullptr);

protected:
    /// Called whenever the world transform changed (physics bodies follow it).
    virtual void OnTransformChanged() {}
    void PropagateTransformChanged();

private:
    /// The world transform of a component that has a parent.
    FVector AttachedLocation() const;
    FRotator AttachedRotation() const;

    // The last results of the attachment's rotation work, each with the exact inputs it was
    // worked out from. Pure functions of those inputs, so reusing one never changes a result.
    struct FWorldMemo
    {
        FRotator OffsetParentRotation;
        FVector OffsetOf;
        FVector Offset;
        FRotator RotationParent;
        FRotator RotationOf;
        FRotator Rotation;
        FRotator RelativeParent;
        FRotator RelativeFor;
        FRotator Relative;
        bool bOffsetKnown = false;
        bool bRotationKnown = false;
        bool bRelativeKnown = false;
    };
    mutable FWorldMemo WorldMemo;
};
