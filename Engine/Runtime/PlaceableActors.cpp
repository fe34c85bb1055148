#include "Runtime/PlaceableActors.h"
#include "CoreUObject/ObjectInitializer.h"

IMPLEMENT_ENGINE_CLASS(ATargetPoint, "TargetPoint", "Engine", WithInitializer, CLASS_Native)
IMPLEMENT_ENGINE_CLASS(APlayerStart, "PlayerStart", "Engine", WithInitializer, CLASS_Native)
IMPLEMENT_ENGINE_CLASS(AStaticBox, "StaticBox", "Engine", WithInitializer, CLASS_Native)

ATargetPoint::ATargetPoint() : ATargetPoint(FObjectInitializer::Get()) {}
ATargetPoint::ATargetPoint(const FObjectInitializer& ObjectInitializer) : AActor(ObjectInitializer)
{
    RootComponent = CreateDefaultSubobject<USceneComponent>("SceneComp");
}

APlayerStart::APlayerStart() : APlayerStart(FObjectInitializer::Get()) {}
APlayerStart::APlayerStart(const FObjectInitializer& ObjectInitializer) : AActor(ObjectInitializer)
{
    RootComponent = CreateDefaultSubobject<USceneComponent>("SceneComp");
}

AStaticBox::AStaticBox() : AStaticBox(FObjectInitializer::Get()) {}
AStaticBox::AStaticBox(const FObjectInitializer& ObjectInitializer) : AActor(ObjectInitializer)
{
    Box = CreateDefaultSubobject<UBoxComponent>("Box");
    Box->BodyInstance.SetCollisionProfileName("BlockAll");
    RootComponent = Box;
}
