// Script steps: what each kind checks when the script loads (one problem per bad step,
// naming its index and key) and what it does to the world when applied.
#include "Assets/ScriptStep.h"
#include "Engine/Assets/ContentTestClasses.h"
#include "Engine/Assets/ContentTestHelpers.h"
#include "Runtime/PlaceableActors.h"
#include "Runtime/World.h"
#include "Support/CaseName.h"
#include "Support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace
{
using DuskTests::PrintTo;

// Script steps are checked in two stages here, as in use: parsing validates them against a table
// of actor names and classes, and applying carries them out in a world. The fixture spawns a few
// actors, records their names for the parser and starts play. Tests then parse a JSON list, apply
// chosen steps in an order of their own, and compare both the actors and the trace event each step
// returns. A name that was valid when parsed can be gone when applied, so each stage has its own
// failures. The table at the end covers faults found while parsing.
class ScriptStepTest : public testing::Test
{
protected:
    void SetUp() override
    {
        A = World.Spawn<AContentTestActor>(FVector::ZeroVector, FRotator::ZeroRotator, "A");
        B = World.Spawn<AContentTestActor>(FVector::ZeroVector, FRotator::ZeroRotator, "B");
        World.SpawnBox({0, 0, 0}, {10, 10, 10}, "Wall");
        // A plain AActor has no root component, which the MoveWithoutRoot case needs.
        World.Spawn<AActor>(FVector::ZeroVector, FRotator::ZeroRotator, "Rootless");
        // Must follow the spawns above: the parser knows an actor only through this table, and one
        // left out would be reported as unknown.
        for (AActor* Actor : World->GetActors()) Names.Add(Actor->GetName(), Actor->GetClass());
        // Play starts before any step is applied, so an actor spawned by a step joins a running
        // world.
        World.BeginPlay();
    }

    // "script.json" is just the label that problems start with; no such file is read. The steps
    // come as plain JSON text, and the messages expected in this file carry no line or column.
    TArray<FScriptEntry> Parse(const FString& Steps) { return ParseScript(FJson::parse(Steps), "script.json", Names, Problems); }

    /// Applies one step and returns its trace event.
    FJson Apply(const FScriptEntry& Entry)
    {
        // Begins as an empty object for the step to fill. The tests compare it whole, so an extra
        // key in the event fails them as much as a missing one.
        FJson Event = FJson::object();
        FWorldRunContext Context(*World);
        const FStatus Status = Entry.Step->Apply(Context, Event);
        // Expects success; steps meant to fail are applied directly by their test instead.
        EXPECT_TRUE(Status.IsOk()) << Status.GetError();
        return Event;
    }

    FTestWorld World;
    // Maps each actor name to its class, which lets a step's functions, properties and references
    // be checked without touching the actors.
    FScriptNames Names;
    FLoadProblems Problems;
    AContentTestActor* A = nullptr;
    AContentTestActor* B = nullptr;
};

// Covers plain values and an actor reference as arguments, and the returned value in the trace.
TEST_F(ScriptStepTest, CallRunsABlueprintCallableFunctionWithArgumentsByName)
{
    TArray<FScriptEntry> Steps = Parse(R"([{"at": 0.5, "actor": "A", "call": "Poke", "args": {"strength": 2.5, "times": 2}},
                                           {"at": 1, "actor": "A", "call": "Follow", "args": {"target": "B"}}])");
    // Fatal, because the steps are indexed below; a dropped step would shift or shorten the list.
    ASSERT_EQ(Steps.Num(), 2) << Problems.ToString();
    EXPECT_EQ(Steps[0].At, 0.5);
    EXPECT_EQ(Steps[0].Verb, "call");
    const FJson Event = Apply(Steps[0]);
    EXPECT_EQ(A->Count, 2);
    // The event repeats the arguments as given and adds the function's return value, here 5.0 for
    // a strength of 2.5 and 2 times.
    EXPECT_EQ(Event, FJson::parse(R"({"actor": "A", "function": "Poke", "args": {"strength": 2.5, "times": 2}, "result": 5.0})"));
    Apply(Steps[1]);
    EXPECT_EQ(A->Friend, B) << "reference arguments name actors";
}

