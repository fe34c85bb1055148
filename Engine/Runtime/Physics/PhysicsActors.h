#pragma once
// Engine actors a level places for physics and gameplay volumes: simulated boxes (crates)
// and trigger boxes that raise overlap events.
#include "Runtime/Actor.h"
#include "Runtime/ShapeComponents.h"

/// A box simulated by the physics scene: it falls, tumbles and can be pushed by impulses.
/// Levels size it with "extent" and weigh it with "mass" (kilograms; 0 derives the mass
/// from the volume).
class APhysicsBox : public AActor
{
    DECLARE_CLASS(APhysicsBox, AActor)
public:
    APhysicsBox();
    explicit APhysicsBox(const FObjectInitializer& ObjectInitializer);

    /// The simulated body and root, with the "PhysicsActor" profile.
    UBoxComponent* Box = nullptr;
};

/// A box that blocks nothing and raises overlap events (component and actor) when pawns,
/// crates or projectiles enter and leave it. Levels size it with "extent".
class ATriggerBox : public AActor
{
    DECLARE_CLASS(ATriggerBox, AActor)
public:
    ATriggerBox();
    explicit ATriggerBox(const FObjectInitializer& ObjectInitializer);

    /// The query-only root, with the "Trigger" profile.
    UBoxComponent* Box = nullptr;
};

/// Whether Actor is a gameplay volume of Kind: an actor tagged Kind (a level's "tags"), or
/// a trigger box whose name begins with Kind ("SafeZone", "SafeZone_Refuge"), the naming
/// convention levels can use instead of a tag.
bool IsVolumeOfKind(const AActor& Actor, FName Kind);
