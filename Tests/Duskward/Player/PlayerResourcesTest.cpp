// The player's resources, one frame at a time at four frames per second (world times are
// exact binary fractions, so the strict comparisons with world time are tested exactly):
// light drain and CanFire, RegenLight, the sprint cycle, TakeHit and health regeneration.
#include "Duskward/Player/PlayerTestWorld.h"
#include "Runtime/GameFramework/CharacterMovementComponent.h"
#include "Support/CaseName.h"

#include <gtest/gtest.h>

namespace
{
using DuskTests::PrintTo;

constexpr float FrameSeconds = 0.25f;

// Spawns the character without a player controller, so no key takes part: tests write
// TryingToSprint, Firing and the resource values directly and then run frames.
class PlayerResourcesTest : public testing::Test
{
protected:
    // The world takes frames per second, so a frame of 0.25 seconds becomes a rate of 4.
    PlayerResourcesTest() : World(1.f / FrameSeconds) {}

    void SetUp() override
    {
        World.SpawnBox({0, 0, -10}, {2000, 2000, 10}, "Floor");
        Character = World.Spawn<ADuskwardCharacter>({0, 0, 90});
        // These settings come before BeginPlay, which fills the sprint charge from the capacity.
        // ASprintRunsDownTheChargeThenRecoversIt depends on that, as it never sets the charge
        // itself.
        Character->MaxSprintAmmount = 2.f;
        Character->SprintRegenPerSecond = 1.f;
        Character->SprintExaustionPenalty = 3.f;
        Character->HealthRegenPerSecond = 4.f;
        World.BeginPlay();
    }

    /// Runs frames until the world time is Time (the next frame is at Time + 0.25).
    void RunUntil(float Time)
    {
        while (World->GetTimeSeconds() < Time) World.Step();
        // Fails when Time is not a multiple of 0.25 or has already passed. An ASSERT in a helper
        // only leaves the helper, so the calling test still runs on.
        ASSERT_EQ(World->GetTimeSeconds(), Time);
    }
    /// One frame in which the character's velocity reads Velocity.
    void StepWithVelocity(const FVector& Velocity)
    {
        // The movement component writes the velocity after the character's own update.
        Character->GetCapsuleComponent()->ComponentVelocity = Velocity;
        // The written velocity counts for this frame's character update only, so a longer sprint
        // needs one call per frame.
        World.Step();
    }

