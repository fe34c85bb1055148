#include "Runtime/Physics/PhysicsActors.h"
#include "CoreUObject/ObjectInitializer.h"

IMPLEMENT_ENGINE_CLASS(APhysicsBox, "PhysicsBox", "Engine", WithInitializer, CLASS_Native)
IMPLEMENT_ENGINE_CLASS(ATriggerBox, "TriggerBox", "Engine", WithInitializer, CLASS_Native)

APhysicsBox::APhysicsBox() : APhysicsBox(FObjectInitializer::Get()) {}
APhysicsBox::APhysicsBox(const FObjectInitializer& ObjectInitializer) : AActor(ObjectInitializer)
{
    Box = CreateDefaultSubobject<UBoxComponent>("Box");
    Box->BodyInstance.SetCollisionProfileName("PhysicsActor");
    Box->BodyInstance.bSimulatePhysics = true;
    RootComponent = Box;
}

bool IsVolumeOfKind(const AActor& Actor, FName Kind)
{
    if (Actor.ActorHasTag(Kind)) return true;
    return Actor.IsA<ATriggerBox>() && Actor.GetName().starts_with(Kind.ToString());
}

ATriggerBox::ATriggerBox() : ATriggerBox(FObjectInitializer::Get()) {}
ATriggerBox::ATriggerBox(const FObjectInitializer& ObjectInitializer) : AActor(ObjectInitializer)
{
    Box = CreateDefaultSubobject<UBoxComponent>("Box");
    Box->BodyInstance.SetCollisionProfileName("Trigger");
    RootComponent = Box;
}
