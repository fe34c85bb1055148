#pragma once
// Reflected property kinds: a property knows its name, its place in the object (or in a
// function's parameter block), its flags and how to read and write its value there.
#include "CoreUObject/Field.h"

#include <cstring>

class FArchive
{
public:
    virtual ~FArchive() = default;
    /// Moves Num bytes to or from the archive.
    virtual void Serialize(void* Data, int64 Num) = 0;
};

class UProperty : public UField
{
public:
    UProperty(UObject* InOuter, FName InName, int32 InOffset, uint64 InFlags, int32 InElementSize);

    int32 GetOffset() const { return Offset; }
    int32 GetElementSize() const { return ElementSize; }
    uint64 GetPropertyFlags() const { return PropertyFlags; }
    bool HasAnyPropertyFlags(uint64 Flags) const { return (PropertyFlags & Flags) != 0; }
    bool HasAllPropertyFlags(uint64 Flags) const { return (PropertyFlags & Flags) == Flags; }

    void* ContainerPtrToValuePtr(void* Container) const { return static_cast<uint8*>(Container) + Offset; }
    const void* ContainerPtrToValuePtr(const void* Container) const { return static_cast<const uint8*>(Container) + Offset; }

    /// The kind's engine name, such as "FloatProperty".
    virtual const char* GetKindName() const = 0;
    /// Copies the value from one container to another of the same layout.
    virtual void CopyValueInContainer(void* Dest, const void* Src) const = 0;

    // Engine operations every kind is meant to override; the base bodies are placeholders.
    virtual FString GetCPPType() const;
    virtual FString GetCPPTypeForwardDeclaration() const;
    virtual bool Identical(const void* A, const void* B) const;
    virtual void SerializeItem(FArchive& Ar, void* Value) const;
    virtual void ExportTextItem(FString& ValueStr, const void* PropertyValue) const;
    virtual const char* ImportText(const char* Buffer, void* Data) const;

protected:
    int32 Offset;
    int32 ElementSize;
    uint64 PropertyFlags;
};

/// A plain number of type TNumber (float, int32) at its place in the container.
template <typename TNumber> class TNumericProperty : public UProperty
{
public:
    TNumericProperty(UObject* InOuter, FName InName, int32 InOffset, uint64 InFlags)
        : UProperty(InOuter, InName, InOffset, InFlags, sizeof(TNumber))
    {
    }
    TNumber GetValue(const void* Container) const
    {
        TNumber Value;
        std::memcpy(&Value, ContainerPtrToValuePtr(Container), sizeof(TNumber));
        return Value;
    }
    void SetValue(void* Container, TNumber Value) const { std::memcpy(ContainerPtrToValuePtr(Container), &Value, sizeof(TNumber)); }
    void CopyValueInContainer(void* Dest, const void* Src) const override { SetValue(Dest, GetValue(Src)); }
    FString GetCPPTypeForwardDeclaration() const override { return {}; }
    bool Identical(const void* A, const void* B) const override { return *static_cast<const TNumber*>(A) == *static_cast<const TNumber*>(B); }
    void SerializeItem(FArchive& Ar, void* Value) const override { Ar.Serialize(Value, sizeof(TNumber)); }
};

class UFloatProperty : public TNumericProperty<float>
{
public:
    using TNumericProperty::TNumericProperty;
    const char* GetKindName() const override { return "FloatProperty"; }
    FString GetCPPType() const override { return "float"; }
    void ExportTextItem(FString& ValueStr, const void* PropertyValue) const override;
    const char* ImportText(const char* Buffer, void* Data) const override;
};

class UIntProperty : public TNumericProperty<int32>
{
public:
    using TNumericProperty::TNumericProperty;
    const char* GetKindName() const override { return "IntProperty"; }
    FString GetCPPType() const override { return "int32"; }
    void ExportTextItem(FString& ValueStr, const void* PropertyValue) const override;
    const char* ImportText(const char* Buffer, void* Data) const override;
};

/// A one-byte bool. Registered with a setter; the engine calls it on a zeroed scratch
/// container to find the byte and the bit that the setter writes.
class UBoolProperty : public UProperty
{
public:
    using FSetBitFn = void (*)(void* Container);
    UBoolProperty(UObject* InOuter, FName InName, uint64 InFlags, FSetBitFn SetBit, int32 ContainerSize);
    /// A whole one-byte bool at a known offset (a Blueprint variable, laid out at load time).
    UBoolProperty(UObject* InOuter, FName InName, int32 InOffset, uint64 InFlags);
    const char* GetKindName() const override { return "BoolProperty"; }
    bool GetValue(const void* Container) const;
    void SetValue(void* Container, bool bValue) const;
    uint8 GetFieldMask() const { return FieldMask; }
    void CopyValueInContainer(void* Dest, const void* Src) const override { SetValue(Dest, GetValue(Src)); }
    FString GetCPPType() const override { return "bool"; }
    FString GetCPPTypeForwardDeclaration() const override { return {}; }
    bool Identical(const void* A, const void* B) const override;
    void SerializeItem(FArchive& Ar, void* Value) const override { Ar.Serialize(Value, 1); }
    void ExportTextItem(FString& ValueStr, const void* PropertyValue) const override;
    const char* ImportText(const char* Buffer, void* Data) const override;

private:
    uint8 FieldMask = 0;
};

