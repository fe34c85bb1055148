// Level loading: placement, shapes, property values and references of a sound level, and
// every kind of bad level, each reported as "FILE:LINE:COL: error: WHERE: WHAT" with nothing spawned.
#include "Assets/LevelLoader.h"
#include "Engine/Assets/ContentTestClasses.h"
#include "Engine/Assets/ContentTestHelpers.h"
#include "Runtime/Physics/PhysicsActors.h"
#include "Runtime/PlaceableActors.h"
#include "Runtime/PostProcessVolume.h"
#include "Support/CaseName.h"
#include "Support/TempContent.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

namespace
{
using DuskTests::PrintTo;

// Level text goes in as JSON and comes out as actors in a test world or as a list of problems.
// Each case writes a level file into a temporary content folder, has FLevelLoader::Load turn it
// into an FLevel, and hands a sound one to FLevelLoader::Spawn. The fixture shares the file path,
// the world and the collected problems, so a case can compare actors with the text, or messages
// with the path. Two table-driven suites build on the same fixture: one for malformed levels, one
// for the limit on busy actors. Loading has to come first, since both the path and the problems
// are filled by it.
class LevelLoaderTest : public testing::Test
{
protected:
    /// Writes the level, loads it and, when it is sound, spawns it into World.
    std::optional<FLevel> LoadAndSpawn(const FString& Text)
    {
        // The path is kept because problem messages begin with it; the tests build their expected
        // texts from File after this call.
        File = Content.Write("Maps/Test.json", Text);
        std::optional<FLevel> Level = FLevelLoader::Load(File, {}, Problems);
        // A level with problems gives an empty optional and skips Spawn, so a bad level leaves
        // World as it was.
        if (Level)
        {
            TResult<TArray<AActor*>> Spawned = FLevelLoader::Spawn(*World, *Level);
            // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot
            // stand in a function that returns one. The streamed GetError() is evaluated only when
            // the check fails.
            EXPECT_TRUE(Spawned.IsOk()) << Spawned.GetError();
        }
        return Level;
    }
    // Looks the actor up by name and casts it to T. The tests below use the result at once, so the
    // name has to belong to an actor of class T in the level just spawned.
    template <typename T> T* Find(const char* Name) const { return Cast<T>(World->FindActorByName(Name)); }

    FTempContent Content;
    FTestWorld World;
    // Empty until a level is written; expected messages that start with File have to be built
    // after that.
    FString File;
    // Gathers what Load reports. GoogleTest makes a new fixture for each test, so counts and exact
    // lists start from nothing.
    FLoadProblems Problems;
};

// One level exercises the placing keys and the property kinds together, then each actor is checked
// against its entry. A and B are of the same class, so a value given to one and left out of the
// other also shows what the default is.
TEST_F(LevelLoaderTest, SpawnsEachActorWithItsPlaceShapeAndProperties)
{
    // Fatal, because the lines below index the actors and dereference what Find returns.
    ASSERT_TRUE(LoadAndSpawn(R"({"actors": [
        {"class": "/Script/Engine.StaticBox", "name": "Wall", "location": [100, 0, 50], "rotation": [0, 90, 0], "extent": [10, 20, 30],
         "tags": ["SafeZone", "Refuge", "SafeZone"]},
        {"class": "/Script/Engine.PhysicsBox", "name": "Crate", "location": [0, 0, 200], "extent": [25, 25, 25], "mass": 40},
        {"class": "/Script/ContentTests.ContentTestActor", "name": "A", "location": [1, 2, 3],
         "properties": {"Count": 4, "Speed": 3, "bAwake": true, "InstanceOnly": 2.5, "Friend": "B", "Wall": "Wall",
                        "Friends": ["B", "Wall", "A"], "Offset": {"X": 5}}},
        {"class": "/Script/ContentTests.ContentTestActor", "name": "B", "properties": {"Friend": null, "Offset": [1, 2, 3]}},
        {"class": "/Script/Engine.PostProcessVolume", "name": "Volume",
         "properties": {"bUnbound": true, "Settings": {"bOverride_VignetteIntensity": true, "VignetteIntensity": 0.75}}}
    ]})")) << Problems.ToString();

