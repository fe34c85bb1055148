/*
 * Turns the registrations queued during static initialisation into finished class objects. The
 * queues, their progress counters and the list of classes waiting for a package live in one shared
 * FRegistrationState. ProcessNewlyLoadedUObjects drains the class queue first, then the function
 * queue, then builds default objects. Each registration function goes through
 * RunClassRegistration, which fills a description and turns its recorded makers into functions and
 * properties before linking the class.
 */
#include "CoreUObject/Registration.h"
#include "CoreUObject/ObjectInitializer.h"

namespace
{
struct FDeferredClass
{
    // Not owned; the registrant has to stay alive until the pass that calls it.
    const FClassRegistrant* Registrant;
    FString CppName;
};
struct FDeferredFunction
{
    FRegistrationFunction Function;
    FString CppName;
};

struct FRegistrationState
{
    TArray<FDeferredClass> DeferredClasses;
    TArray<FDeferredFunction> DeferredFunctions;
    // Index of the next entry to process. Entries are never removed: after a pass over three
    // classes this is 3, and two classes queued later are handled as entries 3 and 4.
    int32 ClassesProcessed = 0;
    int32 FunctionsProcessed = 0;
    /// Classes created but not yet registered under their package.
    TArray<UClass*> PendingPackageRegistration;
    /// Once the engine has run its first pass, new classes join their package at once.
    bool bRegisterAtCreation = false;
};

FRegistrationState& State()
{
    // Created on first use, so a static initialiser in any source file can queue an entry whatever
    // the initialisation order. It is never deleted, so it also stays usable during static
    // destruction.
    static FRegistrationState& Instance = *new FRegistrationState;
    return Instance;
}

void RegisterPendingClassesInPackages()
{
    auto& S = State();
    for (UClass* Class : S.PendingPackageRegistration) Class->RegisterInPackage();
    S.PendingPackageRegistration.Reset();
}
} // namespace

// Stores only the registrant and the name; the last two arguments are ignored.
void UClassCompiledInDefer(const FClassRegistrant* Registrant, const char* CppName, uint32, uint32)
{
    State().DeferredClasses.Add({Registrant, CppName});
}

void UObjectCompiledInDefer(FRegistrationFunction Function, const char* CppName)
{
    State().DeferredFunctions.Add({Function, CppName});
}

TArray<FString> GetDeferredClassNames()
{
    TArray<FString> Names;
    for (const auto& Entry : State().DeferredClasses) Names.Add(Entry.CppName);
    return Names;
}

TArray<FString> GetDeferredRegistrationNames()
{
    TArray<FString> Names;
    for (const auto& Entry : State().DeferredFunctions) Names.Add(Entry.CppName);
    return Names;
}

void ProcessNewlyLoadedUObjects()
{
    auto& S = State();
    // Stage one: every queued registrant creates its class object.
    for (; S.ClassesProcessed < S.DeferredClasses.Num(); ++S.ClassesProcessed)
        S.DeferredClasses[S.ClassesProcessed].Registrant->GetClass();
    // Also covers classes that were created before this pass, for example by an early StaticClass
    // call.
    RegisterPendingClassesInPackages();
    S.bRegisterAtCreation = true;

    // Stage two: registration functions in list order, then the class default objects.
    TArray<UClass*> Registered;
    // The list size is read again on each turn, so functions queued while this loop runs are
    // handled in the same pass. A class already registered as another's parent just returns its
    // cached object.
    for (; S.FunctionsProcessed < S.DeferredFunctions.Num(); ++S.FunctionsProcessed)
        Registered.Add(S.DeferredFunctions[S.FunctionsProcessed].Function());
    // Default objects wait until the whole queue has run, so their constructors find the queued
    // classes already registered.
    for (UClass* Class : Registered)
        if (!Class->HasDefaultObject()) Class->GetDefaultObject();
}

UClass* CreateNativeClass(const FClassCreationParams& Params)
{
    // The parent comes through its own registrant, so it always exists before its child.
    UClass* Super = Params.SuperClassFn ? Params.SuperClassFn() : nullptr;
    UClass* Class = new UClass(Params);
    // The root class is its own within class. Calling UObject::StaticClass here while the root is
    // being created would recurse without end, because its cached pointer is still null.
    Class->LinkToParent(Super, Super ? UObject::StaticClass() : Class);
    if (Params.NativesHook) Params.NativesHook(Class);

    auto& S = State();
    // Before the first pass the class only waits in the list. Its parent was created above, so a
    // new parent stands ahead of its child there.
    if (S.bRegisterAtCreation) Class->RegisterInPackage();
    else S.PendingPackageRegistration.Add(Class);
    return Class;
}

