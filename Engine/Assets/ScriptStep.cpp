/*
 * Turns a JSON array of script steps into checked entries and gives the step kinds the helpers
 * they parse with. Each kind sits in one table under its verb and must be registered before a
 * script is parsed. ParseScript walks the array twice: declarers first add the names of actors to
 * come, then each step's parser reads it through an FScriptStepSource against those names.
 * Problems are collected rather than thrown, and one bad step does not stop the others from being
 * checked.
 */
#include "Assets/ScriptStep.h"
#include "Assets/ScriptRecording.h"
#include "Core/NameSuggestion.h"

#include "Runtime/Actor.h"

#include <cmath>

const FString FScriptNames::PlayerName = "Player";

// The resolver holds this context by pointer, so it must not outlive it. FindActor runs at each
// call, so the answer follows the world as it is then.
FReferenceResolver FScriptRunContext::ActorResolver() const
{
    return [this](const FString& Name) -> UObject* { return FindActor(Name); };
}

// The first declaration wins. If steps 2 and 5 both spawn "P0", the origin stays 2, so the spawn
// parser accepts step 2 and refuses step 5.
bool FScriptNames::Add(const FString& Name, UClass* Class, int32 Origin)
{
    if (Names.Contains(Name)) return false;
    Names.Add(Name, FEntry{Class, Origin});
    return true;
}

TResult<UClass*> FScriptNames::Find(const FString& Name) const
{
    // Success can carry a null class: the name is known, but its class could not be had.
    if (const FEntry* Entry = Names.Find(Name)) return Entry->Class;
    if (Name == PlayerName) return FError{NoPlayerReason};
    TArray<FString> Known;
    for (const auto& Pair : Names) Known.Add(Pair.first);
    return FError{"no actor named \"" + Name + "\"" + FNameSuggestion::DidYouMean(Name, Known)};
}

// None means unknown, which differs from the origin -1 of a known name.
std::optional<int32> FScriptNames::FindOrigin(const FString& Name) const
{
    const FEntry* Entry = Names.Find(Name);
    return Entry ? std::optional<int32>(Entry->Origin) : std::nullopt;
}

namespace
{
struct FStepKind
{
    // Declarer may be empty, and calling an empty std::function throws, so test it first.
    FScriptStepParser Parser;
    FScriptNameDeclarer Declarer;
};

TMap<FString, FStepKind>& Kinds()
{
    // Filled during static initialisation, possibly from other libraries; never destroyed.
    static auto& Table = *new TMap<FString, FStepKind>;
    return Table;
}

FString VerbList()
{
    FString Out;
    for (const auto& [Verb, Kind] : Kinds()) Out += (Out.empty() ? "" : ", ") + Verb;
    return Out;
}

// The verbs a step holds, in the registry's order.
TArray<FString> VerbsOf(const FJson& Step)
{
    TArray<FString> Found;
    for (const auto& [Verb, Kind] : Kinds())
        if (Step.contains(Verb)) Found.Add(Verb);
    return Found;
}
} // namespace

void FScriptStepKinds::Register(const FString& Verb, FScriptStepParser Parser, FScriptNameDeclarer Declarer)
{
    Kinds().Add(Verb, FStepKind{std::move(Parser), std::move(Declarer)});
}

TArray<FString> FScriptStepKinds::GetVerbs()
{
    TArray<FString> Verbs;
    for (const auto& [Verb, Kind] : Kinds()) Verbs.Add(Verb);
    return Verbs;
}

void FScriptStepSource::Error(const FString& Key, const FString& What) const
{
    // Json is const, where operator[] must not be given an absent key; a missing key is therefore
    // placed at the step itself.
    const FJson& At = Json.is_object() && Json.contains(Key) ? Json[Key] : Json;
    Problems.Error(File, PlaceOf(At), Where + ": " + Key + ": " + What);
}

bool FScriptStepSource::CheckKeys(std::initializer_list<const char*> Allowed) const
{
    // "at" belongs to every kind. The verb is not added here, so a parser lists its own, as
    // ParseSpawn does with "spawn".
    TArray<const char*> Keys{"at"};
    Keys.insert(Keys.end(), Allowed.begin(), Allowed.end());
    return FContentJson::CheckKeys(Json, Keys, File, Where, Problems, Document);
}

// bRequired only decides whether absence is a problem. A key that is present but empty or not a
// string is reported either way.
std::optional<FString> FScriptStepSource::ReadString(const char* Key, bool bRequired) const
{
    if (!Json.contains(Key))
    {
        if (bRequired) Error(Key, "missing");
        return std::nullopt;
    }
    const FJson& Value = Json[Key];
    if (!Value.is_string() || Value.get<FString>().empty())
    {
        Error(Key, "expected a name, got " + (Value.is_string() ? FString("an empty string") : FContentJson::DescribeKind(Value)));
        return std::nullopt;
    }
    return Value.get<FString>();
}

