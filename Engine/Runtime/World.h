#pragma once
// UWorld: the actors of one level in spawn order, game time on a fixed step, the physics
// scene, and the frame: advance time, expire life spans, run what the caller adds (script
// steps), tick actors and their components in spawn order, step physics, then free what
// was destroyed. Beside the list of every actor it keeps, in spawn order, the actors that
// may tick, those given a life span, those destroyed this frame and those that report a
// debug state, so that a frame costs what those actors do and not what a level holds.
#include "Core/RuntimeRand.h"
#include "Runtime/Actor.h"
#include "Runtime/EngineTypes.h"

#include <functional>
#include <map>
#include <memory>
#include <typeindex>

class FPhysScene;

struct FActorSpawnParameters
{
    /// Unique name in the world; empty picks "<Class>_<n>".
    FName Name;
    AActor* Owner = nullptr;
    /// When set, the caller sets properties first and then calls FinishSpawningActor.
    bool bDeferConstruction = false;
};

class UWorld : public UObject
{
    DECLARE_CLASS(UWorld, UObject)
public:
    UWorld();
    ~UWorld() override;

    /// A new world whose frames each last FixedDeltaSeconds of game time.
    static TObjectOwner<UWorld> CreateWorld(float FixedDeltaSeconds, FName Name = "World");

    UWorld* GetWorld() const override { return const_cast<UWorld*>(this); }

    /// Spawns an actor of Class (which must derive from AActor) at a place.
    AActor* SpawnActor(UClass* Class, const FVector& Location, const FRotator& Rotation, const FActorSpawnParameters& Params = {});
    template <typename T> T* SpawnActor(const FVector& Location = FVector::ZeroVector, const FRotator& Rotation = FRotator::ZeroRotator,
                                        const FActorSpawnParameters& Params = {})
    {
        return Cast<T>(SpawnActor(T::StaticClass(), Location, Rotation, Params));
    }
    template <typename T> T* SpawnActor(UClass* Class, const FVector& Location, const FRotator& Rotation, const FActorSpawnParameters& Params = {})
    {
        return Cast<T>(SpawnActor(Class, Location, Rotation, Params));
    }
    /// Completes a deferred spawn: joins the components to the world and, once play has
    /// begun, starts the actor's play.
    void FinishSpawningActor(AActor* Actor);

    /// Live actors in spawn order (actors being destroyed are left out).
    TArray<AActor*> GetActors() const;
    /// Every actor including those marked for destruction, in spawn order.
    const TArray<AActor*>& GetAllActorsIncludingPendingKill() const { return ActorsView; }
    AActor* FindActorByName(FName Name) const;
    /// The actors whose class reports a debug state (AActor::ReportsDebugState), in spawn
    /// order, including those marked for destruction until they are freed.
    const TArray<AActor*>& GetActorsReportingState() const { return StateActors; }
    /// The actor's place in this world's spawn order: no two actors of one world share it, so
    /// with the actor's address it tells a live actor from one that was freed before it.
    static uint64 GetSpawnSerial(const AActor& Actor) { return Actor.SpawnSerial; }
    /// Changes whenever an actor joins or leaves the list or a component joins the world,
    /// so that lists of the world's components made from it know when to be made again.
    uint64 GetComponentListVersion() const { return ComponentListVersion; }
    void NoteComponentListChanged() { ++ComponentListVersion; }

    /// Runs every actor's start of play, in spawn order.
    void BeginPlay();
    bool HasBegunPlay() const { return bBegunPlay; }

    /// Runs one frame. BeforeActors runs after time has advanced, before any actor ticks.
    void Tick(const std::function<void(UWorld&)>& BeforeActors = {});
    /// Frames run so far.
    uint64 GetFrameNumber() const { return FrameNumber; }
    float GetDeltaSeconds() const { return FixedDeltaSeconds; }
    /// Game time in seconds: (frames run) x step.
    float GetTimeSeconds() const { return static_cast<float>(TimeSeconds); }
    double GetTimeSecondsDouble() const { return TimeSeconds; }

    FPhysScene& GetPhysicsScene() const { return *PhysicsScene; }
    /// The C runtime's `rand` stream of this world's play, shared by everything in it that
    /// draws random numbers; it starts unseeded (state 1) with the world.
    FRuntimeRand& GetRuntimeRand() { return RuntimeRand; }