    const TArray<AActor*> Actors = World->GetActors();
    // Fatal as well: indices 0 and 4 are read next.
    ASSERT_EQ(Actors.Num(), 5);
    EXPECT_EQ(Actors[0]->GetName(), "Wall") << "file order";
    EXPECT_EQ(Actors[4]->GetName(), "Volume");

    auto* Wall = Find<AStaticBox>("Wall");
    EXPECT_EQ(Wall->GetActorLocation(), FVector(100, 0, 50));
    EXPECT_EQ(Wall->GetActorRotation(), FRotator(0, 90, 0));
    EXPECT_EQ(Wall->Box->BoxExtent, FVector(10, 20, 30));
    // Three entries become two: the second "SafeZone" is dropped and the first keeps its place
    // ahead of "Refuge".
    EXPECT_EQ(Wall->Tags, (TArray<FName>{"SafeZone", "Refuge"})) << "each tag once, in file order";
    auto* Crate = Find<APhysicsBox>("Crate");
    EXPECT_EQ(Crate->Box->BoxExtent, FVector(25, 25, 25));
    // The "mass" key of the entry ends up in the body of the box, not in a property of the actor
    // itself.
    EXPECT_EQ(Crate->Box->BodyInstance.MassInKg, 40.f);

    auto* A = Find<AContentTestActor>("A");
    auto* B = Find<AContentTestActor>("B");
    EXPECT_EQ(A->GetActorLocation(), FVector(1, 2, 3));
    EXPECT_EQ(A->Count, 4);
    EXPECT_EQ(A->Speed, 3.f) << "a whole number is a float";
    EXPECT_TRUE(A->bAwake);
    EXPECT_EQ(A->InstanceOnly, 2.5f);
    EXPECT_EQ(A->Friend, B) << "a reference to an actor later in the file";
    EXPECT_EQ(A->Wall, Wall);
    // The array names a later actor, an earlier one and A itself, so a reference may point
    // anywhere in the file, its own entry included. The order of the names is kept.
    EXPECT_EQ(A->Friends, (TArray<AActor*>{B, Wall, A}));
    EXPECT_EQ(A->Offset, FVector(5, 0, 0)) << "members not given keep their values";
    // An explicit null is a valid value for a single reference. Inside an array it is refused, as
    // the NullInArray case below shows.
    EXPECT_EQ(B->Friend, nullptr);
    // A vector property takes two forms: the [x, y, z] array used here sets all three coordinates,
    // while the object form given to A names single members.
    EXPECT_EQ(B->Offset, FVector(1, 2, 3));
    EXPECT_EQ(B->Speed, 1.5f) << "the constructor's default stays";

    auto* Volume = Find<APostProcessVolume>("Volume");
    EXPECT_TRUE(Volume->bUnbound);
    EXPECT_TRUE(Volume->Settings.bOverride_VignetteIntensity);
    // 0.75 has an exact binary form, so comparing floats for equality holds here.
    EXPECT_EQ(Volume->Settings.VignetteIntensity, 0.75f);
    EXPECT_FALSE(A->HasActorBegunPlay()) << "loading spawns; play starts later";
}

// Loading goes on after a problem, both within an actor and from one actor to the next, so one run
// shows all that has to be mended.
TEST_F(LevelLoaderTest, ReportsEveryProblemOfTheFile)
{
    EXPECT_FALSE(LoadAndSpawn(R"({"actors": [
        {"class": "/Script/ContentTests.ContentTestActor", "name": "A", "properties": {"Shown": 1, "Friend": "Z"}},
        {"class": "/Script/Engine.Nope", "name": "B"}]})"));
    // Two problems belong to A, the visible-only Shown and the reference to a missing "Z", and one
    // to B, whose class does not exist.
    EXPECT_EQ(Problems.Num(), 3) << Problems.ToString();
    EXPECT_TRUE(World->GetActors().empty());
}

