// Blueprint assets: the generated class (name, path, parent, flags, construction), its
// defaults and variables on instances and the class default, content graphs, and every
// kind of bad asset, which generates no class.
#include "Assets/AssetRegistry.h"
#include "Assets/Blueprint.h"
#include "Assets/ContentGraphRegistry.h"
#include "CoreUObject/PropertyAccess.h"
#include "Engine/Assets/ContentTestClasses.h"
#include "Support/CaseName.h"
#include "Support/ProblemText.h"
#include "Support/TempContent.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

namespace
{
using DuskTests::PrintTo;

// The tests here write small JSON assets into a temporary content folder, load them by path
// through the asset registry and compare the resulting class, its default object and spawned
// actors with the text. Files must be written before the first load, because a load result is
// remembered, failures included. A world is created only where an actor has to be spawned or begin
// play. The closing table feeds broken assets through one shared check. This graph gives the JSON
// a name to refer to and counts how often it is started.
class FCountingGraph : public FActorGraph
{
public:
    // Static because the graph objects are built by the registered factory, so a test has no
    // handle on them. Nothing resets it; a test must take the value beforehand and compare the
    // difference.
    static int32 BeginPlays;
    void ReceiveBeginPlay(AActor&) override { ++BeginPlays; }
};
int32 FCountingGraph::BeginPlays = 0;
// A namespace-scope object, so its constructor registers the graph before the tests run. The
// string is the name used in the "graphs" lists below, and the lambda returns a new graph on each
// call.
const FContentGraphRegistrant RegisterCountingGraph("ContentTestCountingGraph", [] { return std::make_unique<FCountingGraph>(); });

// Accepts the asset path alone, such as /Game/Actors/Walker, or the full class path, such as
// /Game/Actors/Child.Child_C; the tests use both. A null result goes with an explanation in
// Problems.
UClass* LoadClass(const FString& Path, FLoadProblems& Problems) { return FAssetRegistry::Get().LoadClass(Path, Problems); }

// Reads a property by its name at run time, the only way to reach Blueprint variables, which have
// no C++ member. T has to suit the property's kind.
template <typename T> T Get(const UObject* Object, const char* Name)
{
    TResult<T> Value = GetPropertyValueAs<T>(Object, Name);
    EXPECT_TRUE(Value.IsOk()) << Value.GetError();
    // A failed read has already failed the test through the non-fatal check above. Returning T{}
    // avoids dereferencing an empty result and lets the remaining checks run.
    return Value ? *Value : T{};
}

TEST(BlueprintTest, GeneratesAClassDerivedFromItsParent)
{
    FTempContent Content;
    // Speed and DefaultsOnly are given as whole numbers though they are compared as floats below,
    // Offset is an array of three numbers, and null is an accepted value for the reference Friend.
    Content.Write("Actors/Walker.json", R"({"parent": "/Script/ContentTests.ContentTestActor",
        "defaults": {"Count": 3, "Speed": 2, "bAwake": true, "DefaultsOnly": 7, "Offset": [1, 2, 3], "Friend": null}})");
    FLoadProblems Problems;
    UClass* Class = LoadClass("/Game/Actors/Walker", Problems);
    // Fatal, because Class is dereferenced from here on; the collected problems are printed to say
    // why loading failed.
    ASSERT_NE(Class, nullptr) << Problems.ToString();

    EXPECT_EQ(Class->GetName(), "Walker_C");
    // The class path is the asset path, a dot, then the asset's name with _C added:
    // /Game/Actors/Walker gives Walker.Walker_C.
    EXPECT_EQ(Class->GetClassPath(), "/Game/Actors/Walker.Walker_C");
    EXPECT_EQ(Class->GetSuperClass(), AContentTestActor::StaticClass());
    EXPECT_TRUE(Class->HasAnyClassFlags(CLASS_CompiledFromBlueprint));
    // The Blueprint brings no native code of its own, so its objects are built by the parent's
    // constructor and the JSON values are applied on top.
    EXPECT_EQ(Class->GetConstructor(), AContentTestActor::StaticClass()->GetConstructor());
    EXPECT_EQ(Class->GetConfigName(), AContentTestActor::StaticClass()->GetConfigName());
    EXPECT_EQ(FindClassByPath("/Game/Actors/Walker.Walker_C"), Class);
    // Asking for the asset after its class must lead back to the same generated class, not build a
    // second one.
    auto* Asset = Cast<UBlueprint>(FAssetRegistry::Get().LoadAsset("/Game/Actors/Walker", nullptr, Problems));
    ASSERT_NE(Asset, nullptr);
    EXPECT_EQ(Asset->GeneratedClass, Class);

