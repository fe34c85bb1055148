#pragma once
// Reflected property values written in content JSON: numbers, bools, object references by
// name, arrays of references and struct values as nested objects. Used by the level loader
// (placed actors), Blueprint assets (class defaults) and script steps (Blueprint writes).
// Values are checked completely when the file loads and applied later, once the objects
// they reference exist.
#include "Assets/ContentJson.h"
#include "CoreUObject/PropertyAccess.h"

#include <functional>

/// Who writes a property, which decides the reflection flags that allow it.
enum class EPropertyWriter : uint8
{
    /// A level's placed or spawned actor: editable on instances.
    Instance,
    /// A Blueprint's class defaults: editable on defaults.
    Defaults,
    /// A Blueprint graph or script step: Blueprint-visible and not read-only.
    Blueprint,
};

/// Why Writer may not write Property ("DamagePerSecond is visible only"), or empty when it may.
FString WhyNotWritable(const UProperty& Property, EPropertyWriter Writer);
/// "Struct has no property \"Name\"", with the writable property nearest to a misspelt Name
/// when there is one (" (did you mean \"WanderPoints\"?)").
FString NoSuchProperty(const UStruct& Struct, const FString& Name, EPropertyWriter Writer);

/// At load time: the class of the object a reference names (or will name once spawned),
/// or a message when the name names nothing.
using FReferenceChecker = std::function<TResult<UClass*>(const FString& Name)>;
/// When the value is applied: the object a reference names, or none when it is gone.
using FReferenceResolver = std::function<UObject*(const FString& Name)>;

/// One checked value for one property (or one member of a struct property).
struct FPropertyAssignment
{
    /// The property, followed by the struct members that lead to the value.
    TArray<const UProperty*> Path;
    /// The value, unless it is a reference to resolve.
    FPropertyValue Value;
    bool bReference = false;
    bool bReferenceArray = false;
    /// The names referenced: one (none for null) or the array's elements.
    TArray<FString> ReferenceNames;

    const UProperty& GetProperty() const { return *Path.Last(); }
    /// The value with references looked up; fails when a named object is gone.
    TResult<FPropertyValue> Resolve(const FReferenceResolver& Resolver) const;
    /// Writes the value into Container (an object or a parameter block).
    FStatus Apply(void* Container, const FReferenceResolver& Resolver) const;
};

struct FPropertyParseContext
{
    /// The file named in problems.
    FString File;
    /// The parsed file, which gives each problem its line and column; none leaves them out.
    const FContentDocument* Document = nullptr;
    EPropertyWriter Writer = EPropertyWriter::Instance;
    /// How references are checked; none refuses every reference that is not null.
    FReferenceChecker CheckReference;
};

/// Checks a value for Property; Where is the value's place in the file. Appends one
/// assignment (or one per struct member given) and returns true, or adds problems.
bool ParsePropertyValue(const UProperty& Property, const FJson& Value, const FPropertyParseContext& Context, const FString& Where,
                        FLoadProblems& Problems, TArray<FPropertyAssignment>& Out);

/// Checks {"Name": value, ...} for the properties of Struct (a class or a script struct),
/// each at "Where.Name", including whether the context's writer may write it.
bool ParsePropertyObject(const UStruct& Struct, const FJson& Object, const FPropertyParseContext& Context, const FString& Where,
                         FLoadProblems& Problems, TArray<FPropertyAssignment>& Out);

/// Applies assignments in order; stops at the first that fails.
FStatus ApplyPropertyAssignments(const TArray<FPropertyAssignment>& Assignments, void* Container, const FReferenceResolver& Resolver);

/// A property value as JSON for traces and messages: numbers as the shortest text that
/// reads back the same, references by NameOf (null for none), vectors as [x, y, z].
FJson PropertyValueToJson(const FPropertyValue& Value, const std::function<FString(const UObject&)>& NameOf);
