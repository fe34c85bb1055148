/*
 * Builds JSON Schemas for level files and script files from reflected classes and the project's
 * input mappings. GatherInputs collects the classes, the default pawn and the input names, and
 * MakeLevelSchema and MakeScriptSchema turn them into one document. Shapes are stored under
 * "$defs" and linked by "$ref", so a reference and its definition must build the same name.
 * General shapes list the keys, and "if"/"then" rules narrow them to what the chosen class,
 * function or property takes. Values for level actors, the player and spawns are described for the
 * Instance writer, script calls and sets for the Blueprint writer.
 */
#include "Launch/ContentSchema.h"
#include "Assets/LevelLoader.h"
#include "Assets/ProjectSettings.h"
#include "CoreUObject/Registration.h"
#include "Launch/ClassNotes.h"
#include "Runtime/GameFramework/InputSettings.h"

#include <algorithm>

namespace
{
FJson Vector3(const char* Description)
{
    return {{"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", 3}, {"maxItems", 3}, {"description", Description}};
}

// The array is created before the loop so that an empty list gives "enum": [] rather than null.
FJson StringEnum(const TArray<FString>& Values)
{
    FJson Out = {{"type", "string"}};
    Out["enum"] = FJson::array();
    for (const FString& Value : Values) Out["enum"].push_back(Value);
    return Out;
}

// Joins the note's text and unit, so "Top speed" with unit "cm/s" reads "Top speed (cm/s)". Empty
// when the property has no note, which callers take as nothing to add.
FString Describe(const UProperty& Property)
{
    const FPropertyNote* Note = FClassCatalogue::FindPropertyNote(Property);
    if (!Note) return {};
    return Note->Unit.empty() ? Note->Description : Note->Description + " (" + Note->Unit + ")";
}

// Declared ahead because ObjectSchema and ValueSchema call each other: a struct's member may
// itself be a struct.
FJson ValueSchema(const UProperty& Property, EPropertyWriter Writer);

// {"Name": value, ...} for the properties of Struct that Writer may write; no other key.
FJson ObjectSchema(const UStruct& Struct, EPropertyWriter Writer)
{
    FJson Out = {{"type", "object"}, {"properties", FJson::object()}, {"additionalProperties", false}};
    for (const UProperty* Property : Struct.GetAllProperties())
    {
        // A property left out here is refused by "additionalProperties": false, so skipping is
        // what forbids it. The null test below does the same for kinds that have no schema.
        if (!WhyNotWritable(*Property, Writer).empty()) continue;
        FJson Value = ValueSchema(*Property, Writer);
        if (Value.is_null()) continue;
        Out["properties"][Property->GetName()] = Value;
    }
    return Out;
}

// What content may write for one property, as the property reader accepts it; null for
// kinds content cannot set.
FJson ValueSchema(const UProperty& Property, EPropertyWriter Writer)
{
    FJson Out;
    if (dynamic_cast<const UFloatProperty*>(&Property)) Out = {{"type", "number"}};
    else if (dynamic_cast<const UIntProperty*>(&Property)) Out = {{"type", "integer"}};
    else if (dynamic_cast<const UBoolProperty*>(&Property)) Out = {{"type", "boolean"}};
    else if (const auto* Object = dynamic_cast<const UObjectProperty*>(&Property))
        Out = {{"type", {"string", "null"}}, {"description", "Name of " + Object->GetPropertyClass()->GetName() + " actor"}};
    else if (const auto* Array = dynamic_cast<const UArrayProperty*>(&Property))
        Out = {{"type", "array"}, {"items", {{"type", "string"}}}, {"description", "Names of " + Array->GetInner()->GetPropertyClass()->GetName() + " actors"}};
    else if (const auto* Struct = dynamic_cast<const UStructProperty*>(&Property))
    {
        Out = ObjectSchema(*Struct->GetStruct(), Writer);
        // Vectors and rotators may also be written as three numbers, so the object form just built
        // becomes one of two alternatives.
        if (Struct->GetStruct() == StaticStruct_Vector() || Struct->GetStruct() == StaticStruct_Rotator())
            Out = {{"anyOf", {Out, Vector3("")}}};
    }
    else return nullptr;
    // The note is applied last and replaces a built-in text such as "Names of ... actors". For a
    // vector it lands beside "anyOf", covering both forms.
    const FString Description = Describe(Property);
    if (!Description.empty()) Out["description"] = Description;
    return Out;
}

// A definition name that needs no escaping in a reference: "/Game/X/Y" gives "Game.X.Y".
FString DefKey(const FString& Path)
{
    // Drops one leading slash, if there is one. The slashes must go because "/" separates the
    // steps of a "$ref" pointer.
    FString Key = Path.substr(Path.rfind('/', 0) == 0 ? 1 : 0);
    std::replace(Key.begin(), Key.end(), '/', '.');
    return Key;
}
// The prefixes keep a class's two definitions apart: "/Script/Package.Name" gives
// "actor:Script.Package.Name" and "properties:Script.Package.Name". They also keep them clear of
// fixed names such as "actor" and "step".
FString DefName(const FCatalogueClass& Entry) { return "actor:" + DefKey(Entry.Path); }
FString PropertiesDefName(const FCatalogueClass& Entry) { return "properties:" + DefKey(Entry.Path); }
FJson Ref(const FString& Def) { return {{"$ref", "#/$defs/" + Def}}; }

// Each class's own actor shape: its level keys, with "properties" holding only its properties.
void AddClassDefinitions(const TArray<FCatalogueClass>& Classes, FJson& Defs)
{
    for (const FCatalogueClass& Entry : Classes)
    {
        // This shape is applied on top of the general actor schema, so it leaves
        // "additionalProperties" out: set to false here, it would refuse "class" and "name".
        FJson Shape = {{"properties", FJson::object()}};
        const TArray<FString> Keys = FClassCatalogue::GetLevelKeys(*Entry.Class);
        // A schema of false refuses the key whenever it is present. For a class whose level keys
        // lack "mass", an actor that gives a mass fails, and one without it passes.
        for (const char* Key : {"location", "rotation", "extent", "mass"})
            if (std::find(Keys.begin(), Keys.end(), Key) == Keys.end()) Shape["properties"][Key] = false;
        Shape["properties"]["properties"] = Ref(PropertiesDefName(Entry));
        if (const FClassNote* Note = FClassCatalogue::FindClassNote(*Entry.Class)) Shape["description"] = Note->Description;
        Defs[DefName(Entry)] = Shape;
        // Kept as a separate definition because the player and spawn rules refer to a class's
        // properties without the rest of the actor shape.
        Defs[PropertiesDefName(Entry)] = ObjectSchema(*Entry.Class, EPropertyWriter::Instance);
    }
}

// The paths a class answers to: a Blueprint also as "/Game/X/Y.Y_C".
TArray<FString> PathsOf(const FCatalogueClass& Entry)
{
    TArray<FString> Paths{Entry.Path};
    if (Entry.Origin == "blueprint") Paths.Add(Entry.Class->GetClassPath());
    return Paths;
}

// "if ClassKey is one of this entry's paths then Then(entry)", one per class.
template <typename FThen> FJson ClassConditions(const TArray<FCatalogueClass>& Classes, const char* ClassKey, FThen Then)
{
    FJson AllOf = FJson::array();
    for (const FCatalogueClass& Entry : Classes)
    {
        // "required" matters here: "properties" alone also holds when the key is absent, so an
        // object without the key would have to satisfy the rules of all classes at once.
        FJson If = {{"required", {ClassKey}}, {"properties", {{ClassKey, StringEnum(PathsOf(Entry))}}}};
        AllOf.push_back({{"if", If}, {"then", Then(Entry)}});
    }
    return AllOf;
}

// Flattens the paths in catalogue order, a Blueprint adding two. It draws on PathsOf as
// ClassConditions does, so a path the enum accepts also has a rule that matches it.
TArray<FString> AllPaths(const TArray<FCatalogueClass>& Classes)
{
    TArray<FString> Paths;
    for (const FCatalogueClass& Entry : Classes)
        for (const FString& Path : PathsOf(Entry)) Paths.Add(Path);
    return Paths;
}

FJson ActorSchema(const TArray<FCatalogueClass>& Classes)
{
    // "additionalProperties" looks only at the "properties" beside it, not at those inside
    // "allOf". A new level key must therefore be listed here, even if it is meant for a few
    // classes.
    FJson Actor = {{"type", "object"}, {"required", {"class", "name"}}, {"additionalProperties", false}};
    FJson ClassKey = StringEnum(AllPaths(Classes));
    ClassKey["description"] = "The class: \"/Script/Package.Name\" or a Blueprint \"/Game/...\"";
    Actor["properties"] = {
        {"class", ClassKey},
        {"name", {{"type", "string"}, {"minLength", 1}, {"not", {{"const", "Player"}}}, {"description", "Unique in the level; other actors and scripts use it"}}},
        {"location", Vector3("[x, y, z] in cm")},
        {"rotation", Vector3("[pitch, yaw, roll] in degrees")},
        {"extent", Vector3("Half size [x, y, z] of the actor's box in cm, each more than 0")},
        {"mass", {{"type", "number"}, {"minimum", 0}, {"description", "Mass of the simulated box in kg (0: from its volume)"}}},
        {"tags", {{"type", "array"}, {"items", {{"type", "string"}, {"minLength", 1}}}, {"description", "Names content finds the actor by"}}},
        {"properties", {{"type", "object"}, {"description", "Reflected property values by name; references by actor name"}}},
    };
    // Picks the class's own definition by the "class" value. It turns down keys the class lacks
    // and replaces the loose "properties" object above with the exact list.
    Actor["allOf"] = ClassConditions(Classes, "class", [](const FCatalogueClass& Entry) { return Ref(DefName(Entry)); });
    return Actor;
}

// Compares class pointers, not paths. The result points into Classes, so it is valid as long as
// that array is unchanged; null means the class is not in the catalogue.
const FCatalogueClass* FindEntry(const TArray<FCatalogueClass>& Classes, const UClass* Class)
{
    for (const FCatalogueClass& Entry : Classes)
        if (Entry.Class == Class) return &Entry;
    return nullptr;
}

// "player": a pawn class and the properties set on the pawn, checked against the pawn class
// it names or, without one, the game mode's.
FJson PlayerSchema(const FSchemaInputs& Inputs)
{
    FJson Player = {{"type", "object"}, {"additionalProperties", false}};
    Player["description"] = "The player's pawn: its class (default: the game mode's) and properties set before start of play";
    Player["properties"] = {{"class", StringEnum(AllPaths(Inputs.Classes))}, {"properties", {{"type", "object"}}}};
    FJson Conditions = ClassConditions(Inputs.Classes, "class", [](const FCatalogueClass& Entry) -> FJson {
        // The outer "properties" is the schema keyword and the inner one the player's own key. The
        // class's actor definition is not used, as the player takes no location or other level
        // keys.
        return {{"properties", {{"properties", Ref(PropertiesDefName(Entry))}}}};
    });
    // The fallback when the default pawn class is not in the catalogue: without "class" there is
    // nothing to check values against, so "properties" is refused.
    FJson Default = {{"properties", {{"properties", false}}}};
    if (const FCatalogueClass* Pawn = FindEntry(Inputs.Classes, Inputs.DefaultPawnClass))
        Default = {{"properties", {{"properties", Ref(PropertiesDefName(*Pawn))}}}};
    // Covers the case the class conditions skip, a player without "class". With a class named,
    // this rule does not apply and the named class decides.
    Conditions.push_back({{"if", {{"not", {{"required", {"class"}}}}}}, {"then", Default}});
    Player["allOf"] = Conditions;
    return Player;
}

// ---- Script steps ----------------------------------------------------------------------------

// A step: "at", its verb and its own keys, nothing else.
FJson Step(const char* Verb, const FString& Description, FJson Properties, TArray<FString> Required)
{
    // Verb must be among the keys the caller passes in Properties: it is required below, and a key
    // not listed is refused, so leaving it out would make the step impossible to write.
    Properties["at"] = {{"type", "number"}, {"minimum", 0}, {"description", "Game time in seconds; applied at the first frame at or after it"}};
    FJson Out = {{"type", "object"}, {"description", Description}, {"properties", Properties}, {"additionalProperties", false}};
    // The common keys go in front of the caller's: "move" with {"actor"} ends up requiring "at",
    // "move" and "actor".
    Required.insert(Required.begin(), {"at", Verb});
    Out["required"] = Required;
    return Out;
}

// A function that a "call" step may name. The pointer is borrowed from the reflected class, and
// Name is the key duplicates are found by.
struct FCallable
{
    FString Name;
    const UFunction* Function;
};

// The Blueprint-callable functions and Blueprint-writable properties of every class, by name
// (the first class to declare a name gives its shape).
void CollectScriptTargets(const TArray<FCatalogueClass>& Classes, TArray<FCallable>& Functions, TMap<FString, const UProperty*>& Properties)
{
    for (const FCatalogueClass& Entry : Classes)
    {
        // Walks from the class up to its parents, so an override's declaration is met before the
        // inherited one. Parents shared by several classes are visited again, which the name check
        // absorbs.
        for (const UClass* Class = Entry.Class; Class; Class = Class->GetSuperClass())
            for (const UFunction* Function : Class->GetOwnFunctions())
            {
                if (!Function->HasAnyFunctionFlags(FUNC_BlueprintCallable)) continue;
                const bool bKnown = std::any_of(Functions.begin(), Functions.end(), [&](const FCallable& C) { return C.Name == Function->GetName(); });
                if (!bKnown) Functions.Add({Function->GetName(), Function});
            }
        // ValueSchema is tried here as a filter: a property of a kind content cannot set would
        // otherwise be offered as a name without a usable value schema.
        for (const UProperty* Property : Entry.Class->GetAllProperties())
            if (WhyNotWritable(*Property, EPropertyWriter::Blueprint).empty() && !ValueSchema(*Property, EPropertyWriter::Blueprint).is_null() &&
                !Properties.Contains(Property->GetName()))
                Properties.Add(Property->GetName(), Property);
    }
}

// Says whether the caller must supply the parameter. Return values and pure outputs are left out,
// while an out parameter that is also a reference counts, since the function may read it.
bool IsInputParam(const UProperty& Param)
{
    return !Param.HasAnyPropertyFlags(CPF_ReturnParm) && (!Param.HasAnyPropertyFlags(CPF_OutParm) || Param.HasAnyPropertyFlags(CPF_ReferenceParm));
}

FJson CallStep(const TArray<FCallable>& Functions)
{
    TArray<FString> Names;
    for (const FCallable& Callable : Functions) Names.Add(Callable.Name);
    FJson Out = Step("call", "Calls a Blueprint-callable function of the actor", {
        {"actor", {{"type", "string"}, {"description", "The actor's name (\"Player\" for the player's pawn)"}}},
        {"call", StringEnum(Names)},
        {"args", {{"type", "object"}, {"description", "Parameter values by name"}}},
    }, {"actor"});
    FJson AllOf = FJson::array();
    for (const FCallable& Callable : Functions)
    {
        // Starts with an empty "required" array, so a function without inputs accepts an empty
        // "args" object and refuses one with keys.
        FJson Args = {{"type", "object"}, {"properties", FJson::object()}, {"additionalProperties", false}, {"required", FJson::array()}};
        for (const UProperty* Param : Callable.Function->GetParams())
        {
            if (!IsInputParam(*Param)) continue;
            Args["properties"][Param->GetName()] = ValueSchema(*Param, EPropertyWriter::Blueprint);
            Args["required"].push_back(Param->GetName());
        }
        FJson Then = {{"properties", {{"args", Args}}}};
        // "args" becomes mandatory as soon as there is one input. Without this, a step that omits
        // "args" would pass, because the list inside it is checked only when "args" is present.
        if (!Args["required"].empty()) Then["required"] = {"args"};
        // No "required" is needed in this condition, unlike in ClassConditions: Step already
        // demands the verb's key, so a step without "call" fails anyway.
        AllOf.push_back({{"if", {{"properties", {{"call", {{"const", Callable.Name}}}}}}}, {"then", Then}});
    }
    Out["allOf"] = AllOf;
    return Out;
}

// "value" has no type in the general shape, since it depends on the property named by "set". The
// conditions below supply it, one for each name in the map.
FJson SetStep(const TMap<FString, const UProperty*>& Properties)
{
    TArray<FString> Names;
    for (const auto& [Name, Property] : Properties) Names.Add(Name);
    FJson Out = Step("set", "Sets a Blueprint-writable property of the actor", {
        {"actor", {{"type", "string"}, {"description", "The actor's name (\"Player\" for the player's pawn)"}}},
        {"set", StringEnum(Names)},
        {"value", {{"description", "The new value; references by actor name"}}},
    }, {"actor", "value"});
    FJson AllOf = FJson::array();
    for (const auto& [Name, Property] : Properties)
        AllOf.push_back({{"if", {{"properties", {{"set", {{"const", Name}}}}}}}, {"then", {{"properties", {{"value", ValueSchema(*Property, EPropertyWriter::Blueprint)}}}}}});
    Out["allOf"] = AllOf;
    return Out;
}

// An action takes "pressed", an axis "axis": naming an action with a value is a mistake.
FJson InputStep(const FSchemaInputs& Inputs)
{
    // The general enum takes actions and axes together, and the two rules below then separate them
    // by the list the name is in.
    TArray<FString> Names = Inputs.Actions;
    for (const FString& Axis : Inputs.Axes) Names.Add(Axis);
    FJson Out = Step("input", "Presses or releases an action, or holds an axis at a value until changed", {
        {"input", StringEnum(Names)},
        {"pressed", {{"type", "boolean"}, {"description", "An action: true presses it, false releases it"}}},
        {"axis", {{"type", "number"}, {"description", "An axis: the value it is held at"}}},
    }, {});
    // For an action, "pressed" is required and "axis" refused; for an axis it is the reverse. A
    // step that names an action and gives "axis": 1 fails the first rule.
    Out["allOf"] = {
        {{"if", {{"properties", {{"input", StringEnum(Inputs.Actions)}}}}}, {"then", {{"required", {"pressed"}}, {"properties", {{"axis", false}}}}}},
        {{"if", {{"properties", {{"input", StringEnum(Inputs.Axes)}}}}}, {"then", {{"required", {"axis"}}, {"properties", {{"pressed", false}}}}}},
    };
    return Out;
}

// The class is named under "spawn" instead of "class", so that key is passed to ClassConditions.
// Extent, mass and tags are not listed and are therefore refused.
FJson SpawnStep(const TArray<FCatalogueClass>& Classes)
{
    FJson Out = Step("spawn", "Spawns an actor of a class while playing", {
        {"spawn", StringEnum(AllPaths(Classes))},
        {"name", {{"type", "string"}, {"minLength", 1}, {"not", {{"const", "Player"}}}}},
        {"location", Vector3("[x, y, z] in cm")},
        {"rotation", Vector3("[pitch, yaw, roll] in degrees")},
        {"properties", {{"type", "object"}}},
    }, {"name"});
    Out["allOf"] = ClassConditions(Classes, "spawn", [](const FCatalogueClass& Entry) -> FJson {
        return {{"properties", {{"properties", Ref(PropertiesDefName(Entry))}}}};
    });
    return Out;
}

// Needs no conditions, because the location has the same form whichever actor is named.
FJson MoveStep()
{
    return Step("move", "Moves the actor to a location at once", {
        {"actor", {{"type", "string"}, {"description", "The actor's name (\"Player\" for the player's pawn)"}}},
        {"move", Vector3("[x, y, z] in cm")},
    }, {"actor"});
}

// Every step kind under "step:VERB", and "step" as exactly one of them.
void AddStepDefinitions(const FSchemaInputs& Inputs, FJson& Defs)
{
    TArray<FCallable> Functions;
    TMap<FString, const UProperty*> Properties;
    // Must run before the call and set steps are built, as it fills the two lists they describe.
    CollectScriptTargets(Inputs.Classes, Functions, Properties);
    Defs["step:call"] = CallStep(Functions);
    Defs["step:set"] = SetStep(Properties);
    Defs["step:move"] = MoveStep();
    Defs["step:input"] = InputStep(Inputs);
    Defs["step:spawn"] = SpawnStep(Inputs.Classes);
    FJson OneOf = FJson::array();
    // A verb returned by GetDescribedVerbs needs a definition above, or its reference leads
    // nowhere. "oneOf" works because the kinds require their own verb and refuse the others': a
    // step with both "call" and "set" matches neither.
    for (const FString& Verb : FContentSchema::GetDescribedVerbs()) OneOf.push_back(Ref("step:" + Verb));
    // "at" first, so a step without a time says so rather than matching no kind.
    Defs["step"] = {{"type", "object"}, {"required", {"at"}}, {"oneOf", OneOf}};
    Defs["script"] = {{"type", "array"}, {"items", Ref("step")}, {"description", "Timed steps, applied in file order"}};
}

// The definitions of a level. Scripts take the same class and step definitions but not "actor",
// which the level's actor list refers to.
FJson Definitions(const FSchemaInputs& Inputs)
{
    FJson Defs = FJson::object();
    Defs["actor"] = ActorSchema(Inputs.Classes);
    AddClassDefinitions(Inputs.Classes, Defs);
    AddStepDefinitions(Inputs, Defs);
    return Defs;
}

FJson SchemaHeader(const char* Title)
{
    return {{"$schema", "https://json-schema.org/draft/2020-12/schema"}, {"title", Title}};
}
} // namespace

