#include "Assets/AssetRegistry.h"
#include "Assets/Blueprint.h"
#include "Assets/BlueprintLoader.h"
#include "Assets/Texture2D.h"
#include "Core/NameSuggestion.h"

#include <algorithm>
#include <filesystem>

FString FAssetRegistry::KeyOf(const FAssetPath& AssetPath) { return FContentPath::GetContentRoot() + "|" + AssetPath.PackageName; }

FAssetRegistry& FAssetRegistry::Get()
{
    static FAssetRegistry& Instance = *new FAssetRegistry;
    return Instance;
}

UObject* FAssetRegistry::LoadAsset(const FString& Path, UClass* RequiredClass, FLoadProblems& Problems)
{
    const std::optional<FAssetPath> AssetPath = FContentPath::Parse(Path);
    if (!AssetPath) return nullptr;
    // "/Game/X/Y.Y_C" names the class the Blueprint generates, not the asset.
    if (!AssetPath->ObjectName.empty() && AssetPath->ObjectName != AssetPath->AssetName)
    {
        UClass* Class = LoadClass(Path, Problems);
        return !RequiredClass || RequiredClass == UClass::StaticClass() ? Class : nullptr;
    }

    // Which file: the kind asked for, else a Blueprint when its JSON file exists, else a texture.
    bool bTexture = RequiredClass && RequiredClass->IsChildOf(UTexture2D::StaticClass());
    // A file that cannot even be looked for counts as missing, here as below.
    std::error_code Ignored;
    if (!RequiredClass && !FindEntry(*AssetPath))
        bTexture = !std::filesystem::exists(AssetPath->GetFile(".json"), Ignored) && std::filesystem::exists(AssetPath->GetFile(".png"), Ignored);

    UObject* Asset = LoadPackage(*AssetPath, bTexture, Problems);
    if (!Asset || (RequiredClass && !Asset->IsA(RequiredClass))) return nullptr;
    return Asset;
}

UObject* FAssetRegistry::LoadPackage(const FAssetPath& AssetPath, bool bTexture, FLoadProblems& Problems)
{
    if (const FEntry* Existing = FindEntry(AssetPath))
    {
        // A Blueprint whose ancestors lead back to it finds itself still loading.
        if (Existing->bLoading) return nullptr;
        Problems.Append(Existing->Problems);
        // Path lookups answer for the current content root.
        if (auto* Blueprint = Cast<UBlueprint>(Existing->Asset))
            RegisterGeneratedClass(AssetPath.PackageName + "." + Blueprint->GeneratedClass->GetName(), Blueprint->GeneratedClass);
        return Existing->Asset;
    }

    const FString File = AssetPath.GetFile(bTexture ? ".png" : ".json");
    // A link that leads out of the content folder is refused, not followed.
    if (const std::optional<FString> Outside = FContentPath::FindLinkOutside(File))
    {
        Problems.Error(File, *Outside);
        return nullptr;
    }
    // A missing file is "not found", as a refused path is; the caller says what was missing.
    // One that is there but is no file (a folder, a pipe, a device) is refused unread.
    std::error_code Ignored;
    const std::filesystem::file_status Status = std::filesystem::status(File, Ignored);
    if (!std::filesystem::exists(Status)) return nullptr;
    if (!std::filesystem::is_regular_file(Status))
    {
        Problems.Error(File, std::filesystem::is_directory(Status) ? "cannot be read: it is a folder, not a file"
                                                                   : "cannot be read: it is not a regular file (a device, a pipe or a socket)");
        return nullptr;
    }

    Entries.Add(KeyOf(AssetPath), FEntry{nullptr, {}, true});
    FLoadProblems Found;
    UObject* Asset = bTexture ? static_cast<UObject*>(LoadTextureAsset(AssetPath, File, Found))
                              : static_cast<UObject*>(LoadBlueprintAsset(AssetPath, File, Found));
    // The entry is looked up again: loading a parent Blueprint may have added entries.
    FEntry& Entry = *Entries.Find(KeyOf(AssetPath));
    Entry.bLoading = false;
    Entry.Asset = Asset;
    Entry.Problems = Found;
    Problems.Append(Found);
    return Asset;
}

