/*
 * Gathers the classes a level can place, from two sources: native classes come from the reflection
 * packages, and Blueprints are found by walking the content folder and loading each asset that has
 * a parent. Both sources pass through FLevelLoader::WhyNotPlaceable, where an empty answer means
 * placeable. The rest answers questions about a single class: its level keys, read from the
 * default object, and its notes, looked up by reflected name in the shared note map once the
 * engine's notes are registered.
 */
#include "Launch/ClassCatalogue.h"
#include "Assets/AssetRegistry.h"
#include "Assets/ContentJson.h"
#include "Assets/LevelLoader.h"
#include "Launch/ClassNotes.h"
#include "Runtime/Actor.h"
#include "Runtime/ShapeComponents.h"

#include <algorithm>
#include <filesystem>

void RegisterEngineClassNotes();

// A package that is not found gives an empty list and no problem, just like a package with nothing
// to place.
TArray<FCatalogueClass> FClassCatalogue::GetPlaceableNativeClasses(const FString& Package)
{
    TArray<FCatalogueClass> Out;
    const UPackage* Found = FindPackage(FName(Package));
    if (!Found) return Out;
    const FString Origin = Package == EnginePackage ? "engine" : "module";
    for (UClass* Class : Found->GetClasses())
        if (FLevelLoader::WhyNotPlaceable(*Class).empty()) Out.Add({Class, Class->GetClassPath(), Origin});
    // A module lists its classes in the order of its own class table; the engine's classes
    // register from each file's static initialisers, in an order the linker picks (and
    // link-time optimisation changes), so they are listed by name, the same from every build.
    if (Package == EnginePackage)
        std::sort(Out.begin(), Out.end(), [](const FCatalogueClass& A, const FCatalogueClass& B) { return A.Path < B.Path; });
    return Out;
}

TArray<FCatalogueClass> FClassCatalogue::GetPlaceableNativeClasses()
{
    TArray<FCatalogueClass> Out = GetPlaceableNativeClasses(EnginePackage);
    TArray<FString> Packages;
    for (const UClass* Class : GetAllClasses())
    {
        const FString Package = Class->GetPackageName().ToString();
        // rfind with position 0 is a prefix test. Many classes share a package, so the search
        // through Packages keeps its classes from being listed once per class; the engine's are
        // already in Out.
        if (Package.rfind("/Script/", 0) == 0 && Package != EnginePackage && std::find(Packages.begin(), Packages.end(), Package) == Packages.end())
            Packages.Add(Package);
    }
    for (const FString& Package : Packages)
        for (const FCatalogueClass& Entry : GetPlaceableNativeClasses(Package)) Out.Add(Entry);
    return Out;
}

TArray<FCatalogueClass> FClassCatalogue::LoadContentBlueprints(FLoadProblems& Problems)
{
    namespace fs = std::filesystem;
    const fs::path Root = FContentPath::GetContentRoot();
    TArray<FString> Paths;
    std::error_code Error;
    // The error_code overloads report a failure through Error instead of throwing. A root that
    // cannot be opened skips the loop and is reported below.
    for (fs::recursive_directory_iterator It(Root, Error), End; !Error && It != End; It.increment(Error))
    {
        if (!It->is_regular_file(Error) || It->path().extension() != ".json") continue;
        // Under the root, Monsters/Blueprints/Monster.json becomes
        // "/Game/Monsters/Blueprints/Monster"; generic_string keeps forward slashes on Windows
        // too.
        const FString Relative = fs::relative(It->path(), Root, Error).replace_extension().generic_string();
        if (!Error) Paths.Add("/Game/" + Relative);
    }
    if (Error) Problems.Add(Root.string(), "", "cannot list the content folder: " + Error.message());
    // Directory iteration has no specified order, so sorting keeps the list the same from run to
    // run.
    std::sort(Paths.begin(), Paths.end());

    TArray<FCatalogueClass> Out;
    for (const FString& Path : Paths)
    {
        const std::optional<FAssetPath> Asset = FContentPath::Parse(Path);
        if (!Asset) continue;
        // Only Blueprint assets carry a parent class; levels, settings and schemas do not.
        const std::optional<FContentDocument> Document = FContentJson::ReadFile(Asset->GetFile(".json"), Problems);
        if (!Document || !Document->GetRoot().is_object() || !Document->GetRoot().contains("parent")) continue;
        if (UClass* Class = FAssetRegistry::Get().LoadClass(Path, Problems))
            if (FLevelLoader::WhyNotPlaceable(*Class).empty()) Out.Add({Class, Path, "blueprint"});
    }
    return Out;
}

TArray<FCatalogueClass> FClassCatalogue::LoadPlaceableClasses(FLoadProblems& Problems)
{
    TArray<FCatalogueClass> Out = GetPlaceableNativeClasses();
    for (const FCatalogueClass& Entry : LoadContentBlueprints(Problems)) Out.Add(Entry);
    return Out;
}

TArray<FString> FClassCatalogue::GetLevelKeys(const UClass& Class)
{
    TArray<FString> Keys{"class", "name"};
    // The root component is inspected on the default object, so no actor has to be spawned. A
    // class without a root gets just "class", "name", "tags" and "properties".
    const auto* Default = Cast<AActor>(const_cast<UClass&>(Class).GetDefaultObject());
    if (Default && Default->RootComponent) Keys.Add("location"), Keys.Add("rotation");
    if (const auto* Box = Default ? Cast<UBoxComponent>(Default->RootComponent) : nullptr)
    {
        Keys.Add("extent");
        if (Box->BodyInstance.bSimulatePhysics) Keys.Add("mass");
    }
    Keys.Add("tags");
    Keys.Add("properties");
    return Keys;
}

namespace
{
const TMap<FString, FClassNote>& Notes()
{
    // A function-local static runs the registration once, before the first lookup; the comma
    // expression merely gives the variable a value.
    static const bool bEngineNotes = (RegisterEngineClassNotes(), true);
    (void)bEngineNotes;
    return GetClassNotes();
}
} // namespace

const FClassNote* FClassCatalogue::FindClassNote(const UClass& Class) { return Notes().Find(Class.GetName()); }

// An inherited property finds the note written for the parent that declares it, because the search
// starts from the property's outer and not from the class being listed.
const FPropertyNote* FClassCatalogue::FindPropertyNote(const UProperty& Property)
{
    const auto* Owner = dynamic_cast<const UStruct*>(Property.GetOuter());
    if (!Owner) return nullptr;
    const FClassNote* Note = Notes().Find(Owner->GetName());
    return Note ? Note->Properties.Find(Property.GetName()) : nullptr;
}
