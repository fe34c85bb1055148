#include "Assets/ConstructorHelpers.h"
#include "Assets/AssetRegistry.h"
#include "Assets/Texture2D.h"
#include "CoreUObject/ObjectInitializer.h"

#include <filesystem>

namespace
{
// "/Game/A/B" + Suffix gives "/Game/A/B.B<Suffix>"; a path that has a dot is kept.
FString WithObjectName(const FString& Path, const char* Suffix)
{
    if (Path.find('.') != FString::npos) return Path;
    const size_t Slash = Path.rfind('/');
    if (Slash == FString::npos) return Path;
    return Path + "." + Path.substr(Slash + 1) + Suffix;
}

TArray<ConstructorHelpers::FFinderFailure>& Failures()
{
    static TArray<ConstructorHelpers::FFinderFailure>& List = *new TArray<ConstructorHelpers::FFinderFailure>;
    return List;
}

// Reports the failure as the engine's finders do, and keeps it as load problems that name the
// file at fault: the asset's own problems when it is broken, else the file that is missing or
// holds something other than what was asked for.
void ReportFailure(const FString& ConstructingClass, const FString& Searched, const char* Extension, const UClass* Wanted, FLoadProblems Problems)
{
    UE_LOG(Warning, "CDO Constructor (%s): Failed to find %s\n", ConstructingClass.c_str(), Searched.c_str());
    if (!Problems.HasErrors())
    {
        const std::optional<FAssetPath> Asset = FContentPath::Parse(Searched);
        const FString Needed = ConstructingClass + " needs " + Searched;
        std::error_code Error;
        if (!Asset) Problems.AddMessage(Searched + ": not a content path; " + Needed);
        else if (const FString File = Asset->GetFile(Extension); !std::filesystem::exists(File, Error)) Problems.Error(File, "no such file; " + Needed);
        else Problems.Error(File, "does not hold a " + Wanted->GetName() + "; " + Needed);
    }
    Failures().Add({ConstructingClass, Searched, FContentPath::GetContentRoot(), std::move(Problems)});
}

FString ConstructingClassName()
{
    // Finders belong in constructors; Get() stops the program when called elsewhere.
    const UClass* Class = FObjectInitializer::Get().GetClass();
    return Class ? Class->GetName() : FString("None");
}
} // namespace

UClass* ConstructorHelpers::FindClassInConstructor(const FString& Path, UClass* RequiredBase)
{
    const FString Constructing = ConstructingClassName();
    const FString Searched = WithObjectName(Path, "_C");
    FLoadProblems Problems;
    UClass* Class = FAssetRegistry::Get().LoadClass(Searched, Problems);
    if (Class && (!RequiredBase || Class->IsChildOf(RequiredBase))) return Class;
    ReportFailure(Constructing, Searched, ".json", RequiredBase ? RequiredBase : UClass::StaticClass(), std::move(Problems));
    return nullptr;
}

UObject* ConstructorHelpers::FindObjectInConstructor(const FString& Path, UClass* RequiredClass)
{
    const FString Constructing = ConstructingClassName();
    const FString Searched = WithObjectName(Path, "");
    FLoadProblems Problems;
    UObject* Object = FAssetRegistry::Get().LoadAsset(Searched, RequiredClass, Problems);
    if (Object) return Object;
    const bool bTexture = RequiredClass && RequiredClass->IsChildOf(UTexture2D::StaticClass());
    ReportFailure(Constructing, Searched, bTexture ? ".png" : ".json", RequiredClass ? RequiredClass : UObject::StaticClass(), std::move(Problems));
    return nullptr;
}

const TArray<ConstructorHelpers::FFinderFailure>& ConstructorHelpers::GetFailures() { return Failures(); }

void ConstructorHelpers::AddFailuresOf(const UClass* Class, FLoadProblems& Problems)
{
    for (; Class; Class = Class->GetSuperClass())
        for (const FFinderFailure& Failure : Failures())
            if (Failure.ConstructingClass == Class->GetName() && Failure.ContentRoot == FContentPath::GetContentRoot()) Problems.Append(Failure.Problems);
}
