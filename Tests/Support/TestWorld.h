#pragma once
// FTestWorld: a small world for tests: spawn actors, begin play, step frames.
#include "Runtime/GameFramework/PlayerController.h"
#include "Runtime/PlaceableActors.h"
#include "Runtime/World.h"

#include <cmath>

class FTestWorld
{
public:
    explicit FTestWorld(float FramesPerSecond = 60.f) : World(UWorld::CreateWorld(1.f / FramesPerSecond)) {}

    UWorld& operator*() const { return *World; }
    UWorld* operator->() const { return World.get(); }
    UWorld* Get() const { return World.get(); }

    template <typename T> T* Spawn(const FVector& Location = FVector::ZeroVector, const FRotator& Rotation = FRotator::ZeroRotator, FName Name = NAME_None)
    {
        FActorSpawnParameters Params;
        Params.Name = Name;
        return World->SpawnActor<T>(Location, Rotation, Params);
    }

    /// Spawns an actor whose settings the test changes before its components join the world
    /// and it begins play: call World->FinishSpawningActor afterwards.
    template <typename T> T* SpawnDeferred(const FVector& Location, const FRotator& Rotation = FRotator::ZeroRotator, FName Name = NAME_None)
    {
        FActorSpawnParameters Params;
        Params.Name = Name;
        Params.bDeferConstruction = true;
        return World->SpawnActor<T>(Location, Rotation, Params);
    }

    /// A box actor (by default a world-static box) of the given half size: TBox has the box
    /// component "Box", sized before the actor is finished.
    template <typename TBox = AStaticBox>
    TBox* SpawnBox(const FVector& Location, const FVector& Extent, FName Name = NAME_None, const FRotator& Rotation = FRotator::ZeroRotator)
    {
        TBox* Actor = SpawnDeferred<TBox>(Location, Rotation, Name);
        Actor->Box->BoxExtent = Extent;
        World->FinishSpawningActor(Actor);
        return Actor;
    }
    /// A crate (a simulated box) of the given half size and mass; a mass of 0 is derived
    /// from the volume.
    class APhysicsBox* SpawnCrate(const FVector& Location, const FVector& Extent, float MassInKg = 0.f, FName Name = NAME_None);

    void BeginPlay() { World->BeginPlay(); }
    /// Runs Frames frames (beginning play first if needed).
    void Step(int32 Frames = 1)
    {
        if (!World->HasBegunPlay()) World->BeginPlay();
        for (int32 Frame = 0; Frame < Frames; ++Frame) World->Tick();
    }
    /// How many frames fit in Seconds of game time (rounded to the nearest frame).
    int32 FramesIn(float Seconds) const { return static_cast<int32>(std::lround(Seconds / World->GetDeltaSeconds())); }
    /// Runs FramesIn(Seconds) frames.
    void Simulate(float Seconds) { Step(FramesIn(Seconds)); }

private:
    TObjectOwner<UWorld> World;

public:
    /// Player 0's controller ("PlayerController") possessing a new character of class T at
    /// Location; the controller is the character's GetController().
    template <typename T> T* AddPlayer(const FVector& Location = FVector::ZeroVector, FName Name = "Player")
    {
        auto* Controller = Spawn<APlayerController>(FVector::ZeroVector, FRotator::ZeroRotator, "PlayerController");
        World->AddPlayerController(Controller);
        T* Character = Spawn<T>(Location, FRotator::ZeroRotator, Name);
        Controller->Possess(Character);
        return Character;
    }
};
