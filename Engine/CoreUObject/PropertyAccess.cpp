/*
 * Moves values between reflected storage and the FPropertyValue variant, picking the property kind
 * at run time. ReadProperty and WriteProperty do the work on a raw container address; the by-name
 * object functions pass the object itself as that container, while FFunctionCall passes a zeroed
 * parameter block. A function call runs in a fixed order: Prepare, SetParam for each input,
 * Invoke, then GetParam or GetReturnValue on the same block. Missing names and mismatched kinds
 * come back as FError messages.
 */
#include "CoreUObject/PropertyAccess.h"
#include "CoreUObject/Registration.h"

#include <cstring>

namespace
{
FString Quote(const UProperty* Property) { return "'" + Property->GetName() + "'"; }

FError KindMismatch(const UProperty* Property, const FPropertyValue& Value)
{
    return FError{"property " + Quote(Property) + " is a " + Property->GetKindName() + ", not a " + GetValueKindName(Value)};
}

// Compares struct pointers, which works because StaticStruct_Vector returns the same object on
// each call. A rotator property also describes three floats but has another UScriptStruct, so it
// fails this test.
bool IsVectorStruct(const UProperty* Property)
{
    const auto* StructProperty = dynamic_cast<const UStructProperty*>(Property);
    return StructProperty && StructProperty->GetStruct() == StaticStruct_Vector();
}
} // namespace

const char* GetValueKindName(const FPropertyValue& Value)
{
    // The case numbers are positions in the FPropertyValue alternative list, from bool at 0 to
    // FVector at 5, which takes the default. Reordering or extending the variant means changing
    // this switch too.
    switch (Value.index())
    {
    case 0: return "BoolProperty";
    case 1: return "IntProperty";
    case 2: return "FloatProperty";
    case 3: return "ObjectProperty";
    case 4: return "ArrayProperty";
    default: return "StructProperty";
    }
}

// Returns a copy of the value, held in the alternative that matches the property kind; an array
// comes back as a new list of UObject pointers.
TResult<FPropertyValue> ReadProperty(const UProperty* Property, const void* Container)
{
    if (const auto* P = dynamic_cast<const UFloatProperty*>(Property)) return FPropertyValue(P->GetValue(Container));
    if (const auto* P = dynamic_cast<const UIntProperty*>(Property)) return FPropertyValue(P->GetValue(Container));
    if (const auto* P = dynamic_cast<const UBoolProperty*>(Property)) return FPropertyValue(P->GetValue(Container));
    if (const auto* P = dynamic_cast<const UObjectProperty*>(Property)) return FPropertyValue(P->GetValue(Container));
    if (const auto* P = dynamic_cast<const UArrayProperty*>(Property)) return FPropertyValue(P->GetValue(Container));
    if (IsVectorStruct(Property))
    {
        FVector Vector;
        std::memcpy(&Vector, Property->ContainerPtrToValuePtr(Container), sizeof(FVector));
        return FPropertyValue(Vector);
    }
    // Structures other than the vector, such as a rotator, end here because the variant has no
    // alternative for them.
    return FError{"property " + Quote(Property) + " is a " + Property->GetKindName() + " that cannot be read as one value"};
}

// The variant must hold exactly the property's own type, since nothing is converted: an int32 5
// written to a float property gives a kind mismatch, not 5.0. Each branch checks the type before
// it touches the container.
FStatus WriteProperty(const UProperty* Property, void* Container, const FPropertyValue& Value)
{
    if (const auto* P = dynamic_cast<const UFloatProperty*>(Property))
    {
        const float* V = std::get_if<float>(&Value);
        if (!V) return KindMismatch(Property, Value);
        P->SetValue(Container, *V);
        return {};
    }
    if (const auto* P = dynamic_cast<const UIntProperty*>(Property))
    {
        const int32* V = std::get_if<int32>(&Value);
        if (!V) return KindMismatch(Property, Value);
        P->SetValue(Container, *V);
        return {};
    }
    if (const auto* P = dynamic_cast<const UBoolProperty*>(Property))
    {
        const bool* V = std::get_if<bool>(&Value);
        if (!V) return KindMismatch(Property, Value);
        P->SetValue(Container, *V);
        return {};
    }
    if (const auto* P = dynamic_cast<const UObjectProperty*>(Property))
    {
        UObject* const* V = std::get_if<UObject*>(&Value);
        if (!V) return KindMismatch(Property, Value);
        // The error text reads the class of the refused object, so it relies on SetValue refusing
        // only non-null references.
        if (!P->SetValue(Container, *V))
            return FError{"property " + Quote(Property) + " takes a " + P->GetPropertyClass()->GetName() + ", not a " + (*V)->GetClass()->GetName()};
        return {};
    }
    if (const auto* P = dynamic_cast<const UArrayProperty*>(Property))
    {
        const TArray<UObject*>* V = std::get_if<TArray<UObject*>>(&Value);
        if (!V) return KindMismatch(Property, Value);
        if (!P->SetValue(Container, *V))
            return FError{"property " + Quote(Property) + " holds only " + P->GetInner()->GetPropertyClass()->GetName() + " references"};
        return {};
    }
    if (IsVectorStruct(Property))
    {
        const FVector* V = std::get_if<FVector>(&Value);
        if (!V) return KindMismatch(Property, Value);
        std::memcpy(Property->ContainerPtrToValuePtr(Container), V, sizeof(FVector));
        return {};
    }
    return FError{"property " + Quote(Property) + " is a " + Property->GetKindName() + " that cannot be set as one value"};
}