// Null does not prove that a problem was added: a name declared without a class gives null
// silently, because its declaring step reports the cause.
UClass* FScriptStepSource::ReadActor() const
{
    const std::optional<FString> Name = ReadString("actor");
    if (!Name) return nullptr;
    TResult<UClass*> Class = Names.Find(*Name);
    if (!Class) Error("actor", Class.GetError());
    return Class ? *Class : nullptr;
}

FPropertyParseContext FScriptStepSource::PropertyContext(EPropertyWriter Writer) const
{
    FPropertyParseContext Context;
    Context.File = File;
    Context.Document = Document;
    Context.Writer = Writer;
    // Captures the name table rather than this short-lived source, so the check works for as long
    // as the table lives.
    const FScriptNames* KnownNames = &Names;
    Context.CheckReference = [KnownNames](const FString& Name) { return KnownNames->Find(Name); };
    return Context;
}

TArray<FScriptEntry> ParseScript(const FJson& Steps, const FString& File, FScriptNames& Names, FLoadProblems& Problems,
                                 const FContentDocument* Document)
{
    const auto PlaceOf = [Document](const FJson& Value) { return Document ? Document->PlaceOf(Value) : FTextPlace{}; };
    TArray<FScriptEntry> Entries;
    if (!Steps.is_array())
    {
        Problems.Error(File, PlaceOf(Steps), "script: expected an array of steps, got " + FContentJson::DescribeKind(Steps));
        return Entries;
    }
    // Names first: a step may name an actor that a later step spawns (it must exist by then).
    for (size_t Index = 0; Index < Steps.size(); ++Index)
    {
        if (!Steps[Index].is_object()) continue;
        // Malformed steps are passed over silently here, since the second pass reports them. Find
        // cannot return null, as VerbsOf takes its verbs from the same table.
        const TArray<FString> Verbs = VerbsOf(Steps[Index]);
        if (Verbs.Num() == 1 && Kinds().Find(Verbs[0])->Declarer) Kinds().Find(Verbs[0])->Declarer(Steps[Index], int32(Index), Names);
    }

    for (size_t Index = 0; Index < Steps.size(); ++Index)
    {
        const FJson& Step = Steps[Index];
        FScriptEntry Entry;
        Entry.File = File;
        // The index is the position in the array, so it keeps its gaps when bad steps are dropped.
        // Nothing sorts the entries by time.
        Entry.Index = int32(Index);
        const FString Where = Entry.GetWhere();
        if (!Step.is_object())
        {
            Problems.Error(File, PlaceOf(Step), Where + ": expected a step object, got " + FContentJson::DescribeKind(Step));
            continue;
        }
        // A bad time does not end the checks: the parser still runs, so its problems appear in the
        // same load. A time of 0 passes, -0.5 does not.
        bool bOk = true;
        if (!Step.contains("at"))
            bOk = (Problems.Error(File, PlaceOf(Step), Where + ": at: missing: the game time in seconds at which the step applies"), false);
        else if (!Step["at"].is_number() || !std::isfinite(Step["at"].get<double>()) || Step["at"].get<double>() < 0.0)
            bOk = (Problems.Error(File, PlaceOf(Step["at"]), Where + ": at: expected a time of 0 seconds or more, got " + FContentJson::Excerpt(Step["at"])), false);
        else
            Entry.At = Step["at"].get<double>();

        const TArray<FString> Verbs = VerbsOf(Step);
        if (Verbs.Num() != 1)
        {
            Problems.Error(File, PlaceOf(Step), Where + ": " + (Verbs.empty() ? "a step needs one of " + VerbList() : "a step does one thing, not " + Verbs[0] + " and " + Verbs[1]));
            continue;
        }
        Entry.Verb = Verbs[0];
        // A step with any problem (an unknown key, say) is left out, whatever its parser returned.
        FLoadProblems StepProblems;
        // Source refers to locals of this loop pass, so a parsed step must copy what it needs from
        // it.
        const FScriptStepSource Source{Step, Names, File, Where, int32(Index), StepProblems, Document};
        std::unique_ptr<FScriptStep> Parsed = Kinds().Find(Entry.Verb)->Parser(Source);
        Problems.Append(StepProblems);
        if (!Parsed || !bOk || !StepProblems.IsEmpty()) continue;
        Entry.Step = std::move(Parsed);
        Entries.Add(std::move(Entry));
    }
    return Entries;
}

TArray<FScriptEntry> LoadScriptFile(const FString& File, FScriptNames& Names, FLoadProblems& Problems)
{
    const std::optional<FScriptFileContents> Contents = ReadScriptFileContents(File, Problems);
    if (!Contents) return {};
    // Steps and Document both belong to Contents, which has to stay alive until parsing returns.
    return ParseScript(*Contents->Steps, File, Names, Problems, Contents->Document.get());
}
