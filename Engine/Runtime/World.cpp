#include "Runtime/World.h"
#include "CoreUObject/ClassReflection.h"
#include "Runtime/Physics/PhysScene.h"
#include "CoreUObject/Field.h"
#include "CoreUObject/ObjectInitializer.h"
#include "CoreUObject/PropertyAccess.h"

#include <algorithm>

IMPLEMENT_REFLECTED_CLASS(UWorld, EnginePackage)
{
    Desc.ConfigName = "Engine";
    Desc.ClassFlags = CLASS_Native | CLASS_Transient;
}

void UWorld::InsertInSpawnOrder(TArray<AActor*>& List, AActor& Actor)
{
    // Almost always at the end: lists are joined in spawn order but for late joiners.
    if (List.empty() || List.back()->SpawnSerial < Actor.SpawnSerial)
    {
        List.Add(&Actor);
        return;
    }
    const auto At = std::lower_bound(List.begin(), List.end(), Actor.SpawnSerial,
                                     [](const AActor* Each, uint64 Serial) { return Each->SpawnSerial < Serial; });
    List.insert(At, &Actor);
}

template <typename FVisit> void UWorld::VisitInSpawnOrder(const TArray<AActor*>& List, uint64 Cut, FVisit&& Visit)
{
    // A visit may add actors anywhere in the list, so the place of the next one is found
    // again whenever the one just visited moved.
    int32 Index = 0;
    while (Index < List.Num() && List[Index]->SpawnSerial < Cut)
    {
        AActor* Actor = List[Index];
        Visit(Actor);
        if (Index < List.Num() && List[Index] == Actor) ++Index;
        else
            Index = int32(std::upper_bound(List.begin(), List.end(), Actor->SpawnSerial,
                                           [](uint64 Serial, const AActor* Each) { return Serial < Each->SpawnSerial; }) -
                          List.begin());
    }
}

UWorld::UWorld() : PhysicsScene(std::make_unique<FPhysScene>(*this)) {}

UWorld::~UWorld()
{
    // Actors leave in reverse spawn order while the physics scene still stands.
    while (!Actors.empty())
    {
        Actors.back()->UnregisterAllComponents();
        Actors.pop_back();
    }
    ActorsView.Reset();
    TickActors.Reset();
    LifeSpanActors.Reset();
    StateActors.Reset();
    DestroyedActors.Reset();
}

TObjectOwner<UWorld> UWorld::CreateWorld(float FixedDeltaSeconds, FName Name)
{
    check(FixedDeltaSeconds > 0.f);
    TObjectOwner<UWorld> World(NewObject<UWorld>(nullptr, Name));
    World->FixedDeltaSeconds = FixedDeltaSeconds;
    return World;
}

FName UWorld::MakeUniqueActorName(UClass* Class)
{
    for (;;)
    {
        int32& Counter = NameCounters.FindOrAdd(Class->GetName());
        const FName Candidate(Class->GetName() + "_" + std::to_string(Counter++));
        if (!ActorsByName.Contains(Candidate)) return Candidate;
    }
}

AActor* UWorld::SpawnActor(UClass* Class, const FVector& Location, const FRotator& Rotation, const FActorSpawnParameters& Params)
{
    if (!Class || !Class->IsChildOf(AActor::StaticClass()) || !Class->CanConstruct()) return nullptr;
    FName Name = Params.Name;
    if (Name.IsNone()) Name = MakeUniqueActorName(Class);
    else if (ActorsByName.Contains(Name)) return nullptr;

    AActor* Actor = NewObject<AActor>(this, Class, Name);
    Actor->SpawnSerial = NextSpawnSerial++;
    Actors.emplace_back(Actor);
    ActorsView.Add(Actor);
    ActorsByName.Add(Name, Actor);
    if (Actor->PrimaryActorTick.bCanEverTick) NoteMayTick(*Actor);
    if (Actor->ReportsDebugState()) StateActors.Add(Actor);
    NoteComponentListChanged();
    if (Actor->RootComponent) Actor->RootComponent->SetWorldLocationAndRotation(Location, Rotation);
    if (!Params.bDeferConstruction) FinishSpawningActor(Actor);
    return Actor;
}

