/*
 * Builds and destroys objects and keeps the global array that gives each one an index and a serial
 * number. StaticConstructObject allocates zeroed memory, pushes an initializer that the UObject
 * constructor reads for class, name, outer and flags, and runs the class's constructor callback.
 * Constructors may create sub-objects, which go through the same path one level deeper and belong
 * to their outer. Destruction frees the sub-objects, then gives the array slot back for reuse.
 */
#include "CoreUObject/Object.h"
#include "CoreUObject/Field.h"
#include "CoreUObject/ObjectInitializer.h"

#include <cstring>
#include <new>

namespace
{
// Allocation in StaticConstructObject and release in DestroyObject must use the same alignment,
// since aligned new has to be paired with the matching aligned delete.
constexpr std::align_val_t ObjectAlignment{16};

struct FObjectItem
{
    UObject* Object = nullptr;
    // Starts at 1, so the 0 that GetSerial returns for an index outside the array does not match a
    // fresh slot.
    int32 Serial = 1;
};

struct FObjectArrayState
{
    TArray<FObjectItem> Items;
    TArray<int32> FreeIndices;
    int32 Live = 0;
};

FObjectArrayState& ObjectArray()
{
    // Never destroyed: objects freed during static destruction still find their slot.
    static FObjectArrayState& State = *new FObjectArrayState;
    return State;
}

// The initializers of the objects under construction, innermost last.
thread_local const FObjectInitializer* GCurrentInitializer = nullptr;
} // namespace

UObject* FUObjectArray::GetObject(int32 Index, int32 Serial)
{
    const auto& State = ObjectArray();
    if (Index < 0 || Index >= State.Items.Num()) return nullptr;
    const FObjectItem& Item = State.Items[Index];
    // A reused slot is told apart by its serial. If the object in slot 5 with serial 1 is
    // destroyed, the slot moves to serial 2, so (5, 1) gives none even after a new object has
    // moved in, while (5, 2) finds that new object.
    return Item.Serial == Serial ? Item.Object : nullptr;
}

int32 FUObjectArray::GetSerial(int32 Index)
{
    const auto& State = ObjectArray();
    return Index >= 0 && Index < State.Items.Num() ? State.Items[Index].Serial : 0;
}

int32 FUObjectArray::NumLive() { return ObjectArray().Live; }

FObjectInitializer::FObjectInitializer(UObject* InObject, UClass* InClass, UObject* InOuter, FName InName, uint32 InFlags)
    : Object(InObject), Class(InClass), Outer(InOuter), Name(InName), Flags(InFlags), Previous(GCurrentInitializer)
{
    GCurrentInitializer = this;
}

// Initializers form a per-thread stack through Previous, so they must end in reverse order of
// creation, on the thread that made them. Once a sub-object is built, Get() answers with its
// outer's initializer again.
FObjectInitializer::~FObjectInitializer() { GCurrentInitializer = Previous; }

const FObjectInitializer& FObjectInitializer::Get()
{
    if (!GCurrentInitializer) LowLevelFatalError("FObjectInitializer::Get() called outside object construction");
    return *GCurrentInitializer;
}

UObject::UObject() { InitFromInitializer(FObjectInitializer::Get()); }

UObject::UObject(const FObjectInitializer& ObjectInitializer) { InitFromInitializer(ObjectInitializer); }

UObject::UObject(FInternalConstruct, UClass* InClass, FName InName, UObject* InOuter, uint32 InFlags)
    : ClassPrivate(InClass), NamePrivate(InName), OuterPrivate(InOuter), ObjectFlags(InFlags)
{
    RegisterInObjectArray();
}

void UObject::InitFromInitializer(const FObjectInitializer& ObjectInitializer)
{
    ClassPrivate = ObjectInitializer.GetClass();
    NamePrivate = ObjectInitializer.GetName();
    OuterPrivate = ObjectInitializer.GetOuter();
    ObjectFlags = ObjectInitializer.GetFlags();
    RegisterInObjectArray();
}

