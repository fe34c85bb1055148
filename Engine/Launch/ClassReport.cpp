/*
 * Describes reflected classes as JSON and formats that JSON as text, for two reports. The plain
 * one goes from DescribePackage through DescribeClass to FormatText; the designers' one goes from
 * DescribeAll through DescribeForDesigners, which extends DescribeClass's object, to
 * FormatDesignerText. The formatters read nothing but the JSON, so a key renamed or dropped in a
 * describing function must change in its formatter as well.
 */
#include "Launch/ClassReport.h"
#include "CoreUObject/ModuleManager.h"
#include "Assets/Blueprint.h"
#include "Assets/LevelLoader.h"
#include "CoreUObject/Property.h"
#include "CoreUObject/Registration.h"
#include "Launch/ClassCatalogue.h"
#include "Launch/ClassNotes.h"

namespace
{
// Starts from an explicit array so that an empty list prints as [] and not as null.
FJson Words(const TArray<FString>& List)
{
    FJson Out = FJson::array();
    for (const FString& Word : List) Out.push_back(Word);
    return Out;
}

FJson DescribeProperty(const UProperty& Property)
{
    FJson Out = FJson::object();
    Out["name"] = Property.GetName();
    Out["kind"] = Property.GetKindName();
    Out["flags"] = Words(PropertyFlagsToWords(Property.GetPropertyFlags()));
    // A property gets "class" or "struct", never both. For an array, "class" names the class of
    // its elements, so the text reads "of X" for a single object and for an array alike; "kind"
    // tells them apart.
    if (const auto* Object = dynamic_cast<const UObjectProperty*>(&Property)) Out["class"] = Object->GetPropertyClass()->GetName();
    else if (const auto* Array = dynamic_cast<const UArrayProperty*>(&Property)) Out["class"] = Array->GetInner()->GetPropertyClass()->GetName();
    else if (const auto* Struct = dynamic_cast<const UStructProperty*>(&Property)) Out["struct"] = Struct->GetStruct()->GetName();
    return Out;
}

FString Join(const FJson& Words)
{
    FString Out;
    for (const FJson& Word : Words) Out += (Out.empty() ? "" : ", ") + Word.get<FString>();
    return Out;
}

// A property named Target of kind "object" with class Actor and no flags gives "Target: object of
// Actor []". Parameters use the same line, since DescribeProperty builds them too.
FString PropertyLine(const FJson& Property)
{
    FString Line = Property["name"].get<FString>() + ": " + Property["kind"].get<FString>();
    if (Property.contains("class")) Line += " of " + Property["class"].get<FString>();
    if (Property.contains("struct")) Line += " " + Property["struct"].get<FString>();
    return Line + " [" + Join(Property["flags"]) + "]";
}
} // namespace

// Without a game name the result is empty, not a bare "/Script/".
FString FClassReport::GetModulePackage()
{
    const FString GameName = GetGameName();
    return GameName.empty() ? FString() : "/Script/" + GameName;
}

// Lists what the class itself declares; inherited members are left to the entry of the class named
// in "parent".
FJson FClassReport::DescribeClass(const UClass& Class)
{
    FJson Out = FJson::object();
    Out["name"] = Class.GetName();
    Out["cppName"] = Class.GetCppName().ToString();
    // A class without a parent keeps the key with a null value, which is why both formatters test
    // is_string before printing it. The FJson wrappers give the two branches one type.
    Out["parent"] = Class.GetSuperClass() ? FJson(Class.GetSuperClass()->GetName()) : FJson(nullptr);
    Out["package"] = Class.GetPackageName().ToString();
    Out["config"] = Class.GetConfigName().ToString();
    Out["classFlags"] = Words(ClassFlagsToWords(Class.GetClassFlags()));
    Out["properties"] = FJson::array();
    for (const UProperty* Property : Class.GetOwnProperties()) Out["properties"].push_back(DescribeProperty(*Property));
    Out["functions"] = FJson::array();
    for (const UFunction* Function : Class.GetOwnFunctions())
    {
        FJson Entry = FJson::object();
        Entry["name"] = Function->GetName();
        Entry["flags"] = Words(FunctionFlagsToWords(Function->GetFunctionFlags()));
        Entry["params"] = FJson::array();
        for (const UProperty* Param : Function->GetParams()) Entry["params"].push_back(DescribeProperty(*Param));
        Out["functions"].push_back(Entry);
    }
    return Out;
}

// An unknown package gives an empty array, which a caller cannot tell from a package without
// classes.
FJson FClassReport::DescribePackage(const FString& PackageName)
{
    FJson Out = FJson::array();
    if (const UPackage* Package = FindPackage(FName(PackageName)))
        for (const UClass* Class : Package->GetClasses()) Out.push_back(DescribeClass(*Class));
    return Out;
}