/// How to read and write one typed object reference (T*) through an untyped address.
struct FObjectRefAccess
{
    UObject* (*Get)(const void* ValuePtr);
    void (*Set)(void* ValuePtr, UObject* Value);
};
template <typename T> FObjectRefAccess MakeObjectRefAccess()
{
    return {[](const void* P) -> UObject* { return *static_cast<T* const*>(P); },
            [](void* P, UObject* V) { *static_cast<T**>(P) = static_cast<T*>(V); }};
}

/// A reference to an object of PropertyClass (or a class derived from it).
class UObjectProperty : public UProperty
{
public:
    UObjectProperty(UObject* InOuter, FName InName, int32 InOffset, uint64 InFlags, UClass* InPropertyClass, FObjectRefAccess InAccess);
    const char* GetKindName() const override { return "ObjectProperty"; }
    UClass* GetPropertyClass() const { return PropertyClass; }
    UObject* GetValue(const void* Container) const { return Access.Get(ContainerPtrToValuePtr(Container)); }
    /// Stores Value unless it is of the wrong class; returns whether it was stored.
    bool SetValue(void* Container, UObject* Value) const;
    bool Accepts(const UObject* Value) const;
    const FObjectRefAccess& GetAccess() const { return Access; }
    void CopyValueInContainer(void* Dest, const void* Src) const override { SetValue(Dest, GetValue(Src)); }
    FString GetCPPType() const override;
    FString GetCPPTypeForwardDeclaration() const override;
    bool Identical(const void* A, const void* B) const override { return GetValue(A) == GetValue(B); }
    void SerializeItem(FArchive& Ar, void* Value) const override;
    void ExportTextItem(FString& ValueStr, const void* PropertyValue) const override;
    const char* ImportText(const char* Buffer, void* Data) const override;

private:
    UClass* PropertyClass;
    FObjectRefAccess Access;
};

/// How to reach the elements of one typed TArray<T*> through an untyped address.
struct FObjectArrayAccess
{
    int32 (*Num)(const void* ArrayPtr);
    UObject* (*Get)(const void* ArrayPtr, int32 Index);
    void (*Set)(void* ArrayPtr, int32 Index, UObject* Value);
    void (*SetNum)(void* ArrayPtr, int32 Num);
};
template <typename T> FObjectArrayAccess MakeObjectArrayAccess()
{
    using FArray = TArray<T*>;
    return {[](const void* A) { return static_cast<const FArray*>(A)->Num(); },
            [](const void* A, int32 I) -> UObject* { return (*static_cast<const FArray*>(A))[I]; },
            [](void* A, int32 I, UObject* V) { (*static_cast<FArray*>(A))[I] = static_cast<T*>(V); },
            [](void* A, int32 N) { static_cast<FArray*>(A)->resize(static_cast<size_t>(N)); }};
}

/// A dynamic array of object references; Inner describes one element.
class UArrayProperty : public UProperty
{
public:
    UArrayProperty(UObject* InOuter, FName InName, int32 InOffset, uint64 InFlags, FObjectArrayAccess InAccess);
    const char* GetKindName() const override { return "ArrayProperty"; }
    /// The element property (same name as the array), created by the registration.
    UObjectProperty* GetInner() const { return Inner; }
    void SetInner(UObjectProperty* InInner) { Inner = InInner; }
    TArray<UObject*> GetValue(const void* Container) const;
    /// Replaces the whole array; fails without change if an element is of the wrong class.
    bool SetValue(void* Container, const TArray<UObject*>& Values) const;
    const FObjectArrayAccess& GetAccess() const { return Access; }
    void CopyValueInContainer(void* Dest, const void* Src) const override { SetValue(Dest, GetValue(Src)); }
    FString GetCPPType() const override;
    FString GetCPPTypeForwardDeclaration() const override;
    bool Identical(const void* A, const void* B) const override { return GetValue(A) == GetValue(B); }
    void SerializeItem(FArchive& Ar, void* Value) const override;
    void ExportTextItem(FString& ValueStr, const void* PropertyValue) const override;
    const char* ImportText(const char* Buffer, void* Data) const override;

private:
    FObjectArrayAccess Access;
    UObjectProperty* Inner = nullptr;
};

/// A value of a reflected structure (a vector, a hit result, post-process settings).
class UStructProperty : public UProperty
{
public:
    UStructProperty(UObject* InOuter, FName InName, int32 InOffset, uint64 InFlags, UScriptStruct* InStruct);
    const char* GetKindName() const override { return "StructProperty"; }
    UScriptStruct* GetStruct() const { return Struct; }
    void CopyValueInContainer(void* Dest, const void* Src) const override;
    FString GetCPPType() const override;
    FString GetCPPTypeForwardDeclaration() const override;
    bool Identical(const void* A, const void* B) const override;
    void SerializeItem(FArchive& Ar, void* Value) const override;
    void ExportTextItem(FString& ValueStr, const void* PropertyValue) const override;
    const char* ImportText(const char* Buffer, void* Data) const override;

private:
    UScriptStruct* Struct;
};
