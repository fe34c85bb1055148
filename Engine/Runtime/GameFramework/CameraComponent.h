#pragma once
// UCameraComponent: a point of view attached to an actor. With bUsePawnControlRotation it
// looks along the owning pawn's control rotation (so a first-person camera pitches while
// the capsule only turns).
#include "Runtime/SceneComponent.h"

class UCameraComponent : public USceneComponent
{
    DECLARE_CLASS(UCameraComponent, USceneComponent)
public:
    UCameraComponent();
    explicit UCameraComponent(const FObjectInitializer& ObjectInitializer);

    /// Horizontal field of view in degrees.
    float FieldOfView = 90.f;
    /// Take the rotation of the owning pawn's controller instead of the attached one.
    bool bUsePawnControlRotation = false;

    /// Where the camera is and where it looks, as of now.
    void GetCameraView(FVector& OutLocation, FRotator& OutRotation) const;

    /// Keeps the component's own rotation in step with the view.
    void TickComponent(float DeltaTime) override;

private:
    /// The control rotation of the owning pawn's controller, when there is one to follow.
    bool GetPawnViewRotation(FRotator& OutRotation) const;
};