void UWorld::FinishSpawningActor(AActor* Actor)
{
    check(Actor && Actor->GetWorld() == this);
    // A deferred spawn's caller may have made it an actor that ticks.
    if (Actor->PrimaryActorTick.bCanEverTick) NoteMayTick(*Actor);
    Actor->RegisterAllComponents();
    Actor->PostActorCreated();
    if (bBegunPlay) Actor->DispatchBeginPlay();
}

TArray<AActor*> UWorld::GetActors() const
{
    TArray<AActor*> Live;
    Live.reserve(ActorsView.size());
    for (AActor* Actor : ActorsView)
        if (!Actor->IsPendingKill()) Live.Add(Actor);
    return Live;
}

AActor* UWorld::FindActorByName(FName Name) const
{
    AActor* const* Found = ActorsByName.Find(Name);
    return Found && !(*Found)->IsPendingKill() ? *Found : nullptr;
}

void UWorld::BeginPlay()
{
    if (bBegunPlay) return;
    bBegunPlay = true;
    // Actors spawned during another's start of play begin at once, inside SpawnActor.
    for (AActor* Actor : TArray<AActor*>(ActorsView)) Actor->DispatchBeginPlay();
}

void UWorld::Tick(const std::function<void(UWorld&)>& BeforeActors)
{
    ++FrameNumber;
    TimeSeconds = double(FrameNumber) * double(FixedDeltaSeconds);
    ExpireLifeSpans();
    if (BeforeActors) BeforeActors(*this);

    // Actors spawned during the frame wait for the next one. Only actors that may tick are
    // visited: for the others (an actor that cannot tick with no component that can) the
    // pass did nothing.
    VisitInSpawnOrder(TickActors, NextSpawnSerial, [this](AActor* Actor) {
        if (Actor->IsPendingKill() || !Actor->HasActorBegunPlay()) return;
        if (Actor->IsActorTickEnabled()) Actor->Tick(FixedDeltaSeconds);
        // Components added while these tick wait for the next frame.
        const int32 ComponentCount = Actor->GetComponentsView().Num();
        for (int32 Index = 0; Index < ComponentCount; ++Index)
        {
            if (Actor->IsPendingKill()) break;
            UActorComponent* Component = Actor->GetComponentsView()[Index];
            if (Component->IsRegistered() && Component->IsComponentTickEnabled()) Component->TickComponent(FixedDeltaSeconds);
        }
    });
    PhysicsScene->Step(FixedDeltaSeconds);
    PhysicsScene->UpdateOverlaps();
    FreeDestroyedActors();
}

void UWorld::ExpireLifeSpans()
{
    if (LifeSpanActors.empty()) return;
    // In spawn order, as the actors were spawned before this pass; one destroyed here may
    // give another a life span on its way out.
    VisitInSpawnOrder(LifeSpanActors, NextSpawnSerial, [this](AActor* Actor) {
        const double Expiry = Actor->GetLifeSpanExpiry();
        if (!Actor->IsPendingKill() && Expiry >= 0.0 && TimeSeconds >= Expiry) Actor->Destroy();
    });
    // Cancelled life spans leave the list; destroyed actors leave it when they are freed.
    std::erase_if(LifeSpanActors, [](AActor* Actor) {
        if (Actor->IsPendingKill() || Actor->GetLifeSpanExpiry() >= 0.0) return false;
        Actor->bInLifeSpanList = false;
        return true;
    });
}

void UWorld::NoteMayTick(AActor& Actor)
{
    check(Actor.GetWorld() == this);
    if (Actor.bInTickList || Actor.IsPendingKill()) return;
    Actor.bInTickList = true;
    InsertInSpawnOrder(TickActors, Actor);
}

