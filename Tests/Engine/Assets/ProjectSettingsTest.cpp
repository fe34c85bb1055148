// Project settings: the game mode named by Config/Game.json and the collision profiles of
// Config/Collision.json, with every kind of bad settings file.
#include "Assets/CollisionSettings.h"
#include "Assets/ProjectSettings.h"
#include "Support/CaseName.h"
#include "Support/ProblemText.h"
#include "Support/TempContent.h"

#include <gtest/gtest.h>

namespace
{
using DuskTests::PrintTo;

// Settings files written to a temporary content folder are read back, and the outcome is checked
// as a game mode class, as collision profiles or as problems. LoadGameSettings gets no path and
// finds Config/Game.json itself, while FCollisionSettings::Load is given the path of its file.
// Good profiles are then looked up by name through the static UCollisionProfile::FindProfile, so
// the tests use names of their own that are unlikely to meet others. Both tables of bad files
// share one case type but use its text differently.
TEST(GameSettingsTest, WithoutAFileThereIsNoGameMode)
{
    // Nothing is written into the folder, which makes this the case of a project without
    // Config/Game.json.
    FTempContent Content;
    FLoadProblems Problems;
    const FGameSettings Settings = FProjectSettings::LoadGameSettings(Problems);
    // A null class stands for "none named". A missing file is a normal state and, as the next
    // check shows, not a problem.
    EXPECT_EQ(Settings.GameModeClass, nullptr);
    EXPECT_TRUE(Problems.IsEmpty());
}

struct FBadSettingsCase
{
    const char* Name;
    // For the game settings this is the whole file; for the collision settings it is one profile
    // entry that the test wraps into a file, except in the BrokenJson row.
    FString Text;
    // The message after "FILE: " without line and column. It is compared as a whole, so the "..."
    // ending of the level cases has no meaning here.
    FString Expected;
};

class BadGameSettingsTest : public testing::TestWithParam<FBadSettingsCase>
{
};

// A faulty file must not yield a class either, so a caller that looks only at GameModeClass sees
// the same null as for a missing file.
TEST_P(BadGameSettingsTest, IsAProblemAndNamesNoGameMode)
{
    FTempContent Content;
    // The returned path is what the expected message starts with.
    const FString File = Content.Write("Config/Game.json", GetParam().Text);
    FLoadProblems Problems;
    EXPECT_EQ(FProjectSettings::LoadGameSettings(Problems).GameModeClass, nullptr);
    // Looks for the expected message among all of them, so a further problem from the same file
    // does not fail the case.
    EXPECT_TRUE(MessagesWithoutPlaces(Problems).Contains(File + ": " + GetParam().Expected)) << Problems.ToString();
}

// The class rows fail at successive checks: the misspelled path finds no class, StaticBox exists
// but has the wrong base, and GameModeBase has the right base but is abstract. The UnknownKey row
// also holds a class that is no game mode, yet the expected problem is about the key, with the
// closest known key suggested.
INSTANTIATE_TEST_SUITE_P(Files, BadGameSettingsTest,
                         testing::Values(FBadSettingsCase{"MisspelledGameMode", R"({"GameMode": "/Script/Duskward.DuskwardGameMod"})",
                                                          "GameMode: no class /Script/Duskward.DuskwardGameMod"},
                                         FBadSettingsCase{"NotAGameMode", R"({"GameMode": "/Script/Engine.StaticBox"})",
                                                          "GameMode: StaticBox is not a game mode (it does not derive from GameModeBase)"},
                                         FBadSettingsCase{"AbstractGameMode", R"({"GameMode": "/Script/Engine.GameModeBase"})", "GameMode: GameModeBase is abstract"},
                                         FBadSettingsCase{"UnknownKey", R"({"GameMod": "/Script/Engine.StaticBox"})", "GameMod: unknown key (did you mean \"GameMode\"?)"},
                                         FBadSettingsCase{"NotAPath", R"({"GameMode": 7})", "GameMode: expected a class path, got a number"},
                                         FBadSettingsCase{"NotAnObject", R"(["GameMode"])", "expected an object of settings, got an array"}),
                         FCaseName());

// One profile spells out its settings and the other gives little more than a name, so the test
// covers both the values read and the ones filled in.
TEST(CollisionSettingsTest, AddsEachProfile)
{
    FTempContent Content;
    const FString File = Content.Write("Config/Collision.json", R"({"profiles": [
        {"name": "ContentTestBullet", "collisionEnabled": "QueryOnly", "objectType": "WorldDynamic", "default": "Block",
         "responses": {"Pawn": "Ignore", "Camera": "Overlap"}},
        {"name": "ContentTestGhost", "default": "Ignore"}]})");
    FLoadProblems Problems;
    FCollisionSettings::Load(File, Problems);
    // Fatal and printed in full, since the lookups below would otherwise fail without telling why.
    ASSERT_TRUE(Problems.IsEmpty()) << Problems.ToString();

    const FCollisionProfile* Bullet = UCollisionProfile::FindProfile("ContentTestBullet");
    // Fatal, because the pointer is dereferenced on the next lines.
    ASSERT_NE(Bullet, nullptr);
    EXPECT_EQ(Bullet->CollisionEnabled, ECollisionEnabled::QueryOnly);
    EXPECT_EQ(Bullet->ObjectType, ECC_WorldDynamic);
    // Pawn and Camera are listed under "responses" and override the profile's "default".
    EXPECT_EQ(Bullet->Responses.GetResponse(ECC_Pawn), ECR_Ignore);
    EXPECT_EQ(Bullet->Responses.GetResponse(ECC_Camera), ECR_Overlap);
    // WorldStatic is not listed, so it takes the "default" of Block.
    EXPECT_EQ(Bullet->Responses.GetResponse(ECC_WorldStatic), ECR_Block);
    const FCollisionProfile* Ghost = UCollisionProfile::FindProfile("ContentTestGhost");
    ASSERT_NE(Ghost, nullptr);
    // With no "responses" at all, "default" alone decides the channel.
    EXPECT_EQ(Ghost->Responses.GetResponse(ECC_Pawn), ECR_Ignore);
    EXPECT_EQ(Ghost->CollisionEnabled, ECollisionEnabled::QueryAndPhysics) << "unsaid settings keep the profile defaults";
}

