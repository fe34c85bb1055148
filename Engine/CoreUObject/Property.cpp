/*
 * Gives typed access to reflected fields of objects and structs: reading, writing, comparing,
 * serializing and converting to and from text. Methods that take a container add the property's
 * offset to find the field, while Identical, SerializeItem, ExportTextItem and ImportText take the
 * address of the value itself. Arrays and structs build on the same operations by visiting their
 * elements or members. ImportText returns the position after the text it used, or null on failure,
 * which lets a struct parse its members one after another.
 */
#include "CoreUObject/Property.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

UProperty::UProperty(UObject* InOuter, FName InName, int32 InOffset, uint64 InFlags, int32 InElementSize)
    : UField(InOuter, InName), Offset(InOffset), ElementSize(InElementSize), PropertyFlags(InFlags)
{
}

// The base class has no behaviour of its own for these operations; a concrete property type has to
// override the ones that are called on it.
FString UProperty::GetCPPType() const { PURE_VIRTUAL(UProperty::GetCPPType); }
FString UProperty::GetCPPTypeForwardDeclaration() const { PURE_VIRTUAL(UProperty::GetCPPTypeForwardDeclaration); }
bool UProperty::Identical(const void*, const void*) const { PURE_VIRTUAL(UProperty::Identical); }
void UProperty::SerializeItem(FArchive&, void*) const { PURE_VIRTUAL(UProperty::SerializeItem); }
void UProperty::ExportTextItem(FString&, const void*) const { PURE_VIRTUAL(UProperty::ExportTextItem); }
const char* UProperty::ImportText(const char*, void*) const { PURE_VIRTUAL(UProperty::ImportText); }

// --- FloatProperty ------------------------------------------------------------------

void UFloatProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue) const
{
    char Buffer[32];
    // Nine significant digits are enough for a 32-bit float to survive the trip through text and
    // back. For example, 0.1f is written as 0.100000001.
    std::snprintf(Buffer, sizeof(Buffer), "%.9g", static_cast<double>(*static_cast<const float*>(PropertyValue)));
    ValueStr += Buffer;
}

const char* UFloatProperty::ImportText(const char* Buffer, void* Data) const
{
    char* End = nullptr;
    const float Value = std::strtof(Buffer, &End);
    // When no number could be read, strtof leaves End at the start; the field then keeps its old
    // value.
    if (End == Buffer) return nullptr;
    *static_cast<float*>(Data) = Value;
    return End;
}

// --- IntProperty --------------------------------------------------------------------

void UIntProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue) const
{
    ValueStr += std::to_string(*static_cast<const int32*>(PropertyValue));
}

const char* UIntProperty::ImportText(const char* Buffer, void* Data) const
{
    char* End = nullptr;
    const long Value = std::strtol(Buffer, &End, 10);
    // As for floats, no digits means failure and an untouched field. Parsing stops at the first
    // character that is not part of the number, so "12,Y=3" yields 12 and returns the position of
    // the comma.
    if (End == Buffer) return nullptr;
    *static_cast<int32*>(Data) = static_cast<int32>(Value);
    return End;
}

// --- BoolProperty -------------------------------------------------------------------

namespace
{
// Runs the setter on a zeroed scratch container and finds the byte and bit it wrote.
void FindBoolByte(UBoolProperty::FSetBitFn SetBit, int32 ContainerSize, int32& OutOffset, uint8& OutMask)
{
    // The setter has to turn on exactly one bool within ContainerSize bytes. The scratch memory
    // starts zeroed and no constructor runs on it, so the first non-zero byte must be the one the
    // setter wrote. A bool at byte 12 stored as 1 gives offset 12 and mask 1.
    check(SetBit && ContainerSize > 0);
    auto Scratch = std::make_unique<uint8[]>(static_cast<size_t>(ContainerSize));
    SetBit(Scratch.get());
    for (int32 Index = 0; Index < ContainerSize; ++Index)
    {
        if (Scratch[Index] != 0)
        {
            OutOffset = Index;
            OutMask = Scratch[Index];
            return;
        }
    }
    LowLevelFatalError("Bool property setter wrote nothing");
}
} // namespace

