/*
 * Describes the actors of a world as JSON. DescribeActors goes through the world's actors and
 * calls DescribeActor, which joins the fixed values with two objects: "properties", read through
 * reflection by AddMembers, and "debug", converted value by value by DebugValueToJson. The limited
 * form skips unwanted actors, describes the others in full and then lets KeepOnly cut those two
 * objects down. No state is kept between calls.
 */
#include "Launch/TraceSample.h"
#include "CoreUObject/PropertyAccess.h"
#include "CoreUObject/Registration.h"
#include "Runtime/World.h"

#include <algorithm>

namespace
{
// Adds the numbers and bools of a struct or object; Prefix qualifies names already taken.
void AddMembers(FJson& Out, const UStruct& Struct, const void* Container, const FString& Prefix)
{
    // Members of inner structs go into the same flat Out, so the order of the properties decides
    // who gets a plain name. Properties of other types than those tested below are left out.
    for (const UProperty* Property : Struct.GetAllProperties())
    {
        FString Name = Property->GetName();
        // If "Health" is taken, the Health of a struct property "Stats" becomes "Stats.Health".
        // The prefix is the name of the nearest struct property, not the whole chain.
        if (Out.contains(Name) && !Prefix.empty()) Name = Prefix + "." + Name;
        // If the qualified name is taken too, or there is no prefix, the first value stays and
        // this one is dropped.
        if (Out.contains(Name)) continue;
        if (const auto* Float = dynamic_cast<const UFloatProperty*>(Property)) Out[Name] = FContentJson::Float(Float->GetValue(Container));
        else if (const auto* Int = dynamic_cast<const UIntProperty*>(Property)) Out[Name] = Int->GetValue(Container);
        else if (const auto* Bool = dynamic_cast<const UBoolProperty*>(Property)) Out[Name] = Bool->GetValue(Container);
        else if (const auto* StructProperty = dynamic_cast<const UStructProperty*>(Property))
        {
            const UScriptStruct* Inner = StructProperty->GetStruct();
            // The inner properties are read relative to the struct's own address, so this pointer
            // replaces Container for them.
            const void* Value = StructProperty->ContainerPtrToValuePtr(Container);
            // These two are tested before the general case, which would otherwise spread their
            // components over Out as separate names.
            if (Inner == StaticStruct_Vector() || Inner == StaticStruct_Rotator())
            {
                FJson Triple = FJson::array();
                for (const UProperty* Member : Inner->GetAllProperties())
                    if (const auto* Component = dynamic_cast<const UFloatProperty*>(Member)) Triple.push_back(FContentJson::Float(Component->GetValue(Value)));
                Out[Name] = Triple;
            }
            else
                AddMembers(Out, *Inner, Value, Property->GetName());
        }
    }
}
} // namespace

FJson FTraceSample::DebugValueToJson(const FDebugValue& Value)
{
    if (const bool* Bool = std::get_if<bool>(&Value)) return *Bool;
    if (const int32* Int = std::get_if<int32>(&Value)) return *Int;
    if (const float* Float = std::get_if<float>(&Value)) return FContentJson::Float(*Float);
    if (const FString* Text = std::get_if<FString>(&Value)) return *Text;
    if (const FVector* Vector = std::get_if<FVector>(&Value)) return FContentJson::Vector(*Vector);
    // The array of points is the one alternative left. std::get throws for anything else, so a new
    // type in FDebugValue needs its own test above.
    FJson Array = FJson::array();
    for (const FVector& Point : std::get<TArray<FVector>>(Value)) Array.push_back(FContentJson::Vector(Point));
    return Array;
}

FJson FTraceSample::DescribeDebug(const FDebugDescription& Description)
{
    FJson Out = FJson::object();
    for (const auto& [Name, Value] : Description) Out[Name] = DebugValueToJson(Value);
    return Out;
}

FJson FTraceSample::DescribeProperties(const UObject& Object)
{
    FJson Out = FJson::object();
    // The class is asked of the object itself, so properties of derived classes are included and
    // fit its memory. The empty prefix marks the top level.
    AddMembers(Out, *Object.GetClass(), &Object, "");
    return Out;
}

FJson FTraceSample::DescribeActor(const AActor& Actor)
{
    FDebugDescription Debug;
    Actor.GetDebugDescription(Debug);
    FJson Out = FJson::object();
    Out["class"] = Actor.GetClass()->GetName();
    Out["location"] = FContentJson::Vector(Actor.GetActorLocation());
    Out["rotation"] = FContentJson::Rotator(Actor.GetActorRotation());
    Out["velocity"] = FContentJson::Vector(Actor.GetVelocity());
    // KeepOnly is later applied to "properties" and "debug" by these names, so a renamed key must
    // change in the limited DescribeActors too.
    Out["properties"] = DescribeProperties(Actor);
    Out["debug"] = DescribeDebug(Debug);
    return Out;
}

FJson FTraceSample::DescribeActors(const UWorld& World, const std::function<FString(const AActor&)>& NameOf)
{
    FJson Out = FJson::object();
    // The result is keyed by name: if NameOf gives two actors the same name, the later one
    // replaces the earlier.
    for (const AActor* Actor : World.GetActors()) Out[NameOf(*Actor)] = DescribeActor(*Actor);
    return Out;
}

void FTraceSample::KeepOnly(FJson& Object, const TArray<FString>& Names)
{
    // An empty list means no limit, not an empty result.
    if (Names.empty()) return;
    FJson Kept = FJson::object();
    // Names that are not there are passed over: {"Health": 80, "Speed": 3} with the names Health
    // and Mana leaves {"Health": 80}.
    for (const FString& Name : Names)
        if (auto It = Object.find(Name); It != Object.end()) Kept[Name] = *It;
    Object = std::move(Kept);
}

FJson FTraceSample::DescribeActors(const UWorld& World, const std::function<FString(const AActor&)>& NameOf, const TArray<FString>& Actors,
                                   const TArray<FString>& Names)
{
    FJson Out = FJson::object();
    for (const AActor* Actor : World.GetActors())
    {
        const FString Name = NameOf(*Actor);
        // The test comes before DescribeActor, so actors that are not wanted cost no reflection
        // work.
        if (!Actors.empty() && std::find(Actors.begin(), Actors.end(), Name) == Actors.end()) continue;
        FJson Described = DescribeActor(*Actor);
        // The same names filter both objects, so a name found in just one of them still counts.
        // Class, location, rotation and velocity are not filtered.
        KeepOnly(Described["properties"], Names);
        KeepOnly(Described["debug"], Names);
        Out[Name] = std::move(Described);
    }
    return Out;
}