// The file itself has no fault, so Load accepts it; the clash with an actor already in the world
// comes out in Spawn. That makes the result of Spawn worth checking even after a sound load.
TEST_F(LevelLoaderTest, SpawningRefusesANameTheWorldHasAlready)
{
    // Puts "Wall" into the world before the level is read, so the clash is with the world and not
    // within the file.
    World.SpawnBox({0, 0, 0}, {1, 1, 1}, "Wall");
    // The clashing actor stands second. Spawning one by one until the first failure would leave
    // "First" behind and make the count below 2.
    File = Content.Write("Maps/Test.json", R"({"actors": [{"class": "/Script/Engine.StaticBox", "name": "First"},
                                                          {"class": "/Script/Engine.StaticBox", "name": "Wall"}]})");
    std::optional<FLevel> Level = FLevelLoader::Load(File, {}, Problems);
    // Fatal, because dereferencing an empty optional on the next line would be undefined
    // behaviour.
    ASSERT_TRUE(Level);
    EXPECT_FALSE(FLevelLoader::Spawn(*World, *Level).IsOk());
    // The one actor is the "Wall" spawned by the test itself.
    EXPECT_EQ(World->GetActors().Num(), 1) << "nothing of the level was spawned";
}

struct FBadLevelCase
{
    // Labels the case. GoogleTest accepts only unique names of letters, digits and underscores
    // from a name generator, and the labels in the tables keep to that.
    const char* Name;
    // The level text as the case writes it. When its actors array has content, the test puts one
    // more actor in front, so the first actor written here is reported as actors[1].
    FString Level;
    /// The problem after "FILE: "; a trailing "..." matches any ending.
    FString Expected;
};

// WithParamInterface is added to the fixture, as TestWithParam would bring in testing::Test a
// second time beside the one LevelLoaderTest has.
class BadLevelTest : public LevelLoaderTest, public testing::WithParamInterface<FBadLevelCase>
{
};

// Runs one row of the table: prepares the content, puts a sound actor in front of the bad one,
// loads, and looks for the expected problem. The blueprint under Bad/ is written for every row,
// though only BrokenBlueprint places it.
TEST_P(BadLevelTest, IsReportedAndSpawnsNothing)
{
    // A sound actor comes first: it must not be spawned either.
    Content.Write("Bad/Broken.json", R"({"parent": "/Script/ContentTests.ContentTestActor", "defaults": {"Shown": 1}})");
    // A copy, because GetParam() gives a const reference and the text is changed below.
    FString Text = GetParam().Level;
    // Ends with a comma and a space so that it can be set directly before an existing element.
    const FString Sound = R"({"class": "/Script/Engine.StaticBox", "name": "Sound"}, )";
    // An array written as [] is left alone, since the comma after the sound actor would break its
    // JSON. The text "actors": [ is 11 characters long, so the insertion lands just after the
    // bracket: {"actors": [3]} gets the sound actor first and 3 becomes actors[1]. The search is
    // literal, so a case written with other spacing would get no sound actor and its indices would
    // start at 0.
    if (Text.find("\"actors\": [") != FString::npos && Text.find("\"actors\": []") == FString::npos)
        Text.replace(Text.find("\"actors\": [") + 11, 0, Sound);
    // Has to run before the expected text is built, because it sets File.
    EXPECT_FALSE(LoadAndSpawn(Text));
    EXPECT_TRUE(World->GetActors().empty());

    EXPECT_TRUE(HasProblem(Problems, File + ": " + GetParam().Expected));
}

// The inside of an actor entry without its braces, so that a case can append further keys before
// closing the object.
const FString TestActor = R"("class": "/Script/ContentTests.ContentTestActor", "name": "A")";
// Wraps property text into a complete level with one actor A. For "Nope": 1 the entry ends with
// "properties": {"Nope": 1}}, and once the sound actor is put in front, A is actors[1].
FString WithProperties(const FString& Properties) { return R"({"actors": [{)" + TestActor + R"(, "properties": {)" + Properties + "}}]}"; }

