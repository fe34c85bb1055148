#pragma once
// Timed script steps: a level's "script" (or a `--script` file) is an array of steps, each
// applied at the first frame whose game time is at or after its "at", in file order. A step's
// kind is the one key among the registered verbs it holds ("call", "set", "move", "spawn";
// other code adds more, such as "input"):
//     { "at": 1.0, "actor": "M0", "call": "GetHurt", "args": { "deltaSeconds": 0.5 } }
// Every step is checked when the file loads; a bad step is a load problem naming its index
// and key. A step that cannot be applied while playing (its actor is gone) stops the session.
#include "Assets/PropertyJson.h"

#include <functional>
#include <memory>

class AActor;
class UWorld;

/// The actors a script may name while it is checked, with the class each has or will have:
/// the level's actors, those that spawn steps create, and "Player" when there is a player.
class FScriptNames
{
public:
    /// The name under which the player's pawn is known to scripts and traces.
    static const FString PlayerName;

    /// Adds a name; false when it is taken. Origin tells who declared it (a step index or -1).
    bool Add(const FString& Name, UClass* Class, int32 Origin = -1);
    /// The class of the named actor, or a message saying that nothing has that name.
    TResult<UClass*> Find(const FString& Name) const;
    /// Who declared the name (-1 for the level), or none when it is unknown.
    std::optional<int32> FindOrigin(const FString& Name) const;
    /// Every known name with its class, in name order.
    TArray<std::pair<FString, UClass*>> List() const
    {
        TArray<std::pair<FString, UClass*>> Out;
        for (const auto& [Name, Entry] : Names) Out.Add({Name, Entry.Class});
        return Out;
    }
    /// Makes "Player" known with its pawn class (none: known, but its class could not be had).
    void SetPlayer(UClass* PawnClass) { Add(PlayerName, PawnClass); }
    /// Why there is no player, for steps that name "Player" anyway.
    void SetNoPlayerReason(const FString& Reason) { NoPlayerReason = Reason; }

private:
    struct FEntry
    {
        UClass* Class;
        int32 Origin;
    };
    TMap<FString, FEntry> Names;
    FString NoPlayerReason = "there is no player in this session";
};

/// A running session as a step sees it.
class FScriptRunContext
{
public:
    virtual ~FScriptRunContext() = default;
    virtual UWorld& GetWorld() const = 0;
    /// The actor of that name ("Player" is the player's pawn), or none when it is gone.
    virtual AActor* FindActor(const FString& Name) const = 0;
    /// The name traces use for an actor ("Player" for the player's pawn).
    virtual FString GetTraceName(const AActor& Actor) const = 0;
    /// Resolves the actor names of property values through FindActor.
    FReferenceResolver ActorResolver() const;
};

/// One checked step of some kind.
class FScriptStep
{
public:
    virtual ~FScriptStep() = default;
    /// Applies the step to the running world and adds its trace fields to Event (which
    /// already holds "frame", "time" and "event"). A failure stops the session.
    virtual FStatus Apply(FScriptRunContext& Context, FJson& Event) const = 0;
};

/// A step with its time and origin.
struct FScriptEntry
{
    /// Game seconds at or after which the step applies.
    double At = 0.0;
    FString File;
    int32 Index = 0;
    /// The step's kind, also its trace event name.
    FString Verb;
    std::shared_ptr<const FScriptStep> Step;

    /// "script[3]", the place used in messages.
    FString GetWhere() const { return "script[" + std::to_string(Index) + "]"; }
};

/// What a step kind's parser is given.
struct FScriptStepSource
{
    const FJson& Json;
    const FScriptNames& Names;
    const FString& File;
    /// "script[3]"
    const FString& Where;
    int32 Index;
    FLoadProblems& Problems;
    /// The parsed file, which places problems at a line and column; none leaves them out.
    const FContentDocument* Document = nullptr;

    /// Adds "Where: Key: What" at the place of the step's value at Key (of the step, when it
    /// has no such key).
    void Error(const FString& Key, const FString& What) const;
    /// The place of Value (a value of this step) in the file.
    FTextPlace PlaceOf(const FJson& Value) const { return Document ? Document->PlaceOf(Value) : FTextPlace{}; }
    /// Reports keys other than "at", the verb and Allowed. True when all are known.
    bool CheckKeys(std::initializer_list<const char*> Allowed) const;
    /// Reads the string at Key, or adds a problem (required) and returns none.
    std::optional<FString> ReadString(const char* Key, bool bRequired = true) const;
    /// Reads "actor" and looks it up among the names; the class, or none with a problem.
    UClass* ReadActor() const;
    /// A parse context for property values in this step: references name actors.
    FPropertyParseContext PropertyContext(EPropertyWriter Writer) const;
};

/// Reads one step of a kind; none when it added problems.
using FScriptStepParser = std::function<std::unique_ptr<FScriptStep>(const FScriptStepSource& Source)>;
/// Declares the actors a step will create, before any step is checked, so that earlier
/// steps may name them. Optional.
using FScriptNameDeclarer = std::function<void(const FJson& Step, int32 Index, FScriptNames& Names)>;

namespace FScriptStepKinds
{
/// Registers a step kind under its verb; a verb registered again replaces the kind.
void Register(const FString& Verb, FScriptStepParser Parser, FScriptNameDeclarer Declarer = {});
/// Every verb, in name order.
TArray<FString> GetVerbs();
} // namespace FScriptStepKinds

/// A static that registers one step kind when the program starts.
struct FScriptStepKindRegistrant
{
    FScriptStepKindRegistrant(const char* Verb, FScriptStepParser Parser, FScriptNameDeclarer Declarer = {})
    {
        FScriptStepKinds::Register(Verb, std::move(Parser), std::move(Declarer));
    }
};

/// Checks a JSON array of steps from File. The names the steps declare are added to Names.
/// Returns the steps in file order; problems for every bad step.
/// Document, when given, is the parsed file that holds Steps: problems then name their line and column.
TArray<FScriptEntry> ParseScript(const FJson& Steps, const FString& File, FScriptNames& Names, FLoadProblems& Problems,
                                 const FContentDocument* Document = nullptr);
/// Reads a `--script` file (a JSON array of steps, or a recording: Assets/ScriptRecording.h).
TArray<FScriptEntry> LoadScriptFile(const FString& File, FScriptNames& Names, FLoadProblems& Problems);
