// The player's controls through the real input path: the project's input settings map
// keys to the named actions and axes, the player controller delivers them to the
// character's bindings each frame, and the character turns them into movement and view
// rotation. Gaits, rate axes at several frame rates, jumping and the camera.
#include "Duskward/Player/PlayerTestWorld.h"
#include "Runtime/GameFramework/CameraComponent.h"
#include "Runtime/GameFramework/CharacterMovementComponent.h"
#include "Support/CaseName.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace
{
using DuskTests::PrintTo;

/// How the player moves: the Sprint key held or not, and what may force a walk.
enum class EGait
{
    Sprinting,
    NotSprinting,
    SprintingWhileFiring,
    SprintingWhileExhausted,
};

// Puts a started player into World before each test. Input goes in through SetAction and SetAxis,
// a Step or Simulate delivers it, and the result is read from the spy's records, the velocity or
// the control rotation.
class PlayerControlsTest : public testing::Test
{
protected:
    explicit PlayerControlsTest(float FramesPerSecond = 60.f) : World(FramesPerSecond) {}

    void SetUp() override
    {
        Character = Cast<ASpyDuskwardCharacter>(World.StartPlayer());
        ASSERT_NE(Character, nullptr);
        // Must come before BeginPlay, which fills the charge from this capacity. At a drain of one
        // unit a second, 100 outlasts each test here, so a sprint cannot turn into a walk by
        // running out.
        Character->MaxSprintAmmount = 100.f;
        World.BeginPlay();
    }

    void Exhaust()
    {
        // Both values are needed: with CanSprint false alone, the first update whose world time is
        // above the old end would allow sprinting again. World time stays far below 1000 in these
        // tests.
        FDuskwardCharacterInternals::SetCanSprint(*Character, false);
        FDuskwardCharacterInternals::SetExhaustionEndTime(*Character, 1000.f);
    }

    /// Holds Sprint for every gait but walking, then fires or exhausts the player as asked.
    void SetGait(EGait Gait)
    {
        // Sprint stays held in the firing and exhausted gaits too, so a walk there can only come
        // from the forcing state and not from a missing key.
        if (Gait != EGait::NotSprinting) World.SetAction("Sprint", true);
        if (Gait == EGait::SprintingWhileFiring) Character->Firing = true;
        if (Gait == EGait::SprintingWhileExhausted) Exhaust();
    }

    FPlayerTestWorld World;
    // Points at the actor that StartPlayer put into World. It is null until SetUp has run, so
    // derived constructors must not use it.
    ASpyDuskwardCharacter* Character = nullptr;
};

struct FGaitCase
{
    const char* Name;
    EGait Gait;
    float AxisValue;
    float ExpectedScale;
};

class GaitTest : public PlayerControlsTest, public testing::WithParamInterface<FGaitCase>
{
};

TEST_P(GaitTest, MoveForwardScalesTheInputByTheGait)
{
    SetGait(GetParam().Gait);
    World.SetAxis("MoveForward", GetParam().AxisValue);
    World.Step();
    // One step runs the axis binding once, so exactly one record is expected. The assertion also
    // protects the index below.
    ASSERT_EQ(Character->MovementInputs.Num(), 1);
    // Nothing has turned the player, so the recorded direction can be compared exactly with the
    // present forward vector.
    EXPECT_EQ(Character->MovementInputs[0].Direction, Character->GetActorForwardVector());
    EXPECT_FLOAT_EQ(Character->MovementInputs[0].Scale, GetParam().ExpectedScale);
    EXPECT_FALSE(Character->MovementInputs[0].bForce);
}

TEST_P(GaitTest, MoveRightScalesTheInputByTheGait)
{
    SetGait(GetParam().Gait);
    World.SetAxis("MoveRight", GetParam().AxisValue);
    World.Step();
    ASSERT_EQ(Character->MovementInputs.Num(), 1);
    EXPECT_EQ(Character->MovementInputs[0].Direction, Character->GetActorRightVector());
    EXPECT_FLOAT_EQ(Character->MovementInputs[0].Scale, GetParam().ExpectedScale);
}

// ExpectedScale is AxisValue times 1 when running and times 0.5 when walking: 0.3 gives 0.15, and
// -0.8 while exhausted gives -0.4. The 1e-6 case shows that small values are not cut off as if
// they were zero. EXPECT_FLOAT_EQ compares relative to the size of the numbers, so it stays strict
// even there.
INSTANTIATE_TEST_SUITE_P(Cases, GaitTest,
                         testing::Values(FGaitCase{"RunsAtFullScale", EGait::Sprinting, 1.f, 1.f},
                                         FGaitCase{"RunsBackwardsAtFullScale", EGait::Sprinting, -1.f, -1.f},
                                         FGaitCase{"WalksAtPercentWalk", EGait::NotSprinting, 1.f, 0.5f},
                                         FGaitCase{"WalksAPartialInput", EGait::NotSprinting, 0.3f, 0.15f},
                                         FGaitCase{"PassesATinyInputOn", EGait::NotSprinting, 1.e-6f, 0.5e-6f},
                                         FGaitCase{"FiringForcesWalking", EGait::SprintingWhileFiring, 1.f, 0.5f},
                                         FGaitCase{"ExhaustionForcesWalking", EGait::SprintingWhileExhausted, -0.8f, -0.4f}),
                         FCaseName());

TEST_F(PlayerControlsTest, AZeroAxisAddsNoMovementInputAtAll)
{
    World.SetAction("Sprint", true);
    // Sprint alone, with both movement axes at rest, must not produce even a record of scale 0.
    World.Step(5);
    EXPECT_TRUE(Character->MovementInputs.empty());
    World.SetAxis("MoveForward", 1.f);
    World.Step();
    World.SetAxis("MoveForward", 0.f);
    World.Step(3);
    // One frame at 1 and three at 0 leave a single record. A binding that passed zeros on would
    // leave many more.
    EXPECT_EQ(Character->MovementInputs.Num(), 1) << "only the frame with a non-zero value";
}

struct FSpeedCase
{
    const char* Name;
    EGait Gait;
    float ExpectedSpeed;
};

class GaitSpeedTest : public PlayerControlsTest, public testing::WithParamInterface<FSpeedCase>
{
};

TEST_P(GaitSpeedTest, RunningReachesTheMovementMaximumAndWalkingHalfOfIt)
{
    SetGait(GetParam().Gait);
    World.SetAxis("MoveForward", 1.f);
    // One second is time enough to get from standing to a steady speed, so the check below sees
    // the final speed and not the acceleration.
    World.Simulate(1.f);
    EXPECT_NEAR(Character->GetVelocity().Size(), GetParam().ExpectedSpeed, 0.5f);
    // Walking at 300 comes from an input scale of 0.5 against an unchanged maximum of 600. Code
    // that lowered MaxWalkSpeed instead would pass the speed check but fail here.
    EXPECT_EQ(Character->GetCharacterMovement()->MaxWalkSpeed, 600.f) << "no gait changes a speed setting";
}

INSTANTIATE_TEST_SUITE_P(Cases, GaitSpeedTest,
                         testing::Values(FSpeedCase{"Running", EGait::Sprinting, 600.f}, FSpeedCase{"Walking", EGait::NotSprinting, 300.f},
                                         FSpeedCase{"Firing", EGait::SprintingWhileFiring, 300.f},
                                         FSpeedCase{"Exhausted", EGait::SprintingWhileExhausted, 300.f}),
                         FCaseName());

TEST_F(PlayerControlsTest, SprintFollowsTheKeyExactly)
{
    World.SetAction("Sprint", true);
    World.Step();
    EXPECT_TRUE(Character->TryingToSprint);
    // Exhaustion is forced while the key is down, to show that CanSprint and TryingToSprint are
    // separate states: the first may change without the second.
    Exhaust();
    World.Step();
    ASSERT_TRUE(Character->TryingToSprint) << "exhaustion leaves the wish to sprint";
    World.SetAction("Sprint", false);
    World.Step();
    EXPECT_FALSE(Character->TryingToSprint) << "released whatever the other state";
    // Set directly, with no key down, so the handler is called without a matching press.
    Character->TryingToSprint = true;
    Character->OnSprintReleased();
    EXPECT_FALSE(Character->TryingToSprint) << "a release clears it however it was set";
}

TEST_F(PlayerControlsTest, JumpPressJumpsAndReleaseWithdraws)
{
    const float StandingZ = Character->GetActorLocation().Z;
    // Ten frames of standing come before the press, so the jump starts from rest on the floor.
    World.Step(10);
    World.SetAction("Jump", true);
    World.Step();
    EXPECT_TRUE(Character->GetCharacterMovement()->IsFalling());
    // The key stays held during the rise, and the height is read after 0.3 seconds in the air.
    World.Simulate(0.3f);
    EXPECT_GT(Character->GetActorLocation().Z, StandingZ + 50.f);
    World.SetAction("Jump", false);
    World.Step();
    EXPECT_FALSE(Character->IsJumpPressed());
}

TEST_F(PlayerControlsTest, TurnAndLookUpPassTheValueUnscaled)
{
    World.SetAxis("Turn", 1.f);
    World.SetAxis("LookUp", 1.f);
    World.Step();
    World.SetAxis("Turn", 0.f);
    World.SetAxis("LookUp", 0.f);
    // Three frames at zero follow the single frame at 1. Both angles must stay at 1, which shows
    // that the value is added once and not scaled by the 1/60 second step.
    World.Step(3);
    EXPECT_FLOAT_EQ(World.GetController()->GetControlRotation().Yaw, 1.f) << "one unit for one frame, whatever the frame time";
    EXPECT_FLOAT_EQ(World.GetController()->GetControlRotation().Pitch, 1.f);
}

TEST_F(PlayerControlsTest, TheCharacterTurnsWithTheViewButDoesNotPitch)
{
    World.SetAxis("Turn", 3.f);
    World.SetAxis("LookUp", -2.f);
    // Ten frames add 10 x 3 = 30 degrees of yaw and 10 x -2 = -20 degrees of pitch.
    World.Step(10);
    EXPECT_NEAR(Character->GetActorRotation().Yaw, 30.f, 1e-3f);
    EXPECT_NEAR(Character->GetActorRotation().Pitch, 0.f, 1e-3f);
    FVector Location;
    FRotator View;
    Character->FirstPersonCameraComponent->GetCameraView(Location, View);
    EXPECT_NEAR(View.Yaw, 30.f, 1e-3f);
    EXPECT_NEAR(View.Pitch, -20.f, 1e-3f);
    EXPECT_NEAR(Location.Z - Character->GetActorLocation().Z, 64.f, 1e-3f) << "eye height";
    // Movement goes where the character now faces.
    World.SetAxis("Turn", 0.f);
    World.SetAxis("MoveForward", 1.f);
    World.Step();
    // LookUp is still held here, so the view is pitched. The expected Y is sin 30 = 0.5; if pitch
    // leaked into the movement direction, its cosine would make Y smaller.
    EXPECT_NEAR(Character->MovementInputs.Last().Direction.Y, FMath::Sin(FMath::DegreesToRadians(30.f)), 1e-4f);
}

TEST_F(PlayerControlsTest, TheViewTurnsBitForBitAsIfEveryLookAxisAddedItsValueZerosIncluded)
{
    // Frame after frame, the player's view against a second controller that is given every
    // look axis's contribution in binding order (Turn, TurnRate, LookUp, LookUpRate), the
    // axes at rest included.
    auto* Reference = World.Spawn<APlayerController>();
    const float Infinite = std::numeric_limits<float>::infinity();
    const struct
    {
        // The infinite base rate has to stay in the last frame: once the yaw is not a number,
        // every later sum with it is not a number either.
        float Turn, TurnRate, LookUp, LookUpRate, BaseTurnRate;
    } Frames[] = {{0.f, 0.f, 0.f, 0.f, 45.f},   {-0.f, 0.f, 0.f, -0.f, 45.f}, {1.5f, 0.f, 0.f, 0.f, 45.f}, {0.f, 1.f, 0.f, 0.f, 45.f},
                  {0.f, 0.f, -2.f, 0.5f, 45.f}, {-0.f, -1.f, 0.f, 0.f, 0.f},  {0.25f, 0.f, -0.f, 0.f, 45.f},
                  // A rate at rest times an infinite base rate is not a number, and it goes in.
                  {0.f, 0.f, 0.f, 0.f, Infinite}};
    // Read once for all frames, which relies on the world stepping at a constant rate.
    const float Step = World->GetDeltaSeconds();
    for (const auto& Frame : Frames)
    {
        Character->BaseTurnRate = Frame.BaseTurnRate;
        World.SetAxis("Turn", Frame.Turn);
        World.SetAxis("TurnRate", Frame.TurnRate);
        World.SetAxis("LookUp", Frame.LookUp);
        World.SetAxis("LookUpRate", Frame.LookUpRate);
        // Taken before the step, so each frame's expectation starts from the player's real view
        // and differences cannot build up over frames.
        const FRotator Before = World.GetController()->GetControlRotation();
        World.Step();
        const FPlayerInput& Input = World.GetController()->GetPlayerInput();
        // The contributions are summed first and added to the view as one rotation. Floating-point
        // addition depends on its order, so regrouping these sums could change the last bits.
        FRotator Added = FRotator::ZeroRotator;
        Added.Yaw += Input.GetAxisValue("Turn");
        Added.Yaw += Input.GetAxisValue("TurnRate") * Character->BaseTurnRate * Step;
        Added.Pitch += Input.GetAxisValue("LookUp");
        Added.Pitch += Input.GetAxisValue("LookUpRate") * Character->BaseLookUpRate * Step;
        // The expected sum goes through the same setter as a real controller's rotation, so
        // whatever the setter does to a value happens on both sides.
        Reference->SetControlRotation(Before + Added);
        const FRotator View = World.GetController()->GetControlRotation(), Expected = Reference->GetControlRotation();
        // Bytes are compared because == would take -0 for 0 and would call two identical
        // not-a-number values different.
        EXPECT_EQ(std::memcmp(&View, &Expected, sizeof(FRotator)), 0)
            << "frame with Turn " << Frame.Turn << ", TurnRate " << Frame.TurnRate << ", LookUp " << Frame.LookUp << ", LookUpRate "
            << Frame.LookUpRate << ", BaseTurnRate " << Frame.BaseTurnRate << ": yaw " << View.Yaw << " for " << Expected.Yaw << ", pitch "
            << View.Pitch << " for " << Expected.Pitch;
    }
}

class RateAxisTest : public PlayerControlsTest, public testing::WithParamInterface<float>
{
protected:
    // The base builds World at its frame rate during construction, so the parameter is needed here
    // already. GoogleTest makes GetParam available before the fixture is constructed.
    RateAxisTest() : PlayerControlsTest(GetParam()) {}
};

TEST_P(RateAxisTest, ARateAxisAtOneTurnsItsBaseRateEverySecond)
{
    World.SetAxis("TurnRate", 1.f);
    World.SetAxis("LookUpRate", -1.f);
    World.Simulate(1.f);
    // The step per frame shrinks as the rate grows: 45 / 30 = 1.5 degrees at 30 frames a second,
    // 45 / 144 = 0.3125 at 144. The sum over a second is the same.
    EXPECT_NEAR(World.GetController()->GetControlRotation().Yaw, 45.f, 1e-3f);
    EXPECT_NEAR(World.GetController()->GetControlRotation().Pitch, -45.f, 1e-3f);
    // A faster base rate turns faster in the same proportion.
    Character->BaseTurnRate = 90.f;
    World.Simulate(1.f);
    // 45 from the first second plus 90 from the second. The tolerance is doubled because rounding
    // has had twice as many frames to add up.
    EXPECT_NEAR(World.GetController()->GetControlRotation().Yaw, 135.f, 2e-3f);
}

// All the rates share the same expected angles, so a binding that left out the frame time would
// fail.
INSTANTIATE_TEST_SUITE_P(FrameRates, RateAxisTest, testing::Values(30.f, 60.f, 144.f));
} // namespace
