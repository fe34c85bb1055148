/*
 * Spawns a crate deferred, because its size and mass must be set before FinishSpawningActor brings
 * its components into the world.
 */
#include "Support/TestWorld.h"
#include "Runtime/Physics/PhysicsActors.h"

APhysicsBox* FTestWorld::SpawnCrate(const FVector& Location, const FVector& Extent, float MassInKg, FName Name)
{
    auto* Crate = SpawnDeferred<APhysicsBox>(Location, FRotator::ZeroRotator, Name);
    Crate->Box->BoxExtent = Extent;
    Crate->Box->BodyInstance.MassInKg = MassInKg;
    World->FinishSpawningActor(Crate);
    return Crate;
}
