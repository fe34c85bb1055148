/*
 * Builds the runtime graph of reflected types and answers lookups over it by name, path and
 * inheritance. Class objects enter a process-wide registry as they are constructed, are then tied
 * to a parent by LinkToParent, and receive members, thunks and a package through separate calls.
 * Member lookups climb the SuperStruct chain, while linking flattens that chain into one property
 * list. A default object is made on demand from a linked class.
 */
#include "CoreUObject/Field.h"
#include "CoreUObject/ObjectInitializer.h"
#include "CoreUObject/Property.h"

namespace
{
struct FClassRegistry
{
    TArray<UClass*> AllClasses;
    TMap<FString, UClass*> GeneratedByPath;
    TMap<FName, UPackage*> Packages;
};

FClassRegistry& Registry()
{
    // Created on the first call, so code running during static initialisation in another source
    // file can use it whatever the initialisation order.
    static FClassRegistry& Instance = *new FClassRegistry; // lives as long as the classes
    return Instance;
}
} // namespace

UField::UField(UObject* InOuter, FName InName, uint32 InFlags) : UObject(FInternalConstruct{}, nullptr, InName, InOuter, InFlags) {}

UStruct::UStruct(UObject* InOuter, FName InName, int32 InPropertiesSize, uint32 InFlags)
    : UField(InOuter, InName, InFlags), PropertiesSize(InPropertiesSize)
{
}

UStruct::~UStruct()
{
    for (UProperty* Property : OwnProperties) delete Property;
}

void UStruct::AddCppProperty(UProperty* Property)
{
    // Linking copies the members into AllProperties, here and in child structures, so a property
    // added afterwards would be missing from those lists.
    check(!bLinked);
    OwnProperties.insert(OwnProperties.begin(), Property);
}

UProperty* UStruct::FindPropertyByName(FName Name) const
{
    // Reads OwnProperties rather than the flattened list, so it works before linking. The search
    // starts at the most derived structure, so a property there hides a parent's of the same name.
    for (const UStruct* S = this; S; S = S->SuperStruct)
        for (UProperty* Property : S->OwnProperties)
            if (Property->GetFName() == Name) return Property;
    return nullptr;
}

void UStruct::StaticLink()
{
    AllProperties.Reset();
    if (SuperStruct)
    {
        // The parent's list must be complete before it is copied. With parent properties A and B
        // and own property C, the result is A, B, C; the copy doesn't follow later changes to the
        // parent.
        if (!SuperStruct->bLinked) SuperStruct->StaticLink();
        AllProperties = SuperStruct->AllProperties;
    }
    for (UProperty* Property : OwnProperties) AllProperties.Add(Property);
    bLinked = true;
}

UScriptStruct::UScriptStruct(FName InName, FName InCppName, int32 InSize) : UStruct(nullptr, InName, InSize), CppName(InCppName) {}

UFunction::UFunction(UObject* InOuter, FName InName, uint32 InFunctionFlags, int32 InParmsSize)
    : UStruct(InOuter, InName, InParmsSize), FunctionFlags(InFunctionFlags)
{
}

UProperty* UFunction::GetReturnProperty() const
{
    for (UProperty* Param : OwnProperties)
        if (Param->HasAnyPropertyFlags(CPF_ReturnParm)) return Param;
    return nullptr;
}

void UFunction::Invoke(UObject* Context, void* Parms) const
{
    // Func stays null until SetNativeFunc supplies a thunk, so a missing one is reported by
    // function name instead of being called through a null pointer.
    if (!Func) LowLevelFatalError("Function %s has no native thunk", GetName().c_str());
    Func(Context, Parms);
}

UClass::UClass(const FClassCreationParams& Params)
    : UStruct(nullptr, FName(Params.ReflectedName), static_cast<int32>(Params.InstanceSize),
              RF_Public | RF_Standalone | RF_Native | RF_Transient | RF_RootSet),
      ClassFlags(Params.CreationFlags), ClassConfigName(Params.ConfigName ? Params.ConfigName : ""),
      CppName(Params.CppName), PackageName(Params.PackageName), ClassConstructor(Params.Constructor)
{
    Registry().AllClasses.Add(this);
}

UClass::UClass(FBootstrap, FName InName)
    : UStruct(nullptr, InName, sizeof(UClass), RF_Public | RF_Standalone | RF_Native | RF_Transient | RF_RootSet),
      ClassFlags(CLASS_Native | CLASS_Intrinsic | CLASS_Constructed), CppName("UClass"), PackageName("/Script/CoreUObject"),
      ClassConstructor(nullptr)
{
}

UClass::~UClass()
{
    // The default object goes first, while its class's functions and properties still exist; the
    // properties are deleted later, by the base destructor.
    DestroyObject(ClassDefaultObject);
    for (UFunction* Function : OwnFunctions) delete Function;
}