// --- Property list builder ------------------------------------------------------------

FPropertyListBuilder& FPropertyListBuilder::Float(FName Name, int32 Offset, uint64 Flags)
{
    // Only records how to make the property. The arguments are captured by value, and nothing is
    // created until CreateIn supplies the outer object.
    Makers.Add([=](UStruct* Outer) -> UProperty* { return new UFloatProperty(Outer, Name, Offset, Flags); });
    return *this;
}

FPropertyListBuilder& FPropertyListBuilder::Int(FName Name, int32 Offset, uint64 Flags)
{
    Makers.Add([=](UStruct* Outer) -> UProperty* { return new UIntProperty(Outer, Name, Offset, Flags); });
    return *this;
}

FPropertyListBuilder& FPropertyListBuilder::Bool(FName Name, UBoolProperty::FSetBitFn SetBit, uint64 Flags)
{
    // The local copy matters: using the member inside the lambda would capture this, and the
    // builder may be copied or moved into a function list before the maker runs.
    const int32 Size = ContainerSize;
    Makers.Add([=](UStruct* Outer) -> UProperty* { return new UBoolProperty(Outer, Name, Flags, SetBit, Size); });
    return *this;
}

FPropertyListBuilder& FPropertyListBuilder::Struct(FName Name, int32 Offset, uint64 Flags, UScriptStruct* (*StructFn)())
{
    Makers.Add([=](UStruct* Outer) -> UProperty* { return new UStructProperty(Outer, Name, Offset, Flags, StructFn()); });
    return *this;
}

FPropertyListBuilder& FPropertyListBuilder::AddObject(FName Name, int32 Offset, uint64 Flags, UClass* (*ClassFn)(), FObjectRefAccess Access)
{
    // ClassFn runs when the property is made, not when it is declared, so the referenced class
    // object is created on demand at that point.
    Makers.Add([=](UStruct* Outer) -> UProperty* { return new UObjectProperty(Outer, Name, Offset, Flags, ClassFn(), Access); });
    return *this;
}

FPropertyListBuilder& FPropertyListBuilder::AddObjectArray(FName Name, int32 Offset, uint64 Flags, UClass* (*ClassFn)(), FObjectRefAccess InnerAccess, FObjectArrayAccess Access)
{
    Makers.Add([=](UStruct* Outer) -> UProperty* {
        auto* Array = new UArrayProperty(Outer, Name, Offset, Flags, Access);
        // The element property bears the array's name and lives inside it.
        const uint64 InnerFlags = Flags & ~uint64(CPF_Edit | CPF_EditConst | CPF_DisableEditOnInstance | CPF_DisableEditOnTemplate |
                                                  CPF_BlueprintVisible | CPF_BlueprintReadOnly | CPF_Parm | CPF_OutParm | CPF_ReturnParm);
        // The offset is 0 because an element is reached through its own address, not through the
        // array's container. The mask above drops the editor, Blueprint and parameter flags, which
        // stay on the array alone; other flags pass to the element.
        Array->SetInner(new UObjectProperty(Array, Name, 0, InnerFlags, ClassFn(), InnerAccess));
        return Array;
    });
    return *this;
}

void FPropertyListBuilder::CreateIn(UStruct* Outer) const
{
    // With X, Y and Z declared, Z is added first and X last. The makers are kept, so a second call
    // would create a second set.
    for (auto It = Makers.rbegin(); It != Makers.rend(); ++It) Outer->AddCppProperty((*It)(Outer));
}

FPropertyListBuilder& FClassRegistrationDesc::Function(FName Name, uint32 Flags, int32 ParmsSize)
{
    // The returned reference points into the Functions list. Add all parameters before calling
    // Function again, since growing the list can move its elements.
    Functions.push_back({Name, Flags, ParmsSize, FPropertyListBuilder(ParmsSize)});
    return Functions.back().Params;
}

// --- Registration functions -------------------------------------------------------------

