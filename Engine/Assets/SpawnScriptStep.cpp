// The "spawn" script step: spawns an actor of a class (native or Blueprint) under a name,
// at a place, with property values set before it begins play.
//     { "at": 1.0, "spawn": "/Script/Duskward.DuskwardProjectile", "name": "P0",
//       "location": [0, 0, 150], "rotation": [0, 0, 0], "properties": { ... } }
#include "Assets/AssetRegistry.h"
#include "Assets/LevelLoader.h"
#include "Runtime/World.h"

namespace
{
class FSpawnStep : public FScriptStep
{
public:
    UClass* Class = nullptr;
    FString Name;
    FVector Location;
    FRotator Rotation;
    TArray<FPropertyAssignment> Properties;

    FStatus Apply(FScriptRunContext& Context, FJson& Event) const override
    {
        UWorld& World = Context.GetWorld();
        FActorSpawnParameters Params;
        Params.Name = FName(Name);
        Params.bDeferConstruction = true;
        AActor* Actor = World.SpawnActor(Class, Location, Rotation, Params);
        if (!Actor) return FError{"an actor named \"" + Name + "\" is already in the world"};
        FStatus Status = ApplyPropertyAssignments(Properties, Actor, Context.ActorResolver());
        if (!Status)
        {
            Actor->Destroy();
            return Status;
        }
        World.FinishSpawningActor(Actor);
        Event["actor"] = Name;
        Event["class"] = Class->GetName();
        Event["location"] = FContentJson::Vector(Actor->GetActorLocation());
        Event["rotation"] = FContentJson::Rotator(Actor->GetActorRotation());
        return {};
    }
};

// Declares the spawned actor's name early, so steps before this one may name it too. A class
// that cannot be placed declares the name with no class: the parser reports the class, and
// steps naming the actor add nothing to that.
void DeclareSpawn(const FJson& Step, int32 Index, FScriptNames& Names)
{
    if (!Step["spawn"].is_string() || !Step.contains("name") || !Step["name"].is_string()) return;
    FLoadProblems Ignored; // the parser reports them
    UClass* Class = FAssetRegistry::Get().LoadClass(Step["spawn"].get<FString>(), Ignored);
    Names.Add(Step["name"].get<FString>(), Class && FLevelLoader::WhyNotPlaceable(*Class).empty() ? Class : nullptr, Index);
}

std::unique_ptr<FScriptStep> ParseSpawn(const FScriptStepSource& Source)
{
    Source.CheckKeys({"spawn", "name", "location", "rotation", "properties"});
    auto Step = std::make_unique<FSpawnStep>();
    bool bOk = true;
    if (const std::optional<FString> Path = Source.ReadString("spawn"))
    {
        TResult<UClass*> Loaded = FAssetRegistry::Get().LoadClassOrExplain(*Path, Source.Problems);
        Step->Class = Loaded ? *Loaded : nullptr;
        if (!Loaded) bOk = (Source.Error("spawn", Loaded.GetError()), false);
        else if (const FString Refusal = FLevelLoader::WhyNotPlaceable(*Step->Class); !Refusal.empty()) bOk = (Source.Error("spawn", Refusal), false);
    }
    else bOk = false;

    if (const std::optional<FString> Name = Source.ReadString("name"))
    {
        Step->Name = *Name;
        if (*Name == FScriptNames::PlayerName) bOk = (Source.Error("name", "\"Player\" is the player's pawn; choose another name"), false);
        // Declared by another step or by the level.
        else if (const std::optional<int32> Origin = Source.Names.FindOrigin(*Name); Origin && *Origin != Source.Index)
            bOk = (Source.Error("name", "another actor already has the name \"" + *Name + "\""), false);
    }
    else bOk = false;

    if (Source.Json.contains("location"))
    {
        TResult<FVector> Location = FContentJson::ReadVector(Source.Json["location"]);
        if (Location) Step->Location = *Location;
        else bOk = (Source.Error("location", Location.GetError()), false);
    }
    if (Source.Json.contains("rotation"))
    {
        TResult<FRotator> Rotation = FContentJson::ReadRotator(Source.Json["rotation"]);
        if (Rotation) Step->Rotation = *Rotation;
        else bOk = (Source.Error("rotation", Rotation.GetError()), false);
    }
    if (Source.Json.contains("properties") && Step->Class)
        bOk = ParsePropertyObject(*Step->Class, Source.Json["properties"], Source.PropertyContext(EPropertyWriter::Instance),
                                  Source.Where + ": properties", Source.Problems, Step->Properties) && bOk;
    return bOk ? std::move(Step) : nullptr;
}

const FScriptStepKindRegistrant RegisterSpawn("spawn", &ParseSpawn, &DeclareSpawn);
} // namespace