UClass* UClass::StaticClass()
{
    // The class of class objects. It is built by hand: it must exist before any class
    // registrant can run, and nothing spawns or reflects it.
    static UClass* MetaClass = new UClass(FBootstrap{}, "Class");
    return MetaClass;
}

bool UClass::IsChildOf(const UClass* SomeBase) const
{
    for (const UClass* C = this; C; C = C->GetSuperClass())
        if (C == SomeBase) return true;
    return false;
}

UPackage* UClass::GetPackage() const { return FindPackage(PackageName); }

FString UClass::GetClassPath() const
{
    if (HasAnyClassFlags(CLASS_CompiledFromBlueprint))
    {
        // The registry is keyed by path, so finding the path of a class takes a linear scan. A
        // generated class not registered there falls through to the package form below.
        for (const auto& [Path, Class] : Registry().GeneratedByPath)
            if (Class == this) return Path;
    }
    return PackageName.ToString() + "." + GetName();
}

void UClass::LinkToParent(UClass* InSuper, UClass* InWithin)
{
    SuperStruct = InSuper;
    ClassWithin = InWithin;
    if (InSuper)
    {
        // Only the flags in CLASS_Inherit pass down, as the parent has them at this moment; flags
        // added to the parent later don't reach this class.
        ClassFlags |= InSuper->ClassFlags & CLASS_Inherit;
        if (ClassConfigName.IsNone()) ClassConfigName = InSuper->ClassConfigName;
    }
}

void UClass::AddNativeFunction(FName Name, FNativeFuncPtr Func) { NativeFunctionLookup.Add(Name, Func); }

FNativeFuncPtr UClass::FindNativeFunction(FName Name) const
{
    const FNativeFuncPtr* Found = NativeFunctionLookup.Find(Name);
    return Found ? *Found : nullptr;
}

// The map serves lookup only. Ownership comes from AddOwnFunction, whose list the destructor
// deletes.
void UClass::AddFunctionToFunctionMap(UFunction* Function) { FuncMap.Add(Function->GetFName(), Function); }

UFunction* UClass::FindFunctionByName(FName Name) const
{
    for (const UClass* C = this; C; C = C->GetSuperClass())
        if (UFunction* const* Found = C->FuncMap.Find(Name)) return *Found;
    return nullptr;
}

UObject* UClass::GetDefaultObject(bool bCreateIfNeeded)
{
    // Without a constructor, as for an abstract native class, nothing is built and the result is
    // null.
    if (!ClassDefaultObject && bCreateIfNeeded && ClassConstructor)
    {
        if (!bLinked) StaticLink();
        UPackage* Package = GetPackage();
        const FName DefaultName(FString("Default__") + GetName());
        ClassDefaultObject = StaticConstructObject(this, Package, DefaultName, RF_Public | RF_ClassDefaultObject | RF_ArchetypeObject);
    }
    return ClassDefaultObject;
}

void UClass::PostConstructInstance(UObject*) const {}

void UClass::RegisterInPackage()
{
    UPackage* Package = FindPackage(PackageName);
    if (!Package) Package = CreatePackage(PackageName);
    // Repeating the call is harmless, and the first class registered under a name keeps it.
    if (!Package->FindClass(GetFName())) Package->AddClass(this);
}

UPackage::UPackage(FName InName) : UObject(FInternalConstruct{}, nullptr, InName, nullptr, RF_Public | RF_Standalone | RF_RootSet) {}

void UPackage::AddClass(UClass* Class) { Classes.Add(Class); }

UClass* UPackage::FindClass(FName ReflectedName) const
{
    for (UClass* Class : Classes)
        if (Class->GetFName() == ReflectedName) return Class;
    return nullptr;
}

UPackage* FindPackage(FName Name)
{
    UPackage** Found = Registry().Packages.Find(Name);
    return Found ? *Found : nullptr;
}

UPackage* CreatePackage(FName Name)
{
    if (UPackage* Existing = FindPackage(Name)) return Existing;
    UPackage* Package = new UPackage(Name);
    Registry().Packages.Add(Name, Package);
    return Package;
}

UClass* FindClassByPath(const FString& Path)
{
    if (UClass** Generated = Registry().GeneratedByPath.Find(Path)) return *Generated;
    const size_t Dot = Path.rfind('.');
    // Rejects a path with no dot, an empty package or an empty name. In
    // "/Script/Duskward.MyActorTest" the dot is at 16, so the first 16 characters name the package
    // and the text from 17 names the class.
    if (Dot == FString::npos || Dot == 0 || Dot + 1 == Path.size()) return nullptr;
    const UPackage* Package = FindPackage(FName(Path.substr(0, Dot)));
    return Package ? Package->FindClass(FName(Path.substr(Dot + 1))) : nullptr;
}

const TArray<UClass*>& GetAllClasses() { return Registry().AllClasses; }

void RegisterGeneratedClass(const FString& Path, UClass* Class) { Registry().GeneratedByPath.Add(Path, Class); }