void UObject::RegisterInObjectArray()
{
    auto& State = ObjectArray();
    if (!State.FreeIndices.empty())
    {
        // The serial is left alone here because the destructor already raised it when the slot was
        // freed.
        InternalIndex = State.FreeIndices.Pop();
    }
    else
    {
        InternalIndex = State.Items.Num();
        State.Items.Add({});
    }
    State.Items[InternalIndex].Object = this;
    ++State.Live;
}

UObject::~UObject()
{
    // Sub-objects go first, newest first, while their outer is still whole.
    while (!OwnedSubobjects.empty()) OwnedSubobjects.pop_back();
    auto& State = ObjectArray();
    // The slot is released only if it still points to this object, so another object's entry is
    // not cleared by mistake.
    if (InternalIndex >= 0 && InternalIndex < State.Items.Num() && State.Items[InternalIndex].Object == this)
    {
        State.Items[InternalIndex].Object = nullptr;
        ++State.Items[InternalIndex].Serial;
        State.FreeIndices.Add(InternalIndex);
        --State.Live;
    }
}

void UObject::FSubobjectDeleter::operator()(UObject* Object) const { DestroyObject(Object); }

FString UObject::GetPathName() const
{
    // A package ends the path and is left out of it, so an object directly inside a package is
    // known by its bare name.
    if (!OuterPrivate || OuterPrivate->IsA<UPackage>()) return GetName();
    return OuterPrivate->GetPathName() + "." + GetName();
}

bool UObject::IsA(const UClass* SomeBase) const { return ClassPrivate && ClassPrivate->IsChildOf(SomeBase); }

UWorld* UObject::GetWorld() const { return OuterPrivate ? OuterPrivate->GetWorld() : nullptr; }

UFunction* UObject::FindFunction(FName Name) const { return ClassPrivate ? ClassPrivate->FindFunctionByName(Name) : nullptr; }

void UObject::ProcessEvent(UFunction* Function, void* Parms)
{
    check(Function);
    Function->Invoke(this, Parms);
}

UObject* UObject::CreateDefaultSubobject(FName SubobjectName, UClass* Class)
{
    check(Class);
    // The flags of this object are already set when a derived constructor body runs, so
    // IsTemplate() is reliable here. Sub-objects of a class default object or archetype become
    // archetypes themselves.
    const uint32 Flags = RF_DefaultSubObject | (IsTemplate() ? uint32(RF_ArchetypeObject) : 0u);
    UObject* Subobject = StaticConstructObject(Class, this, SubobjectName, Flags);
    // From here on this object owns the sub-object and destroys it in its own destructor; nobody
    // else may pass it to DestroyObject. The view holds plain pointers in the same order.
    OwnedSubobjects.emplace_back(Subobject);
    OwnedSubobjectsView.Add(Subobject);
    return Subobject;
}

UObject* StaticConstructObject(UClass* Class, UObject* Outer, FName Name, uint32 Flags)
{
    check(Class && Class->GetConstructor());
    // The class's size covers its derived fields; the lower bound guarantees room for the UObject
    // part itself.
    const size_t Size = FMath::Max<size_t>(Class->GetPropertiesSize(), sizeof(UObject));
    void* Memory = ::operator new(Size, ObjectAlignment);
    std::memset(Memory, 0, Size);
    UObject* Object = static_cast<UObject*>(Memory);
    {
        // The inner scope removes this initializer before PostConstructInstance runs, so code
        // called from there can no longer reach it through FObjectInitializer::Get().
        const FObjectInitializer Initializer(Object, Class, Outer, Name, Flags);
        Class->GetConstructor()(Initializer);
    }
    Class->PostConstructInstance(Object);
    return Object;
}

void DestroyObject(UObject* Object)
{
    if (!Object) return;
    // The destructor is virtual, so the derived parts are destroyed too. The memory is then
    // released through the same pointer, which requires UObject to sit at the very start of each
    // object.
    Object->~UObject();
    ::operator delete(static_cast<void*>(Object), ObjectAlignment);
}