    FTestWorld World;
    ADuskwardCharacter* Character = nullptr;
};

// --- Sprint -----------------------------------------------------------------------------

struct FSprintCase
{
    const char* Name;
    bool bCanSprint;
    float SprintRem;
    float ExhaustionEndTime;
    bool bTryingToSprint;
    bool bFiring;
    FVector Velocity;
    // The state after the single frame; the fields above give the state before it.
    bool bExpectCanSprint;
    float ExpectSprintRem;
    float ExpectExhaustionEndTime;
};

class SprintRuleTest : public PlayerResourcesTest, public testing::WithParamInterface<FSprintCase>
{
};

TEST_P(SprintRuleTest, OneFrameAtWorldTimeTen)
{
    const FSprintCase& Case = GetParam();
    // Stops one frame short of 10, and only then is the case's state written. Written earlier, it
    // would be changed by the frames leading up to the one under test.
    RunUntil(9.75f);
    FDuskwardCharacterInternals::SetCanSprint(*Character, Case.bCanSprint);
    FDuskwardCharacterInternals::SetSprintRem(*Character, Case.SprintRem);
    FDuskwardCharacterInternals::SetExhaustionEndTime(*Character, Case.ExhaustionEndTime);
    Character->TryingToSprint = Case.bTryingToSprint;
    Character->Firing = Case.bFiring;
    StepWithVelocity(Case.Velocity);
    ASSERT_EQ(World->GetTimeSeconds(), 10.f);
    EXPECT_EQ(Character->GetCanSprint(), Case.bExpectCanSprint);
    // Charges such as 0.1 - 0.25 are not exact in binary, so they get a tolerant comparison. The
    // end times are exact and are compared as such.
    EXPECT_FLOAT_EQ(Character->GetSprintRem(), Case.ExpectSprintRem);
    EXPECT_EQ(Character->GetExhaustionEndTime(), Case.ExpectExhaustionEndTime);
    EXPECT_EQ(Character->TryingToSprint, Case.bTryingToSprint) << "the rules never touch the key's state";
}

// Capacity 2, regeneration 1 per second (0.25 a frame), exhaustion 3 seconds.
const FVector Running{600, 0, 0};
// Purely vertical motion, to show that the drain asks whether there is any velocity and not
// whether the character runs along the ground.
const FVector Falling{0, 0, -50};
const FVector Still{0, 0, 0};
INSTANTIATE_TEST_SUITE_P(
    Cases, SprintRuleTest,
    testing::Values(
        FSprintCase{"DrainsWhileSprintingAndMoving", true, 1.f, 0.f, true, false, Running, true, 0.75f, 0.f},
        FSprintCase{"DrainsOnAnyMotionEvenFalling", true, 1.f, 0.f, true, false, Falling, true, 0.75f, 0.f},
        FSprintCase{"DrainsBelowZeroWithoutClamping", true, 0.1f, 0.f, true, false, Running, true, -0.15f, 0.f},
        FSprintCase{"RegeneratesWhenStandingStill", true, 1.f, 0.f, true, false, Still, true, 1.25f, 0.f},
        FSprintCase{"RegeneratesWhileFiring", true, 1.f, 0.f, true, true, Running, true, 1.25f, 0.f},
        FSprintCase{"RegeneratesWhenNotSprinting", true, 1.f, 0.f, false, false, Running, true, 1.25f, 0.f},
        FSprintCase{"RegeneratesPastTheCeilingByOneStep", true, 1.9f, 0.f, false, false, Still, true, 2.15f, 0.f},
        FSprintCase{"RegeneratesNothingAtTheCeiling", true, 2.f, 0.f, false, false, Still, true, 2.f, 0.f},
        FSprintCase{"RegeneratesNothingAboveTheCeiling", true, 2.15f, 0.f, false, false, Still, true, 2.15f, 0.f},
        FSprintCase{"EmptyChargeStartsExhaustionStandingStill", true, 0.f, 0.f, true, false, Still, false, 0.f, 13.f},
        FSprintCase{"NegativeChargeStartsExhaustionWithoutChange", true, -0.15f, 0.f, true, false, Running, false, -0.15f, 13.f},
        FSprintCase{"EmptyChargeWithoutSprintRegenerates", true, 0.f, 0.f, false, false, Running, true, 0.25f, 0.f},
        FSprintCase{"ExhaustedRegeneratesInsteadOfDraining", false, 0.f, 13.f, true, false, Running, false, 0.25f, 13.f},
        FSprintCase{"ExhaustionHoldsWhileTimeEqualsItsEnd", false, 0.f, 10.f, true, false, Still, false, 0.25f, 10.f},
        FSprintCase{"ExhaustionEndsOnceTimePassesItsEnd", false, 0.f, 9.75f, true, false, Still, true, 0.25f, 9.75f},
        FSprintCase{"ExhaustionEndsWhateverTheCharge", false, -1.f, 9.f, true, false, Running, true, -0.75f, 9.f},
        FSprintCase{"ExhaustedAtTheCeilingOnlyWaits", false, 2.f, 9.f, false, false, Still, true, 2.f, 9.f}),
    FCaseName());

TEST_F(PlayerResourcesTest, ExhaustionCycleComparesWorldTimeStrictly)
{
    // No capacity at all: the first press leads straight to exhaustion.
    Character->MaxSprintAmmount = 0.f;
    Character->SprintExaustionPenalty = 2.f;
    // Play has already begun with a charge of 2, and lowering the capacity does not take that
    // away, so the charge is emptied by hand.
    FDuskwardCharacterInternals::SetSprintRem(*Character, 0.f);
    RunUntil(9.75f);
    Character->TryingToSprint = true;
    World.Step();
    ASSERT_EQ(World->GetTimeSeconds(), 10.f);
    EXPECT_FALSE(Character->GetCanSprint());
    EXPECT_EQ(Character->GetExhaustionEndTime(), 12.f);
    // Runs the eight frames from 10.25 to 12. The last one has a time equal to the end and must
    // still refuse sprinting.
    while (World->GetTimeSeconds() < 12.f)
    {
        World.Step();
        EXPECT_FALSE(Character->GetCanSprint()) << "at world time " << World->GetTimeSeconds();
    }
    World.Step();
    EXPECT_EQ(World->GetTimeSeconds(), 12.25f);
    EXPECT_TRUE(Character->GetCanSprint()) << "the first frame whose time is above the end";
    // With a capacity of 0, a charge of 0 is not below the ceiling, so the whole wait regenerates
    // nothing.
    EXPECT_EQ(Character->GetSprintRem(), 0.f);
    // Still empty, still held: a new exhaustion on the very next frame.
    World.Step();
    EXPECT_FALSE(Character->GetCanSprint());
    // This frame is at 12.5, and 12.5 + 2 = 14.5.
    EXPECT_EQ(Character->GetExhaustionEndTime(), 14.5f);
}

TEST_F(PlayerResourcesTest, ASprintRunsDownTheChargeThenRecoversIt)
{
    // Charge 2 drains in 8 running frames; the 9th frame finds it empty.
    Character->TryingToSprint = true;
    for (int32 Frame = 0; Frame < 8; ++Frame) StepWithVelocity(Running);
    EXPECT_EQ(Character->GetSprintRem(), 0.f);
    // Reaching 0 does not start the exhaustion by itself; the next frame that tries to sprint
    // does.
    EXPECT_TRUE(Character->GetCanSprint());
    StepWithVelocity(Running);
    // Read after the step, so this is the time of the frame in which the exhaustion began.
    const float Start = World->GetTimeSeconds();
    EXPECT_FALSE(Character->GetCanSprint());
    EXPECT_EQ(Character->GetExhaustionEndTime(), Start + 3.f);
    // Twelve frames later the time equals the end; the 13th passes it.
    for (int32 Frame = 0; Frame < 12; ++Frame) StepWithVelocity(Running);
    EXPECT_FALSE(Character->GetCanSprint());
    // Eight of the twelve frames bring the charge from 0 to 2 and the other four add nothing. The
    // velocity still reads Running, so only the exhaustion keeps the charge from draining.
    EXPECT_EQ(Character->GetSprintRem(), 2.f) << "regenerated up to the ceiling, then stopped";
    StepWithVelocity(Running);
    EXPECT_TRUE(Character->GetCanSprint());
    StepWithVelocity(Running);
    // One drain of 0.25 from 2. The frame that ended the exhaustion took nothing, or this would
    // read 1.5.
    EXPECT_EQ(Character->GetSprintRem(), 1.75f);
}

// --- Light ------------------------------------------------------------------------------

TEST_F(PlayerResourcesTest, FiringDrainsTheLightToZeroAndBeyond)
{
    // Firing costs one unit a second, 0.25 a frame, so 0.5 lasts exactly two frames and the third
    // goes below zero.
    Character->LightRem = 0.5f;
    Character->Firing = true;
    World.Step(2);
    EXPECT_EQ(Character->LightRem, 0.f);
    EXPECT_FALSE(Character->CanFire());
    World.Step();
    EXPECT_EQ(Character->LightRem, -0.25f);
    EXPECT_FALSE(Character->CanFire());
    EXPECT_TRUE(Character->Firing) << "an empty light does not stop the firing";
    Character->MaxLightAmmount = 10.f;
    Character->LightRegenPerSecond = 1.f;
    // RegenLight is called directly and no frame runs, so Firing, still true, drains nothing in
    // between. The charge goes from -0.25 to 0 and then to 0.25, and CanFire needs more than 0.
    Character->RegenLight(0.25f);
    EXPECT_FALSE(Character->CanFire()) << "back to exactly 0";
    Character->RegenLight(0.25f);
    EXPECT_TRUE(Character->CanFire());
}

TEST_F(PlayerResourcesTest, TheLightKeepsItsChargeWhileNotFiring)
{
    Character->LightRem = 5.f;
    // Two seconds without firing: a drain or a recovery made by the frame update itself would show
    // up here.
    World.Step(8);
    EXPECT_EQ(Character->LightRem, 5.f);
}

struct FCanFireCase
{
    float LightRem;
    bool bCanFire;
    // GoogleTest finds this overload through the argument's type and uses it to describe a failing
    // case, as these cases have no name.
    friend void PrintTo(const FCanFireCase& Case, std::ostream* Out) { *Out << "LightRem " << Case.LightRem; }
};

class CanFireTest : public testing::TestWithParam<FCanFireCase>
{
};

TEST_P(CanFireTest, TrueExactlyWhileChargeIsAboveZero)
{
    // CanFire is asked straight after the charge is set. No frame runs in this world, so nothing
    // else can change the value.
    FTestWorld World;
    ADuskwardCharacter* Character = World.Spawn<ADuskwardCharacter>();
    Character->LightRem = GetParam().LightRem;
    EXPECT_EQ(Character->CanFire(), GetParam().bCanFire);
}

// The two zeros matter: -0 compares equal to 0, so neither is above zero, while a charge as small
// as 1e-6 is enough.
INSTANTIATE_TEST_SUITE_P(Charges, CanFireTest,
                         testing::Values(FCanFireCase{60.f, true}, FCanFireCase{1.e-6f, true}, FCanFireCase{0.f, false}, FCanFireCase{-0.f, false},
                                         FCanFireCase{-0.25f, false}));

struct FRegenLightCase
{
    const char* Name;
    float LightRem;
    float MaxLightAmmount;
    float LightRegenPerSecond;
    float DeltaTime;
    float Expected;
};

class RegenLightTest : public testing::TestWithParam<FRegenLightCase>
{
};

TEST_P(RegenLightTest, AddsRateTimesStepWhileBelowCapacity)
{
    const FRegenLightCase& Case = GetParam();
    FTestWorld World;
    ADuskwardCharacter* Character = World.Spawn<ADuskwardCharacter>();
    Character->LightRem = Case.LightRem;
    Character->MaxLightAmmount = Case.MaxLightAmmount;
    Character->LightRegenPerSecond = Case.LightRegenPerSecond;
    Character->RegenLight(Case.DeltaTime);
    // An exact comparison works because the inputs and results in the table are all exact in
    // binary.
    EXPECT_EQ(Character->LightRem, Case.Expected);
}

// The charge is compared with the capacity before adding, and the sum is not clamped: 9.5 + 2 x
// 0.5 = 10.5, but 10 stays 10. The time step is not checked for its sign, so -1 second at rate 2
// takes 5 down to 3.
INSTANTIATE_TEST_SUITE_P(Cases, RegenLightTest,
                         testing::Values(FRegenLightCase{"BelowCapacity", 2.f, 10.f, 2.f, 0.5f, 3.f},
                                         FRegenLightCase{"PastCapacityByOneStep", 9.5f, 10.f, 2.f, 0.5f, 10.5f},
                                         FRegenLightCase{"NothingAboveCapacity", 10.5f, 10.f, 2.f, 0.5f, 10.5f},
                                         FRegenLightCase{"NothingAtCapacity", 10.f, 10.f, 2.f, 0.5f, 10.f},
                                         FRegenLightCase{"FromBelowZero", -1.f, 10.f, 2.f, 1.f, 1.f},
                                         FRegenLightCase{"ZeroRate", 5.f, 10.f, 0.f, 1.f, 5.f},
                                         FRegenLightCase{"NegativeStepIsTakenAsGiven", 5.f, 10.f, 2.f, -1.f, 3.f}),
                         FCaseName());

// --- Health -----------------------------------------------------------------------------

struct FHealthCase
{
    const char* Name;
    float Health;
    float HealingResumeTime;
    float Expected;
};

class HealthRuleTest : public PlayerResourcesTest, public testing::WithParamInterface<FHealthCase>
{
};

TEST_P(HealthRuleTest, OneFrameAtWorldTimeTen)
{
    // Four points a second: one point a frame.
    RunUntil(9.75f);
    // Set only now, because the 39 frames up to 9.75 would have regenerated health on their own.
    Character->Health = GetParam().Health;
    FDuskwardCharacterInternals::SetHealingResumeTime(*Character, GetParam().HealingResumeTime);
    World.Step();
    EXPECT_EQ(Character->Health, GetParam().Expected);
}

// The ceiling of 100 is tested before the point is added, so 99.5 ends at 100.5 and 100 stays. The
// resume time follows the same strict rule as exhaustion: at world time 10, a resume time of 10
// still waits and 9.75 heals.
INSTANTIATE_TEST_SUITE_P(Cases, HealthRuleTest,
                         testing::Values(FHealthCase{"RegeneratesBelowTheCeiling", 50.f, 0.f, 51.f},
                                         FHealthCase{"RegeneratesPastTheCeilingByOneStep", 99.5f, 0.f, 100.5f},
                                         FHealthCase{"StopsAtTheCeiling", 100.f, 0.f, 100.f},
                                         FHealthCase{"StopsAboveTheCeiling", 100.5f, 0.f, 100.5f},
                                         FHealthCase{"RegeneratesFromBelowZero", -10.f, 0.f, -9.f},
                                         FHealthCase{"WaitsWhileTimeEqualsTheResumeTime", 50.f, 10.f, 50.f},
                                         FHealthCase{"WaitsBeforeTheResumeTime", 50.f, 12.f, 50.f},
                                         FHealthCase{"ResumesOnceTimePassesIt", 50.f, 9.75f, 51.f}),
                         FCaseName());

TEST_F(PlayerResourcesTest, HealthRegeneratesToOneHundredAndStays)
{
    Character->Health = 97.5f;
    // Three frames give 98.5, 99.5 and 100.5. The last step overshoots, and the four frames after
    // it must neither add more nor pull the value back to 100.
    World.Step(3);
    EXPECT_EQ(Character->Health, 100.5f);
    World.Step(4);
    EXPECT_EQ(Character->Health, 100.5f);
}

TEST_F(PlayerResourcesTest, EachHitTakesTwentyAndRestartsTheHealingDelay)
{
    Character->DelayToHealing = 2.f;
    RunUntil(5.f);
    Character->Health = 10.f;
    Character->TakeHit();
    EXPECT_EQ(Character->Health, -10.f) << "no floor under zero";
    // The hit comes at world time 5, and 5 + 2 = 7.
    EXPECT_EQ(Character->GetHealingResumeTime(), 7.f);
    RunUntil(6.f);
    EXPECT_EQ(Character->Health, -10.f) << "no regeneration during the wait";
    Character->TakeHit();
    EXPECT_EQ(Character->Health, -30.f);
    EXPECT_EQ(Character->GetHealingResumeTime(), 8.f) << "the second hit moves the end of the wait";
    // This run passes 7, the end set by the first hit, and stops at 8, which only equals the new
    // end. No point may be regained on the way.
    RunUntil(8.f);
    EXPECT_EQ(Character->Health, -30.f);
    World.Step();
    EXPECT_EQ(Character->Health, -29.f) << "resumes once world time passes the new end";
}

TEST_F(PlayerResourcesTest, WithoutAHitHealthRegeneratesOnceTimeIsAboveZero)
{
    Character->Health = 50.f;
    // The first frame is at 0.25 seconds, which is already above 0, so it heals one point.
    World.Step();
    EXPECT_EQ(Character->Health, 51.f);
}
} // namespace
