/*
 * Looks up a component's owner and world on demand, caches both, and switches the component in and
 * out of its registered state. Registering needs a world, which is reached through the owner, so a
 * component without an actor above it stays unregistered.
 */
#include "Runtime/ActorComponent.h"
#include "CoreUObject/ClassReflection.h"
#include "Runtime/Actor.h"
#include "Runtime/World.h"

#include "CoreUObject/ObjectInitializer.h"

IMPLEMENT_REFLECTED_CLASS(UActorComponent, EnginePackage)
{
    Desc.ConfigName = "Engine";
    Desc.ClassFlags = CLASS_Native | CLASS_Abstract;
}

UActorComponent::UActorComponent() : UActorComponent(FObjectInitializer::Get()) {}
UActorComponent::UActorComponent(const FObjectInitializer& ObjectInitializer) : UObject(ObjectInitializer) {}

AActor* UActorComponent::FindOwner() const
{
    KnownOwner = nullptr;
    // Stops at the nearest actor; finding none is cached too.
    for (UObject* Outer = GetOuter(); Outer && !KnownOwner; Outer = Outer->GetOuter()) KnownOwner = Cast<AActor>(Outer);
    bOwnerKnown = true;
    return KnownOwner;
}

UWorld* UActorComponent::FindWorld() const
{
    const AActor* Owner = GetOwner();
    // A null result is not final: GetWorld searches again until a world turns up.
    KnownWorld = Owner ? Owner->GetWorld() : nullptr;
    return KnownWorld;
}

void UActorComponent::RegisterComponent()
{
    if (bRegistered || !GetWorld()) return;
    // Set before OnRegister, so a nested call returns early.
    bRegistered = true;
    bTickEnabled = PrimaryComponentTick.bStartWithTickEnabled;
    GetWorld()->NoteComponentListChanged();
    // The world ticks only the actors that may tick: this one may now.
    if (PrimaryComponentTick.bCanEverTick) GetWorld()->NoteMayTick(*GetOwner());
    OnRegister();
}

void UActorComponent::UnregisterComponent()
{
    if (!bRegistered) return;
    OnUnregister();
    bRegistered = false;
}

static const TClassQueue<UActorComponent> QueuedClasses;
