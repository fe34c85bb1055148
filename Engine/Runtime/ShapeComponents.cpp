#include "Runtime/ShapeComponents.h"
#include "CoreUObject/ObjectInitializer.h"

IMPLEMENT_ENGINE_CLASS(UShapeComponent, "ShapeComponent", "Engine", WithInitializer, CLASS_Native | CLASS_Abstract)
IMPLEMENT_ENGINE_CLASS(UBoxComponent, "BoxComponent", "Engine", WithInitializer, CLASS_Native)
IMPLEMENT_ENGINE_CLASS(USphereComponent, "SphereComponent", "Engine", WithInitializer, CLASS_Native,
                       Desc.Properties.Float("SphereRadius", MEMBER_OFFSET(USphereComponent, SphereRadius), CPF_Edit | CPF_BlueprintVisible | CPF_PlainData);)
IMPLEMENT_ENGINE_CLASS(UCapsuleComponent, "CapsuleComponent", "Engine", WithInitializer, CLASS_Native)

UShapeComponent::UShapeComponent() : UShapeComponent(FObjectInitializer::Get()) {}
UShapeComponent::UShapeComponent(const FObjectInitializer& ObjectInitializer) : UPrimitiveComponent(ObjectInitializer) {}

UBoxComponent::UBoxComponent() : UBoxComponent(FObjectInitializer::Get()) {}
UBoxComponent::UBoxComponent(const FObjectInitializer& ObjectInitializer) : UShapeComponent(ObjectInitializer) {}

void UBoxComponent::SetBoxExtent(const FVector& Extent)
{
    BoxExtent = Extent;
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
    CapsuleHalfHeight = FMath::Max(HalfHeight, Radius);
}

void UCapsuleComponent::SetCapsuleSize(float Radius, float HalfHeight)
{
    InitCapsuleSize(Radius, HalfHeight);
    RecreatePhysicsState();
}
