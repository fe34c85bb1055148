// Character movement on a floor of static boxes: the speed limit follows the size of the
// movement input, input is consumed every frame, gravity, jumps at any frame rate, walls,
// steps, ramps, ledges, and surfaces a character may not stand on.
#include "Runtime/GameFramework/Character.h"
#include "CoreUObject/ClassReflection.h"
#include "Runtime/GameFramework/CharacterMovementComponent.h"
#include "Runtime/PlaceableActors.h"
#include "Support/CaseName.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

namespace
{
using DuskTests::PrintTo;

// The floor's top is at Z = 0; a character standing on it has its centre at 88 + the gap.
constexpr float StandingZ = ACharacter::DefaultCapsuleHalfHeight + UCharacterMovementComponent::FloorGap;

class CharacterMovementTest : public testing::Test
{
protected:
    explicit CharacterMovementTest(float FramesPerSecond = 60.f) : World(FramesPerSecond) {}

    void SetUp() override { World.SpawnBox({0, 0, -10}, {4000, 4000, 10}, "Floor"); }

    ACharacter* SpawnCharacter(const FVector& Location = {0, 0, StandingZ}, const FRotator& Rotation = FRotator::ZeroRotator)
    {
        auto* Character = World.Spawn<ACharacter>(Location, Rotation);
        World.BeginPlay();
        return Character;
    }

    /// Holds the input for a number of frames; true when the character was falling after any of them.
    bool HoldInput(ACharacter* Character, const FVector& Direction, float Scale, int32 Frames)
    {
        bool bFell = false;
        for (int32 Frame = 0; Frame < Frames; ++Frame)
        {
            Character->AddMovementInput(Direction, Scale);
            World.Step();
            bFell = bFell || Character->GetCharacterMovement()->IsFalling();
        }
        return bFell;
    }

