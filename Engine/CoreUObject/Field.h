#pragma once
// Reflection objects: fields, structures, functions, classes and packages.
#include "CoreUObject/Object.h"

class UProperty;
class UScriptStruct;

/// Something declared inside a structure or class: a property or a function.
class UField : public UObject
{
public:
    UField(UObject* InOuter, FName InName, uint32 InFlags = RF_Public | RF_Native | RF_Transient);
};

/// A structure with reflected members: the base of classes, functions and script structs.
class UStruct : public UField
{
public:
    UStruct(UObject* InOuter, FName InName, int32 InPropertiesSize, uint32 InFlags = RF_Public | RF_Native | RF_Transient);
    ~UStruct() override;

    UStruct* GetSuperStruct() const { return SuperStruct; }
    void SetSuperStruct(UStruct* InSuper) { SuperStruct = InSuper; }
    int32 GetPropertiesSize() const { return PropertiesSize; }

    /// Adds a member in front of the others, as registration does: members registered in
    /// reverse order of declaration end up listed in declaration order.
    void AddCppProperty(UProperty* Property);
    /// This structure's own properties, in declaration order (parents' not included).
    const TArray<UProperty*>& GetOwnProperties() const { return OwnProperties; }
    /// Every property, the parents' first, each in declaration order. Valid after linking.
    const TArray<UProperty*>& GetAllProperties() const { return AllProperties; }
    /// Looks a property up here and in the parents.
    UProperty* FindPropertyByName(FName Name) const;
    /// Fixes the member layout the engine uses: the full property list, parents first.
    virtual void StaticLink();
    bool IsLinked() const { return bLinked; }

protected:
    UStruct* SuperStruct = nullptr;
    int32 PropertiesSize;
    TArray<UProperty*> OwnProperties;
    TArray<UProperty*> AllProperties;
    bool bLinked = false;
};

/// A plain reflected structure such as FVector or FHitResult.
class UScriptStruct : public UStruct
{
public:
    UScriptStruct(FName InName, FName InCppName, int32 InSize);
    FName GetCppName() const { return CppName; }

private:
    FName CppName;
};

/// A native function's thunk: unpacks the parameter block and calls the member function.
using FNativeFuncPtr = void (*)(UObject* Context, void* Parms);

/// A reflected function: its parameters are its properties, laid out in a parameter block.
class UFunction : public UStruct
{
public:
    UFunction(UObject* InOuter, FName InName, uint32 InFunctionFlags, int32 InParmsSize);

    uint32 GetFunctionFlags() const { return FunctionFlags; }
    bool HasAnyFunctionFlags(uint32 Flags) const { return (FunctionFlags & Flags) != 0; }
    int32 GetParmsSize() const { return PropertiesSize; }
    FNativeFuncPtr GetNativeFunc() const { return Func; }
    void SetNativeFunc(FNativeFuncPtr InFunc) { Func = InFunc; }
    /// The parameters in declaration order (return value included).
    const TArray<UProperty*>& GetParams() const { return OwnProperties; }
    UProperty* GetReturnProperty() const;
    /// Runs the native thunk on Context.
    void Invoke(UObject* Context, void* Parms) const;

private:
    uint32 FunctionFlags;
    FNativeFuncPtr Func = nullptr;
};

class UPackage;
using FClassConstructor = void (*)(const FObjectInitializer&);

/// Everything a class registrant knows when it creates a class object.
struct FClassCreationParams
{
    const char* PackageName;   ///< "/Script/Duskward"
    const char* ReflectedName; ///< "Monster"
    const char* CppName;       ///< "AMonster"
    uint32 InstanceSize;
    uint32 CreationFlags;   ///< class flags the object is built with
    const char* ConfigName; ///< "Game", "Engine", or null to keep the parent's
    FClassConstructor Constructor;
    UClass* (*SuperClassFn)();  ///< the parent's class registrant, or null for UObject
    void (*NativesHook)(UClass*); ///< adds the native thunks by name to the new class, or null
};

/// A class object: layout, flags, configuration, construction callback, reflected members
/// and the class default object.
class UClass : public UStruct
{
public:
    UClass(const FClassCreationParams& Params);
    ~UClass() override;

    static UClass* StaticClass();

    UClass* GetSuperClass() const { return static_cast<UClass*>(SuperStruct); }
    bool IsChildOf(const UClass* SomeBase) const;
    template <typename T> bool IsChildOf() const { return IsChildOf(T::StaticClass()); }