UClass* FAssetRegistry::LoadClass(const FString& Path, FLoadProblems& Problems)
{
    if (Path.compare(0, 8, "/Script/") == 0) return FindClassByPath(Path);
    const std::optional<FAssetPath> AssetPath = FContentPath::Parse(Path);
    if (!AssetPath || (!AssetPath->ObjectName.empty() && AssetPath->ObjectName != AssetPath->AssetName + "_C")) return nullptr;
    auto* Blueprint = Cast<UBlueprint>(LoadPackage(*AssetPath, false, Problems));
    return Blueprint ? Blueprint->GeneratedClass : nullptr;
}

namespace
{
// " (did you mean \"Path\"?)" for the known class path nearest to a misspelt one. Names are
// compared without their package or folder (a class of the path's own package first, then
// of the others), so that a slip in the name and a class asked for in the wrong package
// ("/Script/Duskward.PlayerStart") both find theirs.
FString SuggestClassPath(const FString& Path)
{
    TArray<FString> Names, Paths;
    const auto Add = [&Names, &Paths](const FString& Name, const FString& Full) {
        if (Names.Find(Name) != TArray<FString>::INDEX_NONE) return;
        Names.Add(Name);
        Paths.Add(Full);
    };
    FString Given;
    if (Path.compare(0, 8, "/Script/") == 0)
    {
        const size_t Dot = Path.rfind('.');
        if (Dot == FString::npos) return {};
        const FString Package = Path.substr(0, Dot);
        Given = Path.substr(Dot + 1);
        for (const bool bSamePackage : {true, false})
            for (const UClass* Class : GetAllClasses())
            {
                const FString ClassPackage = Class->GetPackageName().ToString();
                if (ClassPackage.compare(0, 8, "/Script/") == 0 && (ClassPackage == Package) == bSamePackage) Add(Class->GetName(), Class->GetClassPath());
            }
    }
    else if (const std::optional<FAssetPath> AssetPath = FContentPath::Parse(Path))
    {
        // The Blueprint assets beside the one named: the folder's JSON files.
        Given = AssetPath->AssetName;
        const FString Folder = AssetPath->PackageName.substr(0, AssetPath->PackageName.size() - AssetPath->AssetName.size());
        std::error_code Failed;
        TArray<FString> Stems;
        for (std::filesystem::directory_iterator It(std::filesystem::path(AssetPath->GetFile(".json")).parent_path(), Failed), End; !Failed && It != End;
             It.increment(Failed))
            if (It->path().extension() == ".json" && It->path().stem().extension().empty()) Stems.Add(It->path().stem().string());
        std::sort(Stems.begin(), Stems.end());
        for (const FString& Stem : Stems) Add(Stem, Folder + Stem + (AssetPath->ObjectName.empty() ? "" : "." + Stem + "_C"));
    }
    const FString Nearest = FNameSuggestion::FindNearest(Given, Names);
    if (Nearest.empty()) return {};
    return " (did you mean \"" + Paths[size_t(Names.Find(Nearest))] + "\"?)";
}
} // namespace

TResult<UClass*> FAssetRegistry::LoadClassOrExplain(const FString& Path, FLoadProblems& Problems)
{
    FLoadProblems ClassProblems;
    UClass* Class = LoadClass(Path, ClassProblems);
    Problems.Append(ClassProblems);
    if (Class) return Class;
    return FError{ClassProblems.IsEmpty() ? "no class " + Path + SuggestClassPath(Path) : Path + " cannot be loaded"};
}

UObject* FAssetRegistry::FindLoadedAsset(const FString& Path) const
{
    const std::optional<FAssetPath> AssetPath = FContentPath::Parse(Path);
    if (!AssetPath) return nullptr;
    const FEntry* Entry = FindEntry(*AssetPath);
    return Entry ? Entry->Asset : nullptr;
}

bool FAssetRegistry::IsLoading(const FString& Path) const
{
    const std::optional<FAssetPath> AssetPath = FContentPath::Parse(Path);
    const FEntry* Entry = AssetPath ? FindEntry(*AssetPath) : nullptr;
    return Entry && Entry->bLoading;
}
