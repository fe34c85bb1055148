/*
 * Reads one Blueprint JSON file and generates the class it describes. A reader first checks
 * parent, variables, graphs and defaults and gathers the problems, trying the defaults on a
 * scratch struct; only when no error was found does CreateClass build and register the real class.
 * The order of the read steps matters, as the later ones use the parent and the defaults also need
 * the variables. Parents and referenced assets are loaded through the asset registry, which can
 * call this loader again for other files.
 */
#include "Assets/BlueprintLoader.h"
#include "Assets/AssetRegistry.h"
#include "Assets/ContentGraphRegistry.h"
#include "Runtime/Actor.h"

#include <memory>

namespace
{
constexpr uint64 VariableFlags = CPF_Edit | CPF_BlueprintVisible | CPF_PlainData;

// Describes a variable apart from any property object, because each one is made into a property
// twice: for the scratch struct and for the real class.
struct FVariableDesc
{
    FString Name;
    bool bIsBool = false;
    FPropertyValue Initial;
    int32 Offset = 0;
};

UProperty* MakeVariableProperty(UStruct* Outer, const FVariableDesc& Desc)
{
    if (!Desc.bIsBool) return new UFloatProperty(Outer, FName(Desc.Name), Desc.Offset, VariableFlags);
    return new UBoolProperty(Outer, FName(Desc.Name), Desc.Offset, VariableFlags);
}

// For a Value of 0 or more: 13 with alignment 4 gives 16 / 4 * 4 = 16, and 12 gives 15 / 4 * 4 =
// 12.
int32 AlignUp(int32 Value, int32 Alignment) { return (Value + Alignment - 1) / Alignment * Alignment; }

struct FBlueprintReader
{
    const FContentDocument& Document;
    const FAssetPath& AssetPath;
    const FString& File;
    FLoadProblems& Problems;
    // Null when no parent could be loaded; the later steps then skip what depends on it. An
    // abstract parent stays set, but its error ends the load.
    UClass* Parent = nullptr;
    TArray<FVariableDesc> Variables;
    int32 InstanceSize = 0;
    TArray<FName> Graphs;

    /// A problem at the place of Value in the file.
    void Error(const FJson& Value, const FString& Where, const FString& What) { Problems.Error(File, Document.PlaceOf(Value), FContentJson::Describe(Where, What)); }

    bool ReadParent(const FJson& Root)
    {
        if (!Root.contains("parent")) return Error(Root, "parent", "missing: the class the Blueprint derives from"), false;
        const FJson& Value = Root["parent"];
        if (!Value.is_string()) return Error(Value, "parent", "expected a class path, got " + FContentJson::DescribeKind(Value)), false;
        const FString Path = Value.get<FString>();
        // Catches a circle of parents before it is followed. If A derives from B and B from A,
        // loading A loads B, which finds A still loading and reports it here; A then reports that
        // B cannot be loaded.
        if (FAssetRegistry::Get().IsLoading(Path)) return Error(Value, "parent", Path + " derives from this Blueprint"), false;
        TResult<UClass*> Loaded = FAssetRegistry::Get().LoadClassOrExplain(Path, Problems);
        if (!Loaded) return Error(Value, "parent", Loaded.GetError()), false;
        Parent = *Loaded;
        if (!Parent->CanConstruct()) return Error(Value, "parent", Parent->GetName() + " is abstract"), false;
        return true;
    }

