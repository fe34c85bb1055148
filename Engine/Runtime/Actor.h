#pragma once
// AActor: something placed or spawned in a world, made of components, with a start of
// play, an optional per-frame update, tags, a life span and deferred destruction.
#include "Runtime/ActorGraph.h"
#include "Runtime/SceneComponent.h"

#include <memory>
#include <variant>

class UPrimitiveComponent;
class UInputComponent;

struct FActorTickFunction
{
    bool bCanEverTick = false;
    bool bStartWithTickEnabled = true;
};

/// A value in an actor's debug description.
using FDebugValue = std::variant<bool, int32, float, FString, FVector, TArray<FVector>>;
using FDebugDescription = TArray<TPair<FString, FDebugValue>>;

class AActor : public UObject
{
    DECLARE_CLASS(AActor, UObject)
public:
    AActor();
    explicit AActor(const FObjectInitializer& ObjectInitializer);
    ~AActor() override;

    FActorTickFunction PrimaryActorTick;
    /// Names content and code use to find or group actors.
    TArray<FName> Tags;
    /// Seconds of game time after start of play before the actor destroys itself; 0 for never.
    float InitialLifeSpan = 0.f;
    /// The component that gives the actor its place in the world.
    USceneComponent* RootComponent = nullptr;
    /// The input component of a pawn that a player controls (set on possession).
    UInputComponent* InputComponent = nullptr;

    UWorld* GetWorld() const override;

    /// Start of play: applies InitialLifeSpan and raises ReceiveBeginPlay.
    virtual void BeginPlay();
    /// Per-frame update, while the actor ticks: raises ReceiveTick.
    virtual void Tick(float DeltaSeconds);
    /// Debug tools read this; game behaviour never does.
    virtual void GetDebugDescription(FDebugDescription& Out) const { (void)Out; }
    /// The description's "state" entry alone (a behaviour state's full name, say), for tools
    /// that watch it every frame; false when the description has none. An actor whose
    /// description names a state overrides it, cheaply, or with FindStateInDescription, and
    /// overrides ReportsDebugState too.
    virtual bool GetDebugState(FDebugValue& OutState) const
    {
        (void)OutState;
        return false;
    }
    /// Whether GetDebugState can ever answer true for this class. Tools that watch states
    /// every frame ask only the actors that say so (the world keeps them in a list), so a
    /// class that overrides GetDebugState answers true here.
    virtual bool ReportsDebugState() const { return false; }
    /// The "state" entry of the whole description, for GetDebugState overrides.
    bool FindStateInDescription(FDebugValue& OutState) const;
    /// Set-up problems a level check reports for this placed actor (one line each).
    virtual void CheckForErrors(TArray<FString>& OutProblems) const { (void)OutProblems; }
    /// Set-up that loads and plays but leaves part of the actor without effect (one line each);
    /// the level check reports them as warnings.
    virtual void CheckForWarnings(TArray<FString>& OutProblems) const { (void)OutProblems; }

    /// Runs BeginPlay once, then the components' BeginPlay.
    void DispatchBeginPlay();
    bool HasActorBegunPlay() const { return bActorHasBegunPlay; }
    bool IsActorTickEnabled() const { return PrimaryActorTick.bCanEverTick && bTickEnabled; }
    void SetActorTickEnabled(bool bEnabled) { bTickEnabled = bEnabled; }

    bool ActorHasTag(FName Tag) const { return Tag != NAME_None && Tags.Contains(Tag); }

