/*
 * Builds two actors whose root is a box component, one simulated and one using the trigger
 * profile, and tells whether an actor counts as a given kind of volume.
 */
#include "Runtime/Physics/PhysicsActors.h"
#include "CoreUObject/ClassReflection.h"
#include "CoreUObject/ObjectInitializer.h"

IMPLEMENT_REFLECTED_CLASS(APhysicsBox, EnginePackage)
{
    Desc.ConfigName = "Engine";
    Desc.ClassFlags = CLASS_Native;
}
IMPLEMENT_REFLECTED_CLASS(ATriggerBox, EnginePackage)
{
    Desc.ConfigName = "Engine";
    Desc.ClassFlags = CLASS_Native;
}

APhysicsBox::APhysicsBox() : APhysicsBox(FObjectInitializer::Get()) {}
APhysicsBox::APhysicsBox(const FObjectInitializer& ObjectInitializer) : AActor(ObjectInitializer)
{
    Box = CreateDefaultSubobject<UBoxComponent>("Box");
    Box->BodyInstance.SetCollisionProfileName("PhysicsActor");
    Box->BodyInstance.bSimulatePhysics = true;
    RootComponent = Box;
}

// A tag counts on any actor, but a name only on a trigger box. The name test is a bare prefix
// match, so kind "SafeZone" also accepts a trigger box named "SafeZoneOld".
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

static const TClassQueue<APhysicsBox, ATriggerBox> QueuedClasses;