    void ReadVariables(const FJson& Root)
    {
        InstanceSize = Parent ? Parent->GetPropertiesSize() : 0;
        if (!Root.contains("variables")) return;
        const FJson& Object = Root["variables"];
        if (!Object.is_object()) return Error(Object, "variables", "expected an object of name: number or bool, got " + FContentJson::DescribeKind(Object));
        // Variables live past the parent's memory, floats on a 4-byte boundary.
        int32 Cursor = InstanceSize;
        for (const auto& [Name, Value] : Object.items())
        {
            const FString Where = "variables." + Name;
            FVariableDesc Desc{Name, Value.is_boolean(), FPropertyValue(false), 0};
            // A variable with an empty or taken name is still laid out and listed; its error keeps
            // CreateClass from being reached.
            if (Name.empty()) Error(Value, "variables", "a variable needs a name");
            else if (Parent && Parent->FindPropertyByName(FName(Name))) Error(Value, Where, Parent->GetName() + " already has a property " + Name);
            else if (Value.is_boolean()) Desc.Initial = Value.get<bool>();
            else if (TResult<float> Number = FContentJson::ReadFloat(Value)) Desc.Initial = *Number;
            else
            {
                Error(Value, Where, "expected a number or a bool, got " + FContentJson::DescribeKind(Value));
                continue;
            }
            // With a parent of 40 bytes, a bool goes to 40, a float to 44 (41 rounded up) and
            // another bool to 48; the end at 49 then makes the instance size 56.
            Desc.Offset = Desc.bIsBool ? Cursor : AlignUp(Cursor, 4);
            Cursor = Desc.Offset + (Desc.bIsBool ? 1 : 4);
            Variables.Add(Desc);
        }
        InstanceSize = AlignUp(Cursor, 8);
    }

    void ReadGraphs(const FJson& Root)
    {
        if (!Root.contains("graphs")) return;
        const FJson& Array = Root["graphs"];
        if (!Array.is_array()) return Error(Array, "graphs", "expected an array of graph names, got " + FContentJson::DescribeKind(Array));
        if (Parent && !Parent->IsChildOf(AActor::StaticClass()) && !Array.empty())
            return Error(Array, "graphs", "only actor Blueprints run graphs, and " + Parent->GetName() + " is not an actor");
        for (size_t Index = 0; Index < Array.size(); ++Index)
        {
            const FString Where = "graphs[" + std::to_string(Index) + "]";
            if (!Array[Index].is_string())
            {
                Error(Array[Index], Where, "expected a graph name, got " + FContentJson::DescribeKind(Array[Index]));
                continue;
            }
            const FName Name(Array[Index].get<FString>());
            // Only repeats within this file are errors. A graph that an ancestor also lists
            // passes, and PostConstructInstance attaches it once.
            if (!FContentGraphRegistry::Find(Name)) Error(Array[Index], Where, "no content graph named \"" + Name.ToString() + "\"");
            else if (Graphs.Contains(Name)) Error(Array[Index], Where, "graph \"" + Name.ToString() + "\" is listed twice");
            else Graphs.Add(Name);
        }
    }

    FPropertyParseContext DefaultsContext()
    {
        FPropertyParseContext Context;
        Context.File = File;
        Context.Document = &Document;
        Context.Writer = EPropertyWriter::Defaults;
        // References in defaults name other assets by content path.
        Context.CheckReference = [this](const FString& Path) -> TResult<UClass*> {
            // Loading here also puts the asset in the registry, where CreateClass later finds it
            // without reading a file.
            UObject* Asset = FAssetRegistry::Get().LoadAsset(Path, nullptr, Problems);
            if (!Asset) return FError{"no asset " + Path};
            return Asset->GetClass();
        };
        return Context;
    }

    // Checks the defaults against the parent and the variables before any class exists.
    void CheckDefaults(const FJson& Root)
    {
        if (!Root.contains("defaults") || !Parent) return;
        // This struct is never registered and is dropped after the check, so a Blueprint with bad
        // defaults leaves no class behind.
        auto Scratch = std::make_unique<UStruct>(nullptr, FName(AssetPath.AssetName + "_C"), InstanceSize);
        Scratch->SetSuperStruct(Parent);
        for (auto It = Variables.rbegin(); It != Variables.rend(); ++It) Scratch->AddCppProperty(MakeVariableProperty(Scratch.get(), *It));
        TArray<FPropertyAssignment> Unused;
        ParsePropertyObject(*Scratch, Root["defaults"], DefaultsContext(), "defaults", Problems, Unused);
    }

