// `duskward classes --all`: the module's classes, the engine's placeable classes and the
// content's Blueprints, each with what a designer needs: how a level names it, the keys
// its entry may hold, and for each property its default, unit and description.
#include "Launch/DuskwardProcess.h"
#include "Support/CaseName.h"

#include <gtest/gtest.h>

namespace
{
using DuskTests::PrintTo;

// The program is run once per test process: the function-local static keeps the parsed list, and
// later calls return that same list, so the class cases below don't each start a process.
const FJson& AllClasses()
{
    static const FJson Classes = [] {
        // A failed run is recorded as a failure of whichever test asks first. The list is then an
        // empty array, because parsing the output of a failed run could throw; lookups after that
        // find nothing and report the class as not listed.
        const FProcessResult Result = RunDuskward("classes --all --json");
        EXPECT_EQ(Result.ExitCode, 0) << Result.Err;
        return Result.ExitCode == 0 ? FJson::parse(Result.Out) : FJson::array();
    }();
    return Classes;
}

// Returns a copy of the entry, or JSON null when no class has this name, so callers test
// is_object() before they read it.
FJson FindClass(const FString& Name)
{
    for (const FJson& Class : AllClasses())
        if (Class["name"] == Name) return Class;
    return nullptr;
}

// Searches depth first: a property's own name is compared before its members, and the first match
// wins. A name such as VignetteIntensity can therefore be asked for without naming the struct that
// holds it. JSON null means not found.
FJson FindProperty(const FJson& Properties, const FString& Name)
{
    for (const FJson& Property : Properties)
    {
        if (Property["name"] == Name) return Property;
        // A null from the members only ends this branch; the loop goes on with the next sibling.
        if (Property.contains("members"))
            if (FJson Member = FindProperty(Property["members"], Name); !Member.is_null()) return Member;
    }
    return nullptr;
}

// One row per class. Path carries two expectations: an empty one also says that the class must not
// be placeable.
struct FClassCase
{
    const char* Name;
    const char* Origin;
    /// The path a level names it by; empty for a class a level cannot place.
    const char* Path;
    /// A level key it has, and one it does not have (empty: not checked).
    const char* HasKey;
    const char* LacksKey;
};

class ClassesAllClassTest : public testing::TestWithParam<FClassCase>
{
};

TEST_P(ClassesAllClassTest, IsListedWithItsPathAndLevelKeys)
{
    const FClassCase& Case = GetParam();
    const FJson Class = FindClass(Case.Name);
    ASSERT_TRUE(Class.is_object()) << Case.Name << " is not listed";
    EXPECT_EQ(Class["origin"], Case.Origin);
    // The first character of an empty string is its terminator, so DuskwardGameMode with Path ""
    // expects placeable to be false, and its path is not compared.
    EXPECT_EQ(Class["placeable"], *Case.Path != 0);
    if (*Case.Path) { EXPECT_EQ(Class["path"], Case.Path); }
    const FJson& Keys = Class["levelKeys"];
    auto Has = [&](const char* Key) { return std::find(Keys.begin(), Keys.end(), FJson(Key)) != Keys.end(); };
    if (*Case.HasKey) { EXPECT_TRUE(Has(Case.HasKey)) << Keys.dump(); }
    if (*Case.LacksKey) { EXPECT_FALSE(Has(Case.LacksKey)) << Keys.dump(); }
}

INSTANTIATE_TEST_SUITE_P(Classes, ClassesAllClassTest,
                         testing::Values(FClassCase{"StaticBox", "engine", "/Script/Engine.StaticBox", "extent", "mass"},
                                         FClassCase{"PhysicsBox", "engine", "/Script/Engine.PhysicsBox", "mass", ""},
                                         FClassCase{"PlayerStart", "engine", "/Script/Engine.PlayerStart", "location", "extent"},
                                         FClassCase{"PostProcessVolume", "engine", "/Script/Engine.PostProcessVolume", "properties", "mass"},
                                         FClassCase{"NavPoint", "module", "/Script/Duskward.NavPoint", "location", "extent"},
                                         FClassCase{"PathPlanner", "module", "/Script/Duskward.PathPlanner", "properties", ""},
                                         FClassCase{"DuskwardGameMode", "module", "", "", "location"},
                                         FClassCase{"Monster_C", "blueprint", "/Game/Monsters/Blueprints/Monster", "rotation", "extent"},
                                         FClassCase{"FirstPersonCharacter_C", "blueprint", "/Game/FirstPerson/Blueprints/FirstPersonCharacter", "location", ""}),
                         FCaseName());

// Name labels the case, while Class and Property do the lookup, so a label can say what the row is
// about, as NoPlanner does for a null PathPlanner.
struct FPropertyCase
{
    const char* Name;
    const char* Class;
    const char* Property;
    /// The class default's value as JSON text.
    const char* Default;
    /// Empty: the property has no unit.
    const char* Unit;
};

class ClassesAllPropertyTest : public testing::TestWithParam<FPropertyCase>
{
};

TEST_P(ClassesAllPropertyTest, HasItsDefaultUnitAndDescription)
{
    const FPropertyCase& Case = GetParam();
    const FJson Property = FindProperty(FindClass(Case.Class).value("properties", FJson::array()), Case.Property);
    ASSERT_TRUE(Property.is_object()) << Case.Class << "." << Case.Property << " is not listed";
    // Both sides are compared as JSON values, so "null" and "[]" work as well as numbers. A
    // default must be written as its short decimal: the float 0.4 widened to double is
    // 0.4000000059604645, which would not equal the 0.4 parsed here.
    EXPECT_EQ(Property["default"], FJson::parse(Case.Default));
    // A property without a unit must leave the key out; an empty "unit" string would fail as well.
    if (*Case.Unit) EXPECT_EQ(Property.value("unit", ""), Case.Unit);
    else EXPECT_FALSE(Property.contains("unit")) << Property.dump();
    EXPECT_FALSE(Property.value("description", "").empty()) << Property.dump();
}

INSTANTIATE_TEST_SUITE_P(
    Properties, ClassesAllPropertyTest,
    testing::Values(FPropertyCase{"VignetteMember", "PostProcessVolume", "VignetteIntensity", "0.4", "0..1"},
                    FPropertyCase{"Unbound", "PostProcessVolume", "bUnbound", "false", ""},
                    FPropertyCase{"LifeSpan", "Actor", "InitialLifeSpan", "0.0", "s"},
                    FPropertyCase{"Health", "DuskwardCharacter", "Health", "100.0", "points"},
                    FPropertyCase{"TurnRate", "DuskwardCharacter", "BaseTurnRate", "45.0", "degrees/s"},
                    FPropertyCase{"NoPlanner", "Monster", "PathPlanner", "null", ""},
                    FPropertyCase{"NoNeighbors", "NavPoint", "Neighbors", "[]", ""},
                    FPropertyCase{"BlueprintVariable", "Monster_C", "SightRadius", "1500.0", "cm"},
                    FPropertyCase{"PlayerVariable", "FirstPersonCharacter_C", "LightConeAngle", "20.0", "degrees"}),
    FCaseName());

TEST(ClassesAllTest, ABlueprintShowsTheDefaultsItGivesInheritedProperties)
{
    const FJson Monster = FindClass("Monster_C");
    ASSERT_TRUE(Monster.is_object());
    // The whole object is compared, so an additional default fails just as a missing or changed
    // one does.
    EXPECT_EQ(Monster["defaults"], FJson::parse(R"({"WalkSpeed": 0.3, "RunSpeed": 0.7, "PainThreshold": 1.5, "PainPerSecond": 1.0})"));
    EXPECT_EQ(Monster["parent"], "Monster");
}

// Classes a level cannot place are skipped, so they may lack a description without failing here.
TEST(ClassesAllTest, EveryPlaceableClassSaysWhatItIs)
{
    for (const FJson& Class : AllClasses())
        if (Class["placeable"] == true)
        {
            EXPECT_FALSE(Class["description"].get<FString>().empty())
                << Class["name"] << " has no description: give it one beside its class (Engine/Launch/EngineClassNotes.cpp, Duskward/ClassNotes.cpp "
                << "or, for a Blueprint, Content/Scripts/ContentNotes.cpp)";
        }
}

TEST(ClassesAllTest, TextNamesEachClassWithItsOriginAndPath)
{
    const FProcessResult Result = RunDuskward("classes --all");
    ASSERT_EQ(Result.ExitCode, 0) << Result.Err;
    // The newline after Actor pins the end of the line, so nothing may follow the parent's name.
    // The SightRadius check further down stops at the colon instead, which leaves the wording of
    // its description free.
    EXPECT_NE(Result.Out.find("StaticBox (engine) : Actor\n"), FString::npos) << Result.Out;
    EXPECT_NE(Result.Out.find("  placed as \"/Game/Monsters/Blueprints/Monster\" with class name location rotation tags properties\n"), FString::npos);
    EXPECT_NE(Result.Out.find("  property SightRadius: FloatProperty [editable anywhere, Blueprint read/write] = 1500.0 (cm): "), FString::npos);
}
} // namespace
