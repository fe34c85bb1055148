#pragma once
// UProjectileMovementComponent: flies another component of its actor (the updated
// component) under gravity. Every frame it sweeps the component's shape along the step, so
// a small fast body never passes through what blocks it; on a blocking hit it either
// bounces (the normal part of the velocity reversed and scaled by Bounciness, the
// tangential part scaled down by Friction) or stops. The struck component's owner hears
// of the hit through the updated component's OnComponentHit, raised once per blocking hit.
#include "Runtime/ActorComponent.h"
#include "Runtime/EngineTypes.h"

class USceneComponent;

class UProjectileMovementComponent : public UActorComponent
{
    DECLARE_CLASS(UProjectileMovementComponent, UActorComponent)
public:
    UProjectileMovementComponent();
    explicit UProjectileMovementComponent(const FObjectInitializer& ObjectInitializer);

    /// The component this one moves; the owner's root when left unset at start of play.
    USceneComponent* UpdatedComponent = nullptr;
    /// Units per second. Before start of play: the launch direction in the updated
    /// component's local frame (forward by default); from start of play on: world velocity.
    FVector Velocity{1.f, 0.f, 0.f};
    /// Launch speed in units per second; 0 keeps the length of Velocity.
    float InitialSpeed = 0.f;
    /// Speed limit in units per second; 0 for none.
    float MaxSpeed = 0.f;
    /// Turns the updated component to face along its velocity while it flies.
    bool bRotationFollowsVelocity = false;
    /// Bounce off blocking hits instead of stopping at the first one.
    bool bShouldBounce = false;
    /// Share of the speed into the surface that comes back out of it on a bounce.
    float Bounciness = 0.6f;
    /// Share of the speed along the surface lost on a bounce (0 to 1).
    float Friction = 0.2f;
    /// A bounce that leaves less than this speed (units per second) ends the flight.
    float BounceVelocityStopSimulatingThreshold = 5.f;
    /// Multiplies the world's gravity (0 for a straight flight).
    float ProjectileGravityScale = 1.f;
    /// Longest sub-step in seconds, so that long frames still follow the curve.
    float MaxSimulationTimeStep = 0.05f;
    /// Most sweeps in one frame (each bounce starts another).
    int32 MaxSimulationIterations = 8;

    /// Sets the launch velocity and faces the updated component along it.
    void BeginPlay() override;
    void TickComponent(float DeltaTime) override;

    /// False once the flight has ended (stopped by a hit without bounce, or too slow).
    bool IsSimulating() const { return bSimulating; }
    /// Ends the flight: zero velocity, no more ticks.
    void StopSimulating();

    /// Gravity along Z in units per second squared, scaled for this projectile.
    float GetGravityZ() const;

private:
    /// Moves the updated component for one sub-step; returns the time left over after a
    /// blocking hit (0 when the step ran its whole length).
    float MoveSubStep(float TimeTick);
    /// The velocity after a bounce, from the velocity at the impact and the step's mean velocity.
    FVector ComputeBounceVelocity(const FVector& ImpactVelocity, const FHitResult& Hit, const FVector& StepVelocity) const;
    /// Limits the speed to MaxSpeed.
    FVector LimitVelocity(const FVector& InVelocity) const;
    /// True while the updated component is still in the world and can be moved.
    bool CanMove() const;
    void UpdateComponentVelocity();

    bool bSimulating = true;
};