    /// State of code above the engine that belongs to this world (the game's count of
    /// navigation-graph changes, say): one object of each type T, made on first use and
    /// destroyed with the world, so that two worlds in one process never share it.
    template <typename T> T& GetSubsystem()
    {
        std::shared_ptr<void>& Slot = Subsystems[std::type_index(typeid(T))];
        if (!Slot) Slot = std::make_shared<T>();
        return *static_cast<T*>(Slot.get());
    }

    bool LineTraceSingle(FHitResult& OutHit, const FVector& Start, const FVector& End, ECollisionChannel TraceChannel,
                         const FCollisionQueryParams& Params,
                         const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;
    bool SweepSingle(FHitResult& OutHit, const FVector& Start, const FVector& End, const FRotator& Rotation, ECollisionChannel TraceChannel,
                     const FCollisionShape& Shape, const FCollisionQueryParams& Params,
                     const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;

    /// Player controllers in the order they were added (index 0 is the first player).
    void AddPlayerController(AActor* Controller);
    /// The controller of a player, or none (also once it was destroyed). Inline: content
    /// graphs ask for the player several times a frame for every monster.
    AActor* GetPlayerController(int32 PlayerIndex) const
    {
        return PlayerControllers.IsValidIndex(PlayerIndex) ? PlayerControllers[PlayerIndex].Get() : nullptr;
    }
    /// The world's game mode, once one was spawned.
    AActor* GetAuthGameMode() const { return GameMode.Get(); }
    void SetAuthGameMode(AActor* InGameMode) { GameMode = InGameMode; }

    /// Marks an actor for destruction (AActor::Destroy calls this).
    void DestroyActor(AActor* Actor);

    /// The actor, or a component of it, can tick: from now on the frame visits it
    /// (components registering and spawns call this).
    void NoteMayTick(AActor& Actor);
    /// The actor was given a life span: from now on the frame checks it (SetLifeSpan calls this).
    void NoteLifeSpan(AActor& Actor);

private:
    void ExpireLifeSpans();
    void FreeDestroyedActors();
    /// Calls Visit for each actor of List spawned before the actor with serial Cut, in spawn
    /// order, while Visit may add actors to List (never remove them).
    template <typename FVisit> static void VisitInSpawnOrder(const TArray<AActor*>& List, uint64 Cut, FVisit&& Visit);
    static void InsertInSpawnOrder(TArray<AActor*>& List, AActor& Actor);
    FName MakeUniqueActorName(UClass* Class);

    float FixedDeltaSeconds = 1.f / 60.f;
    uint64 FrameNumber = 0;
    uint64 ComponentListVersion = 0;
    uint64 NextSpawnSerial = 1;
    double TimeSeconds = 0.0;
    bool bBegunPlay = false;
    TArray<TObjectOwner<AActor>> Actors;
    TArray<AActor*> ActorsView;
    /// Each in spawn order: actors that may tick, actors given a life span (some may have
    /// cancelled it since), actors that report a debug state, and actors marked for
    /// destruction this frame (in the order they were destroyed).
    TArray<AActor*> TickActors;
    TArray<AActor*> LifeSpanActors;
    TArray<AActor*> StateActors;
    TArray<AActor*> DestroyedActors;
    TMap<FName, AActor*> ActorsByName;
    TMap<FString, int32> NameCounters;
    TArray<TWeakObjectPtr<AActor>> PlayerControllers;
    TWeakObjectPtr<AActor> GameMode;
    std::unique_ptr<FPhysScene> PhysicsScene;
    FRuntimeRand RuntimeRand;
    /// GetSubsystem's objects by type; looked up only, never iterated.
    std::map<std::type_index, std::shared_ptr<void>> Subsystems;
};

/// Iterates a world's live actors of class T (or derived) in spawn order.
template <typename T = AActor> class TActorIterator
{
public:
    explicit TActorIterator(const UWorld* World)
    {
        if (!World) return;
        for (AActor* Actor : World->GetAllActorsIncludingPendingKill())
            if (!Actor->IsPendingKill() && Actor->IsA<T>()) Found.Add(static_cast<T*>(Actor));
    }
    explicit operator bool() const { return Index < Found.Num(); }
    TActorIterator& operator++()
    {
        ++Index;
        return *this;
    }
    T* operator*() const { return Found[Index]; }
    T* operator->() const { return Found[Index]; }

private:
    TArray<T*> Found;
    int32 Index = 0;
};