    UBlueprintGeneratedClass* CreateClass(const FJson& Root)
    {
        const FString ClassName = AssetPath.AssetName + "_C";
        // Instances are built by the parent's constructor callback; the variables need none, as
        // their initial values arrive as defaults.
        const FClassCreationParams Params{AssetPath.PackageName.c_str(), ClassName.c_str(), ClassName.c_str(), uint32(InstanceSize),
                                          CLASS_CompiledFromBlueprint | CLASS_BlueprintType | CLASS_Constructed, nullptr,
                                          Parent->GetConstructor(), nullptr, nullptr};
        auto* Class = new UBlueprintGeneratedClass(Params, Parent, File);
        for (auto It = Variables.rbegin(); It != Variables.rend(); ++It) Class->AddVariable(MakeVariableProperty(Class, *It));
        Class->StaticLink();
        Class->RegisterInPackage();
        RegisterGeneratedClass(AssetPath.PackageName + "." + ClassName, Class);

        TArray<FPropertyAssignment> Defaults;
        // Initial values come first so that the file's defaults win: a variable Speed of 3 with a
        // default of 5 is listed as 3, then 5.
        for (const FVariableDesc& Desc : Variables)
        {
            FPropertyAssignment Initial;
            Initial.Path.Add(Class->FindPropertyByName(FName(Desc.Name)));
            Initial.Value = Desc.Initial;
            Defaults.Add(Initial);
        }
        if (Root.contains("defaults"))
        {
            // Checked already, so this second pass against the real class cannot fail.
            TArray<FPropertyAssignment> Parsed;
            FLoadProblems Unexpected;
            // The assignments CheckDefaults got point at the scratch struct's properties, so they
            // are parsed anew for this class.
            ParsePropertyObject(*Class, Root["defaults"], DefaultsContext(), "defaults", Unexpected, Parsed);
            check(Unexpected.IsEmpty());
            for (FPropertyAssignment& Assignment : Parsed)
            {
                // PostConstructInstance applies defaults without a resolver, so each reference
                // must be turned into its object here.
                TResult<FPropertyValue> Resolved = Assignment.Resolve([](const FString& Path) { return FAssetRegistry::Get().FindLoadedAsset(Path); });
                check(Resolved.IsOk());
                Assignment.Value = *Resolved;
                Assignment.bReference = false;
                Defaults.Add(Assignment);
            }
        }
        Class->SetDefaults(std::move(Defaults));
        Class->SetGraphNames(Graphs);
        // Must come after the setters: the default object is given the defaults when it is made
        // and would miss any set later.
        Class->GetDefaultObject();
        return Class;
    }
};
} // namespace

UBlueprint* LoadBlueprintAsset(const FAssetPath& AssetPath, const FString& File, FLoadProblems& Problems)
{
    const std::optional<FContentDocument> Document = FContentJson::ReadObjectFile(File, "a Blueprint object", Problems);
    if (!Document) return nullptr;
    const FJson* Root = &Document->GetRoot();

    // Kept apart from Problems, so errors the caller already held do not stop this load.
    FLoadProblems Found;
    FBlueprintReader Reader{*Document, AssetPath, File, Found, nullptr, {}, 0, {}};
    FContentJson::CheckKeys(*Root, {"parent", "defaults", "variables", "graphs"}, File, "", Found, &*Document);
    // A failure here does not end the reading: the other parts are still checked, so one load
    // reports as much as it can.
    Reader.ReadParent(*Root);
    Reader.ReadVariables(*Root);
    Reader.ReadGraphs(*Root);
    Reader.CheckDefaults(*Root);
    Problems.Append(Found);
    if (Found.HasErrors() || !Reader.Parent) return nullptr;

    UBlueprintGeneratedClass* Class = Reader.CreateClass(*Root);
    auto* Blueprint = NewObject<UBlueprint>(CreatePackage(FName(AssetPath.PackageName)), FName(AssetPath.AssetName), RF_Public | RF_Standalone);
    Blueprint->ParentClass = Reader.Parent;
    Blueprint->GeneratedClass = Class;
    return Blueprint;
}
