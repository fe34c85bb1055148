// Where things stand: one player start, and the player (at its start), every walking
// character (the monsters), every simulated box (the crates) and every navigation point
// clear of the walls and above a floor.
#include "Launch/LevelCheck.h"
#include "Launch/PlayRecorder.h"
#include "Runtime/GameFramework/Character.h"
#include "Runtime/PlaceableActors.h"
#include "Runtime/PrimitiveComponent.h"
#include "Runtime/Physics/PhysScene.h"
#include "Runtime/World.h"

namespace
{
using namespace FLevelCheck;

// How far a body may sink into a wall before it counts as inside: a body resting on a floor
// or against a wall touches it.
constexpr float Tolerance = 2.f;
// How far below a point the check looks for a floor.
constexpr float FloorDepth = 100000.f;

FCollisionShape Shrunk(FCollisionShape Shape)
{
    Shape.HalfExtent = FVector(std::max(Shape.HalfExtent.X - Tolerance, 0.f), std::max(Shape.HalfExtent.Y - Tolerance, 0.f),
                               std::max(Shape.HalfExtent.Z - Tolerance, 0.f));
    Shape.Radius = std::max(Shape.Radius - Tolerance, 0.f);
    Shape.HalfHeight = std::max(Shape.HalfHeight - Tolerance, 0.f);
    return Shape;
}

// The first wall (a static box) that Body's shape overlaps at Location, or none.
const AActor* FindWallInside(const UWorld& World, const UPrimitiveComponent& Body, const FVector& Location, const FRotator& Rotation, const AActor* Ignored)
{
    FCollisionQueryParams Params;
    Params.AddIgnoredActor(Body.GetOwner());
    Params.AddIgnoredActor(Ignored);
    const TArray<UPrimitiveComponent*> Found =
        World.GetPhysicsScene().OverlapMulti(Location, Rotation, ECC_Pawn, Shrunk(Body.GetCollisionShape()), Params, FCollisionResponseParams::DefaultResponseParam);
    for (const UPrimitiveComponent* Component : Found)
        if (const AActor* Owner = Component->GetOwner(); Owner && Owner->IsA(AStaticBox::StaticClass())) return Owner;
    return nullptr;
}

bool HasFloorBelow(const UWorld& World, const FVector& Location, const AActor* IgnoreA, const AActor* IgnoreB)
{
    FHitResult Hit;
    FCollisionQueryParams Params;
    Params.AddIgnoredActor(IgnoreA);
    Params.AddIgnoredActor(IgnoreB);
    return World.LineTraceSingle(Hit, Location, Location - FVector(0.f, 0.f, FloorDepth), ECC_WorldStatic, Params);
}

// A body placed at Location: inside a wall, or over no floor.
void CheckStanding(const FLevelCheckInput& Input, const FLevelActor& Entry, const UPrimitiveComponent& Body, const FVector& Location,
                   const FRotator& Rotation, const FString& Who, TArray<FCheckFinding>& Out)
{
    const AActor* Placed = FindSpawned(Input, Entry);
    if (const AActor* Wall = FindWallInside(Input.World, Body, Location, Rotation, Placed))
        Out.Add({Input.Level.File, ActorPointer(Entry), Who + " is inside the wall \"" + Wall->GetName() + "\""});
    else if (!HasFloorBelow(Input.World, Location, Body.GetOwner(), Placed))
        Out.Add({Input.Level.File, ActorPointer(Entry), Who + " is over no floor: it falls out of the level"});
}

void CheckPlayerStarts(const FLevelCheckInput& Input, TArray<FCheckFinding>& Out)
{
    const FLevelActor* First = nullptr;
    for (const FLevelActor& Entry : Input.Level.Actors)
    {
        if (!Entry.Class || !Entry.Class->IsChildOf(APlayerStart::StaticClass())) continue;
        if (First)
        {
            Out.Add({Input.Level.File, ActorPointer(Entry), "a second player start: the player starts at \"" + First->Name + "\" and this one is never used"});
            continue;
        }
        First = &Entry;
        const auto* Body = Input.PlayerPawn ? Cast<UPrimitiveComponent>(Input.PlayerPawn->GetRootComponent()) : nullptr;
        if (Body) CheckStanding(Input, Entry, *Body, Entry.Location, FRotator(0.f, Entry.Rotation.Yaw, 0.f), "the player (at this start)", Out);
    }
    if (!First && Input.bHasPlayer) Out.Add({Input.Level.File, "/actors", "no player start (/Script/Engine.PlayerStart): the player appears at the world's origin"});
}

bool IsSimulatedBox(const AActor& Actor)
{
    const auto* Root = Cast<UPrimitiveComponent>(Actor.GetRootComponent());
    return Root && Root->BodyInstance.bSimulatePhysics;
}

FString Article(const FString& Noun) { return FString("AEIOU").find(Noun[0]) != FString::npos ? "an " + Noun : "a " + Noun; }
} // namespace

void FLevelCheck::CheckPlacement(const FLevelCheckInput& Input, TArray<FCheckFinding>& Out)
{
    CheckPlayerStarts(Input, Out);
    for (const FLevelActor& Entry : Input.Level.Actors)
    {
        const AActor* Actor = FindSpawned(Input, Entry);
        if (!Actor) continue;
        const auto* Body = Cast<UPrimitiveComponent>(Actor->GetRootComponent());
        const bool bStands = Actor->IsA(ACharacter::StaticClass()) || IsSimulatedBox(*Actor);
        if (bStands && Body)
            CheckStanding(Input, Entry, *Body, Actor->GetActorLocation(), Actor->GetActorRotation(), Article(Actor->GetClass()->GetName()), Out);
        else if (!Input.Run.Links.IsNone() && Actor->GetClass()->FindPropertyByName(Input.Run.Links) &&
                 !HasFloorBelow(Input.World, Actor->GetActorLocation(), Actor, nullptr))
            Out.Add({Input.Level.File, ActorPointer(Entry), "the navigation point is outside the level: there is no floor under it"});
    }
}
