/*
 * Resizes box, sphere and capsule components and registers their classes for reflection. Each Set
 * method stores the new size and then calls RecreatePhysicsState, while InitCapsuleSize only
 * stores. The sizes live in plain fields, from which GetCollisionShape builds a shape whenever it
 * is asked.
 */
#include "Runtime/ShapeComponents.h"
#include "CoreUObject/ClassReflection.h"
#include "CoreUObject/ObjectInitializer.h"

IMPLEMENT_REFLECTED_CLASS(UShapeComponent, EnginePackage)
{
    Desc.ConfigName = "Engine";
    // Abstract because this base adds no size or shape; the three classes below supply
    // GetCollisionShape.
    Desc.ClassFlags = CLASS_Native | CLASS_Abstract;
}
IMPLEMENT_REFLECTED_CLASS(UBoxComponent, EnginePackage)
{
    Desc.ConfigName = "Engine";
    Desc.ClassFlags = CLASS_Native;
}
IMPLEMENT_REFLECTED_CLASS(USphereComponent, EnginePackage)
{
    Desc.ConfigName = "Engine";
    Desc.ClassFlags = CLASS_Native;
    REFLECT_PROPERTY(SphereRadius, CPF_Edit | CPF_BlueprintVisible | CPF_PlainData);
}
IMPLEMENT_REFLECTED_CLASS(UCapsuleComponent, EnginePackage)
{
    Desc.ConfigName = "Engine";
    Desc.ClassFlags = CLASS_Native;
}

UShapeComponent::UShapeComponent() : UShapeComponent(FObjectInitializer::Get()) {}
UShapeComponent::UShapeComponent(const FObjectInitializer& ObjectInitializer) : UPrimitiveComponent(ObjectInitializer) {}

UBoxComponent::UBoxComponent() : UBoxComponent(FObjectInitializer::Get()) {}
UBoxComponent::UBoxComponent(const FObjectInitializer& ObjectInitializer) : UShapeComponent(ObjectInitializer) {}

void UBoxComponent::SetBoxExtent(const FVector& Extent)
{
    BoxExtent = Extent;
    // Must follow the store: a shape asked for before it would still have the old extent.
    RecreatePhysicsState();
}

USphereComponent::USphereComponent() : USphereComponent(FObjectInitializer::Get()) {}
USphereComponent::USphereComponent(const FObjectInitializer& ObjectInitializer) : UShapeComponent(ObjectInitializer) {}

void USphereComponent::SetSphereRadius(float Radius)
{
    SphereRadius = Radius;
    RecreatePhysicsState();
}

UCapsuleComponent::UCapsuleComponent() : UCapsuleComponent(FObjectInitializer::Get()) {}
UCapsuleComponent::UCapsuleComponent(const FObjectInitializer& ObjectInitializer) : UShapeComponent(ObjectInitializer) {}

void UCapsuleComponent::InitCapsuleSize(float Radius, float HalfHeight)
{
    CapsuleRadius = Radius;
    // The half height includes the hemisphere, so it can't be less than the radius. A radius of 40
    // with a half height of 30 stores 40 and 40, which is a sphere.
    CapsuleHalfHeight = FMath::Max(HalfHeight, Radius);
}

void UCapsuleComponent::SetCapsuleSize(float Radius, float HalfHeight)
{
    // Goes through InitCapsuleSize so that both paths share the same clamp.
    InitCapsuleSize(Radius, HalfHeight);
    RecreatePhysicsState();
}

static const TClassQueue<UShapeComponent, UBoxComponent, USphereComponent, UCapsuleComponent> QueuedClasses;
