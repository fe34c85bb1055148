#pragma once
// Static registration of native classes, in two stages as the engine drives it:
// class registrants create the class objects, registration functions complete them
// (flags, functions, properties, link). Both are queued in deferred lists during static
// initialisation and processed by ProcessNewlyLoadedUObjects at engine start-up.
#include "CoreUObject/ObjectInitializer.h"
#include "CoreUObject/Property.h"

#include <cstddef>
#include <type_traits>
#include <functional>

/// A class registrant: one virtual operation that creates the class object on the first
/// call and returns the same object on every later call.
class FClassRegistrant
{
public:
    virtual ~FClassRegistrant() = default;
    virtual UClass* GetClass() const = 0;
};

template <typename T> class TClassRegistrant final : public FClassRegistrant
{
public:
    UClass* GetClass() const override { return T::StaticClass(); }
};

using FRegistrationFunction = UClass* (*)();

/// Appends to the engine's deferred class registrations (size and checksum are kept only
/// for the record, as the engine asks for them).
void UClassCompiledInDefer(const FClassRegistrant* Registrant, const char* CppName, uint32 InstanceSize, uint32 Checksum);
/// Appends to the engine's deferred registration functions.
void UObjectCompiledInDefer(FRegistrationFunction Function, const char* CppName);

/// The engine's start-up pass over the deferred lists: create every class object, register
/// them under their packages, run the registration functions in list order, then build the
/// class default objects. Later calls process only what was queued since.
void ProcessNewlyLoadedUObjects();

/// Names of the deferred registrations, in list order (for tools and tests).
TArray<FString> GetDeferredClassNames();
TArray<FString> GetDeferredRegistrationNames();

/// Creates a class object: constructs it from Params and links it to its parent and the
/// within class; runs the native-function hook. Used by each class's StaticClass.
UClass* CreateNativeClass(const FClassCreationParams& Params);

template <typename T> void InternalConstructorWithInitializer(const FObjectInitializer& X)
{
    if constexpr (!std::is_abstract_v<T>) new (X.GetObj()) T(X);
}
template <typename T> void InternalConstructorDefault(const FObjectInitializer& X)
{
    if constexpr (!std::is_abstract_v<T>) new (X.GetObj()) T();
}
/// Classes with pure virtual operations have no construction callback (and no default object).
template <typename T> constexpr FClassConstructor InternalConstructorFor(void (*Constructor)(const FObjectInitializer&))
{
    if constexpr (std::is_abstract_v<T>) return nullptr;
    else return Constructor;
}

/// Declares a class's reflection entry points inside its body.
#define DECLARE_CLASS(TClass, TSuperClass)                                                             \
public:                                                                                                \
    using Super = TSuperClass;                                                                         \
    using ThisClass = TClass;                                                                          \
    /** The C++ name, prefix letter included ("AMonster"). */                                        \
    static constexpr const char CppClassName[] = #TClass;                                              \
    /** The class object; created on first use (the class registrant's operation). */                \
    static UClass* StaticClass();                                                                      \
    /** Completes the reflection of the class; safe to call any number of times. */                   \
    static UClass* StaticRegisterClass();                                                              \
                                                                                                       \
private:                                                                                               \
    friend struct FReflection_##TClass;                                                                \
                                                                                                       \
public:

/// Defines StaticClass for a class. Form is WithInitializer or Default; Config may be null
/// to inherit the parent's; NativesHook may be null.
#define IMPLEMENT_CLASS(TClass, Package, ReflectedName, CreationFlags, Config, Form, NativesHook)   \
    UClass* TClass::StaticClass()                                                                      \
    {                                                                                                  \
        static UClass* Class = nullptr;                                                                \
        if (!Class)                                                                                    \
        {                                                                                              \
            Class = CreateNativeClass({Package, ReflectedName, #TClass, sizeof(TClass), CreationFlags,  \
                                       Config, InternalConstructorFor<TClass>(&InternalConstructor##Form<TClass>), \
                                       &TClass::Super::StaticClass, NativesHook});                     \
        }                                                                                              \
        return Class;                                                                                  \
    }

/// Offset of a member inside a class or parameter block.
#define MEMBER_OFFSET(Type, Member)                                                                    \
    ([]() {                                                                                            \
        _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"")       \
        constexpr int32 Offset = static_cast<int32>(offsetof(Type, Member));                           \
        _Pragma("GCC diagnostic pop") return Offset;                                                   \
    }())