// The writes cover a bool, an actor reference given by name and a float given as a whole number.
TEST_F(ScriptStepTest, SetWritesABlueprintWritableProperty)
{
    TArray<FScriptEntry> Steps = Parse(R"([{"at": 0, "actor": "A", "set": "bAwake", "value": true},
                                           {"at": 0, "actor": "A", "set": "Friend", "value": "B"},
                                           {"at": 0, "actor": "A", "set": "Scripted", "value": 4}])");
    ASSERT_EQ(Steps.Num(), 3) << Problems.ToString();
    EXPECT_EQ(Apply(Steps[0]), FJson::parse(R"({"actor": "A", "property": "bAwake", "value": true})"));
    Apply(Steps[1]);
    Apply(Steps[2]);
    EXPECT_TRUE(A->bAwake);
    EXPECT_EQ(A->Friend, B);
    EXPECT_EQ(A->Scripted, 4.f) << "Blueprint-writable though not editable";
    // The order matches the order of the Apply calls above, with one entry for each write.
    EXPECT_EQ(A->ChangedProperties, (TArray<FName>{"bAwake", "Friend", "Scripted"})) << "each write is told to the actor";
}

TEST_F(ScriptStepTest, MoveTeleportsTheActorToThePosition)
{
    TArray<FScriptEntry> Steps = Parse(R"([{"at": 0, "actor": "A", "move": [10, -20, 30.5]}])");
    ASSERT_EQ(Steps.Num(), 1) << Problems.ToString();
    // Taken before the step, so that any move counted while the actor was being set up does not
    // disturb the check for exactly one more.
    const int32 MovesBefore = A->RootMoves;
    EXPECT_EQ(Apply(Steps[0]), FJson::parse(R"({"actor": "A", "location": [10.0, -20.0, 30.5]})"));
    // 30.5 is exact in a float, so the position can be compared without a tolerance.
    EXPECT_EQ(A->GetActorLocation(), FVector(10, -20, 30.5f));
    EXPECT_EQ(A->RootMoves, MovesBefore + 1) << "the actor hears of its move";
}

// "Earlier" means earlier in the list: the step that sets a value on S is written before the one
// that spawns it, and S is not among the fixture's names. The parser therefore has to know the
// names of all spawn steps before it judges references.
TEST_F(ScriptStepTest, SpawnCreatesANamedActorThatEarlierStepsMayName)
{
    TArray<FScriptEntry> Steps = Parse(R"([{"at": 2, "actor": "S", "set": "Count", "value": 9},
        {"at": 1, "spawn": "/Script/ContentTests.ContentTestActor", "name": "S", "location": [5, 0, 0], "rotation": [0, 45, 0],
         "properties": {"Count": 3, "Friend": "A"}}])");
    // The steps keep the order of the list and are not sorted by time: index 0 is the one at 2
    // seconds, index 1 the one at 1 second.
    ASSERT_EQ(Steps.Num(), 2) << Problems.ToString();
    // The spawn is applied first, as its time asks; the other step needs S to exist.
    const FJson Event = Apply(Steps[1]);
    auto* Spawned = Cast<AContentTestActor>(World->FindActorByName("S"));
    ASSERT_NE(Spawned, nullptr);
    EXPECT_EQ(Spawned->Count, 3);
    EXPECT_EQ(Spawned->Friend, A);
    EXPECT_TRUE(Spawned->HasActorBegunPlay()) << "play has begun, so the spawned actor begins at once";
    // The event gives the short class name, not the path, and leaves the properties out.
    EXPECT_EQ(Event, FJson::parse(R"({"actor": "S", "class": "ContentTestActor", "location": [5.0, 0.0, 0.0], "rotation": [0.0, 45.0, 0.0]})"));
    Apply(Steps[0]);
    EXPECT_EQ(Spawned->Count, 9);
}

// Both steps pass parsing, since B is in the table of names, and fail only when applied. The first
// needs B as the actor to act on, the second as the value to write.
TEST_F(ScriptStepTest, AStepOnAnActorThatIsGoneFails)
{
    TArray<FScriptEntry> Steps = Parse(R"([{"at": 0, "actor": "B", "call": "Poke", "args": {"times": 1, "strength": 1}},
                                           {"at": 0, "actor": "A", "set": "Friend", "value": "B"}])");
    ASSERT_EQ(Steps.Num(), 2) << Problems.ToString();
    B->Destroy();
    // Lets the world run one step after Destroy() before the steps are applied.
    World.Step();
    // Applied without the fixture's Apply, which would count the expected errors as test failures.
    FWorldRunContext Context(*World);
    FJson Event;
    EXPECT_EQ(Steps[0].Step->Apply(Context, Event).GetError(), "no actor named \"B\" is in the world now");
    EXPECT_EQ(Steps[1].Step->Apply(Context, Event).GetError(), "no actor named \"B\" is in the world now");
    // The failed write leaves the property at its former value, null.
    EXPECT_EQ(A->Friend, nullptr);
}