UClass* RunClassRegistration(UClass*& Cached, FRegistrationFunction ParentRegistration, UPackage* (*PackageRegistration)(),
                             UClass* (*GetClass)(), const std::function<void(FClassRegistrationDesc&)>& Describe)
{
    if (Cached) return Cached;
    // The parent is completed first, so its members are in place before this class is linked.
    if (ParentRegistration) ParentRegistration();
    if (PackageRegistration) PackageRegistration();

    UClass* Class = GetClass();
    // Cached before the description runs, so a nested call for the same class returns here instead
    // of starting again. Such a caller gets a class that isn't complete yet.
    Cached = Class;
    // Classes created with this flag, such as UObject's own, need no description and stop here.
    if (Class->HasAnyClassFlags(CLASS_Constructed)) return Class;

    // Forced registration: the class joins its package now if the engine has not done it yet.
    Class->RegisterInPackage();
    // The instance size becomes the scratch container size with which bool properties find their
    // byte and bit.
    FClassRegistrationDesc Desc(Class->GetPropertiesSize());
    if (Describe) Describe(Desc);
    Class->AddClassFlags(Desc.ClassFlags | CLASS_Constructed);

    TArray<UFunction*> Functions;
    for (const FFunctionDesc& FunctionDesc : Desc.Functions)
    {
        auto* Function = new UFunction(Class, FunctionDesc.Name, FunctionDesc.Flags, FunctionDesc.ParmsSize);
        // Looks the native function up by its reflected name, so that name has to match the one
        // known to the class.
        Function->SetNativeFunc(Class->FindNativeFunction(FunctionDesc.Name));
        FunctionDesc.Params.CreateIn(Function);
        // Parameters must exist before the function is linked.
        Function->StaticLink();
        Class->AddOwnFunction(Function);
        Functions.Add(Function);
    }
    Desc.Properties.CreateIn(Class);
    for (UFunction* Function : Functions) Class->AddFunctionToFunctionMap(Function);
    if (Desc.ExplicitConfigName) Class->SetConfigName(Desc.ExplicitConfigName);
    // Linked last, once the functions, properties and configuration name are all in place.
    Class->StaticLink();
    return Class;
}

UPackage* RegisterPackage_Engine()
{
    static UPackage* Package = nullptr;
    if (!Package)
    {
        Package = CreatePackage("/Script/Engine");
        Package->SetPackageFlags(PKG_CompiledIn);
    }
    return Package;
}

UPackage* RegisterPackage_CoreUObject()
{
    static UPackage* Package = nullptr;
    if (!Package)
    {
        Package = CreatePackage("/Script/CoreUObject");
        Package->SetPackageFlags(PKG_CompiledIn);
    }
    return Package;
}

// --- UObject's own class ------------------------------------------------------------------

UClass* UObject::StaticClass()
{
    static UClass* Class = nullptr;
    if (!Class)
    {
        // The two null pointers at the end are the parent callback and the natives hook; having no
        // parent callback is what makes this the root class.
        Class = CreateNativeClass({"/Script/CoreUObject", "Object", "UObject", sizeof(UObject), CLASS_Intrinsic | CLASS_Native | CLASS_Constructed,
                                   "Engine", &InternalConstructorDefault<UObject>, nullptr, nullptr});
    }
    return Class;
}

// --- Reflected structures -----------------------------------------------------------------

namespace
{
// Builds a structure made only of floats, using the same builder as classes and functions; the
// members are listed in declaration order.
UScriptStruct* MakeFloatStruct(FName Name, FName CppName, int32 Size, std::initializer_list<TPair<const char*, int32>> Members)
{
    auto* Struct = new UScriptStruct(Name, CppName, Size);
    FPropertyListBuilder Builder(Size);
    for (const auto& [MemberName, Offset] : Members) Builder.Float(MemberName, Offset, CPF_Edit | CPF_BlueprintVisible | CPF_PlainData);
    Builder.CreateIn(Struct);
    Struct->StaticLink();
    return Struct;
}
} // namespace

UScriptStruct* StaticStruct_Vector()
{
    // Built once and kept, so callers can recognise the vector structure by comparing pointers.
    static UScriptStruct* Struct = MakeFloatStruct("Vector", "FVector", sizeof(FVector),
                                                   {{"X", MEMBER_OFFSET(FVector, X)}, {"Y", MEMBER_OFFSET(FVector, Y)}, {"Z", MEMBER_OFFSET(FVector, Z)}});
    return Struct;
}

UScriptStruct* StaticStruct_Rotator()
{
    static UScriptStruct* Struct = MakeFloatStruct("Rotator", "FRotator", sizeof(FRotator),
                                                   {{"Pitch", MEMBER_OFFSET(FRotator, Pitch)}, {"Yaw", MEMBER_OFFSET(FRotator, Yaw)}, {"Roll", MEMBER_OFFSET(FRotator, Roll)}});
    return Struct;
}