    FTestWorld World;
    auto* Instance = World->SpawnActor<AContentTestActor>(Class, FVector::ZeroVector, FRotator::ZeroRotator);
    ASSERT_NE(Instance, nullptr);
    const auto* Default = static_cast<const AContentTestActor*>(Class->GetDefaultObject());
    // Instance is cast to the const pointer type because a braced list in a range-for needs a
    // single element type. The default object and the spawned actor go through the same checks,
    // since values must reach both.
    for (const AContentTestActor* Object : {static_cast<const AContentTestActor*>(Instance), Default})
    {
        EXPECT_EQ(Object->Count, 3);
        EXPECT_EQ(Object->Speed, 2.f);
        EXPECT_TRUE(Object->bAwake);
        EXPECT_EQ(Object->DefaultsOnly, 7.f);
        EXPECT_EQ(Object->Offset, FVector(1, 2, 3));
        EXPECT_NE(Object->RootComponent, nullptr) << "the native constructor ran";
    }
    EXPECT_EQ(static_cast<const AContentTestActor*>(AContentTestActor::StaticClass()->GetDefaultObject())->Count, 0) << "the parent is untouched";
}

TEST(BlueprintTest, VariablesAreReflectedPropertiesPastTheNativeMemory)
{
    FTempContent Content;
    // Rage is declared as 0 and then set to 4 by the defaults, so reading 4 later shows that
    // defaults are applied after the variables' initial values.
    Content.Write("Actors/Brute.json", R"({"parent": "/Script/ContentTests.ContentTestActor",
        "variables": {"Stamina": 12.5, "bAngry": true, "Calm": false, "Rage": 0},
        "defaults": {"Rage": 4}})");
    FLoadProblems Problems;
    UClass* Class = LoadClass("/Game/Actors/Brute", Problems);
    ASSERT_NE(Class, nullptr) << Problems.ToString();

    const int32 NativeSize = AContentTestActor::StaticClass()->GetPropertiesSize();
    EXPECT_GT(Class->GetPropertiesSize(), NativeSize);
    const TArray<UProperty*>& Own = Class->GetOwnProperties();
    // Own properties are those this Blueprint adds, without the inherited ones. The check is fatal
    // because the list is indexed next.
    ASSERT_EQ(Own.Num(), 4);
    EXPECT_EQ(Own[0]->GetName(), "Stamina") << "declaration order";
    EXPECT_STREQ(Own[0]->GetKindName(), "FloatProperty");
    EXPECT_STREQ(Own[1]->GetKindName(), "BoolProperty");
    for (const UProperty* Variable : Own)
    {
        // An offset below the native size would overlap the C++ members of the parent; one at or
        // past the class's full size would lie outside the object.
        EXPECT_GE(Variable->GetOffset(), NativeSize) << Variable->GetName();
        EXPECT_LT(Variable->GetOffset(), Class->GetPropertiesSize()) << Variable->GetName();
        EXPECT_TRUE(Variable->HasAllPropertyFlags(CPF_Edit | CPF_BlueprintVisible)) << Variable->GetName();
    }

    FTestWorld World;
    AActor* First = World->SpawnActor(Class, FVector::ZeroVector, FRotator::ZeroRotator);
    // A second actor of the same class is spawned before First is changed, so a write that landed
    // in shared memory would show up here.
    AActor* Second = World->SpawnActor(Class, FVector::ZeroVector, FRotator::ZeroRotator);
    EXPECT_EQ(Get<float>(First, "Stamina"), 12.5f);
    EXPECT_TRUE(Get<bool>(First, "bAngry"));
    EXPECT_FALSE(Get<bool>(First, "Calm"));
    EXPECT_EQ(Get<float>(First, "Rage"), 4.f) << "defaults may set the Blueprint's own variables";
    ASSERT_TRUE(SetPropertyValue(First, "Stamina", 1.f).IsOk());
    // Calm is declared right after bAngry, so this write would disturb bAngry if the two shared a
    // byte.
    ASSERT_TRUE(SetPropertyValue(First, "Calm", true).IsOk());
    EXPECT_EQ(Get<float>(Second, "Stamina"), 12.5f) << "each instance has its own memory";
    EXPECT_FALSE(Get<bool>(Second, "Calm"));
    EXPECT_TRUE(Get<bool>(First, "bAngry")) << "neighbouring bools keep their own bytes";
}