FString FClassReport::FormatText(const FJson& Classes)
{
    FString Out;
    for (const FJson& Class : Classes)
    {
        // The blank line goes before each class but the first, so the text neither starts nor ends
        // with one.
        if (!Out.empty()) Out += "\n";
        Out += Class["name"].get<FString>() + " (" + Class["cppName"].get<FString>() + ")";
        if (Class["parent"].is_string()) Out += " : " + Class["parent"].get<FString>();
        Out += "\n  package " + Class["package"].get<FString>() + ", config " + Class["config"].get<FString>() + "\n";
        Out += "  flags: " + Join(Class["classFlags"]) + "\n";
        for (const FJson& Property : Class["properties"]) Out += "  property " + PropertyLine(Property) + "\n";
        for (const FJson& Function : Class["functions"])
        {
            Out += "  function " + Function["name"].get<FString>() + " [" + Join(Function["flags"]) + "]\n";
            for (const FJson& Param : Function["params"]) Out += "    param " + PropertyLine(Param) + "\n";
        }
    }
    return Out;
}

// ---- The designers' report (classes --all) -------------------------------------------------

namespace
{
// Null stands for "no value to show": there is no container, or the property could not be read. An
// object reference is reduced to the object's name.
FJson DefaultValue(const UProperty& Property, const void* Container)
{
    if (!Container) return nullptr;
    TResult<FPropertyValue> Value = ReadProperty(&Property, Container);
    if (!Value) return nullptr;
    return PropertyValueToJson(*Value, [](const UObject& Object) { return Object.GetName(); });
}

// Container is the memory that holds the property: the default object for a class's property, or
// the struct's own address for a struct member. The result carries either "default" or "members",
// not both.
FJson DescribeDesignerProperty(const UProperty& Property, const void* Container)
{
    FJson Out = DescribeProperty(Property);
    const auto* Struct = dynamic_cast<const UStructProperty*>(&Property);
    // Vectors and rotators are shown as one value; other structs are opened up member by member.
    const bool bTriple = Struct && (Struct->GetStruct() == StaticStruct_Vector() || Struct->GetStruct() == StaticStruct_Rotator());
    if (Struct && !bTriple)
    {
        // Members are read relative to the struct, so its address becomes the container for the
        // next level. A null container is passed down as null, and the members' defaults then come
        // out null.
        const void* Inner = Container ? Property.ContainerPtrToValuePtr(Container) : nullptr;
        Out["members"] = FJson::array();
        for (const UProperty* Member : Struct->GetStruct()->GetAllProperties()) Out["members"].push_back(DescribeDesignerProperty(*Member, Inner));
    }
    else Out["default"] = DefaultValue(Property, Container);
    // Struct members come through here as well, so they can have notes registered under the
    // struct's name.
    if (const FPropertyNote* Note = FClassCatalogue::FindPropertyNote(Property))
    {
        if (!Note->Unit.empty()) Out["unit"] = Note->Unit;
        if (!Note->Description.empty()) Out["description"] = Note->Description;
    }
    return Out;
}

// dump keeps the quotes around strings, so a string holding the word none prints as "none" in
// quotes and differs from a missing value.
FString DefaultText(const FJson& Value) { return Value.is_null() ? "none" : Value.dump(); }

// The flags that say who may set a property; the memory-layout words are left to `classes`.
FString DesignerFlags(const FJson& Flags)
{
    FString Out;
    for (const FJson& Word : Flags)
    {
        const FString Text = Word.get<FString>();
        // The match is a case-sensitive substring test, so a new flag word shows up here if it
        // contains "edit", "visible" or "Blueprint". With no such word the property reads "not
        // editable".
        if (Text.find("edit") == FString::npos && Text.find("visible") == FString::npos && Text.find("Blueprint") == FString::npos) continue;
        Out += (Out.empty() ? "" : ", ") + Text;
    }
    return Out.empty() ? FString("not editable") : Out;
}

// Writes one line for the property, then its members, each level two spaces deeper.
void AppendDesignerProperty(FString& Out, const FJson& Property, const FString& Indent)
{
    Out += Indent + "property " + Property["name"].get<FString>() + ": " + Property["kind"].get<FString>();
    if (Property.contains("class")) Out += " of " + Property["class"].get<FString>();
    if (Property.contains("struct")) Out += " " + Property["struct"].get<FString>();
    Out += " [" + DesignerFlags(Property["flags"]) + "]";
    // Tests for the key, not the value: a null default prints "= none", while a struct listed by
    // members has no "=" part at all.
    if (Property.contains("default")) Out += " = " + DefaultText(Property["default"]);
    if (Property.contains("unit")) Out += " (" + Property["unit"].get<FString>() + ")";
    if (Property.contains("description")) Out += ": " + Property["description"].get<FString>();
    Out += "\n";
    if (Property.contains("members"))
        for (const FJson& Member : Property["members"]) AppendDesignerProperty(Out, Member, Indent + "  ");
}
} // namespace

