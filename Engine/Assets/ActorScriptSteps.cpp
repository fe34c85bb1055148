// The script steps that act on an actor that exists: "call" a Blueprint-callable function,
// "set" a Blueprint-writable property, "move" an actor to a position.
#include "Assets/ScriptStep.h"
#include "Core/NameSuggestion.h"
#include "Runtime/Actor.h"

#include <cstring>
#include <memory>

namespace
{
// Parsing settles only the actor's class, so each Apply looks the name up again and fails with
// this when nothing answers to it.
FError Gone(const FString& Actor) { return FError{"no actor named \"" + Actor + "\" is in the world now"}; }

// --- call ---------------------------------------------------------------------------------

bool IsInputParam(const UProperty& Param)
{
    // Out parameters that are not passed by reference only carry results back.
    return !Param.HasAnyPropertyFlags(CPF_ReturnParm) && (!Param.HasAnyPropertyFlags(CPF_OutParm) || Param.HasAnyPropertyFlags(CPF_ReferenceParm));
}

class FCallStep : public FScriptStep
{
public:
    FString Actor;
    // Found on the actor's class by ParseCall and never null in a finished step; Apply compares it
    // by address.
    UFunction* Function = nullptr;
    TArray<FPropertyAssignment> Args;
    FJson ArgsJson = FJson::object();

    FStatus Apply(FScriptRunContext& Context, FJson& Event) const override
    {
        AActor* Target = Context.FindActor(Actor);
        if (!Target) return Gone(Actor);
        // A function of the same name on another class may lay out its parameters differently, and
        // the block below is sized and filled for this one. So the lookup must give the very same
        // function; one that finds an override instead is refused too.
        if (Target->FindFunction(Function->GetFName()) != Function) return FError{"actor \"" + Actor + "\" has no function " + Function->GetName()};

        // Parameter blocks hold plain values only, so zeroed bytes are a valid start.
        const size_t Size = size_t(FMath::Max(Function->GetParmsSize(), 1));
        // A function without parameters has size 0 and still gets one byte. The block holds
        // arguments and return value alike and must live until the result has been read.
        std::unique_ptr<uint8[]> Parms(new uint8[Size]());
        // Actor references are looked up now, in the running world. If one fails, the function is
        // not called at all.
        FStatus Status = ApplyPropertyAssignments(Args, Parms.get(), Context.ActorResolver());
        if (!Status) return Status;
        Target->ProcessEvent(Function, Parms.get());

        Event["actor"] = Actor;
        Event["function"] = Function->GetName();
        Event["args"] = ArgsJson;
        if (const UProperty* Return = Function->GetReturnProperty())
        {
            TResult<FPropertyValue> Result = ReadProperty(Return, Parms.get());
            // The call has already happened, so a return value that cannot be read is left out of
            // the event and the step still succeeds.
            if (Result)
                Event["result"] = PropertyValueToJson(*Result, [&Context](const UObject& Object) {
                    const auto* Referenced = Cast<AActor>(&Object);
                    return Referenced ? Context.GetTraceName(*Referenced) : Object.GetName();
                });
        }
        return {};
    }
};

// The Blueprint-callable function nearest to a misspelt name, as " (did you mean ...)".
FString SuggestCallable(const UClass& Class, const FString& Name)
{
    TArray<FString> Callable;
    for (const UClass* Each = &Class; Each; Each = Each->GetSuperClass())
        for (const UFunction* Function : Each->GetOwnFunctions())
            if (Function->HasAnyFunctionFlags(FUNC_BlueprintCallable)) Callable.AddUnique(Function->GetName());
    return FNameSuggestion::DidYouMean(Name, Callable);
}

// Builds the step in full or returns null. The function, the argument names and their values are
// settled here; actor references wait for Apply.
std::unique_ptr<FScriptStep> ParseCall(const FScriptStepSource& Source)
{
    Source.CheckKeys({"actor", "call", "args"});
    UClass* Class = Source.ReadActor();
    const std::optional<FString> Name = Source.ReadString("call");
    if (!Class || !Name) return nullptr;
    auto Step = std::make_unique<FCallStep>();
    Step->Actor = Source.Json["actor"].get<FString>();
    Step->Function = Class->FindFunctionByName(FName(*Name));
    // The comma operator reports the problem first and then returns nullptr; the other refusals in
    // these parsers work the same way.
    if (!Step->Function) return Source.Error("call", Class->GetName() + " has no function \"" + *Name + "\"" + SuggestCallable(*Class, *Name)), nullptr;
    if (!Step->Function->HasAnyFunctionFlags(FUNC_BlueprintCallable)) return Source.Error("call", *Name + " is not Blueprint callable"), nullptr;

    const FJson Args = Source.Json.contains("args") ? Source.Json["args"] : FJson::object();
    if (!Args.is_object()) return Source.Error("args", "expected an object of parameter: value, got " + FContentJson::DescribeKind(Args)), nullptr;
    bool bOk = true;
    for (const auto& [ParamName, Value] : Args.items())
    {
        const UProperty* Param = nullptr;
        for (const UProperty* Candidate : Step->Function->GetParams())
            if (Candidate->GetName() == ParamName && IsInputParam(*Candidate)) Param = Candidate;
        // A pure output or the return value fails IsInputParam and so is reported as no parameter
        // at all. ParsePropertyValue stands left of && so that it runs even after an earlier
        // failure; the other way round, later bad values would go unreported.
        if (!Param) bOk = (Source.Error("args." + ParamName, *Name + " has no parameter \"" + ParamName + "\""), false);
        else bOk = ParsePropertyValue(*Param, Value, Source.PropertyContext(EPropertyWriter::Blueprint), Source.Where + ": args." + ParamName,
                                      Source.Problems, Step->Args) && bOk;
    }
    // Nothing fills in defaults: with inputs A and B, args of {"A": 1} gives "missing B" rather
    // than a call with B zeroed.
    for (const UProperty* Param : Step->Function->GetParams())
        if (IsInputParam(*Param) && !Args.contains(Param->GetName())) bOk = (Source.Error("args", "missing " + Param->GetName()), false);
    if (!bOk) return nullptr;
    Step->ArgsJson = Args;
    return Step;
}

// --- set ----------------------------------------------------------------------------------

class FSetStep : public FScriptStep
{
public:
    FString Actor;
    const UProperty* Property = nullptr;
    TArray<FPropertyAssignment> Values;
    FJson ValueJson;