// These names must match the "step:" keys in AddStepDefinitions, since the list of step kinds is
// built from them.
TArray<FString> FContentSchema::GetDescribedVerbs() { return {"call", "input", "move", "set", "spawn"}; }

// Loading problems are added to Problems and do not stop the gathering, so the caller should look
// at them before relying on the result.
FSchemaInputs FContentSchema::GatherInputs(FLoadProblems& Problems)
{
    FSchemaInputs Inputs;
    Inputs.Classes = FClassCatalogue::LoadPlaceableClasses(Problems);
    Inputs.DefaultPawnClass = FLevelLoader::OptionsFor(FProjectSettings::LoadGameSettings(Problems)).DefaultPawnClass;
    // Without project input settings both name lists stay empty.
    if (const std::shared_ptr<const FInputSettings> Input = FInputSettings::GetProjectSettings())
    {
        // An action bound to several keys has several mappings but is listed once, at the place of
        // its first mapping. Axes are treated the same way.
        for (const FInputActionKeyMapping& Mapping : Input->ActionMappings)
            if (std::find(Inputs.Actions.begin(), Inputs.Actions.end(), Mapping.ActionName.ToString()) == Inputs.Actions.end())
                Inputs.Actions.Add(Mapping.ActionName.ToString());
        for (const FInputAxisKeyMapping& Mapping : Input->AxisMappings)
            if (std::find(Inputs.Axes.begin(), Inputs.Axes.end(), Mapping.AxisName.ToString()) == Inputs.Axes.end())
                Inputs.Axes.Add(Mapping.AxisName.ToString());
    }
    return Inputs;
}