// Some rows lean on the inserted actor: NameTwice clashes with "Sound", and DanglingInArray names
// it as its valid first element, so the fault is at Friends[1]. Number rows test different limits:
// 3000000000 is past the 32-bit maximum of 2147483647 and 1e39 is past the largest float, while
// 3e38, -2e37 and 1e30 still fit a float and have to be caught by the range checks on extent,
// location and mass.
INSTANTIATE_TEST_SUITE_P(
    Levels, BadLevelTest,
    testing::Values(
        FBadLevelCase{"BrokenJson", R"({"actors": [)", "broken JSON: syntax error while parsing value - unexpected end of input..."},
        FBadLevelCase{"NotAnObject", R"([])", "expected a level object with \"actors\", got an array"},
        FBadLevelCase{"UnknownTopKey", R"({"actors": [], "actor": []})", "actor: unknown key (did you mean \"actors\"?)"},
        FBadLevelCase{"ActorsNotArray", R"({"actors": {}})", "actors: expected an array of actors, got an object"},
        FBadLevelCase{"ActorNotObject", R"({"actors": [3]})", "actors[1]: expected an actor object, got a number"},
        FBadLevelCase{"UnknownActorKey", R"({"actors": [{"class": "/Script/Engine.StaticBox", "name": "W", "colour": 1}]})", "actors[1] \"W\": colour: unknown key"},
        FBadLevelCase{"MissingClass", R"({"actors": [{"name": "W"}]})", "actors[1] \"W\": class: missing"},
        FBadLevelCase{"UnknownClass", R"({"actors": [{"class": "/Script/Engine.Nope", "name": "W"}]})", "actors[1] \"W\": class: no class /Script/Engine.Nope"},
        FBadLevelCase{"MissingBlueprint", R"({"actors": [{"class": "/Game/Nope", "name": "W"}]})", "actors[1] \"W\": class: no class /Game/Nope"},
        FBadLevelCase{"BrokenBlueprint", R"({"actors": [{"class": "/Game/Bad/Broken", "name": "W"}]})", "actors[1] \"W\": class: /Game/Bad/Broken cannot be loaded"},
        FBadLevelCase{"NotAnActor", R"({"actors": [{"class": "/Script/Engine.BoxComponent", "name": "W"}]})", "actors[1] \"W\": class: BoxComponent is not an actor class"},
        FBadLevelCase{"Abstract", R"({"actors": [{"class": "/Script/Engine.GameModeBase", "name": "W"}]})", "actors[1] \"W\": class: GameModeBase is abstract"},
        FBadLevelCase{"NotPlaceable", R"({"actors": [{"class": "/Script/Engine.GameMode", "name": "W"}]})", "actors[1] \"W\": class: GameMode is not placeable in a level"},
        FBadLevelCase{"MissingName", R"({"actors": [{"class": "/Script/Engine.StaticBox"}]})", "actors[1]: name: missing"},
        FBadLevelCase{"EmptyName", R"({"actors": [{"class": "/Script/Engine.StaticBox", "name": ""}]})", "actors[1]: name: expected a name, got \"\""},
        FBadLevelCase{"NameTwice", R"({"actors": [{"class": "/Script/Engine.StaticBox", "name": "Sound"}]})", "actors[1] \"Sound\": name: another actor already has this name"},
        FBadLevelCase{"PlayerName", R"({"actors": [{"class": "/Script/Engine.StaticBox", "name": "Player"}]})",
                      "actors[1] \"Player\": name: \"Player\" is the player's pawn; choose another name"},
        FBadLevelCase{"ShortLocation", R"({"actors": [{)" + TestActor + R"(, "location": [1, 2]}]})", "actors[1] \"A\": location: expected [x, y, z], got an array"},
        FBadLevelCase{"LocationText", R"({"actors": [{)" + TestActor + R"(, "location": ["1", 2, 3]}]})",
                      "actors[1] \"A\": location: expected [x, y, z]: expected a number, got a string"},
        FBadLevelCase{"BadRotation", R"({"actors": [{)" + TestActor + R"(, "rotation": 90}]})", "actors[1] \"A\": rotation: expected [pitch, yaw, roll], got a number"},
        FBadLevelCase{"LocationWithoutRoot", R"({"actors": [{"class": "/Script/Engine.Actor", "name": "R", "location": [0, 0, 0]}]})",
                      "actors[1] \"R\": location: Actor has no root component to place"},
        FBadLevelCase{"ExtentWithoutBox", R"({"actors": [{)" + TestActor + R"(, "extent": [1, 1, 1]}]})",
                      "actors[1] \"A\": extent: ContentTestActor has no box to size (its root is not a box component)"},
        FBadLevelCase{"FlatExtent", R"({"actors": [{"class": "/Script/Engine.StaticBox", "name": "W", "extent": [1, 0, 1]}]})",
                      "actors[1] \"W\": extent: every half size must be more than 0"},
        FBadLevelCase{"HugeExtent", R"({"actors": [{"class": "/Script/Engine.StaticBox", "name": "W", "extent": [1, 3e38, 1]}]})",
                      "actors[1] \"W\": extent: every half size must be at most 100000 units (1 km)"},
        FBadLevelCase{"HugeLocation", R"({"actors": [{)" + TestActor + R"(, "location": [0, 0, -2e37]}]})",
                      "actors[1] \"A\": location: every coordinate must be within -10000000 to 10000000 (100 km either way)"},
        FBadLevelCase{"HugeMass", R"({"actors": [{"class": "/Script/Engine.PhysicsBox", "name": "C", "mass": 1e30}]})",
                      "actors[1] \"C\": mass: must be at most 1000000000 kg"},
        FBadLevelCase{"MassOfAStaticBox", R"({"actors": [{"class": "/Script/Engine.StaticBox", "name": "W", "mass": 5}]})",
                      "actors[1] \"W\": mass: StaticBox has no simulated box to weigh"},
        FBadLevelCase{"NegativeMass", R"({"actors": [{"class": "/Script/Engine.PhysicsBox", "name": "C", "mass": -1}]})",
                      "actors[1] \"C\": mass: the mass cannot be negative (0 derives it from the volume)"},
        FBadLevelCase{"TagsNotArray", R"({"actors": [{)" + TestActor + R"(, "tags": "SafeZone"}]})",
                      "actors[1] \"A\": tags: expected an array of names, got \"SafeZone\""},
        FBadLevelCase{"EmptyTag", R"({"actors": [{)" + TestActor + R"(, "tags": ["Ok", ""]}]})", "actors[1] \"A\": tags: expected a name, got \"\""},
        FBadLevelCase{"PropertiesNotObject", R"({"actors": [{)" + TestActor + R"(, "properties": []}]})", "actors[1] \"A\": properties: expected an object, got an array"},
        FBadLevelCase{"UnknownProperty", WithProperties(R"("Nope": 1)"), "actors[1] \"A\": properties.Nope: ContentTestActor has no property \"Nope\""},
        FBadLevelCase{"VisibleOnly", WithProperties(R"("Shown": 1)"), "actors[1] \"A\": properties.Shown: Shown is visible only"},
        FBadLevelCase{"DefaultsOnly", WithProperties(R"("DefaultsOnly": 1)"), "actors[1] \"A\": properties.DefaultsOnly: DefaultsOnly is not editable on instances"},
        FBadLevelCase{"NotEditable", WithProperties(R"("Scripted": 1)"), "actors[1] \"A\": properties.Scripted: Scripted is not editable"},
        FBadLevelCase{"NumberForBool", WithProperties(R"("bAwake": 1)"), "actors[1] \"A\": properties.bAwake: expected true or false, got a number"},
        FBadLevelCase{"TextForFloat", WithProperties(R"("Speed": "fast")"), "actors[1] \"A\": properties.Speed: expected a number, got a string"},
        FBadLevelCase{"FractionForInt", WithProperties(R"("Count": 2.5)"), "actors[1] \"A\": properties.Count: expected a whole number, got 2.5"},
        FBadLevelCase{"IntTooLarge", WithProperties(R"("Count": 3000000000)"), "actors[1] \"A\": properties.Count: the number 3000000000 does not fit a 32-bit integer"},
        FBadLevelCase{"FloatTooLarge", WithProperties(R"("Speed": 1e39)"), "actors[1] \"A\": properties.Speed: the number is too large for a float"},
        FBadLevelCase{"DanglingReference", WithProperties(R"("Friend": "Nobody")"), "actors[1] \"A\": properties.Friend: no actor named \"Nobody\" in the level"},
        FBadLevelCase{"ReferenceOfWrongClass", WithProperties(R"("Wall": "A")"), "actors[1] \"A\": properties.Wall: \"A\" is a ContentTestActor, not a StaticBox"},
        FBadLevelCase{"DanglingInArray", WithProperties(R"("Friends": ["Sound", "Nobody"])"), "actors[1] \"A\": properties.Friends[1]: no actor named \"Nobody\" in the level"},
        FBadLevelCase{"NullInArray", WithProperties(R"("Friends": [null])"), "actors[1] \"A\": properties.Friends[0]: expected a name, got null"},
        FBadLevelCase{"ArrayNotArray", WithProperties(R"("Friends": "Sound")"), "actors[1] \"A\": properties.Friends: expected an array of names, got a string"},
        FBadLevelCase{"UnknownStructMember", WithProperties(R"("Offset": {"W": 1})"), "actors[1] \"A\": properties.Offset.W: Vector has no property \"W\""},
        FBadLevelCase{"StructNotObject", WithProperties(R"("Offset": 5)"), "actors[1] \"A\": properties.Offset: expected an object of Vector members, got a number"},
        FBadLevelCase{"ScriptStep", R"({"actors": [], "script": [{"actor": "Sound", "move": [0, 0, 0]}]})",
                      "script[0]: at: missing: the game time in seconds at which the step applies"},
        FBadLevelCase{"PlayerWithoutPawnClass", R"({"actors": [], "player": {"properties": {"Count": 1}}})",
                      "player: properties: there is no pawn class to check them against: name one in \"class\""},
        FBadLevelCase{"PlayerProperty", R"({"actors": [], "player": {"class": "/Script/ContentTests.ContentTestActor", "properties": {"Shown": 1}}})",
                      "player: properties.Shown: Shown is visible only"},
        FBadLevelCase{"PlayerUnknownKey", R"({"actors": [], "player": {"pawn": "/Script/ContentTests.ContentTestActor"}})", "player: pawn: unknown key"}),
    FCaseName());