// Entry.Class must not be null. bPlaceable is taken from the caller and not checked again here.
FJson FClassReport::DescribeForDesigners(const FCatalogueClass& Entry, bool bPlaceable)
{
    UClass& Class = *Entry.Class;
    FJson Out = DescribeClass(Class);
    const UObject* Default = Class.GetDefaultObject();
    // Replaces the plain property list from DescribeClass with one that adds defaults, members and
    // notes; the functions stay as they were.
    Out["properties"] = FJson::array();
    for (const UProperty* Property : Class.GetOwnProperties()) Out["properties"].push_back(DescribeDesignerProperty(*Property, Default));
    Out["path"] = Entry.Path;
    Out["origin"] = Entry.Origin;
    Out["placeable"] = bPlaceable;
    // Stays an empty array for a class that cannot be placed, so the key is there either way.
    Out["levelKeys"] = FJson::array();
    if (bPlaceable)
        for (const FString& Key : FClassCatalogue::GetLevelKeys(Class)) Out["levelKeys"].push_back(Key);
    const FClassNote* Note = FClassCatalogue::FindClassNote(Class);
    if (Entry.Origin == "blueprint")
    {
        const auto* Generated = dynamic_cast<const UBlueprintGeneratedClass*>(&Class);
        // Fallback for a Blueprint without a described note; a native class without a note gets an
        // empty description, and the text then omits that line.
        FString Description = "Blueprint of " + (Class.GetSuperClass() ? Class.GetSuperClass()->GetName() : FString("nothing"));
        if (Note && !Note->Description.empty()) Description = Note->Description;
        Out["description"] = Description;
        FJson Defaults = FJson::object();
        if (Generated)
            for (const FPropertyAssignment& Assignment : Generated->GetDefaults())
            {
                // The first element of the path is the property on the object itself. An
                // assignment deeper inside it is therefore reported under that outer property, and
                // several assignments into the same one share a single entry.
                const UProperty& Property = *Assignment.Path[0];
                // Variables the Blueprint declares already show their default under "properties";
                // what remains are inherited properties it sets.
                if (Property.GetOuter() == &Class) continue;
                // The value is read from the default object and not from the assignment.
                Defaults[Property.GetName()] = DefaultValue(Property, Default);
            }
        Out["defaults"] = Defaults;
    }
    else Out["description"] = Note ? Note->Description : FString();
    return Out;
}

// The module's classes come first, including those a level cannot place, then the rest of
// Placeable in its own order. Given StaticBox, Monster and a Blueprint, with Monster from the
// module, the result is Monster, StaticBox, Blueprint.
FJson FClassReport::DescribeAll(const TArray<FCatalogueClass>& Placeable)
{
    FJson Out = FJson::array();
    TArray<const UClass*> Listed;
    if (const UPackage* Package = FindPackage(FName(GetModulePackage())))
        for (UClass* Class : Package->GetClasses())
        {
            const FCatalogueClass Entry{Class, Class->GetClassPath(), "module"};
            Out.push_back(DescribeForDesigners(Entry, FLevelLoader::WhyNotPlaceable(*Class).empty()));
            Listed.Add(Class);
        }
    // Placeable can contain the module's classes too; Listed keeps them from being described
    // twice.
    for (const FCatalogueClass& Entry : Placeable)
        if (!Listed.Contains(Entry.Class)) Out.push_back(DescribeForDesigners(Entry, true));
    return Out;
}

// Expects objects from DescribeForDesigners: "origin", "description" and "placeable" are read
// without a check, and DescribeClass alone does not write them.
FString FClassReport::FormatDesignerText(const FJson& Classes)
{
    FString Out;
    for (const FJson& Class : Classes)
    {
        if (!Out.empty()) Out += "\n";
        Out += Class["name"].get<FString>() + " (" + Class["origin"].get<FString>() + ")";
        if (Class["parent"].is_string()) Out += " : " + Class["parent"].get<FString>();
        Out += "\n";
        if (!Class["description"].get<FString>().empty()) Out += "  " + Class["description"].get<FString>() + "\n";
        if (Class["placeable"].get<bool>())
        {
            Out += "  placed as \"" + Class["path"].get<FString>() + "\" with";
            for (const FJson& Key : Class["levelKeys"]) Out += " " + Key.get<FString>();
            Out += "\n";
        }
        else Out += "  not placeable in a level\n";
        for (const FJson& Property : Class["properties"]) AppendDesignerProperty(Out, Property, "  ");
        // Present for Blueprints only, hence the test.
        if (Class.contains("defaults"))
            for (const auto& [Name, Value] : Class["defaults"].items()) Out += "  default " + Name + " = " + DefaultText(Value) + "\n";
        for (const FJson& Function : Class["functions"])
        {
            Out += "  function " + Function["name"].get<FString>() + "(";
            // Parameters are shortened to name and kind, as in "Target: object, Amount: float";
            // their classes and flags stay in the JSON.
            FString Params;
            for (const FJson& Param : Function["params"])
            {
                if (!Params.empty()) Params += ", ";
                Params += Param["name"].get<FString>() + ": " + Param["kind"].get<FString>();
            }
            Out += Params + ") [" + Join(Function["flags"]) + "]\n";
        }
    }
    return Out;
}
