#pragma once
// Reaching reflected members by name, with a type check: the interface the level loader,
// Blueprint assets, content graphs, script steps and the trace writer all use.
#include "CoreUObject/Property.h"

#include <variant>

/// A value that a reflected property or parameter can hold.
using FPropertyValue = std::variant<bool, int32, float, UObject*, TArray<UObject*>, FVector>;

/// The property kind a value stands for ("FloatProperty", ...), for messages.
const char* GetValueKindName(const FPropertyValue& Value);

/// Reads a property of a container (object, struct value or parameter block).
TResult<FPropertyValue> ReadProperty(const UProperty* Property, const void* Container);
/// Writes a property; fails with a message on a kind or class mismatch, changing nothing.
FStatus WriteProperty(const UProperty* Property, void* Container, const FPropertyValue& Value);

/// Looks a property up on the object's class and reads it.
TResult<FPropertyValue> GetPropertyValue(const UObject* Object, FName PropertyName);
/// Looks a property up on the object's class, writes it and tells the object
/// (UObject::PostPropertyChange).
FStatus SetPropertyValue(UObject* Object, FName PropertyName, const FPropertyValue& Value);

/// Typed read: fails when the property is missing or of another kind.
template <typename T> TResult<T> GetPropertyValueAs(const UObject* Object, FName PropertyName)
{
    TResult<FPropertyValue> Value = GetPropertyValue(Object, PropertyName);
    if (!Value) return FError{Value.GetError()};
    if (const T* Typed = std::get_if<T>(&*Value)) return *Typed;
    return FError{"property '" + PropertyName.ToString() + "' is a " + GetValueKindName(*Value) + ", not the kind asked for"};
}

/// A reflected function call being prepared: set parameters by name, invoke, read results.
class FFunctionCall
{
public:
    /// Finds the function on the object's class; fails when there is none of that name.
    static TResult<FFunctionCall> Prepare(UObject* Target, FName FunctionName);

    UFunction* GetFunction() const { return Function; }
    FStatus SetParam(FName ParamName, const FPropertyValue& Value);
    /// Calls the function through ProcessEvent with the parameters set so far (the rest zero).
    void Invoke();
    TResult<FPropertyValue> GetParam(FName ParamName) const;
    /// The return value, when the function has one.
    TResult<FPropertyValue> GetReturnValue() const;

private:
    FFunctionCall(UObject* InTarget, UFunction* InFunction);
    UProperty* FindParam(FName ParamName) const;

    UObject* Target;
    UFunction* Function;
    std::shared_ptr<uint8[]> Parms;
};
