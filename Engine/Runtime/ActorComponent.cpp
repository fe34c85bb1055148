#include "Runtime/ActorComponent.h"
#include "Runtime/Actor.h"

#include "CoreUObject/ObjectInitializer.h"

IMPLEMENT_ENGINE_CLASS(UActorComponent, "ActorComponent", "Engine", WithInitializer, CLASS_Native | CLASS_Abstract)

UActorComponent::UActorComponent() : UActorComponent(FObjectInitializer::Get()) {}
UActorComponent::UActorComponent(const FObjectInitializer& ObjectInitializer) : UObject(ObjectInitializer) {}

AActor* UActorComponent::GetOwner() const
{
    for (UObject* Outer = GetOuter(); Outer; Outer = Outer->GetOuter())
        if (AActor* Actor = Cast<AActor>(Outer)) return Actor;
    return nullptr;
}

UWorld* UActorComponent::GetWorld() const
{
    const AActor* Owner = GetOwner();
    return Owner ? Owner->GetWorld() : nullptr;
}

void UActorComponent::RegisterComponent()
{
    if (bRegistered || !GetWorld()) return;
    bRegistered = true;
    bTickEnabled = PrimaryComponentTick.bStartWithTickEnabled;
    OnRegister();
}

void UActorComponent::UnregisterComponent()
{
    if (!bRegistered) return;
    OnUnregister();
    bRegistered = false;
}