TResult<FPropertyValue> GetPropertyValue(const UObject* Object, FName PropertyName)
{
    check(Object);
    const UProperty* Property = Object->GetClass()->FindPropertyByName(PropertyName);
    if (!Property) return FError{"class " + Object->GetClass()->GetName() + " has no property '" + PropertyName.ToString() + "'"};
    return ReadProperty(Property, Object);
}

FStatus SetPropertyValue(UObject* Object, FName PropertyName, const FPropertyValue& Value)
{
    check(Object);
    const UProperty* Property = Object->GetClass()->FindPropertyByName(PropertyName);
    if (!Property) return FError{"class " + Object->GetClass()->GetName() + " has no property '" + PropertyName.ToString() + "'"};
    FStatus Status = WriteProperty(Property, Object, Value);
    // The object is told only after a successful write. Code that calls WriteProperty directly on
    // an object skips this notice.
    if (Status) Object->PostPropertyChange(*Property);
    return Status;
}

// --- Function calls -------------------------------------------------------------------------

FFunctionCall::FFunctionCall(UObject* InTarget, UFunction* InFunction) : Target(InTarget), Function(InFunction)
{
    // A function without parameters has size 0 and still gets a one-byte block. The block is held
    // by shared pointer, so copies of one FFunctionCall share their parameters and results.
    const size_t Size = static_cast<size_t>(FMath::Max(Function->GetParmsSize(), 1));
    // Parameter blocks hold plain values only (numbers, bools, references, vectors, hit
    // results), so zeroed bytes are a valid starting block.
    Parms = std::shared_ptr<uint8[]>(new (std::align_val_t{16}) uint8[Size](), [](uint8* P) { ::operator delete[](P, std::align_val_t{16}); });
}

// The call keeps plain pointers to the target and function, so both must outlive it.
TResult<FFunctionCall> FFunctionCall::Prepare(UObject* Target, FName FunctionName)
{
    check(Target);
    UFunction* Function = Target->FindFunction(FunctionName);
    if (!Function) return FError{"class " + Target->GetClass()->GetName() + " has no function '" + FunctionName.ToString() + "'"};
    return FFunctionCall(Target, Function);
}

UProperty* FFunctionCall::FindParam(FName ParamName) const
{
    for (UProperty* Param : Function->GetParams())
        if (Param->GetFName() == ParamName) return Param;
    return nullptr;
}

FStatus FFunctionCall::SetParam(FName ParamName, const FPropertyValue& Value)
{
    UProperty* Param = FindParam(ParamName);
    // The return slot is reported as missing, so callers can't set it as an input. GetParam has no
    // such test.
    if (!Param || Param->HasAnyPropertyFlags(CPF_ReturnParm))
        return FError{"function '" + Function->GetName() + "' has no parameter '" + ParamName.ToString() + "'"};
    return WriteProperty(Param, Parms.get(), Value);
}

// The function works on the block itself, which is how outputs and the return value reach the
// getters. The block isn't cleared between calls, so a second Invoke starts from what the first
// one left there.
void FFunctionCall::Invoke() { Target->ProcessEvent(Function, Parms.get()); }

TResult<FPropertyValue> FFunctionCall::GetParam(FName ParamName) const
{
    UProperty* Param = FindParam(ParamName);
    if (!Param) return FError{"function '" + Function->GetName() + "' has no parameter '" + ParamName.ToString() + "'"};
    return ReadProperty(Param, Parms.get());
}

// Before Invoke this reads the zeroed bytes set up by the constructor, not an error.
TResult<FPropertyValue> FFunctionCall::GetReturnValue() const
{
    UProperty* Return = Function->GetReturnProperty();
    if (!Return) return FError{"function '" + Function->GetName() + "' returns nothing"};
    return ReadProperty(Return, Parms.get());
}
