// The player's light and the chargers (PlayerLight, LightCharger) in Levels/Content/Volumes.json:
// the lamp Charger_Lamp (y 800..1200) overlaps Charger_Twin (y 1100..1500).
#include "ContentGraphSession.h"
#include "Support/CaseName.h"

namespace
{
using DuskTests::PrintTo;

using S_ = FContentGraphSession;

// One frame in seconds at the session's default rate. A burning light costs one unit of LightRem
// per second, so this is also the drain of one frame.
constexpr float Step = 1.f / 60.f;
/// LightRegenPerSecond of the shipped character Blueprint, per frame.
constexpr float RegenPerFrame = 10.f * Step;

TEST(PlayerLight, HoldingLightFiresAndReleasingPutsItOut)
{
    S_ S("Volumes");
    ASSERT_TRUE(S.IsReady());
    S.Start();
    S.Step();
    const float Before = S_::GetFloat(S.Player(), "LightRem");
    S.Input("Light", true);
    S.Step();
    EXPECT_TRUE(S_::GetBool(S.Player(), "Firing")) << "the frame the key goes down";
    S.Step(29);
    EXPECT_TRUE(S_::GetBool(S.Player(), "Firing"));
    // One step and then 29 more make 30 lit frames, the first of them the frame of the key press:
    // 30 / 60 = 0.5 units gone.
    EXPECT_NEAR(S_::GetFloat(S.Player(), "LightRem"), Before - 30.f * Step, 1e-4f) << "the character drains the charge";
    S.Input("Light", false);
    S.Step();
    EXPECT_FALSE(S_::GetBool(S.Player(), "Firing"));
    // The reference is read after the release frame has run, so the exact comparison below covers
    // just the ten frames that follow it.
    const float AfterRelease = S_::GetFloat(S.Player(), "LightRem");
    S.Step(10);
    EXPECT_EQ(S_::GetFloat(S.Player(), "LightRem"), AfterRelease);
}

TEST(PlayerLight, TheLightGoesOutWhenTheChargeIsSpentThoughTheKeyIsHeld)
{
    S_ S("Volumes");
    ASSERT_TRUE(S.IsReady());
    // Two and a half frames of charge: the frames start with 2.5, 1.5 and 0.5 steps left, so all
    // three are lit, and the third leaves about -0.5. That is why the check below accepts a value
    // under zero.
    S_::Set(S.Player(), "LightRem", 2.5f * Step);
    S.Start();
    S.Input("Light", true);
    S.Step(3);
    // The graph asks CanFire before the character drains the frame's light.
    EXPECT_TRUE(S_::GetBool(S.Player(), "Firing")) << "charge was left at the start of each frame";
    EXPECT_LE(S_::GetFloat(S.Player(), "LightRem"), 0.f);
    S.Step();
    EXPECT_FALSE(S_::GetBool(S.Player(), "Firing")) << "CanFire answered false";
    const float Left = S_::GetFloat(S.Player(), "LightRem");
    S.Step(30);
    EXPECT_FALSE(S_::GetBool(S.Player(), "Firing"));
    EXPECT_EQ(S_::GetFloat(S.Player(), "LightRem"), Left) << "an extinguished light drains nothing";
}

TEST(PlayerLight, AHeldLightComesBackOnAtACharger)
{
    S_ S("Volumes");
    ASSERT_TRUE(S.IsReady());
    // With no charge the held key cannot light anything at first, so the light can be on at the
    // end only if the graph keeps asking while the key stays down.
    S_::Set(S.Player(), "LightRem", 0.f);
    S_::Place(S.Player(), {0.f, 1000.f, 100.f});
    S.Start();
    S.Input("Light", true);
    S.Step(30);
    EXPECT_TRUE(S_::GetBool(S.Player(), "Firing"));
    EXPECT_GT(S_::GetFloat(S.Player(), "LightRem"), 0.f) << "the lamp recharges faster than the light drains";
}

TEST(PlayerLight, WhileTheKeyIsUpTheGraphLeavesFiringAlone)
{
    S_ S("Volumes");
    ASSERT_TRUE(S.IsReady());
    S.Start();
    // Firing is written directly and no key is ever pressed, so a graph that cleared it on every
    // frame without input would fail here.
    S_::Set(S.Player(), "Firing", true);
    S.Step(10);
    EXPECT_TRUE(S_::GetBool(S.Player(), "Firing")) << "set by a script";
}

struct FChargeCase
{
    const char* Name;
    FVector Location;
    float LightRem;
    // LightRem after the 30 frames the test steps, whatever their length.
    float Expected;
    int32 FramesPerSecond = 60;
};

// The parameterised tests are registered as Places/LightCharger, so the plain LightCharger test
// further down forms a suite of its own and does not use this fixture.
class LightCharger : public testing::TestWithParam<FChargeCase>
{
};

TEST_P(LightCharger, RechargesOnceAFrameWhileThePlayerStandsInACharger)
{
    S_ S("Volumes", 60.0, {}, GetParam().FramesPerSecond);
    ASSERT_TRUE(S.IsReady());
    S_::Set(S.Player(), "LightRem", GetParam().LightRem);
    S_::Place(S.Player(), GetParam().Location);
    S.Start();
    S.Step(30);
    // The tolerance absorbs the rounding of thirty single-precision additions.
    EXPECT_NEAR(S_::GetFloat(S.Player(), "LightRem"), GetParam().Expected, 1e-3f);
}

// In the lamp, 30 frames add 30 * 10 / 60 = 5, giving 15. Where two chargers overlap the answer is
// still 15, not 20, because the charge is given once a frame and not once per charger. NearlyFull
// ends near 60.117: the step that crosses 60 is not clamped.
INSTANTIATE_TEST_SUITE_P(Places, LightCharger,
                         testing::Values(FChargeCase{"OutsideEveryCharger", {0.f, 0.f, 100.f}, 10.f, 10.f},
                                         FChargeCase{"InTheLamp", {0.f, 1000.f, 100.f}, 10.f, 10.f + 30.f * RegenPerFrame},
                                         FChargeCase{"WhereTwoChargersOverlap", {0.f, 1150.f, 100.f}, 10.f, 10.f + 30.f * RegenPerFrame},
                                         FChargeCase{"InASafeZone", {1000.f, 0.f, 100.f}, 10.f, 10.f},
                                         // 30 frames of 1/30 s: one second of charge at 10 per second.
                                         FChargeCase{"InTheLampAtThirtyFramesPerSecond", {0.f, 1000.f, 100.f}, 10.f, 20.f, 30},
                                         // RegenLight runs only below MaxLightAmmount (60): one step takes it past and it stops.
                                         FChargeCase{"NearlyFull", {0.f, 1000.f, 100.f}, 59.95f, 59.95f + RegenPerFrame}),
                         FCaseName());

TEST(LightCharger, LeavingTheChargerStopsTheCharge)
{
    S_ S("Volumes");
    ASSERT_TRUE(S.IsReady());
    S_::Set(S.Player(), "LightRem", 10.f);
    S_::Place(S.Player(), {0.f, 1000.f, 100.f});
    S.Start();
    S.Step(10);
    S_::Place(S.Player(), {0.f, 0.f, 90.f});
    // The move is noticed when a frame runs, so one step goes by before the reference is read.
    // From then on the charge must not change at all.
    S.Step();
    const float Left = S_::GetFloat(S.Player(), "LightRem");
    // Shows that the lamp did charge the player first; otherwise the unchanged value below would
    // prove nothing.
    EXPECT_GT(Left, 10.f);
    S.Step(30);
    EXPECT_EQ(S_::GetFloat(S.Player(), "LightRem"), Left);
}
} // namespace
