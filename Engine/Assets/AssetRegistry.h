#pragma once
// FAssetRegistry: loads content assets by path and keeps each loaded asset for the rest of
// the run, so every user of "/Game/X/Y" gets the same object (and a Blueprint the same
// generated class). A broken asset is remembered with its problems and not read again.
// Assets are kept per content root: a path read under another root is another asset.
#include "Assets/ContentPath.h"
#include "Assets/LoadProblems.h"
#include "Core/Result.h"
#include "CoreUObject/Field.h"

#include <memory>

class FAssetRegistry
{
public:
    static FAssetRegistry& Get();

    /// The asset at Path: a Blueprint (UBlueprint, from X/Y.json) or a texture (UTexture2D,
    /// from X/Y.png). RequiredClass, when given, picks the file kind and must match the asset.
    /// None when the path names nothing inside the content or the file is missing; a file
    /// that exists but is broken also adds its problems. A ".Y_C" path gives the generated class.
    UObject* LoadAsset(const FString& Path, UClass* RequiredClass, FLoadProblems& Problems);
    /// A class by path: "/Script/Package.Name" (native) or "/Game/X/Y" or "/Game/X/Y.Y_C"
    /// (the class a Blueprint generates; loads the Blueprint). None when there is none.
    UClass* LoadClass(const FString& Path, FLoadProblems& Problems);
    /// LoadClass for a class a file names: the class, or why there is none, "no class P"
    /// when nothing answers to the path, "P cannot be loaded" when its asset is broken (its
    /// own problems are then added to Problems).
    TResult<UClass*> LoadClassOrExplain(const FString& Path, FLoadProblems& Problems);
    /// The asset already loaded under Path, without reading any file.
    UObject* FindLoadedAsset(const FString& Path) const;

    /// True while the asset at Path is being loaded (a Blueprint loading its ancestors).
    bool IsLoading(const FString& Path) const;

private:
    FAssetRegistry() = default;
    struct FEntry
    {
        UObject* Asset = nullptr;
        FLoadProblems Problems;
        bool bLoading = false;
    };
    UObject* LoadPackage(const FAssetPath& AssetPath, bool bTexture, FLoadProblems& Problems);
    /// The cache key: the content root and the package name.
    static FString KeyOf(const FAssetPath& AssetPath);
    const FEntry* FindEntry(const FAssetPath& AssetPath) const { return Entries.Find(KeyOf(AssetPath)); }

    TMap<FString, FEntry> Entries;
};
