#pragma once
// UActorComponent: a part of an actor that may tick after its actor each frame.
#include "CoreUObject/Registration.h"

class AActor;
class UWorld;

struct FActorComponentTickFunction
{
    bool bCanEverTick = false;
    bool bStartWithTickEnabled = true;
};

class UActorComponent : public UObject
{
    DECLARE_CLASS(UActorComponent, UObject)
public:
    UActorComponent();
    explicit UActorComponent(const FObjectInitializer& ObjectInitializer);

    FActorComponentTickFunction PrimaryComponentTick;

    /// The actor this component belongs to (its outer).
    AActor* GetOwner() const { return bOwnerKnown ? KnownOwner : FindOwner(); }
    /// The owner's world; asked for many times a frame by movement and queries.
    UWorld* GetWorld() const override { return KnownWorld ? KnownWorld : FindWorld(); }

    /// Joins the owner's world (physics, ticking). The owner's spawn registers its components.
    void RegisterComponent();
    void UnregisterComponent();
    bool IsRegistered() const { return bRegistered; }

    /// Called once when the owner begins play.
    virtual void BeginPlay() {}
    /// Per-frame update, after the owner's own update, while the component ticks.
    virtual void TickComponent(float DeltaTime) { (void)DeltaTime; }
    bool IsComponentTickEnabled() const { return PrimaryComponentTick.bCanEverTick && bTickEnabled; }
    void SetComponentTickEnabled(bool bEnabled) { bTickEnabled = bEnabled; }

protected:
    /// Hooks for subclasses that keep state in the world (physics bodies).
    virtual void OnRegister() {}
    virtual void OnUnregister() {}

private:
    AActor* FindOwner() const;
    UWorld* FindWorld() const;

    bool bRegistered = false;
    bool bTickEnabled = true;
    /// The owner never changes (outers are fixed), so it is looked up once.
    mutable bool bOwnerKnown = false;
    mutable AActor* KnownOwner = nullptr;
    /// The owner's world once it had one: outers are fixed, and so is whether the owner is a
    /// template (which has none), so a world once found stays the answer.
    mutable UWorld* KnownWorld = nullptr;
};
