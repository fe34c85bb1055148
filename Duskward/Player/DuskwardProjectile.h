#pragma once
// ADuskwardProjectile: a small, fast, bouncing projectile that content launches. Its root
// is a 5-unit collision sphere with the "Projectile" profile, flown by a projectile
// movement component at 3000 units per second along the direction it was spawned facing.
// It bounces off anything it cannot push; its first blocking hit on a physics-simulated
// component of another actor pushes that component (an impulse of 100 times its own
// velocity) and ends it. Otherwise its life span ends it 3 seconds after spawning.
#include "Runtime/Actor.h"

class USphereComponent;
class UPrimitiveComponent;
class UProjectileMovementComponent;
struct FHitResult;

class ADuskwardProjectile : public AActor
{
    DECLARE_CLASS(ADuskwardProjectile, AActor)
public:
    explicit ADuskwardProjectile(const FObjectInitializer& ObjectInitializer);

    /// The collision sphere "SphereComp" and root (visible on class defaults only, not
    /// accessible from Blueprints). Characters can neither stand nor step up on it.
    USphereComponent* CollisionComp;
    /// "ProjectileComp": flies, bounces and turns the sphere (visible, Blueprint read-only).
    UProjectileMovementComponent* ProjectileMovement;

    /// Bound by name to the sphere's hit event; reflected (final, public, native, not
    /// callable from Blueprints). Pushes and ends on a simulated component of another actor.
    void OnHit(AActor* OtherActor, UPrimitiveComponent* OtherComp, FVector NormalImpulse, const FHitResult& Hit);
};
