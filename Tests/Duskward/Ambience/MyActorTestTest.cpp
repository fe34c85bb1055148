// The damage test actor: its reflection as the editor and Blueprints see it (in process and
// as `duskward classes --json` lists it), and that it computes nothing from its values.
#include "Ambience/MyActorTest.h"
#include "Launch/DuskwardProcess.h"
#include "CoreUObject/Field.h"
#include "CoreUObject/PropertyAccess.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace
{
TEST(MyActorTest, ReflectionMatchesTheEditorContract)
{
    UClass* Class = AMyActorTest::StaticClass();
    EXPECT_EQ(Class->GetClassPath(), "/Script/Duskward.MyActorTest");
    EXPECT_EQ(Class->GetSuperClass(), AActor::StaticClass());
    EXPECT_EQ(Class->GetConfigName(), FName("Engine"));
    EXPECT_TRUE(Class->HasAnyClassFlags(CLASS_RequiredAPI));
    EXPECT_TRUE(Class->GetOwnFunctions().empty());

    struct FExpected
    {
        const char* Name;
        const char* Kind;
        TArray<FString> Words;
    };
    const FExpected Expected[] = {
        {"TotalDamage", "IntProperty", {"editable anywhere", "Blueprint read/write"}},
        {"DamageTimeInSeconds", "FloatProperty", {"editable anywhere", "Blueprint read/write"}},
        {"DamagePerSecond", "FloatProperty", {"visible only", "Blueprint read-only", "transient"}},
    };
    const TArray<UProperty*>& Properties = Class->GetOwnProperties();
    ASSERT_EQ(Properties.Num(), 3);
    for (int32 Index = 0; Index < 3; ++Index)
    {
        SCOPED_TRACE(Expected[Index].Name);
        EXPECT_EQ(Properties[Index]->GetName(), Expected[Index].Name);
        EXPECT_STREQ(Properties[Index]->GetKindName(), Expected[Index].Kind);
        TArray<FString> Words = Expected[Index].Words;
        for (const char* Marker : {"zero constructor", "plain old data", "no destructor"}) Words.Add(Marker); // plain data
        EXPECT_EQ(PropertyFlagsToWords(Properties[Index]->GetPropertyFlags()), Words);
    }
}

TEST(MyActorTest, TheClassListShowsItsThreePropertiesInDeclarationOrder)
{
    const nlohmann::json Found = FindListedClass("MyActorTest");
    ASSERT_FALSE(Found.is_null()) << "classes --json lists MyActorTest";
    const nlohmann::json Expected = nlohmann::json::parse(R"({
        "name": "MyActorTest", "cppName": "AMyActorTest", "parent": "Actor", "package": "/Script/Duskward", "config": "Engine",
        "classFlags": ["compiled in", "native", "holds instanced sub-objects", "exported", "constructed"],
        "properties": [
          {"name": "TotalDamage", "kind": "IntProperty",
           "flags": ["editable anywhere", "Blueprint read/write", "zero constructor", "plain old data", "no destructor"]},
          {"name": "DamageTimeInSeconds", "kind": "FloatProperty",
           "flags": ["editable anywhere", "Blueprint read/write", "zero constructor", "plain old data", "no destructor"]},
          {"name": "DamagePerSecond", "kind": "FloatProperty",
           "flags": ["visible only", "Blueprint read-only", "transient", "zero constructor", "plain old data", "no destructor"]}],
        "functions": []})");
    EXPECT_EQ(Found, Expected) << Found.dump(2);
}

TEST(MyActorTest, TicksAndLeavesDamagePerSecondAtZero)
{
    FTestWorld World;
    auto* Actor = World.Spawn<AMyActorTest>();
    EXPECT_EQ(Actor->TotalDamage, 0);
    EXPECT_EQ(Actor->DamageTimeInSeconds, 0.f);
    EXPECT_EQ(Actor->DamagePerSecond, 0.f);
    ASSERT_TRUE(SetPropertyValue(Actor, "TotalDamage", int32(200)));
    ASSERT_TRUE(SetPropertyValue(Actor, "DamageTimeInSeconds", 0.f)) << "no operation divides by it";
    World.Step(10);
    EXPECT_TRUE(Actor->PrimaryActorTick.bCanEverTick);
    EXPECT_TRUE(Actor->IsActorTickEnabled());
    EXPECT_EQ(Actor->TotalDamage, 200);
    EXPECT_EQ(Actor->DamagePerSecond, 0.f);
}
} // namespace