FJson FContentSchema::MakeLevelSchema(const FSchemaInputs& Inputs)
{
    FJson Schema = SchemaHeader("Duskward level");
    Schema["description"] = "A level: placed actors, the player's pawn and a timed script. Units: cm, degrees, seconds.";
    Schema["type"] = "object";
    Schema["additionalProperties"] = false;
    // "$schema" has to be listed, or a level that names its schema for an editor would be refused
    // as having an unknown key. Nothing is required at this level, so an empty object is a valid
    // level.
    Schema["properties"] = {
        {"$schema", {{"type", "string"}, {"description", "This schema, for editors"}}},
        {"player", PlayerSchema(Inputs)},
        {"actors", {{"type", "array"}, {"items", Ref("actor")}, {"description", "Spawned in file order"}}},
        {"script", Ref("script")},
    };
    Schema["$defs"] = Definitions(Inputs);
    return Schema;
}

FJson FContentSchema::MakeScriptSchema(const FSchemaInputs& Inputs)
{
    FJson Schema = SchemaHeader("Duskward script");
    Schema["description"] = "Timed script steps, applied at the first frame at or after each \"at\", in file order.";
    // The document itself is the step array, so the root refers to the same "script" definition a
    // level uses for its "script" key.
    Schema["$ref"] = "#/$defs/script";
    FJson Defs = FJson::object();
    // Still needed without an actor list: the spawn step refers to the "properties:" definitions
    // made here.
    AddClassDefinitions(Inputs.Classes, Defs);
    AddStepDefinitions(Inputs, Defs);
    Schema["$defs"] = Defs;
    return Schema;
}