class BadCollisionSettingsTest : public testing::TestWithParam<FBadSettingsCase>
{
};

// Loading is all or nothing: a fault in the second profile also keeps the sound first one from
// being registered.
TEST_P(BadCollisionSettingsTest, IsAProblemAndAddsNoProfile)
{
    FTempContent Content;
    // The first profile is sound; a problem anywhere keeps it out too.
    const FString Text = R"({"profiles": [{"name": "ContentTestSound"}, )" + GetParam().Text + "]}";
    // The BrokenJson text is written as it stands. Wrapped like the others, its open array would
    // be closed by the added "]}" and the parser would stop at a different point. Comparing with
    // an FString compares the characters; two plain char pointers would compare addresses.
    const FString File = Content.Write("Config/Collision.json", GetParam().Name == FString("BrokenJson") ? GetParam().Text : Text);
    FLoadProblems Problems;
    FCollisionSettings::Load(File, Problems);
    EXPECT_TRUE(MessagesWithoutPlaces(Problems).Contains(File + ": " + GetParam().Expected)) << Problems.ToString();
    // Relies on no other test registering this name, because the lookup is not tied to the file
    // just loaded. In the Twice row both entries carry the name and neither may be added.
    EXPECT_EQ(UCollisionProfile::FindProfile("ContentTestSound"), nullptr);
}

// The wrapped entry follows the sound profile, hence profiles[1] in the messages. A duplicate name
// is reported against the list as a whole, without an index.
INSTANTIATE_TEST_SUITE_P(
    Files, BadCollisionSettingsTest,
    testing::Values(FBadSettingsCase{"UnknownKey", R"({"name": "P", "colour": 1})", "profiles[1]: colour: unknown key"},
                    FBadSettingsCase{"NoName", R"({"default": "Block"})", "profiles[1]: name: every profile needs a name"},
                    FBadSettingsCase{"BadEnabled", R"({"name": "P", "collisionEnabled": "Sometimes"})",
                                     "profiles[1]: collisionEnabled: expected one of NoCollision, QueryOnly, PhysicsOnly, QueryAndPhysics, got \"Sometimes\""},
                    FBadSettingsCase{"BadChannel", R"({"name": "P", "objectType": "Water"})", "profiles[1]: objectType: no collision channel named \"Water\""},
                    FBadSettingsCase{"BadResponse", R"({"name": "P", "responses": {"Pawn": "Bounce"}})",
                                     "profiles[1]: responses.Pawn: expected one of Ignore, Overlap, Block, got \"Bounce\""},
                    FBadSettingsCase{"Twice", R"({"name": "ContentTestSound"})", "profiles: profile \"ContentTestSound\" is defined twice"},
                    FBadSettingsCase{"BrokenJson", R"({"profiles": [)", "broken JSON: syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal"}),
    FCaseName());
} // namespace