// Both names are free and both classes unusable, so each step should give one problem about
// "spawn" and none about "name".
TEST_F(ScriptStepTest, ASpawnOfAClassThatCannotBePlacedIsNotAlsoANameClash)
{
    Parse(R"([{"at": 0, "spawn": "/Script/Engine.BoxComponent", "name": "S0"}, {"at": 0, "spawn": "/Script/Engine.GameModeBase", "name": "S1"}])");
    // ElementsAre fixes number and order, so any additional message fails the test.
    EXPECT_THAT(Problems.GetMessages(), testing::ElementsAre("script.json: script[0]: spawn: BoxComponent is not an actor class",
                                                            "script.json: script[1]: spawn: GameModeBase is abstract"));
}

struct FBadStepCase
{
    const char* Name;
    // The faulty step has to be the last in the list, because the test works out its index from
    // the length.
    FString Steps;
    /// The problem after "script.json: "; a trailing "..." matches any ending.
    FString Expected;
};

class BadStepTest : public ScriptStepTest, public testing::WithParamInterface<FBadStepCase>
{
};

// Checks the message and also that the faulty step is missing from the parsed result, so it could
// not be applied later.
TEST_P(BadStepTest, IsAProblemNamingTheStepAndKey)
{
    const TArray<FScriptEntry> Steps = Parse(GetParam().Steps);
    EXPECT_TRUE(HasProblem(Problems, "script.json: " + GetParam().Expected));
    const FJson Input = FJson::parse(GetParam().Steps);
    // Index of the last step: 1 for the two steps of SpawnNameTwice, 0 for a single one. For text
    // that is not an array it becomes -1, as there is no step to look for.
    const int32 BadIndex = Input.is_array() ? int32(Input.size()) - 1 : -1;
    // Compares the index stored in the step, not its position in the result, because dropping a
    // step moves the later ones up. Sound steps before the bad one may stay.
    for (const FScriptEntry& Step : Steps) EXPECT_NE(Step.Index, BadIndex) << "the bad step is not kept";
}