// Pins the exact place of each message. A wrong value is reported where the value starts, an
// unknown key where the key itself starts.
TEST_F(LevelLoaderTest, ProblemsStandAtTheLineAndColumnOfTheirValue)
{
    // The line breaks are spelled out, because the expected line and column numbers depend on
    // them. Nothing is inserted in front here, so the actors count from 0.
    EXPECT_FALSE(LoadAndSpawn("{\"actors\": [\n"
                              "  {\"class\": \"/Script/Engine.StaticBox\", \"name\": \"W\",\n"
                              "   \"location\": [0, \"up\", 0], \"colour\": 1},\n"
                              "  {\"class\": \"/Script/Engine.Nope\", \"name\": \"X\"}\n"
                              "]}"));
    EXPECT_EQ(Problems.GetMessages(),
              (TArray<FString>{File + ":3:30: error: actors[0] \"W\": colour: unknown key",
                               File + ":3:16: error: actors[0] \"W\": location: expected [x, y, z]: expected a number, got a string",
                               File + ":4:13: error: actors[1] \"X\": class: no class /Script/Engine.Nope"}));
}

// An actor with an unknown class still counts as a known name, so references to it raise no "no
// actor named" problem. Otherwise one wrong class would bury its cause under follow-up messages.
TEST_F(LevelLoaderTest, AnActorWhoseClassFailsIsReportedOnceNotByEveryReferenceToIt)
{
    // A names "Lost" three times, once in Friend and twice in Friends.
    EXPECT_FALSE(LoadAndSpawn(R"({"actors": [{"class": "/Script/Engine.Nope", "name": "Lost"},
        {)" + TestActor + R"(, "properties": {"Friend": "Lost", "Friends": ["Lost", "Lost"]}}]})"));
    // Comparing the full list, and not searching it, is what shows that the three references added
    // nothing.
    EXPECT_EQ(MessagesWithoutPlaces(Problems), (TArray<FString>{File + ": actors[0] \"Lost\": class: no class /Script/Engine.Nope"}));
}