// Values are layered from the root down. Count is 1 in Base and 2 in Child, so it ends as 2; Speed
// is set to 5 in Base alone and stays 5; Rage starts at 1 as Base's variable and Child's defaults
// make it 3.
TEST(BlueprintTest, AChildAppliesItsParentsDefaultsFirst)
{
    FTempContent Content;
    Content.Write("Actors/Base.json", R"({"parent": "/Script/ContentTests.ContentTestActor",
        "variables": {"Rage": 1}, "defaults": {"Count": 1, "Speed": 5}, "graphs": ["ContentTestCountingGraph"]})");
    Content.Write("Actors/Child.json", R"({"parent": "/Game/Actors/Base",
        "defaults": {"Count": 2, "Rage": 3}, "graphs": ["ContentTestCountingGraph"]})");
    FLoadProblems Problems;
    // Child is loaded first on purpose: its parent has to be loaded along the way. The later
    // request for Base must return the very class that Child derives from.
    UClass* Child = LoadClass("/Game/Actors/Child.Child_C", Problems);
    ASSERT_NE(Child, nullptr) << Problems.ToString();
    UClass* Base = LoadClass("/Game/Actors/Base", Problems);
    EXPECT_EQ(Child->GetSuperClass(), Base);
    // Through two Blueprint levels the constructor is still the one of the nearest native class.
    EXPECT_EQ(Child->GetConstructor(), AContentTestActor::StaticClass()->GetConstructor());

    FTestWorld World;
    auto* Instance = World->SpawnActor<AContentTestActor>(Child, FVector::ZeroVector, FRotator::ZeroRotator);
    EXPECT_EQ(Instance->Count, 2);
    EXPECT_EQ(Instance->Speed, 5.f);
    EXPECT_EQ(Get<float>(Instance, "Rage"), 3.f);
    EXPECT_EQ(Instance->GetGraphs().size(), 1u) << "a graph named by both Blueprints runs once";
}

TEST(BlueprintTest, GraphsAttachToActorsInAWorldOnly)
{
    FTempContent Content;
    Content.Write("Actors/Sleeper.json", R"({"parent": "/Script/ContentTests.ContentTestActor", "graphs": ["ContentTestCountingGraph"]})");
    FLoadProblems Problems;
    UClass* Class = LoadClass("/Game/Actors/Sleeper", Problems);
    ASSERT_NE(Class, nullptr) << Problems.ToString();
    // The default object comes from the same constructor as a spawned actor but belongs to no
    // world, so no graph may be attached to it.
    EXPECT_TRUE(static_cast<AActor*>(Class->GetDefaultObject())->GetGraphs().empty());

    FTestWorld World;
    AActor* Instance = World->SpawnActor(Class, FVector::ZeroVector, FRotator::ZeroRotator);
    ASSERT_EQ(Instance->GetGraphs().size(), 1u);
    // Taken after spawning and before play starts, so the difference of exactly 1 belongs to
    // World.BeginPlay alone.
    const int32 Before = FCountingGraph::BeginPlays;
    World.BeginPlay();
    EXPECT_EQ(FCountingGraph::BeginPlays, Before + 1);
}