    FTestWorld World;
};

TEST_F(CharacterMovementTest, UsesTheEngineDefaults)
{
    ACharacter* Character = SpawnCharacter();
    const UCapsuleComponent* Capsule = Character->GetCapsuleComponent();
    ASSERT_NE(Capsule, nullptr);
    EXPECT_EQ(Character->GetRootComponent(), Capsule);
    EXPECT_EQ(Capsule->GetScaledCapsuleRadius(), 34.f);
    EXPECT_EQ(Capsule->GetScaledCapsuleHalfHeight(), 88.f);
    EXPECT_EQ(Capsule->BodyInstance.GetCollisionProfileName(), FName("Pawn"));
    const UCharacterMovementComponent* Movement = Character->GetCharacterMovement();
    ASSERT_NE(Movement, nullptr);
    EXPECT_EQ(Movement->MaxWalkSpeed, 600.f);
    EXPECT_EQ(Movement->JumpZVelocity, 420.f);
    EXPECT_EQ(Movement->MaxStepHeight, 45.f);
    EXPECT_EQ(Movement->GetGravityZ(), -980.f);
    EXPECT_NEAR(Movement->GetWalkableFloorAngle(), 44.8f, 0.05f);
    EXPECT_TRUE(Character->bUseControllerRotationYaw);
    EXPECT_FALSE(Character->bUseControllerRotationPitch);
    EXPECT_FALSE(Character->bUseControllerRotationRoll);
    EXPECT_TRUE(Character->PrimaryActorTick.bCanEverTick);
}

struct FSpeedCase
{
    const char* Name;
    FVector Direction;
    float Scale;
    float ExpectedSpeed;
};

class SpeedLimitTest : public CharacterMovementTest, public testing::WithParamInterface<FSpeedCase>
{
};

TEST_P(SpeedLimitTest, TopSpeedIsMaxWalkSpeedTimesTheInputSize)
{
    const FSpeedCase& Case = GetParam();
    ACharacter* Character = SpawnCharacter();
    // Held input reaches its speed within a fraction of a second...
    HoldInput(Character, Case.Direction, Case.Scale, World.FramesIn(0.4f));
    EXPECT_NEAR(Character->GetVelocity().Size(), Case.ExpectedSpeed, 0.01f * Case.ExpectedSpeed + 0.01f);
    // ...and keeps it without creeping past.
    HoldInput(Character, Case.Direction, Case.Scale, World.FramesIn(1.f));
    EXPECT_NEAR(Character->GetVelocity().Size(), Case.ExpectedSpeed, 0.001f * Case.ExpectedSpeed + 0.01f);
    EXPECT_EQ(Character->GetVelocity().Z, 0.f);
    EXPECT_TRUE(Character->GetCharacterMovement()->IsMovingOnGround());
}

INSTANTIATE_TEST_SUITE_P(Inputs, SpeedLimitTest,
                         testing::Values(FSpeedCase{"Full", {1, 0, 0}, 1.f, 600.f}, FSpeedCase{"Half", {1, 0, 0}, 0.5f, 300.f},
                                         FSpeedCase{"Quarter", {0, 1, 0}, 0.25f, 150.f}, FSpeedCase{"Backwards", {1, 0, 0}, -0.5f, 300.f},
                                         FSpeedCase{"LongDirectionIsClamped", {2, 0, 0}, 1.f, 600.f},
                                         FSpeedCase{"ScaleAboveOneIsClamped", {0, 1, 0}, 3.f, 600.f},
                                         FSpeedCase{"DiagonalSumIsClamped", {0.70710678f, 0.70710678f, 0}, 1.4f, 600.f},
                                         FSpeedCase{"UpwardPartIsIgnored", {0, 0.6f, 0.8f}, 1.f, 360.f}),
                         FCaseName());

TEST_F(CharacterMovementTest, InputIsSummedThenConsumedEveryFrame)
{
    ACharacter* Character = SpawnCharacter();
    Character->AddMovementInput({1, 0, 0}, 0.25f);
    Character->AddMovementInput({1, 0, 0}, 0.25f);
    EXPECT_EQ(Character->GetPendingMovementInputVector(), FVector(0.5f, 0, 0));
    World.Step();
    EXPECT_EQ(Character->GetPendingMovementInputVector(), FVector::ZeroVector);
    EXPECT_EQ(Character->GetLastMovementInputVector(), FVector(0.5f, 0, 0));
    EXPECT_NEAR(Character->GetCharacterMovement()->GetAnalogInputModifier(), 0.5f, 1e-6f);
    World.Step();
    EXPECT_EQ(Character->GetLastMovementInputVector(), FVector::ZeroVector) << "input does not carry over to the next frame";
    EXPECT_EQ(Character->GetCharacterMovement()->GetAnalogInputModifier(), 0.f);
}

TEST_F(CharacterMovementTest, StopsWithoutInputAndStandsExactlyStill)
{
    ACharacter* Character = SpawnCharacter();
    HoldInput(Character, {1, 0, 0}, 1.f, World.FramesIn(1.f));
    World.Simulate(0.3f);
    EXPECT_EQ(Character->GetVelocity(), FVector::ZeroVector);
    const FVector Resting = Character->GetActorLocation();
    World.Simulate(1.f);
    EXPECT_EQ(Character->GetActorLocation(), Resting);
    EXPECT_EQ(Character->GetVelocity(), FVector::ZeroVector);
}

TEST_F(CharacterMovementTest, ALighterInputSlowsARunningCharacterDownToItsLimit)
{
    ACharacter* Character = SpawnCharacter();
    HoldInput(Character, {1, 0, 0}, 1.f, World.FramesIn(1.f));
    HoldInput(Character, {1, 0, 0}, 0.5f, World.FramesIn(0.5f));
    EXPECT_NEAR(Character->GetVelocity().Size(), 300.f, 0.5f);
}

TEST_F(CharacterMovementTest, VelocityIsTheCapsulesComponentVelocity)
{
    ACharacter* Character = SpawnCharacter();
    HoldInput(Character, {0, 1, 0}, 1.f, 10);
    EXPECT_EQ(Character->GetVelocity(), Character->GetCapsuleComponent()->ComponentVelocity);
    EXPECT_EQ(Character->GetVelocity(), Character->GetCharacterMovement()->Velocity);
    EXPECT_GT(Character->GetVelocity().Y, 0.f);
}

TEST_F(CharacterMovementTest, FallsUnderGravityAndLandsOnTheFloor)
{
    ACharacter* Character = SpawnCharacter({0, 0, 1000});
    EXPECT_TRUE(Character->GetCharacterMovement()->IsFalling());
    World.Simulate(0.5f);
    // Half a second of free fall from rest: 0.5 x 980 x 0.25 units.
    EXPECT_NEAR(Character->GetActorLocation().Z, 1000.f - 122.5f, 0.5f);
    EXPECT_NEAR(Character->GetVelocity().Z, -490.f, 0.5f);
    World.Simulate(1.5f);
    EXPECT_TRUE(Character->GetCharacterMovement()->IsMovingOnGround());
    EXPECT_NEAR(Character->GetActorLocation().Z, StandingZ, 1.f);
    EXPECT_EQ(Character->GetVelocity(), FVector::ZeroVector);
}

class JumpTest : public CharacterMovementTest, public testing::WithParamInterface<float>
{
protected:
    JumpTest() : CharacterMovementTest(GetParam()) {}
};

TEST_P(JumpTest, ReachesTheSameHeightAtAnyFrameRate)
{
    ACharacter* Character = SpawnCharacter();
    EXPECT_TRUE(Character->CanJump());
    Character->Jump();
    float Peak = Character->GetActorLocation().Z;
    for (int32 Frame = 0; Frame < World.FramesIn(1.5f); ++Frame)
    {
        World.Step();
        Peak = FMath::Max(Peak, Character->GetActorLocation().Z);
        if (Frame == 0)
        {
            EXPECT_FALSE(Character->CanJump()) << "no second jump while in the air";
        }
    }
    // 420^2 / (2 x 980) = 90 units, less what a frame's slice of the arc can miss.
    EXPECT_NEAR(Peak - StandingZ, 90.f, 1.5f);
    EXPECT_TRUE(Character->GetCharacterMovement()->IsMovingOnGround());
    EXPECT_NEAR(Character->GetActorLocation().Z, StandingZ, 1.f);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, JumpTest, testing::Values(30.f, 60.f, 144.f));

TEST_F(CharacterMovementTest, AJumpRequestIsTakenOncePerPress)
{
    ACharacter* Character = SpawnCharacter();
    Character->Jump();
    World.Step();
    EXPECT_TRUE(Character->GetCharacterMovement()->IsFalling());
    EXPECT_FALSE(Character->IsJumpPressed());
    // A press in the air is dropped, not kept until landing.
    Character->Jump();
    World.Simulate(1.5f);
    EXPECT_TRUE(Character->GetCharacterMovement()->IsMovingOnGround());
    World.Simulate(0.5f);
    EXPECT_NEAR(Character->GetActorLocation().Z, StandingZ, 1.f);
    // A withdrawn request never starts a jump.
    Character->Jump();
    Character->StopJumping();
    World.Step();
    EXPECT_TRUE(Character->GetCharacterMovement()->IsMovingOnGround());
}

TEST_F(CharacterMovementTest, AWallStopsTheCharacter)
{
    World.SpawnBox({300, 0, 200}, {10, 500, 200}, "Wall");
    ACharacter* Character = SpawnCharacter();
    HoldInput(Character, {1, 0, 0}, 1.f, World.FramesIn(2.f));
    // The wall's face is at X = 290; the capsule's radius is 34.
    EXPECT_NEAR(Character->GetActorLocation().X, 290.f - 34.f, 1.f);
    EXPECT_LT(Character->GetVelocity().Size(), 1.f) << "the velocity is what the character really covers";
    EXPECT_TRUE(Character->GetCharacterMovement()->IsMovingOnGround());
}

TEST_F(CharacterMovementTest, SlidesAlongAWallItMeetsAtAnAngle)
{
    World.SpawnBox({300, 0, 200}, {10, 2000, 200}, "Wall");
    ACharacter* Character = SpawnCharacter();
    const FVector Diagonal = FVector(1, 1, 0).GetSafeNormal();
    HoldInput(Character, Diagonal, 1.f, World.FramesIn(2.f));
    const FVector Location = Character->GetActorLocation();
    EXPECT_NEAR(Location.X, 256.f, 1.f);
    EXPECT_GT(Location.Y, 600.f) << "keeps going along the wall";
    // Along the wall it keeps at least the part of its velocity that does not point into it.
    EXPECT_GT(Character->GetVelocity().Y, 600.f * 0.70710678f - 1.f);
    EXPECT_LT(FMath::Abs(Character->GetVelocity().X), 1.f);
}

struct FStepCase
{
    const char* Name;
    float Height;
    bool bClimbs;
};

class StepTest : public CharacterMovementTest, public testing::WithParamInterface<FStepCase>
{
};

TEST_P(StepTest, StepsUpLedgesNoHigherThanMaxStepHeight)
{
    const FStepCase& Case = GetParam();
    World.SpawnBox({1300, 0, Case.Height / 2}, {1000, 500, Case.Height / 2}, "Step");
    ACharacter* Character = SpawnCharacter();
    HoldInput(Character, {1, 0, 0}, 1.f, World.FramesIn(1.5f));
    if (Case.bClimbs)
    {
        EXPECT_GT(Character->GetActorLocation().X, 400.f);
        EXPECT_NEAR(Character->GetActorLocation().Z, Case.Height + StandingZ, 1.5f);
    }
    else
    {
        EXPECT_NEAR(Character->GetActorLocation().X, 300.f - 34.f, 1.f);
        EXPECT_NEAR(Character->GetActorLocation().Z, StandingZ, 1.f);
    }
    EXPECT_TRUE(Character->GetCharacterMovement()->IsMovingOnGround());
}

INSTANTIATE_TEST_SUITE_P(Heights, StepTest,
                         testing::Values(FStepCase{"Kerb", 8.f, true}, FStepCase{"Stair", 25.f, true}, FStepCase{"HighStair", 44.f, true},
                                         FStepCase{"TooHigh", 50.f, false}, FStepCase{"Table", 80.f, false}),
                         FCaseName());

TEST_F(CharacterMovementTest, StepsDownLowLedgesAndFallsOffHighOnes)
{
    // A platform with a 30-unit drop on one side and a 300-unit drop on the other.
    World.SpawnBox({0, 0, 285}, {300, 300, 15}, "Platform");
    World.SpawnBox({600, 0, 135}, {300, 300, 135}, "Terrace");
    ACharacter* Character = SpawnCharacter({0, 0, 300 + StandingZ});
    EXPECT_FALSE(HoldInput(Character, {1, 0, 0}, 0.5f, World.FramesIn(2.f))) << "stepped down onto the terrace without falling";
    EXPECT_TRUE(Character->GetCharacterMovement()->IsMovingOnGround());
    EXPECT_NEAR(Character->GetActorLocation().Z, 270.f + StandingZ, 1.5f);

    ACharacter* Other = World.Spawn<ACharacter>({0, 0, 300 + StandingZ});
    EXPECT_TRUE(HoldInput(Other, {-1, 0, 0}, 0.5f, World.FramesIn(1.5f))) << "went over the edge by falling";
    World.Simulate(2.f);
    EXPECT_NEAR(Other->GetActorLocation().Z, StandingZ, 1.f) << "landed on the floor";
}

struct FRampCase
{
    const char* Name;
    float SlopeDegrees;
    bool bClimbs;
};

class RampTest : public CharacterMovementTest, public testing::WithParamInterface<FRampCase>
{
};

TEST_P(RampTest, WalksUpSlopesNoSteeperThanTheWalkableAngle)
{
    const FRampCase& Case = GetParam();
    // A long slab tilted about Y, its lower end sunk into the floor in front of the character.
    const float Slope = FMath::DegreesToRadians(Case.SlopeDegrees);
    const float HalfLength = 600.f;
    const FVector Centre(300.f + HalfLength * FMath::Cos(Slope), 0.f, HalfLength * FMath::Sin(Slope) - 20.f / FMath::Cos(Slope));
    World.SpawnBox(Centre, {HalfLength, 500, 20}, "Ramp", FRotator(Case.SlopeDegrees, 0, 0));
    ACharacter* Character = SpawnCharacter();
    HoldInput(Character, {1, 0, 0}, 1.f, World.FramesIn(1.5f));
    if (Case.bClimbs)
    {
        EXPECT_GT(Character->GetActorLocation().Z, StandingZ + 100.f);
        EXPECT_TRUE(Character->GetCharacterMovement()->IsMovingOnGround());
        // On the ramp the ground-plane speed stays that of the flat.
        EXPECT_NEAR(Character->GetVelocity().Size2D(), 600.f, 15.f);
    }
    else
    {
        EXPECT_LT(Character->GetActorLocation().Z, StandingZ + 30.f);
        EXPECT_LT(Character->GetActorLocation().X, 400.f);
    }
}

INSTANTIATE_TEST_SUITE_P(Slopes, RampTest,
                         testing::Values(FRampCase{"Gentle", 15.f, true}, FRampCase{"Steep", 35.f, true}, FRampCase{"TooSteep", 60.f, false}),
                         FCaseName());

/// A small sphere that characters may neither stand nor step on, as projectiles are.
class AUnwalkableBall : public AActor
{
    DECLARE_CLASS(AUnwalkableBall, AActor)
public:
    explicit AUnwalkableBall(const FObjectInitializer& ObjectInitializer) : AActor(ObjectInitializer)
    {
        Sphere = CreateDefaultSubobject<USphereComponent>("SphereComp");
        Sphere->InitSphereRadius(20.f);
        Sphere->BodyInstance.SetCollisionProfileName("BlockAllDynamic");
        Sphere->SetWalkableSlopeOverride(FWalkableSlopeOverride(WalkableSlope_Unwalkable, 0.f));
        Sphere->CanCharacterStepUpOn = ECB_No;
        RootComponent = Sphere;
    }
    USphereComponent* Sphere = nullptr;
};

constexpr FScriptPackage EngineTestsPackage{"/Script/EngineTests", nullptr};
IMPLEMENT_REFLECTED_CLASS(AUnwalkableBall, EngineTestsPackage)
{
    Desc.ConfigName = "Engine";
    Desc.ClassFlags = CLASS_Native;
}

TEST_F(CharacterMovementTest, NeverStandsOnSurfacesThatCannotBeWalkedOn)
{
    // Dropped straight onto the top of the ball, the character slides off and lands beside it.
    World.Spawn<AUnwalkableBall>({0, 0, 20});
    ACharacter* Character = SpawnCharacter({0, 0, 300});
    World.Simulate(3.f);
    EXPECT_TRUE(Character->GetCharacterMovement()->IsMovingOnGround());
    EXPECT_NEAR(Character->GetActorLocation().Z, StandingZ, 1.f);
    EXPECT_GT(Character->GetActorLocation().Size2D(), 20.f);
}

TEST_F(CharacterMovementTest, LooksPastABodyUnderTheFeetEveryStep)
{
    // The ball's top shows a unit above the floor under the character's middle: every floor
    // search meets the ball first and looks past it to the floor. A search that went on
    // leaving the ball out (the list of bodies looked past kept from one step to the next)
    // would meet the floor first and not say it looked past anything.
    const AUnwalkableBall* Ball = World.Spawn<AUnwalkableBall>({0, 0, -19});
    ACharacter* Character = SpawnCharacter();
    for (int32 Frame = 0; Frame < 10; ++Frame)
    {
        World.Step();
        const FFindFloorResult& Floor = Character->GetCharacterMovement()->GetCurrentFloor();
        ASSERT_TRUE(Floor.IsWalkableFloor()) << "frame " << Frame;
        EXPECT_TRUE(Floor.bLookedPastUnwalkable) << "frame " << Frame;
        EXPECT_NE(Floor.HitResult.GetActor(), Ball) << "frame " << Frame;
    }
}

// A floor search that meets nothing reports no floor and a hit that is none (as a hit made
// afresh), not what its sweep left behind; one that meets the floor reports it.
TEST_F(CharacterMovementTest, AFloorSearchReportsTheFloorItMeetsOrNone)
{
    ACharacter* Character = SpawnCharacter({0, 0, 1000});
    const UCharacterMovementComponent* Movement = Character->GetCharacterMovement();
    const FFindFloorResult None = Movement->FindFloor(48.f);
    EXPECT_FALSE(None.bBlockingHit);
    EXPECT_FALSE(None.IsWalkableFloor());
    EXPECT_FALSE(None.HitResult.bBlockingHit);
    EXPECT_EQ(None.HitResult.Time, 1.f);
    EXPECT_EQ(None.HitResult.TraceStart, FVector::ZeroVector);
    EXPECT_EQ(None.HitResult.TraceEnd, FVector::ZeroVector);
    EXPECT_EQ(None.FloorNormal, FVector(0.f, 0.f, 1.f));

    const FFindFloorResult Floor = Movement->FindFloor(1000.f);
    ASSERT_TRUE(Floor.IsWalkableFloor());
    EXPECT_NEAR(Floor.FloorDist, 1000.f - ACharacter::DefaultCapsuleHalfHeight, 0.01f);
    EXPECT_NEAR(Floor.SurfaceZ, 0.f, 0.01f);
    EXPECT_EQ(Floor.HitResult.TraceStart, FVector(0.f, 0.f, 1000.f));
    EXPECT_FALSE(Floor.bLookedPastUnwalkable);
}

TEST_F(CharacterMovementTest, DoesNotClimbOverSurfacesThatCannotBeWalkedOn)
{
    // A ball low enough to be a kerb if it were walkable.
    World.Spawn<AUnwalkableBall>({300, 0, 20});
    ACharacter* Character = SpawnCharacter();
    HoldInput(Character, {1, 0, 0}, 1.f, World.FramesIn(1.f));
    EXPECT_NEAR(Character->GetActorLocation().Z, StandingZ, 1.f);
    EXPECT_LT(Character->GetActorLocation().X, 300.f);
}

TEST_F(CharacterMovementTest, MovesAlongItsFacingWithoutAController)
{
    // As a monster does: no controller, turned by SetActorRotation, moved by input.
    ACharacter* Character = SpawnCharacter();
    EXPECT_EQ(Character->GetController(), nullptr);
    ASSERT_TRUE(Character->SetActorRotation(FRotator(0, 90, 0)));
    HoldInput(Character, Character->GetActorForwardVector(), 1.f, World.FramesIn(1.f));
    EXPECT_NEAR(Character->GetActorLocation().X, 0.f, 0.5f);
    EXPECT_GT(Character->GetActorLocation().Y, 400.f);
    EXPECT_NEAR(Character->GetActorRotation().Yaw, 90.f, 1e-3f);
}

TEST_F(CharacterMovementTest, CharactersBlockEachOther)
{
    ACharacter* Blocker = World.Spawn<ACharacter>({300, 0, StandingZ});
    ACharacter* Character = SpawnCharacter();
    HoldInput(Character, {1, 0, 0}, 1.f, World.FramesIn(1.f));
    EXPECT_NEAR(Character->GetActorLocation().X, 300.f - 68.f, 1.f);
    EXPECT_NEAR(Blocker->GetActorLocation().X, 300.f, 1e-3f);
}

// The capsule's responses, written straight into it between steps (as content may), decide
// its very next sweeps: set to ignore pawns it walks through one, set back to block the next
// one stops it.
TEST_F(CharacterMovementTest, SweepsFollowResponsesChangedBetweenSteps)
{
    World.Spawn<ACharacter>({300, 0, StandingZ});
    World.Spawn<ACharacter>({1200, 0, StandingZ});
    ACharacter* Character = SpawnCharacter();
    FCollisionResponseContainer& Responses = Character->GetCapsuleComponent()->BodyInstance.Responses;
    HoldInput(Character, {1, 0, 0}, 1.f, World.FramesIn(1.f));
    EXPECT_NEAR(Character->GetActorLocation().X, 300.f - 68.f, 1.f) << "blocked by the first";
    Responses.SetResponse(ECC_Pawn, ECR_Ignore);
    HoldInput(Character, {1, 0, 0}, 1.f, World.FramesIn(0.5f));
    EXPECT_GT(Character->GetActorLocation().X, 300.f + 68.f) << "through the first";
    Responses.SetResponse(ECC_Pawn, ECR_Block);
    HoldInput(Character, {1, 0, 0}, 1.f, World.FramesIn(2.f));
    EXPECT_NEAR(Character->GetActorLocation().X, 1200.f - 68.f, 1.f) << "blocked by the second";
}

TEST_F(CharacterMovementTest, FreesACharacterSpawnedInsideGeometry)
{
    World.SpawnBox({0, 0, 25}, {300, 300, 25}, "Slab");
    ACharacter* Character = SpawnCharacter({0, 0, 100});
    World.Simulate(1.f);
    EXPECT_TRUE(Character->GetCharacterMovement()->IsMovingOnGround());
    EXPECT_NEAR(Character->GetActorLocation().Z, 50.f + StandingZ, 1.5f);
}

// A character spawned a millimetre into a wall, with a second wall on its other side: where
// the room between them is less than the skin the push-out keeps off a surface, it stands in
// the middle of the room instead of bouncing from wall to wall and ending inside one; with
// room to spare it stands a skin off the wall it was in, as ever.
struct FSqueezeCase
{
    const char* Name;
    float FarWallGap; // centimetres between the capsule and the far wall as spawned
    float MinX, MaxX; // where the capsule's centre must end
};

class SqueezeTest : public CharacterMovementTest, public testing::WithParamInterface<FSqueezeCase>
{
};

TEST_P(SqueezeTest, FreesACharacterSpawnedIntoAWallBesideAnother)
{
    const FSqueezeCase& Case = GetParam();
    constexpr float Radius = ACharacter::DefaultCapsuleRadius;
    constexpr float Depth = 0.1f;
    World.SpawnBox({-Radius + Depth - 50.f, 0, 100}, {50, 200, 100}, "NearWall");
    World.SpawnBox({Radius + Case.FarWallGap + 50.f, 0, 100}, {50, 200, 100}, "FarWall");
    ACharacter* Character = SpawnCharacter();
    const float X = Character->GetActorLocation().X;
    EXPECT_GE(X, Case.MinX) << "still in the near wall";
    EXPECT_LE(X, Case.MaxX) << "in the far wall";
}

INSTANTIATE_TEST_SUITE_P(Rooms, SqueezeTest,
                         testing::Values(FSqueezeCase{"LessThanTheSkin", 0.3f, 0.12f, 0.28f},
                                         FSqueezeCase{"ToSpare", 5.f, 0.55f, 0.65f}),
                         FCaseName());
} // namespace

static const TClassQueue<AUnwalkableBall> QueuedTestClasses;