UBoolProperty::UBoolProperty(UObject* InOuter, FName InName, uint64 InFlags, FSetBitFn SetBit, int32 ContainerSize)
    : UProperty(InOuter, InName, 0, InFlags, 1)
{
    // The base was given offset 0 only as a placeholder; the real offset and the mask are found
    // here.
    FindBoolByte(SetBit, ContainerSize, Offset, FieldMask);
}

UBoolProperty::UBoolProperty(UObject* InOuter, FName InName, int32 InOffset, uint64 InFlags) : UProperty(InOuter, InName, InOffset, InFlags, 1)
{
    // With a known offset there is no setter to probe, and a true bool is stored as the byte value
    // 1.
    FieldMask = 1;
}

bool UBoolProperty::GetValue(const void* Container) const
{
    return (*static_cast<const uint8*>(ContainerPtrToValuePtr(Container)) & FieldMask) != 0;
}

void UBoolProperty::SetValue(void* Container, bool bValue) const
{
    // Engine bools are whole one-byte bools: write 1 or 0, never a stray bit.
    *static_cast<uint8*>(ContainerPtrToValuePtr(Container)) = bValue ? FieldMask : 0;
}

bool UBoolProperty::Identical(const void* A, const void* B) const
{
    // Both sides are reduced to true or false before comparing, so bits outside the mask make no
    // difference.
    return ((*static_cast<const uint8*>(A) & FieldMask) != 0) == ((*static_cast<const uint8*>(B) & FieldMask) != 0);
}

void UBoolProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue) const
{
    ValueStr += (*static_cast<const uint8*>(PropertyValue) & FieldMask) ? "True" : "False";
}

const char* UBoolProperty::ImportText(const char* Buffer, void* Data) const
{
    // The words are case-sensitive, and what follows them is left for the caller to check. Any
    // other text, such as "true" or "1", fails without touching the field.
    if (std::strncmp(Buffer, "True", 4) == 0)
    {
        *static_cast<uint8*>(Data) = FieldMask;
        return Buffer + 4;
    }
    if (std::strncmp(Buffer, "False", 5) == 0)
    {
        *static_cast<uint8*>(Data) = 0;
        return Buffer + 5;
    }
    return nullptr;
}

// --- ObjectProperty -----------------------------------------------------------------

UObjectProperty::UObjectProperty(UObject* InOuter, FName InName, int32 InOffset, uint64 InFlags, UClass* InPropertyClass, FObjectRefAccess InAccess)
    : UProperty(InOuter, InName, InOffset, InFlags, sizeof(void*)), PropertyClass(InPropertyClass), Access(InAccess)
{
}

// None fits every reference property; any other object must be of PropertyClass or a class derived
// from it.
bool UObjectProperty::Accepts(const UObject* Value) const { return !Value || Value->IsA(PropertyClass); }

bool UObjectProperty::SetValue(void* Container, UObject* Value) const
{
    // A value of the wrong class is refused before the write, so the field keeps its old
    // reference.
    if (!Accepts(Value)) return false;
    Access.Set(ContainerPtrToValuePtr(Container), Value);
    return true;
}

FString UObjectProperty::GetCPPType() const { return PropertyClass->GetCppName().ToString() + "*"; }
FString UObjectProperty::GetCPPTypeForwardDeclaration() const { return "class " + PropertyClass->GetCppName().ToString() + ";"; }

void UObjectProperty::SerializeItem(FArchive& Ar, void* Value) const
{
    UObject* Object = Access.Get(Value);
    // A reference is passed to the archive as the object's index in the global object array.
    // Indices start at 0, so -1 can stand for none. An index has meaning only while that object
    // lives, because its slot is reused afterwards.
    int32 Id = Object ? Object->GetUniqueID() : -1;
    Ar.Serialize(&Id, sizeof(Id));
}

void UObjectProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue) const
{
    const UObject* Object = Access.Get(PropertyValue);
    ValueStr += Object ? Object->GetPathName() : "None";
}

const char* UObjectProperty::ImportText(const char* Buffer, void* Data) const
{
    // Only "None" can be read back without a world to look names up in.
    if (std::strncmp(Buffer, "None", 4) != 0) return nullptr;
    // Goes through the access callbacks, as every read and write of the reference does here, so
    // this class need not know how the field stores it.
    Access.Set(Data, nullptr);
    return Buffer + 4;
}

// --- ArrayProperty ------------------------------------------------------------------

UArrayProperty::UArrayProperty(UObject* InOuter, FName InName, int32 InOffset, uint64 InFlags, FObjectArrayAccess InAccess)
    : UProperty(InOuter, InName, InOffset, InFlags, sizeof(TArray<void*>)), Access(InAccess)
{
}

TArray<UObject*> UArrayProperty::GetValue(const void* Container) const
{
    const void* Array = ContainerPtrToValuePtr(Container);
    // The result is a separate list of pointers; adding to it or removing from it does not change
    // the property.
    TArray<UObject*> Out;
    const int32 Num = Access.Num(Array);
    for (int32 Index = 0; Index < Num; ++Index) Out.Add(Access.Get(Array, Index));
    return Out;
}

bool UArrayProperty::SetValue(void* Container, const TArray<UObject*>& Values) const
{
    // All values are checked before the array is resized, so a refused call changes nothing. With
    // three values of which the second has the wrong class, the old contents and length stay.
    // Inner describes the elements and must be set before this is called.
    for (const UObject* Value : Values)
        if (!Inner->Accepts(Value)) return false;
    void* Array = ContainerPtrToValuePtr(Container);
    Access.SetNum(Array, Values.Num());
    for (int32 Index = 0; Index < Values.Num(); ++Index) Access.Set(Array, Index, Values[Index]);
    return true;
}

FString UArrayProperty::GetCPPType() const { return "TArray<" + Inner->GetCPPType() + ">"; }
// Only the element's class needs declaring; for an inner type of UObject* the result is "class
// UObject;".
FString UArrayProperty::GetCPPTypeForwardDeclaration() const { return Inner->GetCPPTypeForwardDeclaration(); }

void UArrayProperty::SerializeItem(FArchive& Ar, void* Value) const
{
    int32 Num = Access.Num(Value);
    // The count goes first, so the number of ids that follow is known. An array holding the object
    // with index 7 and an empty reference gives 2, 7, -1.
    Ar.Serialize(&Num, sizeof(Num));
    for (int32 Index = 0; Index < Num; ++Index)
    {
        UObject* Element = Access.Get(Value, Index);
        int32 Id = Element ? Element->GetUniqueID() : -1;
        Ar.Serialize(&Id, sizeof(Id));
    }
}

void UArrayProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue) const
{
    // An empty array gives "()", and one with an object and an empty reference gives, for example,
    // "(World.M0,None)".
    ValueStr += "(";
    const int32 Num = Access.Num(PropertyValue);
    for (int32 Index = 0; Index < Num; ++Index)
    {
        if (Index > 0) ValueStr += ",";
        const UObject* Element = Access.Get(PropertyValue, Index);
        ValueStr += Element ? Element->GetPathName() : "None";
    }
    ValueStr += ")";
}

const char* UArrayProperty::ImportText(const char* Buffer, void* Data) const
{
    // Element paths cannot be turned back into objects here, so only the empty list is accepted.
    // Any other text fails and leaves the array as it was.
    if (std::strncmp(Buffer, "()", 2) != 0) return nullptr;
    Access.SetNum(Data, 0);
    return Buffer + 2;
}

