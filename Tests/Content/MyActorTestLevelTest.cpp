// The game's levels through the level loader: the damage test actor's values as placed,
// and the shipped default level.
#include "Ambience/MyActorTest.h"
#include "Assets/LevelLoader.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

namespace
{
// Two actors of the class tell placed values from defaults: Dummy reads 150 and 2.5, Untouched
// reads zeros. Dividing Dummy's numbers would give 60, so a DamagePerSecond still at 0 after a
// simulated second shows that nothing computed it.
TEST(MyActorTestLevelTest, PlacedValuesAreSetAndDamagePerSecondStaysZero)
{
    // Gathers the loader's messages, printed if no level comes back; the assertion then ends the
    // test before Level is dereferenced.
    FLoadProblems Problems;
    const std::optional<FLevel> Level = FLevelLoader::Load(DUSKWARD_SOURCE_DIR "/Tests/Levels/MyActorTest.json", {}, Problems);
    ASSERT_TRUE(Level) << Problems.ToString();
    FTestWorld World;
    ASSERT_TRUE(FLevelLoader::Spawn(*World, *Level).IsOk());
    auto* Dummy = Cast<AMyActorTest>(World->FindActorByName("Dummy"));
    auto* Untouched = Cast<AMyActorTest>(World->FindActorByName("Untouched"));
    ASSERT_NE(Dummy, nullptr);
    ASSERT_NE(Untouched, nullptr);
    EXPECT_EQ(Dummy->TotalDamage, 150);
    EXPECT_EQ(Dummy->DamageTimeInSeconds, 2.5f);
    EXPECT_EQ(Dummy->DamagePerSecond, 0.f);
    EXPECT_EQ(Untouched->TotalDamage, 0);
    EXPECT_EQ(Untouched->DamageTimeInSeconds, 0.f);
    World.Simulate(1.f);
    EXPECT_EQ(Dummy->DamagePerSecond, 0.f) << "no operation divides by DamageTimeInSeconds";
}

// Stops at loading: no actor is spawned and no frame runs.
TEST(MyActorTestLevelTest, TheShippedDefaultLevelLoads)
{
    // Shared by the settings load and the level load, so a failure prints what either reported;
    // problems alone don't fail the test if a level is returned.
    FLoadProblems Problems;
    const FLevelLoadOptions Options = FLevelLoader::OptionsFor(FProjectSettings::LoadGameSettings(Problems));
    const std::optional<FLevel> Level = FLevelLoader::Load(DUSKWARD_SOURCE_DIR "/Content/Maps/Default.json", Options, Problems);
    EXPECT_TRUE(Level) << Problems.ToString();
}
} // namespace