TEST(BlueprintTest, ABrokenAssetIsReadOnce)
{
    FTempContent Content;
    // The misspelt key names no property, which is enough to refuse the whole asset.
    Content.Write("Actors/Typo.json", R"({"parent": "/Script/ContentTests.ContentTestActor", "defaults": {"Cuont": 1}})");
    FLoadProblems First;
    EXPECT_EQ(LoadClass("/Game/Actors/Typo", First), nullptr);
    ASSERT_EQ(First.Num(), 1);
    // The file is now valid, yet the second load must fail with the same messages: the first
    // outcome is kept and the file is not read again.
    Content.Write("Actors/Typo.json", R"({"parent": "/Script/ContentTests.ContentTestActor"})");
    FLoadProblems Second;
    EXPECT_EQ(LoadClass("/Game/Actors/Typo", Second), nullptr);
    EXPECT_EQ(Second.GetMessages(), First.GetMessages());
}

// One broken asset with the files it needs. Expected normally concerns the loaded file, but it may
// begin with another file's name when the problem is reported there.
struct FBadBlueprintCase
{
    const char* Name;
    /// Files under the content root; the first is the asset loaded.
    TArray<TPair<FString, FString>> Files;
    /// Expected problem, after the asset's file name.
    FString Expected;
};

class BadBlueprintTest : public testing::TestWithParam<FBadBlueprintCase>
{
};

TEST_P(BadBlueprintTest, IsRefusedWithAProblemAndGeneratesNoClass)
{
    FTempContent Content;
    // Written before loading, because the first file may refer to the others as parent or as a
    // value.
    for (const auto& [File, Text] : GetParam().Files) Content.Write(File, Text);
    const FString File = GetParam().Files[0].first;
    // Drops the five characters of ".json", so the first file's name must end that way: B/Bad.json
    // becomes /Game/B/Bad.
    const FString Path = "/Game/" + File.substr(0, File.size() - 5);
    FLoadProblems Problems;
    EXPECT_EQ(LoadClass(Path, Problems), nullptr);
    // Looks up the name the class would have had, here /Game/B/Bad.Bad_C, to show that no
    // half-built class stays registered after the refusal.
    EXPECT_EQ(FindClassByPath(Path + "." + std::filesystem::path(File).stem().string() + "_C"), nullptr);
    // An Expected that holds ".json: " names its own file and gets only the content folder in
    // front, as in the Cycle case with B/C.json. Otherwise the loaded file's full path is put
    // before it.
    const FString Expected = GetParam().Expected.find(".json: ") != FString::npos ? Content.Path() + "/" + GetParam().Expected
                                                                                  : Content.PathOf(File) + ": " + GetParam().Expected;
    // Looks for one message among those found, so a case may produce further problems. The
    // expected texts carry no line or column.
    EXPECT_TRUE(MessagesWithoutPlaces(Problems).Contains(Expected)) << "expected: " << Expected << "\nfound:\n" << Problems.ToString();
}

// A fragment without braces, so that a case can add further keys after it; KeyTwice joins it to
// itself to repeat a key.
const FString Parent = R"("parent": "/Script/ContentTests.ContentTestActor")";

