#include "Support/TestWorld.h"
#include "Runtime/PlaceableActors.h"

AStaticBox* FTestWorld::SpawnBox(const FVector& Location, const FVector& Extent, FName Name)
{
    FActorSpawnParameters Params;
    Params.Name = Name;
    Params.bDeferConstruction = true;
    auto* Box = World->SpawnActor<AStaticBox>(Location, FRotator::ZeroRotator, Params);
    Box->Box->BoxExtent = Extent;
    World->FinishSpawningActor(Box);
    return Box;
}