// The same fault in different entries is not merged: each actor keeps its own message with its own
// index, name and place.
TEST_F(LevelLoaderTest, ManyActorsWithTheSameProblemAreEachReported)
{
    FString Text = R"({"actors": [)";
    // All entries go on one line, with a separator before each but the first. The names must stay
    // equally long, since the expected columns rely on a fixed step.
    for (int32 Index = 0; Index < 3; ++Index) Text += FString(Index ? ", " : "") + R"({"class": "/Script/Engine.Nope", "name": "N)" + std::to_string(Index) + "\"}";
    EXPECT_FALSE(LoadAndSpawn(Text + "]}"));
    // The opening {"actors": [ takes 12 characters and {"class":  with its space another 10, so
    // the first path starts at column 23. Each entry is 46 characters plus 2 for the separator,
    // which gives 23, 71 and 119.
    EXPECT_EQ(Problems.GetMessages(), (TArray<FString>{File + ":1:23: error: actors[0] \"N0\": class: no class /Script/Engine.Nope",
                                                        File + ":1:71: error: actors[1] \"N1\": class: no class /Script/Engine.Nope",
                                                        File + ":1:119: error: actors[2] \"N2\": class: no class /Script/Engine.Nope"}));
}

TEST_F(LevelLoaderTest, ABrokenBlueprintIsReportedOnceWhereverItIsPlaced)
{
    // The asset's own problem, then the first actor placing it; the others would repeat it.
    Content.Write("Bad/Broken.json", R"({"parent": )");
    // Three actors, B0 to B2, place the same unreadable asset.
    FString Text = R"({"actors": [)";
    for (int32 Index = 0; Index < 3; ++Index) Text += FString(Index ? ", " : "") + R"({"class": "/Game/Bad/Broken", "name": "B)" + std::to_string(Index) + "\"}";
    EXPECT_FALSE(LoadAndSpawn(Text + "]}"));
    const TArray<FString> Messages = MessagesWithoutPlaces(Problems);
    // Fatal because both messages are indexed below; a third one would mean that B1 or B2 repeated
    // the failure.
    ASSERT_EQ(Messages.Num(), 2) << Problems.ToString();
    // Only the beginning of the asset's problem is looked for, which leaves the wording of the
    // parser's message open.
    EXPECT_NE(Messages[0].find("Bad/Broken.json: broken JSON"), FString::npos) << Messages[0];
    EXPECT_EQ(Messages[1], File + ": actors[0] \"B0\": class: /Game/Bad/Broken cannot be loaded");
}