void UWorld::NoteLifeSpan(AActor& Actor)
{
    check(Actor.GetWorld() == this);
    if (Actor.bInLifeSpanList || Actor.IsPendingKill()) return;
    Actor.bInLifeSpanList = true;
    InsertInSpawnOrder(LifeSpanActors, Actor);
}

void UWorld::DestroyActor(AActor* Actor)
{
    check(Actor && Actor->GetWorld() == this);
    if (Actor->IsPendingKill()) return;
    Actor->MarkPendingKill();
    DestroyedActors.Add(Actor);
    for (UActorComponent* Component : Actor->GetComponents()) Component->MarkPendingKill();
    Actor->EndPlay();
    // It leaves the physics scene now, so nothing hits it for the rest of the frame.
    Actor->UnregisterAllComponents();
}

namespace
{
// Reflected references to a destroyed actor or its components are cleared, as the engine's
// collector does, so no property of a live object ever points at freed memory.
void ClearReferencesTo(AActor& Referencer, const TArray<AActor*>& Dying)
{
    auto IsDying = [&](const UObject* Object) {
        for (const AActor* Actor : Dying)
            if (Object == Actor || (Object && Object->GetOuter() == Actor)) return true;
        return false;
    };
    for (UProperty* Property : Referencer.GetClass()->GetAllProperties())
    {
        if (auto* ObjectProperty = dynamic_cast<UObjectProperty*>(Property))
        {
            if (IsDying(ObjectProperty->GetValue(&Referencer))) ObjectProperty->SetValue(&Referencer, nullptr);
        }
        else if (auto* ArrayProperty = dynamic_cast<UArrayProperty*>(Property))
        {
            void* Array = ArrayProperty->ContainerPtrToValuePtr(&Referencer);
            const FObjectArrayAccess& Access = ArrayProperty->GetAccess();
            for (int32 Index = 0; Index < Access.Num(Array); ++Index)
                if (IsDying(Access.Get(Array, Index))) Access.Set(Array, Index, nullptr);
        }
    }
}
} // namespace

void UWorld::FreeDestroyedActors()
{
    if (DestroyedActors.empty()) return;
    // In spawn order, as the references are cleared and the names given back.
    TArray<AActor*> Dying = std::move(DestroyedActors);
    DestroyedActors.Reset();
    std::sort(Dying.begin(), Dying.end(), [](const AActor* A, const AActor* B) { return A->SpawnSerial < B->SpawnSerial; });

    for (AActor* Actor : ActorsView)
        if (!Actor->IsPendingKill()) ClearReferencesTo(*Actor, Dying);
    for (AActor* Actor : Dying) ActorsByName.Remove(Actor->GetFName());
    const auto IsDying = [](const AActor* Actor) { return Actor->IsPendingKill(); };
    std::erase_if(ActorsView, IsDying);
    std::erase_if(TickActors, IsDying);
    std::erase_if(LifeSpanActors, IsDying);
    std::erase_if(StateActors, IsDying);
    NoteComponentListChanged();
    std::erase_if(Actors, [](const TObjectOwner<AActor>& Actor) { return Actor->IsPendingKill(); });
}

bool UWorld::LineTraceSingle(FHitResult& OutHit, const FVector& Start, const FVector& End, ECollisionChannel TraceChannel,
                             const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParam) const
{
    return PhysicsScene->LineTraceSingle(OutHit, Start, End, TraceChannel, Params, ResponseParam);
}

bool UWorld::SweepSingle(FHitResult& OutHit, const FVector& Start, const FVector& End, const FRotator& Rotation, ECollisionChannel TraceChannel,
                         const FCollisionShape& Shape, const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParam) const
{
    return PhysicsScene->SweepSingle(OutHit, Start, End, Rotation, TraceChannel, Shape, Params, ResponseParam);
}

void UWorld::AddPlayerController(AActor* Controller) { PlayerControllers.Add(Controller); }


static const TClassQueue<UWorld> QueuedClasses;