// In Cycle, loading A needs C, and C names A, which is still being loaded, so the problem is
// reported against C.json. In AssetOfWrongClass the second file is valid, so only the kind of the
// referenced asset can be at fault.
INSTANTIATE_TEST_SUITE_P(
    Assets, BadBlueprintTest,
    testing::Values(
        FBadBlueprintCase{"UnknownKey", {{"B/Bad.json", "{" + Parent + R"(, "colour": "red"})"}}, "colour: unknown key"},
        FBadBlueprintCase{"MissingParent", {{"B/Bad.json", "{}"}}, "parent: missing: the class the Blueprint derives from"},
        FBadBlueprintCase{"UnknownParent", {{"B/Bad.json", R"({"parent": "/Script/ContentTests.Nope"})"}}, "parent: no class /Script/ContentTests.Nope"},
        FBadBlueprintCase{"AbstractParent", {{"B/Bad.json", R"({"parent": "/Script/Engine.PrimitiveComponent"})"}}, "parent: PrimitiveComponent is abstract"},
        FBadBlueprintCase{"VisibleOnly", {{"B/Bad.json", "{" + Parent + R"(, "defaults": {"Shown": 1}})"}}, "defaults.Shown: Shown is visible only"},
        FBadBlueprintCase{"InstanceOnly", {{"B/Bad.json", "{" + Parent + R"(, "defaults": {"InstanceOnly": 1}})"}},
                          "defaults.InstanceOnly: InstanceOnly is not editable on defaults"},
        FBadBlueprintCase{"NotEditable", {{"B/Bad.json", "{" + Parent + R"(, "defaults": {"Scripted": 1}})"}}, "defaults.Scripted: Scripted is not editable"},
        FBadBlueprintCase{"UnknownProperty", {{"B/Bad.json", "{" + Parent + R"(, "defaults": {"Nope": 1}})"}}, "defaults.Nope: Bad_C has no property \"Nope\""},
        FBadBlueprintCase{"WrongKind", {{"B/Bad.json", "{" + Parent + R"(, "defaults": {"Count": "many"}})"}}, "defaults.Count: expected a whole number, got a string"},
        FBadBlueprintCase{"FractionForInt", {{"B/Bad.json", "{" + Parent + R"(, "defaults": {"Count": 1.5}})"}}, "defaults.Count: expected a whole number, got 1.5"},
        FBadBlueprintCase{"BadStructMember", {{"B/Bad.json", "{" + Parent + R"(, "defaults": {"Offset": {"W": 1}}})"}}, "defaults.Offset.W: Vector has no property \"W\""},
        FBadBlueprintCase{"AssetOfWrongClass", {{"B/Bad.json", "{" + Parent + R"(, "defaults": {"Friend": "/Game/B/Other"}})"}, {"B/Other.json", "{" + Parent + "}"}},
                          "defaults.Friend: \"/Game/B/Other\" is a Blueprint, not an Actor"},
        FBadBlueprintCase{"MissingAsset", {{"B/Bad.json", "{" + Parent + R"(, "defaults": {"Friend": "Bob"}})"}}, "defaults.Friend: no asset Bob"},
        FBadBlueprintCase{"VariableClash", {{"B/Bad.json", "{" + Parent + R"(, "variables": {"Speed": 1}})"}}, "variables.Speed: ContentTestActor already has a property Speed"},
        FBadBlueprintCase{"VariableKind", {{"B/Bad.json", "{" + Parent + R"(, "variables": {"Title": "x"}})"}}, "variables.Title: expected a number or a bool, got a string"},
        FBadBlueprintCase{"UnknownGraph", {{"B/Bad.json", "{" + Parent + R"(, "graphs": ["Nope"]})"}}, "graphs[0]: no content graph named \"Nope\""},
        FBadBlueprintCase{"GraphTwice", {{"B/Bad.json", "{" + Parent + R"(, "graphs": ["ContentTestCountingGraph", "ContentTestCountingGraph"]})"}},
                          "graphs[1]: graph \"ContentTestCountingGraph\" is listed twice"},
        FBadBlueprintCase{"GraphOnNonActor", {{"B/Bad.json", R"({"parent": "/Script/CoreUObject.Object", "graphs": ["ContentTestCountingGraph"]})"}},
                          "graphs: only actor Blueprints run graphs, and Object is not an actor"},
        FBadBlueprintCase{"Cycle", {{"B/A.json", R"({"parent": "/Game/B/C"})"}, {"B/C.json", R"({"parent": "/Game/B/A"})"}},
                          "B/C.json: parent: /Game/B/A derives from this Blueprint"},
        FBadBlueprintCase{"BrokenParent", {{"B/Bad.json", R"({"parent": "/Game/B/Base"})"}, {"B/Base.json", R"({"parent": 3})"}},
                          "parent: /Game/B/Base cannot be loaded"},
        FBadBlueprintCase{"BrokenJson", {{"B/Bad.json", R"({"parent": )"}}, "broken JSON: syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal"},
        FBadBlueprintCase{"KeyTwice", {{"B/Bad.json", "{" + Parent + ", " + Parent + "}"}}, "key \"parent\" is given twice in one object"},
        FBadBlueprintCase{"NotAnObject", {{"B/Bad.json", "[]"}}, "expected a Blueprint object, got an array"}),
    FCaseName());
} // namespace
