// Projectile movement: launch along the spawn rotation, sweeps that never let a small fast
// ball through a wall at any frame rate, bounces with the configured bounciness and
// friction, one hit event per blocking hit, the arc under gravity, the speed limit, coming
// to rest, and hit handlers that destroy the projectile mid-flight.
#include "Engine/Physics/PhysicsTestActors.h"
#include "Runtime/Physics/PhysScene.h"
#include "Runtime/PlaceableActors.h"
#include "Support/CaseName.h"

#include <gtest/gtest.h>

namespace
{
using DuskTests::PrintTo;

struct FLaunch
{
    float Speed = 3000.f;
    float Gravity = 0.f;
    bool bBounce = true;
    float Bounciness = 0.6f;
    float Friction = 0.2f;
    float MaxSpeed = 0.f;
};

ATestBall* Launch(FTestWorld& World, const FVector& From, const FRotator& Aim, const FLaunch& Settings = {})
{
    auto* Ball = World.SpawnDeferred<ATestBall>(From, Aim);
    Ball->Movement->InitialSpeed = Settings.Speed;
    Ball->Movement->MaxSpeed = Settings.MaxSpeed;
    Ball->Movement->ProjectileGravityScale = Settings.Gravity;
    Ball->Movement->bShouldBounce = Settings.bBounce;
    Ball->Movement->Bounciness = Settings.Bounciness;
    Ball->Movement->Friction = Settings.Friction;
    Ball->Movement->bRotationFollowsVelocity = true;
    World->FinishSpawningActor(Ball);
    return Ball;
}

TEST(ProjectileMovement, LaunchesAlongTheSpawnRotationAtInitialSpeed)
{
    FTestWorld World;
    World.BeginPlay();
    ATestBall* Ball = Launch(World, {0, 0, 100}, {30, 90, 0}, {});
    const FVector Expected = FRotator(30, 90, 0).Vector() * 3000.f;
    EXPECT_NEAR(Ball->GetVelocity().X, Expected.X, 0.01f);
    EXPECT_NEAR(Ball->GetVelocity().Y, Expected.Y, 0.01f);
    EXPECT_NEAR(Ball->GetVelocity().Z, Expected.Z, 0.01f);

    World.Step(6);
    const FVector Travelled = Ball->GetActorLocation() - FVector(0, 0, 100);
    EXPECT_NEAR(Travelled.Size(), 3000.f * 0.1f, 0.05f) << "six frames at 60 per second";
    EXPECT_NEAR(Ball->GetActorRotation().Yaw, 90.f, 0.01f);
    EXPECT_NEAR(Ball->GetActorRotation().Pitch, 30.f, 0.01f);
}

TEST(ProjectileMovement, WithoutInitialSpeedKeepsTheLengthOfItsVelocity)
{
    FTestWorld World;
    World.BeginPlay();
    auto* Ball = World.SpawnDeferred<ATestBall>({0, 0, 0}, {0, 180, 0});
    Ball->Movement->Velocity = {250, 0, 0};
    Ball->Movement->ProjectileGravityScale = 0.f;
    World->FinishSpawningActor(Ball);
    EXPECT_NEAR(Ball->GetVelocity().X, -250.f, 1e-3f);
    EXPECT_NEAR(Ball->GetVelocity().Y, 0.f, 1e-3f);
}

struct FTunnelCase
{
    float FramesPerSecond;
    float WallHalfThickness;
    float Speed;
    friend void PrintTo(const FTunnelCase& Case, std::ostream* Out) { *Out << Case.Speed << " units/s at " << Case.FramesPerSecond << " fps through " << Case.WallHalfThickness; }
};

class ProjectileTunnelling : public testing::TestWithParam<FTunnelCase>
{
};

// A 5-unit ball covers far more than a thin wall's thickness in one frame; the sweep must
// still find the wall, every time, and the ball must never be seen beyond it.
TEST_P(ProjectileTunnelling, NeverPassesThroughAWall)
{
    const FTunnelCase Case = GetParam();
    FTestWorld World(Case.FramesPerSecond);
    AStaticBox* Wall = World.SpawnBox({1000, 0, 0}, {Case.WallHalfThickness, 200, 200}, "Wall");
    World.BeginPlay();
    ATestBall* Ball = Launch(World, {0, 0, 0}, FRotator::ZeroRotator, {Case.Speed});

    const float WallFace = 1000.f - Case.WallHalfThickness;
    for (int32 Frame = 0; Frame < int32(Case.FramesPerSecond); ++Frame)
    {
        World.Step();
        ASSERT_LE(Ball->GetActorLocation().X, WallFace - 5.f + 0.01f) << "frame " << Frame;
    }
    ASSERT_FALSE(Ball->Hits.empty());
    EXPECT_EQ(Ball->Hits[0].OtherActor, Wall);
    EXPECT_EQ(Ball->Hits[0].OtherComp, Wall->Box);
    EXPECT_NEAR(Ball->Hits[0].BallLocation.X, WallFace - 5.f, 0.05f) << "stops at the contact, not short of it";
    EXPECT_LT(Ball->GetVelocity().X, 0.f) << "it came back";
}

INSTANTIATE_TEST_SUITE_P(FrameRatesAndWalls, ProjectileTunnelling,
                         testing::Values(FTunnelCase{60, 10, 3000}, FTunnelCase{60, 1, 3000}, FTunnelCase{10, 1, 3000}, FTunnelCase{2, 1, 3000},
                                         FTunnelCase{120, 1, 3000}, FTunnelCase{30, 1, 20000}));

struct FBounceCase
{
    const char* Name;
    float AimYaw;       ///< degrees; 0 flies straight at the wall
    float Bounciness;
    float Friction;
};

class ProjectileBounce : public testing::TestWithParam<FBounceCase>
{
};

// The wall's normal is -X: the part of the velocity along it comes back scaled by the
// bounciness, the part along the wall keeps (1 - friction) of itself.
TEST_P(ProjectileBounce, ReflectsTheVelocityOffTheSurface)
{
    const FBounceCase Case = GetParam();
    FTestWorld World;
    World.SpawnBox({500, 0, 0}, {10, 2000, 2000}, "Wall");
    World.BeginPlay();
    ATestBall* Ball = Launch(World, {0, 0, 0}, {0, Case.AimYaw, 0}, {1000.f, 0.f, true, Case.Bounciness, Case.Friction});
    const FVector Before = Ball->GetVelocity();

    World.Simulate(1.f);
    ASSERT_EQ(Ball->Hits.size(), 1u);
    EXPECT_NEAR(Ball->Hits[0].Normal.X, -1.f, 1e-4f);
    EXPECT_NEAR(Ball->Hits[0].BallVelocity.X, Before.X, 1e-2f) << "the handler sees the velocity it struck with";
    const FVector After = Ball->GetVelocity();
    EXPECT_NEAR(After.X, -Before.X * Case.Bounciness, 0.05f);
    EXPECT_NEAR(After.Y, Before.Y * (1.f - Case.Friction), 0.05f);
    EXPECT_NEAR(FRotator::NormalizeAxis(Ball->GetActorRotation().Yaw), FRotator::NormalizeAxis(FMath::RadiansToDegrees(FMath::Atan2(After.Y, After.X))), 0.01f)
        << "turned along the new velocity";
}

INSTANTIATE_TEST_SUITE_P(Cases, ProjectileBounce,
                         testing::Values(FBounceCase{"HeadOn", 0, 0.6f, 0.2f}, FBounceCase{"Oblique", 45, 0.6f, 0.2f},
                                         FBounceCase{"Elastic", 30, 1.f, 0.f}, FBounceCase{"Dead", 20, 0.f, 0.5f}),
                         FCaseName());

TEST(ProjectileMovement, RaisesOneHitEventPerBlockingHit)
{
    // Two parallel walls 400 units apart and a perfectly elastic ball: each crossing of the
    // gap ends in exactly one hit, alternating between the walls.
    FTestWorld World;
    AStaticBox* Left = World.SpawnBox({-200, 0, 0}, {10, 500, 500}, "Left");
    AStaticBox* Right = World.SpawnBox({200, 0, 0}, {10, 500, 500}, "Right");
    World.BeginPlay();
    ATestBall* Ball = Launch(World, {0, 0, 0}, FRotator::ZeroRotator, {1000.f, 0.f, true, 1.f, 0.f});

    World.Simulate(2.f);
    // The ball's centre travels 200 - 10 - 5 = 185 units to the first wall, then 370 between them.
    const int32 Expected = 1 + int32((2000.f - 185.f) / 370.f);
    ASSERT_EQ(int32(Ball->Hits.size()), Expected);
    for (size_t Index = 0; Index < Ball->Hits.size(); ++Index)
        EXPECT_EQ(Ball->Hits[Index].OtherActor, Index % 2 == 0 ? Right : Left) << "hit " << Index;
}

TEST(ProjectileMovement, WithoutBounceStopsAtTheFirstHit)
{
    FTestWorld World;
    World.SpawnBox({500, 0, 0}, {10, 200, 200}, "Wall");
    World.BeginPlay();
    ATestBall* Ball = Launch(World, {0, 0, 0}, FRotator::ZeroRotator, {3000.f, 1.f, false});

    World.Simulate(1.f);
    EXPECT_EQ(Ball->Hits.size(), 1u);
    EXPECT_FALSE(Ball->Movement->IsSimulating());
    EXPECT_TRUE(Ball->GetVelocity().IsZero());
    EXPECT_NEAR(Ball->GetActorLocation().X, 485.f, 0.05f);
}

TEST(ProjectileMovement, FollowsTheSameArcUnderGravityAtAnyFrameRate)
{
    // z(t) = -g t^2 / 2 exactly, whatever the step, as long as nothing is hit.
    for (const float FramesPerSecond : {10.f, 30.f, 60.f, 144.f})
    {
        FTestWorld World(FramesPerSecond);
        World.BeginPlay();
        ATestBall* Ball = Launch(World, {0, 0, 0}, FRotator::ZeroRotator, {1000.f, 1.f});
        World.Step(int32(FramesPerSecond / 2));
        const float Time = World->GetTimeSeconds();
        EXPECT_NEAR(Ball->GetActorLocation().X, 1000.f * Time, 0.05f) << FramesPerSecond;
        EXPECT_NEAR(Ball->GetActorLocation().Z, 0.5f * FPhysScene::DefaultGravityZ * Time * Time, 0.05f) << FramesPerSecond;
        EXPECT_NEAR(Ball->GetVelocity().Z, FPhysScene::DefaultGravityZ * Time, 0.05f) << FramesPerSecond;
        EXPECT_LT(Ball->GetActorRotation().Pitch, 0.f) << "nose down along the fall";
    }
}

TEST(ProjectileMovement, MaxSpeedLimitsTheFall)
{
    FTestWorld World;
    World.BeginPlay();
    ATestBall* Ball = Launch(World, {0, 0, 0}, FRotator::ZeroRotator, {3000.f, 1.f, true, 0.6f, 0.2f, 3000.f});
    World.Simulate(1.f);
    EXPECT_NEAR(Ball->GetVelocity().Size(), 3000.f, 0.05f);
    EXPECT_LT(Ball->GetVelocity().Z, -500.f) << "gravity still turns it";
}

TEST(ProjectileMovement, ComesToRestOnAFloor)
{
    FTestWorld World;
    World.SpawnBox({0, 0, -10}, {5000, 5000, 10}, "Floor");
    World.BeginPlay();
    ATestBall* Ball = Launch(World, {0, 0, 100}, {0, 0, 0}, {300.f, 1.f});

    World.Simulate(4.f);
    EXPECT_FALSE(Ball->Movement->IsSimulating()) << "no endless hovering on tiny bounces";
    EXPECT_TRUE(Ball->GetVelocity().IsZero());
    EXPECT_GE(Ball->GetActorLocation().Z, 5.f - 0.01f) << "resting on the floor, not in it";
    EXPECT_LE(Ball->GetActorLocation().Z, 5.f + 0.15f) << "resting on the floor, not above it";
    const FVector Rest = Ball->GetActorLocation();
    World.Step(10);
    EXPECT_EQ(Ball->GetActorLocation(), Rest);
}

TEST(ProjectileMovement, AHandlerThatDestroysTheProjectileEndsTheFlightAtOnce)
{
    FTestWorld World;
    World.SpawnBox({500, 0, 0}, {10, 200, 200}, "Wall");
    World.BeginPlay();
    auto* Ball = World.SpawnDeferred<ATestBall>({0, 0, 0});
    Ball->bDestroyOnHit = true;
    Ball->Movement->InitialSpeed = 3000.f;
    Ball->Movement->bShouldBounce = true;
    World->FinishSpawningActor(Ball);
    const TWeakObjectPtr<ATestBall> Weak(Ball);
    const FName Name = Ball->GetFName();

    // Its centre reaches the contact at x = 485 during frame 9 (50 units a frame): it is
    // gone by the end of that frame, not one later.
    World.Step(9);
    ASSERT_TRUE(Weak.IsValid());
    World.Step();
    EXPECT_FALSE(Weak.IsValid());
    EXPECT_EQ(World->FindActorByName(Name), nullptr);
}
} // namespace
