// The post-processing manager: the vignette intensity it writes for a table of health values
// at a range of game times, bit for bit; what it leaves alone (the override switch, the
// volume without a player); and the missing references a level can leave it with.
#include "Ambience/PostProcessingManager.h"

#include "Launch/DuskwardProcess.h"
#include "Player/DuskwardCharacter.h"
#include "Runtime/GameFramework/Character.h"
#include "Runtime/PostProcessVolume.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace
{
class PostProcessingManagerTest : public testing::Test
{
protected:
    /// A volume with the override switched on and a manager that drives it.
    void PlaceVolumeAndManager()
    {
        Volume = World.Spawn<APostProcessVolume>(FVector::ZeroVector, FRotator::ZeroRotator, "Volume");
        Volume->bUnbound = true;
        Volume->Settings.bOverride_VignetteIntensity = true;
        Manager = World.Spawn<APostProcessingManager>(FVector::ZeroVector, FRotator::ZeroRotator, "Manager");
        Manager->PPVol = Volume;
    }
    /// Player 0's controller possessing a character of class T.
    template <typename T = ADuskwardCharacter> T* AddPlayer() { return World.AddPlayer<T>({0, 0, 100}); }
    float Intensity() const { return Volume->Settings.VignetteIntensity; }

    FTestWorld World;
    APostProcessVolume* Volume = nullptr;
    APostProcessingManager* Manager = nullptr;
};

struct FHealthRow
{
    float Health;
    /// The stated arithmetic's value before the pulse, as an exact float: 0.003 per whole
    /// point below 100 from two single-precision products.
    float Base;
    bool bPulses;
    /// Test names and failure messages show the case by its name.
    friend void PrintTo(const FHealthRow& Case, std::ostream* Out) { *Out << "health " << Case.Health; }
};

/// The stated arithmetic for a pulsing row: the single-precision sine, widened, times 0.05,
/// plus the base widened, rounded once to single precision.
float Pulsed(float Base, float Time) { return static_cast<float>(static_cast<double>(std::sin(Time)) * 0.05 + static_cast<double>(Base)); }

class VignetteTable : public PostProcessingManagerTest, public testing::WithParamInterface<FHealthRow>
{
};

// Frames chosen where the usual slips change the written bits: a sum taken in single
// precision (frames 20, 43), the sine taken in double precision (59), the game time read
// in double precision (4, 59, 101), the two products taken in double precision (the 67 and
// 66.x rows), 0.003 multiplied in one step (66.x and 110), rounding instead of truncating.
TEST_P(VignetteTable, WritesTheIntensityOfTheStatedArithmetic)
{
    const FHealthRow Row = GetParam();
    PlaceVolumeAndManager();
    ADuskwardCharacter* Player = AddPlayer();
    Player->Health = Row.Health;
    World.BeginPlay();

    const int32 CheckedFrames[] = {0, 4, 20, 43, 59, 72, 101, 377, 600};
    int32 Frame = 0;
    for (const int32 Checked : CheckedFrames)
    {
        for (; Frame <= Checked; ++Frame) World.Step();
        const float Time = World->GetTimeSeconds();
        ASSERT_EQ(Time, static_cast<float>(double(Checked + 1) * double(World->GetDeltaSeconds())));
        const float Expected = Row.bPulses ? Pulsed(Row.Base, Time) : Row.Base;
        EXPECT_EQ(std::bit_cast<uint32>(Intensity()), std::bit_cast<uint32>(Expected))
            << "health " << Row.Health << " at frame " << Checked << " (t = " << Time << "): " << Intensity() << " instead of " << Expected;
        EXPECT_LE(std::fabs(Intensity() - Row.Base), Row.bPulses ? 0.05f + 1e-6f : 0.f);
        EXPECT_FLOAT_EQ(Player->Health, Row.Health) << "the manager only reads the health";
    }
}

INSTANTIATE_TEST_SUITE_P(Health, VignetteTable,
                         testing::Values(FHealthRow{100.f, 0x0p+0f, false},          // 0, steady
                                         FHealthRow{99.9f, 0x1.89374cp-9f, false},   // 0.003, steady
                                         FHealthRow{67.f, 0x1.958106p-4f, false},    // 0.099, steady
                                         FHealthRow{66.99f, 0x1.a1cac2p-4f, true},   // 0.102 + 0.05 sin t
                                         FHealthRow{66.01f, 0x1.a1cac2p-4f, true},   // whole points only
                                         FHealthRow{50.f, 0x1.333334p-3f, true},     // 0.15 + 0.05 sin t
                                         FHealthRow{0.f, 0x1.333334p-2f, true},      // 0.3 + 0.05 sin t
                                         FHealthRow{-5.7f, 0x1.428f5cp-2f, true},    // 0.315: -5.7 truncates to -5
                                         FHealthRow{110.f, -0x1.eb851ep-6f, false}), // -0.03, steady
                         [](const testing::TestParamInfo<FHealthRow>& Info) { return "Row" + std::to_string(Info.index); });

TEST_F(PostProcessingManagerTest, ThePulseHasAmplitudeFiveHundredthsAndPeriodTwoPi)
{
    PlaceVolumeAndManager();
    AddPlayer()->Health = 50.f;
    World.BeginPlay();
    float Lowest = 1.f, Highest = 0.f;
    TArray<float> Samples;
    for (int32 Frame = 0; Frame < 60 * 13; ++Frame)
    {
        World.Step();
        Lowest = FMath::Min(Lowest, Intensity());
        Highest = FMath::Max(Highest, Intensity());
        Samples.Add(Intensity());
    }
    EXPECT_NEAR(Lowest, 0.1f, 1e-4f);
    EXPECT_NEAR(Highest, 0.2f, 1e-4f);
    // One period later the value comes back: 2 pi seconds is 377 frames (376.99).
    for (int32 Frame = 0; Frame < 300; Frame += 37) EXPECT_NEAR(Samples[Frame + 377], Samples[Frame], 2e-5f) << Frame;
}

TEST_F(PostProcessingManagerTest, FollowsHealthFrameByFrameAndOverwritesTheVolume)
{
    PlaceVolumeAndManager();
    ADuskwardCharacter* Player = AddPlayer();
    Volume->Settings.VignetteIntensity = 0.8f; // what the level placed: rewritten from the first frame on
    World.BeginPlay();
    World.Step();
    EXPECT_EQ(Intensity(), 0.f);
    Player->Health = 80.f;
    World.Step();
    EXPECT_EQ(Intensity(), 20.f * 0.01f * 0.3f);
    Volume->Settings.VignetteIntensity = 0.5f; // a Blueprint's write lasts until the next frame
    World.Step();
    EXPECT_EQ(Intensity(), 20.f * 0.01f * 0.3f);
}

TEST_F(PostProcessingManagerTest, NeverTouchesTheOverrideSwitch)
{
    for (const bool bOverride : {false, true})
    {
        FTestWorld Local;
        auto* LocalVolume = Local.Spawn<APostProcessVolume>();
        LocalVolume->Settings.bOverride_VignetteIntensity = bOverride;
        auto* LocalManager = Local.Spawn<APostProcessingManager>();
        LocalManager->PPVol = LocalVolume;
        Local.AddPlayer<ADuskwardCharacter>()->Health = 10.f;
        Local.Step(30);
        EXPECT_EQ(LocalVolume->Settings.bOverride_VignetteIntensity, bOverride);
        EXPECT_GT(LocalVolume->Settings.VignetteIntensity, 0.2f) << "written either way";
    }
}

TEST_F(PostProcessingManagerTest, WithoutAVolumeItDoesNothing)
{
    Manager = World.Spawn<APostProcessingManager>(FVector::ZeroVector, FRotator::ZeroRotator, "Manager");
    AddPlayer()->Health = 10.f;
    World.Step(10);
    EXPECT_EQ(Manager->PPVol, nullptr);
}

TEST_F(PostProcessingManagerTest, WithoutAPlayerAtStartOfPlayItLeavesTheVolumeAsItIs)
{
    // The player is looked up once: a character possessed after start of play is not seen.
    PlaceVolumeAndManager();
    Volume->Settings.VignetteIntensity = 0.25f;
    World.BeginPlay();
    World.Step(5);
    EXPECT_EQ(Intensity(), 0.25f);
    AddPlayer()->Health = 10.f;
    World.Step(5);
    EXPECT_EQ(Intensity(), 0.25f);
}

TEST_F(PostProcessingManagerTest, APlayerCharacterOfAnotherClassIsNotRead)
{
    PlaceVolumeAndManager();
    Volume->Settings.VignetteIntensity = 0.25f;
    AddPlayer<ACharacter>();
    World.Step(5);
    EXPECT_EQ(Intensity(), 0.25f);
}

TEST_F(PostProcessingManagerTest, AfterThePlayerIsDestroyedTheVolumeKeepsItsLastValue)
{
    PlaceVolumeAndManager();
    ADuskwardCharacter* Player = AddPlayer();
    Player->Health = 80.f;
    World.Step(3);
    const float Last = Intensity();
    EXPECT_EQ(Last, 20.f * 0.01f * 0.3f);
    Player->Destroy();
    World.Step(10); // the character's memory is gone after the first of these frames
    EXPECT_EQ(Intensity(), Last);
}

TEST_F(PostProcessingManagerTest, AfterTheVolumeIsDestroyedTheManagerCarriesOn)
{
    PlaceVolumeAndManager();
    AddPlayer()->Health = 50.f;
    World.Step(3);
    Volume->Destroy();
    World.Step(5);
    EXPECT_EQ(Manager->PPVol, nullptr) << "the world clears the reflected reference";
}

TEST(PostProcessingManagerArithmetic, HealthBeyondAnyIntegerStaysDefined)
{
    // No play reaches these; they must not be undefined behaviour either.
    const float Infinity = std::numeric_limits<float>::infinity();
    EXPECT_LT(APostProcessingManager::ComputeVignetteIntensity(1e20f, 1.f), -6.e6f) << "saturates at the largest whole number";
    EXPECT_LT(APostProcessingManager::ComputeVignetteIntensity(Infinity, 1.f), -6.e6f);
    EXPECT_GT(APostProcessingManager::ComputeVignetteIntensity(-1e20f, 1.f), 6.e6f);
    EXPECT_EQ(APostProcessingManager::ComputeVignetteIntensity(std::nanf(""), 2.f), Pulsed(0x1.333334p-2f, 2.f)) << "NaN counts as no health";
}

TEST(PostProcessingManagerClass, DefaultsTickWithoutAVolume)
{
    UClass* Class = APostProcessingManager::StaticClass();
    const auto* Defaults = Cast<APostProcessingManager>(Class->GetDefaultObject());
    ASSERT_NE(Defaults, nullptr);
    EXPECT_TRUE(Defaults->PrimaryActorTick.bCanEverTick);
    EXPECT_EQ(Defaults->PPVol, nullptr);
}
} // namespace
