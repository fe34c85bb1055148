#include "Assets/ConstructorHelpers.h"
#include "Assets/AssetRegistry.h"
#include "CoreUObject/ObjectInitializer.h"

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

void ReportFailure(const FString& ConstructingClass, const FString& Searched, const FLoadProblems& Problems)
{
    // Why a file that exists could not be used is worth knowing next to the failure.
    for (const FString& Message : Problems.GetMessages()) UE_LOG(Warning, "%s", Message.c_str());
    UE_LOG(Warning, "CDO Constructor (%s): Failed to find %s\n", ConstructingClass.c_str(), Searched.c_str());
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
    ReportFailure(Constructing, Searched, Problems);
    return nullptr;
}

UObject* ConstructorHelpers::FindObjectInConstructor(const FString& Path, UClass* RequiredClass)
{
    const FString Constructing = ConstructingClassName();
    const FString Searched = WithObjectName(Path, "");
    FLoadProblems Problems;
    UObject* Object = FAssetRegistry::Get().LoadAsset(Searched, RequiredClass, Problems);
    if (Object) return Object;
    ReportFailure(Constructing, Searched, Problems);
    return nullptr;
}