    USceneComponent* GetRootComponent() const { return RootComponent; }
    void SetRootComponent(USceneComponent* NewRoot) { RootComponent = NewRoot; }
    /// Location of the root component; zero without one.
    FVector K2_GetActorLocation() const { return GetActorLocation(); }
    FVector GetActorLocation() const { return RootComponent ? RootComponent->GetComponentLocation() : FVector::ZeroVector; }
    FRotator GetActorRotation() const { return RootComponent ? RootComponent->GetComponentRotation() : FRotator::ZeroRotator; }
    FVector GetActorForwardVector() const;
    FVector GetActorRightVector() const;
    FVector GetActorUpVector() const;
    /// Velocity of the root component; zero without one.
    virtual FVector GetVelocity() const;
    /// Moves the root component; with bSweep it stops at the first blocking body.
    bool SetActorLocation(const FVector& NewLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr);
    /// Turns the root component without moving it, sweeping for collisions; false without a root.
    bool SetActorRotation(const FRotator& NewRotation);
    bool SetActorLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation, bool bSweep = false);
    /// Switches the collision of every primitive component of the actor on or off.
    void SetActorEnableCollision(bool bNewActorEnableCollision);
    bool GetActorEnableCollision() const { return bActorEnableCollision; }

    /// Destroys the actor: it leaves play now and its memory goes at the end of the frame.
    void K2_DestroyActor() { Destroy(); }
    bool Destroy();
    /// Seconds of game time before the actor destroys itself; 0 cancels.
    void SetLifeSpan(float InLifespan);
    float GetLifeSpan() const;
    /// World time at which the life span runs out, or a negative value for none.
    double GetLifeSpanExpiry() const { return LifeSpanExpiry; }

    /// Components of the actor, in creation order.
    TArray<UActorComponent*> GetComponents() const;
    /// The same list without a copy. Components are only ever added, so the first entries
    /// stay what they are; a loop that may add components must read its length first and
    /// fetch the list again for each entry.
    const TArray<UActorComponent*>& GetComponentsView() const
    {
        return ComponentCacheSubobjects == GetOwnedSubobjects().Num() ? ComponentCache : RebuildComponentCache();
    }
    /// The scene components among them, in the same order; the same rules hold.
    const TArray<USceneComponent*>& GetSceneComponentsView() const
    {
        if (ComponentCacheSubobjects != GetOwnedSubobjects().Num()) RebuildComponentCache();
        return SceneComponentCache;
    }
    template <typename T> T* FindComponentByClass() const
    {
        for (UActorComponent* Component : GetComponentsView())
            if (T* Typed = Cast<T>(Component)) return Typed;
        return nullptr;
    }
    void RegisterAllComponents();
    void UnregisterAllComponents();

    /// Content graphs attached to this actor (by its Blueprint class).
    void AddGraph(std::unique_ptr<FActorGraph> Graph) { Graphs.push_back(std::move(Graph)); }
    const std::vector<std::unique_ptr<FActorGraph>>& GetGraphs() const { return Graphs; }
    /// Blueprint events, raised on every attached graph.
    void ReceiveBeginPlay();
    void ReceiveTick(float DeltaSeconds);
    void ReceiveActorBeginOverlap(AActor& Other);
    void ReceiveActorEndOverlap(AActor& Other);
    void ReceiveInputAction(FName ActionName, bool bPressed);

    /// Called by the world after the actor was spawned (root placed, components joined).
    virtual void PostActorCreated() {}
    /// Called when the actor leaves play.
    virtual void EndPlay() {}
    /// Called after the root component was placed or moved through the scene component's
    /// placement (SetActorLocation, a sweep, a script's move step). Simulated bodies, which
    /// the physics scene places, do not call it.
    virtual void OnRootComponentMoved() {}

private:
    friend class UWorld;
    const TArray<UActorComponent*>& RebuildComponentCache() const;
    /// The world's bookkeeping: the actor's place in spawn order (from 1) and whether it is
    /// in the world's lists of actors that may tick and that have a life span.
    uint64 SpawnSerial = 0;
    bool bInTickList = false;
    bool bInLifeSpanList = false;
    bool bActorHasBegunPlay = false;
    bool bTickEnabled = true;
    bool bActorEnableCollision = true;
    double LifeSpanExpiry = -1.0;
    std::vector<std::unique_ptr<FActorGraph>> Graphs;
    /// The components among the owned subobjects, and how many subobjects that list saw.
    mutable TArray<UActorComponent*> ComponentCache;
    /// The scene components of that list: a transform change looks through them for the
    /// children of the component that moved, several times a frame for a walking character.
    mutable TArray<USceneComponent*> SceneComponentCache;
    mutable int32 ComponentCacheSubobjects = -1;
    /// The outer as a world, looked up once: an object's outer never changes.
    mutable UWorld* OuterWorld = nullptr;
    mutable bool bOuterWorldKnown = false;
};
