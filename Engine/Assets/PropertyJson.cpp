/*
 * Turns content JSON into property writes in two phases. Parsing walks a value alongside its
 * reflected type and appends one FPropertyAssignment for each leaf value, keeping references as
 * names. Applying happens later: it looks the names up and writes through the path stored in the
 * assignment. ParseValueAt chooses the case by property kind and recurses through ParseStruct,
 * which lengthens the path, and ParseObjectAt, which matches keys to properties. Problems in
 * sibling members are collected rather than ending the parse, so a false result can still leave
 * assignments of good members in Out. PropertyValueToJson goes the other way, from a held value to
 * JSON.
 */
#include "Assets/PropertyJson.h"
#include "Core/NameSuggestion.h"
#include "CoreUObject/Registration.h"

#include <cmath>
#include <limits>

// An empty result means the write is allowed, which is what callers test for. The Blueprint writer
// is judged by the Blueprint flags alone, the other two by the edit flags. A property with
// CPF_Edit and CPF_DisableEditOnInstance, for example, is refused to Instance but allowed to
// Defaults, as long as CPF_EditConst and CPF_DisableEditOnTemplate are not set.
FString WhyNotWritable(const UProperty& Property, EPropertyWriter Writer)
{
    const FString& Name = Property.GetName();
    const uint64 Flags = Property.GetPropertyFlags();
    if (Writer == EPropertyWriter::Blueprint)
    {
        if (!(Flags & CPF_BlueprintVisible)) return Name + " is not visible to Blueprints";
        if (Flags & CPF_BlueprintReadOnly) return Name + " is Blueprint read-only";
        return {};
    }
    if (!(Flags & CPF_Edit)) return Name + " is not editable";
    if (Flags & CPF_EditConst) return Name + " is visible only";
    if (Writer == EPropertyWriter::Instance && (Flags & CPF_DisableEditOnInstance)) return Name + " is not editable on instances";
    if (Writer == EPropertyWriter::Defaults && (Flags & CPF_DisableEditOnTemplate)) return Name + " is not editable on defaults";
    return {};
}

FString NoSuchProperty(const UStruct& Struct, const FString& Name, EPropertyWriter Writer)
{
    // Only what the writer may write: a suggestion that is refused next would not help.
    TArray<FString> Writable;
    for (const UProperty* Property : Struct.GetAllProperties())
        if (WhyNotWritable(*Property, Writer).empty()) Writable.Add(Property->GetName());
    return Struct.GetName() + " has no property \"" + Name + "\"" + FNameSuggestion::DidYouMean(Name, Writable);
}

// Plain values come back as they were parsed. Names are looked up on each call and nothing is
// cached, so the result reflects the world at that moment. An empty resolver counts as finding
// nothing, and the first name not found fails the whole value, even within an array.
TResult<FPropertyValue> FPropertyAssignment::Resolve(const FReferenceResolver& Resolver) const
{
    if (!bReference) return Value;
    TArray<UObject*> Objects;
    for (const FString& Name : ReferenceNames)
    {
        UObject* Object = Resolver ? Resolver(Name) : nullptr;
        if (!Object) return FError{"no actor named \"" + Name + "\" is in the world now"};
        Objects.Add(Object);
    }
    if (bReferenceArray) return FPropertyValue(Objects);
    // ParseReference leaves the name list empty for a JSON null, so an empty list here means a
    // null reference, not an error. For an array, an empty list has already become an empty array
    // above.
    return FPropertyValue(Objects.empty() ? nullptr : Objects[0]);
}

FStatus FPropertyAssignment::Apply(void* Container, const FReferenceResolver& Resolver) const
{
    TResult<FPropertyValue> Resolved = Resolve(Resolver);
    if (!Resolved) return FError{Resolved.GetError()};
    void* Target = Container;
    // Steps through the enclosing structs only and stops before the last entry, because
    // WriteProperty takes the container of the property it writes. A path of a struct property and
    // one member moves Target once, into the struct; a path of a single property leaves Target at
    // Container.
    for (int32 Index = 0; Index + 1 < Path.Num(); ++Index) Target = Path[Index]->ContainerPtrToValuePtr(Target);
    return WriteProperty(Path.Last(), Target, *Resolved);
}

// Assignments written before a failure stay written; nothing is rolled back. Order matters when
// two assignments reach the same property, since the later one wins.
FStatus ApplyPropertyAssignments(const TArray<FPropertyAssignment>& Assignments, void* Container, const FReferenceResolver& Resolver)
{
    for (const FPropertyAssignment& Assignment : Assignments)
    {
        FStatus Status = Assignment.Apply(Container, Resolver);
        if (!Status) return Status;
    }
    return {};
}

