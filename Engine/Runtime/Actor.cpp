/*
 * Runs an actor's life in its world: start of play, movement, life span, destruction and the
 * events passed on to its graphs. DispatchBeginPlay calls BeginPlay, which starts the life span
 * and raises the graphs' event, and then starts the registered components. Moves go through the
 * root component and fail without one. The actor stores only an expiry time and leaves its removal
 * to the world.
 */
#include "Runtime/Actor.h"
#include "CoreUObject/ClassReflection.h"
#include "Runtime/PrimitiveComponent.h"
#include "Runtime/World.h"
#include "CoreUObject/ObjectInitializer.h"

IMPLEMENT_REFLECTED_CLASS(AActor, EnginePackage)
{
    Desc.ConfigName = "Engine";
    Desc.ClassFlags = CLASS_Native;
    REFLECT_PROPERTY(InitialLifeSpan, CPF_Edit | CPF_BlueprintVisible | CPF_PlainData);
}

AActor::AActor() : AActor(FObjectInitializer::Get()) {}
AActor::AActor(const FObjectInitializer& ObjectInitializer) : UObject(ObjectInitializer) {}
AActor::~AActor()
{
    // Graphs may hold references into the actor; they go before its components.
    Graphs.clear();
}

UWorld* AActor::GetWorld() const
{
    // Class defaults and their archetypes never belong to a world.
    if (IsTemplate()) return nullptr;
    // Asked many times a frame by the actor and its components.
    if (!bOuterWorldKnown)
    {
        // A null result is remembered too: the separate flag tells "outer is not a world" from
        // "not looked up yet".
        OuterWorld = Cast<UWorld>(GetOuter());
        bOuterWorldKnown = true;
    }
    return OuterWorld;
}

void AActor::BeginPlay()
{
    // Set before the graphs run, so a life span that a graph chooses in its own start event
    // replaces the initial one.
    SetLifeSpan(InitialLifeSpan);
    ReceiveBeginPlay();
}

void AActor::Tick(float DeltaSeconds) { ReceiveTick(DeltaSeconds); }

void AActor::DispatchBeginPlay()
{
    if (bActorHasBegunPlay || IsPendingKill()) return;
    // Marked before any handler runs, so a nested call returns at once. The tick state is also set
    // first, which lets BeginPlay override it.
    bActorHasBegunPlay = true;
    bTickEnabled = PrimaryActorTick.bStartWithTickEnabled;
    BeginPlay();
    // GetComponents returns a copy, so a component added by a handler does not disturb this loop,
    // and is not started by it either.
    for (UActorComponent* Component : GetComponents())
        if (Component->IsRegistered()) Component->BeginPlay();
}

FVector AActor::GetActorForwardVector() const { return RootComponent ? RootComponent->GetForwardVector() : FVector::ForwardVector; }
FVector AActor::GetActorRightVector() const { return RootComponent ? RootComponent->GetRightVector() : FVector::RightVector; }
FVector AActor::GetActorUpVector() const { return RootComponent ? RootComponent->GetUpVector() : FVector::UpVector; }
FVector AActor::GetVelocity() const { return RootComponent ? RootComponent->GetComponentVelocity() : FVector::ZeroVector; }

bool AActor::SetActorLocation(const FVector& NewLocation, bool bSweep, FHitResult* OutSweepHitResult)
{
    if (!RootComponent) return false;
    // MoveComponent takes an offset, not a target: going from X 100 to X 250 passes 150. The
    // current rotation is handed back unchanged.
    const FVector Delta = NewLocation - RootComponent->GetComponentLocation();
    return RootComponent->MoveComponent(Delta, RootComponent->GetComponentRotation(), bSweep, OutSweepHitResult);
}

bool AActor::SetActorRotation(const FRotator& NewRotation)
{
    if (!RootComponent) return false;
    return RootComponent->MoveComponent(FVector::ZeroVector, NewRotation, true);
}

bool AActor::SetActorLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation, bool bSweep)
{
    if (!RootComponent) return false;
    return RootComponent->MoveComponent(NewLocation - RootComponent->GetComponentLocation(), NewRotation, bSweep);
}