/// A bool setter for UBoolProperty, writing through the member's offset.
#define BOOL_SETTER(Type, Member)                                                                      \
    [](void* Container) { *reinterpret_cast<bool*>(static_cast<uint8*>(Container) + MEMBER_OFFSET(Type, Member)) = true; }

/// Collects the reflected members of a class, function or structure in declaration order
/// and creates them in reverse order, as the registration steps require.
class FPropertyListBuilder
{
public:
    explicit FPropertyListBuilder(int32 InContainerSize) : ContainerSize(InContainerSize) {}

    FPropertyListBuilder& Float(FName Name, int32 Offset, uint64 Flags);
    FPropertyListBuilder& Int(FName Name, int32 Offset, uint64 Flags);
    FPropertyListBuilder& Bool(FName Name, UBoolProperty::FSetBitFn SetBit, uint64 Flags);
    FPropertyListBuilder& Struct(FName Name, int32 Offset, uint64 Flags, UScriptStruct* (*StructFn)());
    template <typename T> FPropertyListBuilder& Object(FName Name, int32 Offset, uint64 Flags)
    {
        return AddObject(Name, Offset, Flags, &T::StaticClass, MakeObjectRefAccess<T>());
    }
    template <typename T> FPropertyListBuilder& ObjectArray(FName Name, int32 Offset, uint64 Flags)
    {
        return AddObjectArray(Name, Offset, Flags, &T::StaticClass, MakeObjectRefAccess<T>(), MakeObjectArrayAccess<T>());
    }

    /// Creates the collected properties inside Outer, last declared first.
    void CreateIn(UStruct* Outer) const;

private:
    FPropertyListBuilder& AddObject(FName Name, int32 Offset, uint64 Flags, UClass* (*ClassFn)(), FObjectRefAccess Access);
    FPropertyListBuilder& AddObjectArray(FName Name, int32 Offset, uint64 Flags, UClass* (*ClassFn)(), FObjectRefAccess InnerAccess, FObjectArrayAccess Access);

    int32 ContainerSize;
    TArray<std::function<UProperty*(UStruct* Outer)>> Makers;
};

/// One reflected function: name, flags, thunk name and parameters.
struct FFunctionDesc
{
    FName Name;
    uint32 Flags;
    int32 ParmsSize;
    FPropertyListBuilder Params;
};

/// The body of a registration function: the class flags, reflected functions and
/// properties of one class. Run by RunClassRegistration.
struct FClassRegistrationDesc
{
    explicit FClassRegistrationDesc(int32 InstanceSize) : Properties(InstanceSize) {}

    uint32 ClassFlags = CLASS_None;
    /// Set for classes whose registration assigns their configuration name again.
    const char* ExplicitConfigName = nullptr;
    TArray<FFunctionDesc> Functions;
    FPropertyListBuilder Properties;
    /// Adds a function; add its parameters to the returned builder in declaration order.
    FPropertyListBuilder& Function(FName Name, uint32 Flags, int32 ParmsSize);
};

/// The common steps of a registration function. Cached is the function's own cache;
/// ParentRegistration and PackageRegistration run first; GetClass is the class registrant;
/// Describe fills the description and runs only when the class is not yet constructed.
UClass* RunClassRegistration(UClass*& Cached, FRegistrationFunction ParentRegistration, UPackage* (*PackageRegistration)(),
                             UClass* (*GetClass)(), const std::function<void(FClassRegistrationDesc&)>& Describe);

/// Registration of engine classes with no reflected members of their own.
UPackage* RegisterPackage_Engine();
UPackage* RegisterPackage_CoreUObject();

/// Reflected structures, built on first use.
UScriptStruct* StaticStruct_Vector();
UScriptStruct* StaticStruct_Rotator();