namespace
{
using FPath = TArray<const UProperty*>;

// "a StaticBox", "an Actor".
FString WithArticle(const FString& Noun)
{
    const bool bVowel = !Noun.empty() && FString("AEIOUaeiou").find(Noun[0]) != FString::npos;
    return (bVowel ? "an " : "a ") + Noun;
}

// Declared ahead because the parsers are mutually recursive: ParseValueAt calls ParseStruct, which
// calls back into ParseValueAt for the [a, b, c] form or into ParseObjectAt for the object form.
bool ParseValueAt(const UProperty& Property, const FJson& Value, const FPropertyParseContext& Context, const FString& Where,
                  FLoadProblems& Problems, const FPath& Prefix, TArray<FPropertyAssignment>& Out);
bool ParseObjectAt(const UStruct& Struct, const FJson& Object, const FPropertyParseContext& Context, const FString& Where,
                   FLoadProblems& Problems, const FPath& Prefix, TArray<FPropertyAssignment>& Out);

// Copies the prefix, so sibling members of one struct each own a full path and can be applied
// independently.
FPropertyAssignment MakeAssignment(const FPath& Prefix, const UProperty& Property)
{
    FPropertyAssignment Assignment;
    Assignment.Path = Prefix;
    Assignment.Path.Add(&Property);
    return Assignment;
}

TResult<int32> ReadInt(const FJson& Value)
{
    if (!Value.is_number()) return FError{"expected a whole number, got " + FContentJson::DescribeKind(Value)};
    const double Number = Value.get<double>();
    // A float with no fractional part counts as whole: 3.0 is accepted as 3, while 3.5 is refused
    // here.
    if (Value.is_number_float() && std::trunc(Number) != Number) return FError{"expected a whole number, got " + FContentJson::Excerpt(Value)};
    // Unsigned numbers are compared as uint64, without rounding through double; the rest are
    // compared as doubles, which hold both int32 limits exactly. So 2147483647 fits and 2147483648
    // does not. This must come before the cast below, since converting an out-of-range double to
    // int32 is undefined.
    const bool bFits = Value.is_number_unsigned() ? Value.get<uint64>() <= uint64(std::numeric_limits<int32>::max())
                                                  : Number >= double(std::numeric_limits<int32>::min()) && Number <= double(std::numeric_limits<int32>::max());
    if (!bFits) return FError{"the number " + FContentJson::Excerpt(Value) + " does not fit a 32-bit integer"};
    // Going through double loses nothing here, because any value that passed the range check is
    // far below the 53 bits a double holds exactly.
    return static_cast<int32>(Value.is_number_float() ? Number : double(Value.get<int64>()));
}

// Checks one reference text against the class the property accepts.
TResult<FString> CheckReference(const UClass& Accepted, const FJson& Value, const FPropertyParseContext& Context)
{
    if (!Value.is_string()) return FError{"expected a name, got " + FContentJson::DescribeKind(Value)};
    const FString Name = Value.get<FString>();
    // A lone null reference never gets this far, since ParseReference accepts it first; a context
    // without a checker therefore refuses names but still allows null.
    if (!Context.CheckReference) return FError{"references cannot be given here"};
    TResult<UClass*> Class = Context.CheckReference(Name);
    if (!Class) return FError{Class.GetError()};
    // The named object's class could not be read: its own problem says why, and this
    // reference would only repeat it.
    if (!*Class) return Name;
    if (!(*Class)->IsChildOf(&Accepted)) return FError{"\"" + Name + "\" is " + WithArticle((*Class)->GetName()) + ", not " + WithArticle(Accepted.GetName())};
    return Name;
}

// A problem with Value, at its place in the file.
bool Fail(FLoadProblems& Problems, const FPropertyParseContext& Context, const FJson& Value, const FString& Where, const FString& What)
{
    // Returns false so that callers can report and fail in one expression. Without a document the
    // problem carries a default place, and only the file and Where locate it.
    Problems.Error(Context.File, Context.Document ? Context.Document->PlaceOf(Value) : FTextPlace{}, FContentJson::Describe(Where, What));
    return false;
}

// A problem with the key of a member, at the key's place.
bool FailAtKey(FLoadProblems& Problems, const FPropertyParseContext& Context, const FJson& Member, const FString& Where, const FString& What)
{
    Problems.Error(Context.File, Context.Document ? Context.Document->KeyPlaceOf(Member) : FTextPlace{}, FContentJson::Describe(Where, What));
    return false;
}

bool ParseReference(const UObjectProperty& Property, const FJson& Value, const FPropertyParseContext& Context, const FString& Where,
                    FLoadProblems& Problems, FPropertyAssignment& Assignment)
{
    Assignment.bReference = true;
    // Null succeeds with no names recorded, which Resolve later turns into a null pointer.
    if (Value.is_null()) return true;
    TResult<FString> Name = CheckReference(*Property.GetPropertyClass(), Value, Context);
    if (!Name) return Fail(Problems, Context, Value, Where, Name.GetError());
    Assignment.ReferenceNames.Add(*Name);
    return true;
}

bool ParseReferenceArray(const UArrayProperty& Property, const FJson& Value, const FPropertyParseContext& Context, const FString& Where,
                         FLoadProblems& Problems, FPropertyAssignment& Assignment)
{
    if (!Value.is_array()) return Fail(Problems, Context, Value, Where, "expected an array of names, got " + FContentJson::DescribeKind(Value));
    Assignment.bReference = true;
    Assignment.bReferenceArray = true;
    bool bOk = true;
    // Goes on after a bad element so that one load reports each of them, at an index such as
    // "Targets[2]". Null is not accepted as an element, because CheckReference wants a string. The
    // good names gathered beside a bad one are dropped, as ParseValueAt returns before adding the
    // assignment.
    for (size_t Index = 0; Index < Value.size(); ++Index)
    {
        TResult<FString> Name = CheckReference(*Property.GetInner()->GetPropertyClass(), Value[Index], Context);
        if (Name) Assignment.ReferenceNames.Add(*Name);
        else bOk = Fail(Problems, Context, Value[Index], Where + "[" + std::to_string(Index) + "]", Name.GetError());
    }
    return bOk;
}

bool ParseStruct(const UStructProperty& Property, const FJson& Value, const FPropertyParseContext& Context, const FString& Where,
                 FLoadProblems& Problems, const FPath& Prefix, TArray<FPropertyAssignment>& Out)
{
    const UScriptStruct* Struct = Property.GetStruct();
    // The struct property joins the path here, so each member parsed below is addressed through
    // it. The struct itself gets no assignment: members left out of the JSON keep their current
    // values, and an empty object succeeds without adding anything.
    FPath Inner = Prefix;
    Inner.Add(&Property);
    // Vectors and rotators may also be written as [a, b, c], in member order.
    const bool bTriple = Struct == StaticStruct_Vector() || Struct == StaticStruct_Rotator();
    if (bTriple && Value.is_array())
    {
        if (Value.size() != 3) return Fail(Problems, Context, Value, Where, "expected 3 numbers, got " + std::to_string(Value.size()));
        bool bOk = true;
        // The call stands before "&& bOk" so that it still runs after an earlier element failed;
        // swapping the operands would hide later problems. Element 0 goes to the struct's first
        // property, element 1 to the second and element 2 to the third, each as its own
        // assignment.
        for (size_t Index = 0; Index < 3; ++Index)
            bOk = ParseValueAt(*Struct->GetAllProperties()[Index], Value[Index], Context, Where + "[" + std::to_string(Index) + "]",
                               Problems, Inner, Out) && bOk;
        return bOk;
    }
    if (!Value.is_object())
        return Fail(Problems, Context, Value, Where, FString("expected an object of ") + Struct->GetName() + " members, got " + FContentJson::DescribeKind(Value));
    return ParseObjectAt(*Struct, Value, Context, Where, Problems, Inner, Out);
}

bool ParseValueAt(const UProperty& Property, const FJson& Value, const FPropertyParseContext& Context, const FString& Where,
                  FLoadProblems& Problems, const FPath& Prefix, TArray<FPropertyAssignment>& Out)
{
    // Structs are split off first because they may add several assignments or none, while each
    // kind below fills exactly one. That one is added to Out only at the end, so a failed leaf
    // adds nothing.
    if (const auto* StructProperty = dynamic_cast<const UStructProperty*>(&Property))
        return ParseStruct(*StructProperty, Value, Context, Where, Problems, Prefix, Out);

    FPropertyAssignment Assignment = MakeAssignment(Prefix, Property);
    if (dynamic_cast<const UFloatProperty*>(&Property))
    {
        TResult<float> Number = FContentJson::ReadFloat(Value);
        if (!Number) return Fail(Problems, Context, Value, Where, Number.GetError());
        Assignment.Value = *Number;
    }
    else if (dynamic_cast<const UIntProperty*>(&Property))
    {
        TResult<int32> Number = ReadInt(Value);
        if (!Number) return Fail(Problems, Context, Value, Where, Number.GetError());
        Assignment.Value = *Number;
    }
    else if (dynamic_cast<const UBoolProperty*>(&Property))
    {
        if (!Value.is_boolean()) return Fail(Problems, Context, Value, Where, "expected true or false, got " + FContentJson::DescribeKind(Value));
        Assignment.Value = Value.get<bool>();
    }
    else if (const auto* ObjectProperty = dynamic_cast<const UObjectProperty*>(&Property))
    {
        if (!ParseReference(*ObjectProperty, Value, Context, Where, Problems, Assignment)) return false;
    }
    else if (const auto* ArrayProperty = dynamic_cast<const UArrayProperty*>(&Property))
    {
        if (!ParseReferenceArray(*ArrayProperty, Value, Context, Where, Problems, Assignment)) return false;
    }
    else
    {
        // A property kind without a case above is reported as a problem rather than skipped, so a
        // new kind needs its own branch here and a matching form in FPropertyValue.
        return Fail(Problems, Context, Value, Where, Property.GetName() + " is a " + Property.GetKindName() + " that content cannot set");
    }
    Out.Add(std::move(Assignment));
    return true;
}

bool ParseObjectAt(const UStruct& Struct, const FJson& Object, const FPropertyParseContext& Context, const FString& Where,
                   FLoadProblems& Problems, const FPath& Prefix, TArray<FPropertyAssignment>& Out)
{
    if (!Object.is_object()) return Fail(Problems, Context, Object, Where, "expected an object, got " + FContentJson::DescribeKind(Object));
    bool bOk = true;
    // A bad key is reported and skipped, and the loop goes on with the rest. Where grows by one
    // name per level, so a nested member is reported as, for instance, "Actor.Location.X".
    for (const auto& [Name, Value] : Object.items())
    {
        const FString KeyWhere = Where + "." + Name;
        const UProperty* Property = Struct.FindPropertyByName(FName(Name));
        if (!Property)
        {
            bOk = FailAtKey(Problems, Context, Value, KeyWhere, NoSuchProperty(Struct, Name, Context.Writer));
            continue;
        }
        // Asked at each level, so a struct member written by name must itself be writable by this
        // writer, not just the struct property that holds it.
        const FString Refusal = WhyNotWritable(*Property, Context.Writer);
        if (!Refusal.empty())
        {
            bOk = FailAtKey(Problems, Context, Value, KeyWhere, Refusal);
            continue;
        }
        bOk = ParseValueAt(*Property, Value, Context, KeyWhere, Problems, Prefix, Out) && bOk;
    }
    return bOk;
}
} // namespace

