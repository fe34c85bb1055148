/*
 * Registers three placeable actor classes and builds their default components. Each default
 * constructor passes the shared FObjectInitializer to the main constructor, which creates the
 * component that serves as the actor's root.
 */
#include "Runtime/PlaceableActors.h"
#include "CoreUObject/ClassReflection.h"
#include "CoreUObject/ObjectInitializer.h"

IMPLEMENT_REFLECTED_CLASS(ATargetPoint, EnginePackage)
{
    Desc.ConfigName = "Engine";
    Desc.ClassFlags = CLASS_Native;
}
IMPLEMENT_REFLECTED_CLASS(APlayerStart, EnginePackage)
{
    Desc.ConfigName = "Engine";
    Desc.ClassFlags = CLASS_Native;
}
IMPLEMENT_REFLECTED_CLASS(AStaticBox, EnginePackage)
{
    Desc.ConfigName = "Engine";
    Desc.ClassFlags = CLASS_Native;
}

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
    // SetExtent uses Box without a null check, so it relies on the box being created here.
    Box = CreateDefaultSubobject<UBoxComponent>("Box");
    Box->BodyInstance.SetCollisionProfileName("BlockAll");
    // The box is itself the root, so placing the actor places its collision too.
    RootComponent = Box;
}

// A file-scope object, so its constructor runs during static initialisation.
static const TClassQueue<ATargetPoint, APlayerStart, AStaticBox> QueuedClasses;