    FStatus Apply(FScriptRunContext& Context, FJson& Event) const override
    {
        AActor* Target = Context.FindActor(Actor);
        if (!Target) return Gone(Actor);
        // The property's place in memory belongs to the class it was parsed for; a namesake on
        // another class could sit elsewhere or have another type.
        if (Target->GetClass()->FindPropertyByName(Property->GetFName()) != Property)
            return FError{"actor \"" + Actor + "\" has no property " + Property->GetName()};
        FStatus Status = ApplyPropertyAssignments(Values, Target, Context.ActorResolver());
        if (!Status) return Status;
        // Told only after the values were written, so the actor reacts to the finished change.
        Target->PostPropertyChange(*Property);
        Event["actor"] = Actor;
        Event["property"] = Property->GetName();
        // The value as the script wrote it, not read back from the actor.
        Event["value"] = ValueJson;
        return {};
    }
};

std::unique_ptr<FScriptStep> ParseSet(const FScriptStepSource& Source)
{
    Source.CheckKeys({"actor", "set", "value"});
    UClass* Class = Source.ReadActor();
    const std::optional<FString> Name = Source.ReadString("set");
    // Reported before the early return, so a missing value shows up together with a bad actor or
    // name.
    if (!Source.Json.contains("value")) Source.Error("value", "missing");
    if (!Class || !Name || !Source.Json.contains("value")) return nullptr;
    auto Step = std::make_unique<FSetStep>();
    Step->Actor = Source.Json["actor"].get<FString>();
    Step->Property = Class->FindPropertyByName(FName(*Name));
    if (!Step->Property) return Source.Error("set", NoSuchProperty(*Class, *Name, EPropertyWriter::Blueprint)), nullptr;
    // An empty refusal means the property may be written.
    const FString Refusal = WhyNotWritable(*Step->Property, EPropertyWriter::Blueprint);
    if (!Refusal.empty()) return Source.Error("set", Refusal), nullptr;
    Step->ValueJson = Source.Json["value"];
    if (!ParsePropertyValue(*Step->Property, Step->ValueJson, Source.PropertyContext(EPropertyWriter::Blueprint), Source.Where + ": value",
                            Source.Problems, Step->Values))
        return nullptr;
    return Step;
}

// --- move ---------------------------------------------------------------------------------

// "move" teleports the actor: its root goes to the position given, without a sweep.
class FMoveStep : public FScriptStep
{
public:
    FString Actor;
    FVector Location;

    FStatus Apply(FScriptRunContext& Context, FJson& Event) const override
    {
        AActor* Target = Context.FindActor(Actor);
        if (!Target) return Gone(Actor);
        if (!Target->SetActorLocation(Location, false)) return FError{"actor \"" + Actor + "\" has no root component to move"};
        Event["actor"] = Actor;
        Event["location"] = FContentJson::Vector(Location);
        return {};
    }
};

std::unique_ptr<FScriptStep> ParseMove(const FScriptStepSource& Source)
{
    Source.CheckKeys({"actor", "move"});
    UClass* Class = Source.ReadActor();
    TResult<FVector> Location = FContentJson::ReadVector(Source.Json["move"]);
    if (!Location) Source.Error("move", Location.GetError());
    if (!Class || !Location) return nullptr;
    // The class default object is checked because the actor need not exist yet, so a class without
    // a root is refused at parse time. Apply still checks the real actor.
    const auto* Default = Cast<AActor>(Class->GetDefaultObject());
    if (!Default || !Default->RootComponent) return Source.Error("move", Class->GetName() + " has no root component to move"), nullptr;
    auto Step = std::make_unique<FMoveStep>();
    Step->Actor = Source.Json["actor"].get<FString>();
    Step->Location = *Location;
    return Step;
}

// Constructed during static initialisation, these tie each step key to its parser.
const FScriptStepKindRegistrant RegisterCall("call", &ParseCall);
const FScriptStepKindRegistrant RegisterSet("set", &ParseSet);
const FScriptStepKindRegistrant RegisterMove("move", &ParseMove);
} // namespace
