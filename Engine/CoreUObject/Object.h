#pragma once
// UObject: the base of every engine object. Objects made with NewObject live in memory that
// the engine allocates and zeroes before the constructor runs, are counted in the global
// object array (which weak pointers use) and are freed with DestroyObject.
#include "CoreUObject/ObjectFlags.h"
#include "Core/CoreMinimal.h"

#include <memory>

class UClass;
class UFunction;
class UProperty;
class UWorld;
class FObjectInitializer;

class UObject
{
public:
    using ThisClass = UObject;
    static UClass* StaticClass();
    /// UObject's class is complete when created; its registration just returns it.
    static UClass* StaticRegisterClass() { return StaticClass(); }

    /// Constructs from the engine's current object initializer (the "default" form).
    UObject();
    explicit UObject(const FObjectInitializer& ObjectInitializer);
    virtual ~UObject();
    UObject(const UObject&) = delete;
    UObject& operator=(const UObject&) = delete;

    UClass* GetClass() const { return ClassPrivate; }
    FName GetFName() const { return NamePrivate; }
    const FString& GetName() const { return NamePrivate.ToString(); }
    UObject* GetOuter() const { return OuterPrivate; }
    /// Outer chain joined with dots, e.g. "World.M0.CapsuleComponent".
    FString GetPathName() const;
    int32 GetUniqueID() const { return InternalIndex; }

    uint32 GetFlags() const { return ObjectFlags; }
    bool HasAnyFlags(uint32 Flags) const { return (ObjectFlags & Flags) != 0; }
    void SetFlags(uint32 Flags) { ObjectFlags |= Flags; }
    void ClearFlags(uint32 Flags) { ObjectFlags &= ~Flags; }
    bool IsTemplate() const { return HasAnyFlags(RF_ClassDefaultObject | RF_ArchetypeObject); }
    bool IsPendingKill() const { return HasAnyFlags(RF_PendingKill); }
    void MarkPendingKill() { SetFlags(RF_PendingKill); }

    bool IsA(const UClass* SomeBase) const;
    template <typename T> bool IsA() const { return IsA(T::StaticClass()); }

    /// The world this object lives in, found through its outers; none for class defaults.
    virtual UWorld* GetWorld() const;

    /// Looks a reflected function up on this object's class and its parents.
    UFunction* FindFunction(FName Name) const;
    /// Calls a reflected function with a parameter block laid out as the function's parameters.
    virtual void ProcessEvent(UFunction* Function, void* Parms);
    /// Called after a write by name (SetPropertyValue: content graphs; a script's set step)
    /// changed the reflected property Property of this object. An object that keeps data
    /// derived from a property refreshes it here; native code that writes the field itself
    /// tells the object as it sees fit.
    virtual void PostPropertyChange(const UProperty& Property) { (void)Property; }

    /// Creates a named component or other sub-object owned by this object (constructors only).
    template <typename T> T* CreateDefaultSubobject(FName SubobjectName);
    UObject* CreateDefaultSubobject(FName SubobjectName, UClass* Class);

    /// Sub-objects this object owns, in creation order.
    const TArray<UObject*>& GetOwnedSubobjects() const { return OwnedSubobjectsView; }

protected:
    struct FInternalConstruct
    {
    };
    /// For objects the engine builds itself (classes, properties, packages), outside NewObject.
    UObject(FInternalConstruct, UClass* InClass, FName InName, UObject* InOuter, uint32 InFlags);

private:
    friend class UClass;
    friend UObject* StaticConstructObject(UClass*, UObject*, FName, uint32);
    void InitFromInitializer(const FObjectInitializer& ObjectInitializer);
    void RegisterInObjectArray();

    UClass* ClassPrivate = nullptr;
    FName NamePrivate;
    UObject* OuterPrivate = nullptr;
    uint32 ObjectFlags = 0;
    int32 InternalIndex = -1;
    struct FSubobjectDeleter
    {
        void operator()(UObject* Object) const;
    };
    TArray<std::unique_ptr<UObject, FSubobjectDeleter>> OwnedSubobjects;
    TArray<UObject*> OwnedSubobjectsView;
};

/// Frees an object made by NewObject: runs its destructor and releases its memory.
void DestroyObject(UObject* Object);

/// Deleter for owning pointers to objects made by NewObject.
struct FObjectDeleter
{
    void operator()(UObject* Object) const { DestroyObject(Object); }
};
template <typename T> using TObjectOwner = std::unique_ptr<T, FObjectDeleter>;

/// Allocates zeroed memory for an object of Class and runs its construction callback.
UObject* StaticConstructObject(UClass* Class, UObject* Outer, FName Name, uint32 Flags = RF_NoFlags);

template <typename T> T* NewObject(UObject* Outer, UClass* Class, FName Name = NAME_None, uint32 Flags = RF_NoFlags)
{
    return static_cast<T*>(StaticConstructObject(Class, Outer, Name, Flags));
}
template <typename T> T* NewObject(UObject* Outer = nullptr, FName Name = NAME_None, uint32 Flags = RF_NoFlags)
{
    return NewObject<T>(Outer, T::StaticClass(), Name, Flags);
}

/// Checked downcast: none when the object is not of class T.
template <typename T> T* Cast(UObject* Object) { return Object && Object->IsA<T>() ? static_cast<T*>(Object) : nullptr; }
template <typename T> const T* Cast(const UObject* Object)
{
    return Object && Object->IsA<T>() ? static_cast<const T*>(Object) : nullptr;
}

/// The global object array: index and serial number of every live object.
namespace FUObjectArray
{
UObject* GetObject(int32 Index, int32 Serial);
int32 GetSerial(int32 Index);
int32 NumLive();
} // namespace FUObjectArray

template <typename T> T* UObject::CreateDefaultSubobject(FName SubobjectName)
{
    return static_cast<T*>(CreateDefaultSubobject(SubobjectName, T::StaticClass()));
}