void AActor::SetActorEnableCollision(bool bNewActorEnableCollision)
{
    if (bActorEnableCollision == bNewActorEnableCollision) return;
    // Stored before the loop, so GetActorEnableCollision already gives the new answer while the
    // physics states are recreated.
    bActorEnableCollision = bNewActorEnableCollision;
    for (UActorComponent* Component : GetComponents())
        if (auto* Primitive = Cast<UPrimitiveComponent>(Component)) Primitive->RecreatePhysicsState();
}

bool AActor::Destroy()
{
    UWorld* World = GetWorld();
    if (!World || IsPendingKill()) return false;
    World->DestroyActor(this);
    return true;
}

void AActor::SetLifeSpan(float InLifespan)
{
    UWorld* World = GetWorld();
    // The expiry is an absolute world time: 3 seconds asked for at time 12 gives 15. Zero, a
    // negative span or a missing world gives -1, which cancels an earlier span. A non-negative
    // expiry therefore implies a world, which the next line relies on.
    LifeSpanExpiry = (World && InLifespan > 0.f) ? World->GetTimeSecondsDouble() + double(InLifespan) : -1.0;
    if (LifeSpanExpiry >= 0.0) World->NoteLifeSpan(*this);
}

float AActor::GetLifeSpan() const
{
    const UWorld* World = GetWorld();
    if (!World || LifeSpanExpiry < 0.0) return 0.f;
    // An overdue span reads as 0, the same answer as no span at all; GetLifeSpanExpiry tells the
    // two apart.
    return static_cast<float>(FMath::Max(0.0, LifeSpanExpiry - World->GetTimeSecondsDouble()));
}

TArray<UActorComponent*> AActor::GetComponents() const { return GetComponentsView(); }

const TArray<UActorComponent*>& AActor::RebuildComponentCache() const
{
    // Subobjects are only ever appended, so the list is made again only when there are more.
    const TArray<UObject*>& Subobjects = GetOwnedSubobjects();
    TArray<UActorComponent*> Components;
    TArray<USceneComponent*> SceneComponents;
    for (UObject* Subobject : Subobjects)
        if (auto* Component = Cast<UActorComponent>(Subobject))
        {
            Components.Add(Component);
            if (auto* SceneComponent = Cast<USceneComponent>(Component)) SceneComponents.Add(SceneComponent);
        }
    // Both lists and the count are replaced together, since one count vouches for both. References
    // handed out earlier now show the new contents, and iterators into the old ones are no longer
    // valid.
    ComponentCache = std::move(Components);
    SceneComponentCache = std::move(SceneComponents);
    ComponentCacheSubobjects = Subobjects.Num();
    return ComponentCache;
}

void AActor::RegisterAllComponents()
{
    for (UActorComponent* Component : GetComponents()) Component->RegisterComponent();
}

void AActor::UnregisterAllComponents()
{
    for (UActorComponent* Component : GetComponents()) Component->UnregisterComponent();
}

void AActor::ReceiveBeginPlay()
{
    // Graphs run in the order they were added. The loop walks the member vector itself, here and
    // in the other events, so a handler must not add a graph to this actor meanwhile.
    for (const auto& Graph : Graphs) Graph->ReceiveBeginPlay(*this);
}

void AActor::ReceiveTick(float DeltaSeconds)
{
    for (const auto& Graph : Graphs) Graph->ReceiveTick(*this, DeltaSeconds);
}

void AActor::ReceiveActorBeginOverlap(AActor& Other)
{
    for (const auto& Graph : Graphs) Graph->ReceiveActorBeginOverlap(*this, Other);
}

void AActor::ReceiveActorEndOverlap(AActor& Other)
{
    for (const auto& Graph : Graphs) Graph->ReceiveActorEndOverlap(*this, Other);
}

void AActor::ReceiveInputAction(FName ActionName, bool bPressed)
{
    for (const auto& Graph : Graphs) Graph->ReceiveInputAction(*this, ActionName, bPressed);
}

bool AActor::FindStateInDescription(FDebugValue& OutState) const
{
    // Builds the whole description to pick one entry, so its cost is that of GetDebugDescription.
    // The first "state" key wins, and its value can be moved out because the description is local.
    // OutState stays untouched when none is found.
    FDebugDescription Description;
    GetDebugDescription(Description);
    for (auto& [Key, Value] : Description)
    {
        if (Key != "state") continue;
        OutState = std::move(Value);
        return true;
    }
    return false;
}

static const TClassQueue<AActor> QueuedClasses;