// Actors that work every frame (here simulated crates) are limited, so that a level plays at
// a useful speed; actors that stand still (walls, triggers) are not counted.
struct FBusyCase
{
    const char* Name;
    // Number of PhysicsBox actors written, named C0, C1 and so on; these are what the limit
    // counts.
    int32 Crates;
    // Number of TriggerBox actors written before the crates. They push the crates to higher
    // indices and lines without using up the limit.
    int32 Still;
    // Whether the level is expected to load; if so, there must be no problems at all.
    bool bLoads;
};

class BusyActorLimitTest : public LevelLoaderTest, public testing::WithParamInterface<FBusyCase>
{
};

// Generates a level of the given size and checks either a clean load or the one message about the
// limit. The text puts one actor on each line, so the line in the message can be worked out from
// the actor's index.
TEST_P(BusyActorLimitTest, RefusesMoreThanTheLimitNamingTheFirstPastIt)
{
    const FBusyCase& Case = GetParam();
    FString Text = R"({"actors": [)";
    // Each trigger ends with a comma and a line break, so a case with still actors also needs at
    // least one crate to follow, or the JSON would end in a stray comma.
    for (int32 Index = 0; Index < Case.Still; ++Index)
        Text += R"({"class": "/Script/Engine.TriggerBox", "name": "T)" + std::to_string(Index) + R"(", "location": [0, 0, 0]},)" + "\n";
    // Crates carry their separator in front, except the first. Together with the triggers this
    // puts actors[i] on line i + 1, and from the second actor on its brace stands at column 1.
    for (int32 Index = 0; Index < Case.Crates; ++Index)
        Text += FString(Index ? ",\n" : "") + R"({"class": "/Script/Engine.PhysicsBox", "name": "C)" + std::to_string(Index) + R"(", "location": [0, 0, 0]})";
    // Calls Load directly, since the limit is checked on loading and none of these actors has to
    // be spawned.
    File = Content.Write("Maps/Test.json", Text + "]}");
    const std::optional<FLevel> Level = FLevelLoader::Load(File, {}, Problems);
    // The text is cut to 500 characters so that a failure on a level this large stays readable.
    EXPECT_EQ(Level.has_value(), Case.bLoads) << Problems.ToString().substr(0, 500);
    if (Case.bLoads)
    {
        EXPECT_TRUE(Problems.IsEmpty()) << Problems.ToString().substr(0, 500);
        return;
    }
    // Index of the first crate past the limit among all actors. With 7 triggers and a limit of N,
    // crates C0 to C(N-1) are allowed and the next one is actors[7 + N].
    const int32 FirstPast = Case.Still + FLevelLoader::MaxBusyActors;
    const FString Limit = std::to_string(FLevelLoader::MaxBusyActors);
    // One message covers the whole level. It gives the full number of crates, N + 3 in the last
    // row, but points at the first one past the limit. That crate is named "C" plus the limit
    // whatever the number of triggers, because crates are numbered on their own, while its index
    // and line include the triggers.
    EXPECT_EQ(Problems.GetMessages(), (TArray<FString>{File + ":" + std::to_string(FirstPast + 1) + ":1" +
                                                        ": error: actors: " + std::to_string(Case.Crates) + " actors tick or are simulated every frame (actors[" +
                                                        std::to_string(FirstPast) + "] \"C" + Limit + "\", a PhysicsBox, is one past the limit); a level may hold at most " +
                                                        Limit + ", so that it plays at a useful speed"}));
}

// The first two rows stand on either side of the boundary: exactly the limit loads, one more does
// not. The third has twice the limit in triggers and still loads with its 10 crates; the fourth
// shows that triggers in front shift the reported index but not the count.
INSTANTIATE_TEST_SUITE_P(Levels, BusyActorLimitTest,
                         testing::Values(FBusyCase{"AtTheLimit", FLevelLoader::MaxBusyActors, 0, true},
                                         FBusyCase{"OnePast", FLevelLoader::MaxBusyActors + 1, 0, false},
                                         FBusyCase{"ManyStillActorsAreNotCounted", 10, 2 * FLevelLoader::MaxBusyActors, true},
                                         FBusyCase{"PastTheLimitAfterStillActors", FLevelLoader::MaxBusyActors + 3, 7, false}),
                         FCaseName());
} // namespace
