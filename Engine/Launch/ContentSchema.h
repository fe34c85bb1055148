#pragma once
// JSON Schemas (draft 2020-12) of level files and script files, made from the reflected
// classes a level can place (engine, module and Blueprints: FClassCatalogue), the
// functions and properties scripts may reach and the project's input names, so that an
// editor completes keys and flags a key or a property the file's class does not have.
// `duskward schema level|script` prints them; Content/Schemas/ holds the shipped ones.
#include "Assets/ContentJson.h"
#include "Launch/ClassCatalogue.h"

struct FSchemaInputs
{
    /// Every class a level or a spawn step may name.
    TArray<FCatalogueClass> Classes;
    /// The pawn class the game mode spawns, whose properties "player" sets without a "class".
    UClass* DefaultPawnClass = nullptr;
    /// The input settings' action and axis names, in file order.
    TArray<FString> Actions;
    TArray<FString> Axes;
};

namespace FContentSchema
{
/// Where the shipped schemas live, relative to the content folder.
inline const char* const LevelSchemaFile = "Schemas/Level.schema.json";
inline const char* const ScriptSchemaFile = "Schemas/Script.schema.json";

/// The schema's inputs as the project has them: the placeable classes (loading the
/// Blueprints), the game mode's pawn class and the input settings. Problems of broken content.
FSchemaInputs GatherInputs(FLoadProblems& Problems);

FJson MakeLevelSchema(const FSchemaInputs& Inputs);
FJson MakeScriptSchema(const FSchemaInputs& Inputs);
/// The script verbs the schemas describe; every registered verb must be among them.
TArray<FString> GetDescribedVerbs();
} // namespace FContentSchema