    uint32 GetClassFlags() const { return ClassFlags; }
    bool HasAnyClassFlags(uint32 Flags) const { return (ClassFlags & Flags) != 0; }
    /// Whether objects of this class can be made: it is not abstract and has a constructor.
    bool CanConstruct() const { return !HasAnyClassFlags(CLASS_Abstract) && ClassConstructor; }
    void AddClassFlags(uint32 Flags) { ClassFlags |= Flags; }
    FName GetConfigName() const { return ClassConfigName; }
    void SetConfigName(FName Name) { ClassConfigName = Name; }
    UClass* GetWithinClass() const { return ClassWithin; }
    FName GetCppName() const { return CppName; }
    FName GetPackageName() const { return PackageName; }
    UPackage* GetPackage() const;
    /// "/Script/Package.Name" for native classes, "/Game/Path/Asset.Asset_C" for Blueprints.
    FString GetClassPath() const;
    FClassConstructor GetConstructor() const { return ClassConstructor; }
    bool IsNative() const { return HasAnyClassFlags(CLASS_Native); }

    /// Links to parent, within class, package and name (class creation).
    void LinkToParent(UClass* InSuper, UClass* InWithin);
    /// Adds a thunk that a function of this name will use once registered.
    void AddNativeFunction(FName Name, FNativeFuncPtr Func);
    FNativeFuncPtr FindNativeFunction(FName Name) const;
    void AddFunctionToFunctionMap(UFunction* Function);
    /// Own functions first, then the parents'.
    UFunction* FindFunctionByName(FName Name) const;
    /// This class's own functions in registration order.
    const TArray<UFunction*>& GetOwnFunctions() const { return OwnFunctions; }
    void AddOwnFunction(UFunction* Function) { OwnFunctions.Add(Function); }

    /// The class default object, built on first request (without a world).
    UObject* GetDefaultObject(bool bCreateIfNeeded = true);
    bool HasDefaultObject() const { return ClassDefaultObject != nullptr; }

    /// Called after the C++ constructor of every instance of this class (and its default
    /// object). Native classes do nothing; Blueprint classes apply their defaults here.
    virtual void PostConstructInstance(UObject* Object) const;

    /// Registers this class under its package, creating the package if needed.
    void RegisterInPackage();

private:
    uint32 ClassFlags;
    FName ClassConfigName;
    UClass* ClassWithin = nullptr;
    FName CppName;
    FName PackageName;
    FClassConstructor ClassConstructor;
    TMap<FName, FNativeFuncPtr> NativeFunctionLookup;
    TMap<FName, UFunction*> FuncMap;
    TArray<UFunction*> OwnFunctions;
    UObject* ClassDefaultObject = nullptr;

protected:
    struct FBootstrap
    {
    };
    UClass(FBootstrap, FName InName);
};

enum EPackageFlags : uint32
{
    PKG_None = 0,
    PKG_CompiledIn = 1u << 0,
};

struct FGuid
{
    uint32 A = 0, B = 0, C = 0, D = 0;
    bool operator==(const FGuid&) const = default;
};

/// A package: the outer of classes ("/Script/Duskward") or of content assets.
class UPackage : public UObject
{
public:
    explicit UPackage(FName InName);

    uint32 GetPackageFlags() const { return PackageFlags; }
    void SetPackageFlags(uint32 Flags) { PackageFlags |= Flags; }
    const FGuid& GetGuid() const { return Guid; }
    void SetGuid(const FGuid& InGuid) { Guid = InGuid; }

    void AddClass(UClass* Class);
    UClass* FindClass(FName ReflectedName) const;
    /// Classes in the order they were registered under this package.
    const TArray<UClass*>& GetClasses() const { return Classes; }

private:
    uint32 PackageFlags = PKG_None;
    FGuid Guid;
    TArray<UClass*> Classes;
};

/// Packages by name; the engine creates them, FindPackage never does.
UPackage* FindPackage(FName Name);
UPackage* CreatePackage(FName Name);

/// A class by path: "/Script/Duskward.MyActorTest" (native) or a loaded Blueprint class.
UClass* FindClassByPath(const FString& Path);
/// Every class object created so far, in creation order.
const TArray<UClass*>& GetAllClasses();
/// Lets the content layer register a class it generated (Blueprint) for path lookups.
void RegisterGeneratedClass(const FString& Path, UClass* Class);
