/*
 * Holds the size of each shape in a public field and turns it into an FCollisionShape on request.
 * Nothing caches that shape, so GetCollisionShape reflects the field's current value. Writing a
 * field or calling an Init method leaves existing physics state alone; the Set methods also
 * recreate it.
 */
#pragma once
// Primitive shapes: boxes, spheres and upright capsules, sized in world units.
#include "Runtime/PrimitiveComponent.h"

class UShapeComponent : public UPrimitiveComponent
{
    DECLARE_CLASS(UShapeComponent, UPrimitiveComponent)
public:
    UShapeComponent();
    explicit UShapeComponent(const FObjectInitializer& ObjectInitializer);
};

class UBoxComponent : public UShapeComponent
{
    DECLARE_CLASS(UBoxComponent, UShapeComponent)
public:
    UBoxComponent();
    explicit UBoxComponent(const FObjectInitializer& ObjectInitializer);

    /// Half size along each local axis.
    FVector BoxExtent{32.f, 32.f, 32.f};
    void SetBoxExtent(const FVector& Extent);
    FCollisionShape GetCollisionShape() const override { return FCollisionShape::MakeBox(BoxExtent); }
};

class USphereComponent : public UShapeComponent
{
    DECLARE_CLASS(USphereComponent, UShapeComponent)
public:
    USphereComponent();
    explicit USphereComponent(const FObjectInitializer& ObjectInitializer);

    float SphereRadius = 32.f;
    void SetSphereRadius(float Radius);
    // Stores the radius without RecreatePhysicsState, so it suits setup; use SetSphereRadius to
    // resize a component that already has physics state.
    void InitSphereRadius(float Radius) { SphereRadius = Radius; }
    FCollisionShape GetCollisionShape() const override { return FCollisionShape::MakeSphere(SphereRadius); }
};

/// An upright capsule: CapsuleHalfHeight runs from the centre to the tip of a hemisphere.
class UCapsuleComponent : public UShapeComponent
{
    DECLARE_CLASS(UCapsuleComponent, UShapeComponent)
public:
    UCapsuleComponent();
    explicit UCapsuleComponent(const FObjectInitializer& ObjectInitializer);

    float CapsuleRadius = 22.f;
    // At least CapsuleRadius when set through the methods below; a direct write skips that clamp.
    // The defaults leave 44 - 22 = 22 units of straight side above the centre.
    float CapsuleHalfHeight = 44.f;
    void InitCapsuleSize(float Radius, float HalfHeight);
    void SetCapsuleSize(float Radius, float HalfHeight);
    // Returns the stored radius as it is; no scale is applied here or in the half height below.
    float GetScaledCapsuleRadius() const { return CapsuleRadius; }
    float GetScaledCapsuleHalfHeight() const { return CapsuleHalfHeight; }
    FCollisionShape GetCollisionShape() const override { return FCollisionShape::MakeCapsule(CapsuleRadius, CapsuleHalfHeight); }
};
