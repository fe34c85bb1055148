#pragma once
// The classes a designer can put in a level: every native class that is placeable (the
// engine's and the game module's) and every Blueprint asset of the content folder. The
// class list, the level schema and the level check read them from here, so a class added
// to the engine, the module or the content shows up in all three without a list to edit.
#include "Assets/LoadProblems.h"
#include "CoreUObject/Field.h"

struct FPropertyNote;
struct FClassNote;

/// One class a level may name, with the path it is named by.
struct FCatalogueClass
{
    UClass* Class = nullptr;
    /// "/Script/Engine.StaticBox" for a native class, "/Game/Monsters/Blueprints/Monster" for a Blueprint.
    FString Path;
    /// "engine", "module" (a native class of another package) or "blueprint".
    FString Origin;
};

namespace FClassCatalogue
{
/// The native package of the engine's classes.
inline const char* const EnginePackage = "/Script/Engine";

/// Native classes of Package that a level can place (actors, not abstract, not marked
/// otherwise), in registration order.
TArray<FCatalogueClass> GetPlaceableNativeClasses(const FString& Package);
/// Every native placeable class: the engine's first, then each other package's.
TArray<FCatalogueClass> GetPlaceableNativeClasses();
/// Loads every Blueprint asset of the content folder (a JSON object with "parent"), in
/// path order. A broken asset, or a content file that cannot be read, adds its problems.
TArray<FCatalogueClass> LoadContentBlueprints(FLoadProblems& Problems);
/// Everything a level may place: the native classes, then the Blueprints.
TArray<FCatalogueClass> LoadPlaceableClasses(FLoadProblems& Problems);

/// The keys a level's actor entry of Class may hold, in the order the level format lists
/// them: "class", "name", then "location" and "rotation" (with a root component), "extent"
/// (a box root), "mass" (a simulated box root), "tags" and "properties".
TArray<FString> GetLevelKeys(const UClass& Class);

/// The notes of a class, or none.
const FClassNote* FindClassNote(const UClass& Class);
/// The note of a property, looked up on the class that declares it; none without one.
const FPropertyNote* FindPropertyNote(const UProperty& Property);
} // namespace FClassCatalogue
