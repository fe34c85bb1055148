/*
 * Runs the level analyses in a fixed order over one shared list, so findings come out grouped by
 * analysis. Level entries are matched to spawned actors by name, and entries without an actor are
 * passed over in the warnings pass.
 */
#include "Launch/LevelCheck.h"
#include "Runtime/World.h"

#include <cmath>

TArray<FCheckFinding> FLevelCheck::Run(const FLevelCheckInput& Input)
{
    TArray<FCheckFinding> Out;
    CheckPlacement(Input, Out);
    CheckLinks(Input, Out);
    CheckActorWarnings(Input, Out);
    CheckScript(Input, Out);
    return Out;
}

AActor* FLevelCheck::FindSpawned(const FLevelCheckInput& Input, const FLevelActor& Entry) { return Input.World.FindActorByName(FName(Entry.Name)); }

FString FLevelCheck::ActorPointer(const FLevelActor& Entry) { return "/actors/" + std::to_string(Entry.Index); }

// Rounds to the nearest whole centimetre, halves away from zero: 639.5 gives "640 cm".
FString FLevelCheck::Centimetres(double Length) { return std::to_string(int64(std::lround(Length))) + " cm"; }

void FLevelCheck::CheckActorWarnings(const FLevelCheckInput& Input, TArray<FCheckFinding>& Out)
{
    for (const FLevelActor& Entry : Input.Level.Actors)
    {
        const AActor* Actor = FindSpawned(Input, Entry);
        if (!Actor) continue;
        TArray<FString> Found;
        Actor->CheckForWarnings(Found);
        for (const FString& What : Found) Out.Add({Input.Level.File, ActorPointer(Entry), What});
    }
}
