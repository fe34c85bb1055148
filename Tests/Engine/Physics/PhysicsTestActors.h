#pragma once
// Actors for the physics tests: a ball flown by a projectile movement component that
// records its hits, a pawn-like capsule, and a recorder of overlap events (component and
// actor level) in the order they were raised.
#include "Runtime/PrimitiveComponent.h"
#include "Runtime/ProjectileMovementComponent.h"
#include "Runtime/ShapeComponents.h"
#include "Support/TestWorld.h"

#include <memory>

/// A 5-unit sphere with the "BlockAllDynamic" profile, moved by "Movement".
class ATestBall : public AActor
{
    DECLARE_CLASS(ATestBall, AActor)
public:
    ATestBall();
    explicit ATestBall(const FObjectInitializer& ObjectInitializer);

    struct FRecordedHit
    {
        AActor* OtherActor;
        UPrimitiveComponent* OtherComp;
        FVector BallLocation;
        FVector BallVelocity;
        FVector Normal;
        float Time;
    };

    USphereComponent* Sphere = nullptr;
    UProjectileMovementComponent* Movement = nullptr;
    /// The hit handler destroys the ball.
    bool bDestroyOnHit = false;
    std::vector<FRecordedHit> Hits;

    /// Bound by name to the sphere's hit event.
    void RecordHit(AActor* OtherActor, UPrimitiveComponent* OtherComp, FVector NormalImpulse, const FHitResult& Hit);
};

/// Keeps every overlap event in one log line each: "Trigger/Box begins Pawn/Capsule" for a
/// component event, "Trigger begins Pawn" for an actor event.
class FOverlapLog
{
public:
    TArray<FString> Lines;
    void Add(FString Line) { Lines.Add(std::move(Line)); }
    /// Starts listening to every primitive component and to the actor itself.
    void Watch(AActor& Actor);
    void Clear() { Lines.Reset(); }
};

/// An actor whose component overlap events go to the log it is watched by.
class AOverlapProbe : public AActor
{
    DECLARE_CLASS(AOverlapProbe, AActor)
public:
    AOverlapProbe();
    explicit AOverlapProbe(const FObjectInitializer& ObjectInitializer);

    FOverlapLog* Log = nullptr;
    /// Set to destroy another actor from inside the first begin event.
    AActor* DestroyOnBegin = nullptr;
    /// Set to switch another component's collision off from inside the first begin event.
    UPrimitiveComponent* SwitchOffOnBegin = nullptr;

    void OnBegin(AActor* OtherActor, UPrimitiveComponent* OtherComp);
    void OnEnd(AActor* OtherActor, UPrimitiveComponent* OtherComp);
};

/// A probe with a 20 x 40 capsule of the "Pawn" profile as its root, as characters have.
class ATestPawnBody : public AOverlapProbe
{
    DECLARE_CLASS(ATestPawnBody, AOverlapProbe)
public:
    ATestPawnBody();
    explicit ATestPawnBody(const FObjectInitializer& ObjectInitializer);

    UCapsuleComponent* Capsule = nullptr;
};

/// A probe with a trigger box as its root; a second box "Extra" can be switched on.
class ATestTrigger : public AOverlapProbe
{
    DECLARE_CLASS(ATestTrigger, AOverlapProbe)
public:
    ATestTrigger();
    explicit ATestTrigger(const FObjectInitializer& ObjectInitializer);

    UBoxComponent* Box = nullptr;
    /// A second trigger box of the same actor, off (no collision) until a test sets it up.
    UBoxComponent* Extra = nullptr;
};