// Starts with an empty path, so the assignments apply to the object that directly holds Property.
// Property's own flags are not checked here; a caller that needs that asks WhyNotWritable. Members
// of a struct given as an object are still checked.
bool ParsePropertyValue(const UProperty& Property, const FJson& Value, const FPropertyParseContext& Context, const FString& Where,
                        FLoadProblems& Problems, TArray<FPropertyAssignment>& Out)
{
    return ParseValueAt(Property, Value, Context, Where, Problems, {}, Out);
}

// The paths start at Struct, so the container later passed to Apply must be an instance of Struct
// or of a type derived from it.
bool ParsePropertyObject(const UStruct& Struct, const FJson& Object, const FPropertyParseContext& Context, const FString& Where,
                         FLoadProblems& Problems, TArray<FPropertyAssignment>& Out)
{
    return ParseObjectAt(Struct, Object, Context, Where, Problems, {}, Out);
}

FJson PropertyValueToJson(const FPropertyValue& Value, const std::function<FString(const UObject&)>& NameOf)
{
    auto Reference = [&](const UObject* Object) { return Object ? FJson(NameOf(*Object)) : FJson(nullptr); };
    if (const bool* Bool = std::get_if<bool>(&Value)) return *Bool;
    if (const int32* Int = std::get_if<int32>(&Value)) return *Int;
    if (const float* Float = std::get_if<float>(&Value)) return FContentJson::Float(*Float);
    if (UObject* const* Object = std::get_if<UObject*>(&Value)) return Reference(*Object);
    if (const auto* Objects = std::get_if<TArray<UObject*>>(&Value))
    {
        FJson Array = FJson::array();
        for (const UObject* Object : *Objects) Array.push_back(Reference(Object));
        return Array;
    }
    // A vector is what should remain once the cases above are ruled out; std::get throws
    // std::bad_variant_access for another alternative, so a type added to FPropertyValue needs a
    // case before this line.
    return FContentJson::Vector(std::get<FVector>(Value));
}