// --- StructProperty -----------------------------------------------------------------

UStructProperty::UStructProperty(UObject* InOuter, FName InName, int32 InOffset, uint64 InFlags, UScriptStruct* InStruct)
    : UProperty(InOuter, InName, InOffset, InFlags, InStruct->GetPropertiesSize()), Struct(InStruct)
{
}

void UStructProperty::CopyValueInContainer(void* Dest, const void* Src) const
{
    void* DestValue = ContainerPtrToValuePtr(Dest);
    const void* SrcValue = ContainerPtrToValuePtr(Src);
    // Member offsets count from the start of the struct, so the struct's address serves as the
    // container for its members. With the struct at offset 32 and a member at offset 8, the member
    // is copied at byte 40 of the outer object. Bytes that no member property covers are not
    // copied.
    for (UProperty* Member : Struct->GetAllProperties()) Member->CopyValueInContainer(DestValue, SrcValue);
}

FString UStructProperty::GetCPPType() const { return Struct->GetCppName().ToString(); }
FString UStructProperty::GetCPPTypeForwardDeclaration() const { return "struct " + Struct->GetCppName().ToString() + ";"; }

bool UStructProperty::Identical(const void* A, const void* B) const
{
    // Comparing member by member ignores padding and unreflected fields, which a comparison of raw
    // bytes would not. A struct without reflected members counts as equal.
    for (UProperty* Member : Struct->GetAllProperties())
        if (!Member->Identical(Member->ContainerPtrToValuePtr(A), Member->ContainerPtrToValuePtr(B))) return false;
    return true;
}

void UStructProperty::SerializeItem(FArchive& Ar, void* Value) const
{
    // Neither names nor a member count are passed along, so the data makes sense only with the
    // same members in the same order.
    for (UProperty* Member : Struct->GetAllProperties()) Member->SerializeItem(Ar, Member->ContainerPtrToValuePtr(Value));
}

void UStructProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue) const
{
    ValueStr += "(";
    bool bFirst = true;
    for (UProperty* Member : Struct->GetAllProperties())
    {
        if (!bFirst) ValueStr += ",";
        bFirst = false;
        // A struct with int members X and Y holding 1 and 2 becomes "(X=1,Y=2)". Nested structs
        // add their own brackets, because the member's ExportTextItem appends to the same string.
        ValueStr += Member->GetName() + "=";
        Member->ExportTextItem(ValueStr, Member->ContainerPtrToValuePtr(PropertyValue));
    }
    ValueStr += ")";
}

const char* UStructProperty::ImportText(const char* Buffer, void* Data) const
{
    // "(Name=Value,...)" in declaration order, as ExportTextItem writes it.
    if (*Buffer != '(') return nullptr;
    ++Buffer;
    bool bFirst = true;
    for (UProperty* Member : Struct->GetAllProperties())
    {
        // The comma is consumed only from the second member on, since the first test stops the
        // evaluation for the first one.
        if (!bFirst && *Buffer++ != ',') return nullptr;
        bFirst = false;
        const FString& Name = Member->GetName();
        // Checking for '=' straight after the name keeps a member X from matching text that begins
        // with "XY=". Members cannot be skipped or reordered.
        if (std::strncmp(Buffer, Name.c_str(), Name.size()) != 0 || Buffer[Name.size()] != '=') return nullptr;
        // The member reads its value and hands back where it stopped. For "(X=1,Y=2)", X starts at
        // "1,Y=2)" and returns the position of the comma, where the next round goes on. Members
        // read before a failure keep their new values, so a null result can leave the struct
        // partly changed.
        Buffer = Member->ImportText(Buffer + Name.size() + 1, Member->ContainerPtrToValuePtr(Data));
        if (!Buffer) return nullptr;
    }
    // The closing bracket is consumed too, so an enclosing struct continues right behind it.
    return *Buffer == ')' ? Buffer + 1 : nullptr;
}