// Rights differ by route. InstanceOnly can be given in a level's properties, yet "set" refuses it
// as not visible to Blueprints; Scripted is the reverse, refused in a level and writable by "set".
// Properties of a spawn step follow the level's rule, so Shown is called "visible only" there and
// "Blueprint read-only" under "set". A function's return value is not a parameter, so naming
// ReturnValue in "args" fails like any unknown argument.
INSTANTIATE_TEST_SUITE_P(
    Steps, BadStepTest,
    testing::Values(
        FBadStepCase{"NotAnArray", R"({})", "script: expected an array of steps, got an object"},
        FBadStepCase{"NotAnObject", R"([3])", "script[0]: expected a step object, got a number"},
        FBadStepCase{"MissingAt", R"([{"actor": "A", "move": [0, 0, 0]}])", "script[0]: at: missing: the game time in seconds at which the step applies"},
        FBadStepCase{"NegativeAt", R"([{"at": -1, "actor": "A", "move": [0, 0, 0]}])", "script[0]: at: expected a time of 0 seconds or more, got -1"},
        FBadStepCase{"NoKind", R"([{"at": 0, "actor": "A"}])", "script[0]: a step needs one of ..."},
        FBadStepCase{"TwoKinds", R"([{"at": 0, "actor": "A", "call": "Poke", "set": "Count"}])", "script[0]: a step does one thing, not call and set"},
        FBadStepCase{"UnknownKey", R"([{"at": 0, "actor": "A", "move": [0, 0, 0], "speed": 3}])", "script[0]: speed: unknown key"},
        FBadStepCase{"UnknownActor", R"([{"at": 0, "actor": "Nobody", "move": [0, 0, 0]}])", "script[0]: actor: no actor named \"Nobody\""},
        FBadStepCase{"NoPlayer", R"([{"at": 0, "actor": "Player", "move": [0, 0, 0]}])", "script[0]: actor: there is no player in this session"},
        FBadStepCase{"MissingActor", R"([{"at": 0, "move": [0, 0, 0]}])", "script[0]: actor: missing"},
        FBadStepCase{"UnknownFunction", R"([{"at": 0, "actor": "A", "call": "Nope"}])", "script[0]: call: ContentTestActor has no function \"Nope\" (did you mean \"Poke\"?)"},
        FBadStepCase{"NotCallable", R"([{"at": 0, "actor": "A", "call": "Secretly"}])", "script[0]: call: Secretly is not Blueprint callable"},
        FBadStepCase{"MissingArgument", R"([{"at": 0, "actor": "A", "call": "Poke", "args": {"times": 1}}])", "script[0]: args: missing strength"},
        FBadStepCase{"UnknownArgument", R"([{"at": 0, "actor": "A", "call": "Poke", "args": {"times": 1, "strength": 1, "power": 2}}])",
                     "script[0]: args.power: Poke has no parameter \"power\""},
        FBadStepCase{"ReturnValueAsArgument", R"([{"at": 0, "actor": "A", "call": "Poke", "args": {"times": 1, "strength": 1, "ReturnValue": 2}}])",
                     "script[0]: args.ReturnValue: Poke has no parameter \"ReturnValue\""},
        FBadStepCase{"ArgumentKind", R"([{"at": 0, "actor": "A", "call": "Poke", "args": {"times": "one", "strength": 1}}])",
                     "script[0]: args.times: expected a whole number, got a string"},
        FBadStepCase{"DanglingArgument", R"([{"at": 0, "actor": "A", "call": "Follow", "args": {"target": "Nobody"}}])",
                     "script[0]: args.target: no actor named \"Nobody\""},
        FBadStepCase{"SetReadOnly", R"([{"at": 0, "actor": "A", "set": "Shown", "value": 1}])", "script[0]: set: Shown is Blueprint read-only"},
        FBadStepCase{"SetInvisible", R"([{"at": 0, "actor": "A", "set": "InstanceOnly", "value": 1}])", "script[0]: set: InstanceOnly is not visible to Blueprints"},
        FBadStepCase{"SetUnknown", R"([{"at": 0, "actor": "A", "set": "Nope", "value": 1}])", "script[0]: set: ContentTestActor has no property \"Nope\""},
        FBadStepCase{"SetWithoutValue", R"([{"at": 0, "actor": "A", "set": "Count"}])", "script[0]: value: missing"},
        FBadStepCase{"SetWrongKind", R"([{"at": 0, "actor": "A", "set": "Count", "value": "x"}])", "script[0]: value: expected a whole number, got a string"},
        FBadStepCase{"SetWrongClass", R"([{"at": 0, "actor": "A", "set": "Wall", "value": "B"}])", "script[0]: value: \"B\" is a ContentTestActor, not a StaticBox"},
        FBadStepCase{"MoveWithoutRoot", R"([{"at": 0, "actor": "Rootless", "move": [0, 0, 0]}])", "script[0]: move: Actor has no root component to move"},
        FBadStepCase{"MoveNotAVector", R"([{"at": 0, "actor": "A", "move": 5}])", "script[0]: move: expected [x, y, z], got a number"},
        FBadStepCase{"SpawnUnknownClass", R"([{"at": 0, "spawn": "/Script/Engine.Nope", "name": "S"}])", "script[0]: spawn: no class /Script/Engine.Nope"},
        FBadStepCase{"SpawnNotAnActor", R"([{"at": 0, "spawn": "/Script/Engine.BoxComponent", "name": "S"}])", "script[0]: spawn: BoxComponent is not an actor class"},
        FBadStepCase{"SpawnTakenName", R"([{"at": 0, "spawn": "/Script/Engine.StaticBox", "name": "A"}])", "script[0]: name: another actor already has the name \"A\""},
        FBadStepCase{"SpawnNameTwice", R"([{"at": 0, "spawn": "/Script/Engine.StaticBox", "name": "S"}, {"at": 1, "spawn": "/Script/Engine.StaticBox", "name": "S"}])",
                     "script[1]: name: another actor already has the name \"S\""},
        FBadStepCase{"SpawnAsPlayer", R"([{"at": 0, "spawn": "/Script/Engine.StaticBox", "name": "Player"}])", "script[0]: name: \"Player\" is the player's pawn; choose another name"},
        FBadStepCase{"SpawnWithoutName", R"([{"at": 0, "spawn": "/Script/Engine.StaticBox"}])", "script[0]: name: missing"},
        FBadStepCase{"SpawnBadProperty", R"([{"at": 0, "spawn": "/Script/ContentTests.ContentTestActor", "name": "S", "properties": {"Shown": 1}}])",
                     "script[0]: properties.Shown: Shown is visible only"}),
    FCaseName());
} // namespace
