// The physics scene reuses answers while nothing changes where they were found: a sweep
// repeated from the same place, the overlap pass for bodies that did not move. These tests
// change the scene in each way it can change and check that the answer follows. Resting
// crates fall asleep and wake again when something moves into them or pushes them.
#include "Engine/Physics/PhysicsTestActors.h"
#include "Runtime/Physics/PhysScene.h"
#include "Runtime/Physics/PhysicsActors.h"
#include "Runtime/PlaceableActors.h"
#include "Support/CaseName.h"
#include "Support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
using DuskTests::PrintTo;

/// A capsule swept along +X from the origin to X = 1000, as characters sweep theirs.
bool SweepAlongX(UWorld& World, FHitResult& Hit)
{
    FCollisionQueryParams Params;
    return World.SweepSingle(Hit, {0, 0, 0}, {1000, 0, 0}, FRotator::ZeroRotator, ECC_Pawn, FCollisionShape::MakeCapsule(20.f, 40.f), Params);
}

struct FSceneChange
{
    const char* Name;
    /// Changes the scene around the wall at X = 500 that the sweep first met.
    std::function<void(FTestWorld&, AStaticBox& Wall)> Apply;
    /// What the repeated sweep must meet afterwards: the wall, another box ("Near"), or nothing.
    const char* Expected;
    /// Where along X the capsule then stops.
    float StopX;
};

class RepeatedSweep : public testing::TestWithParam<FSceneChange>
{
};

TEST_P(RepeatedSweep, FollowsTheScene)
{
    FTestWorld World;
    AStaticBox* Wall = World.SpawnBox({500, 0, 0}, {10, 200, 200}, "Wall");
    World.SpawnBox({0, 0, -500}, {50, 50, 10}, "FarAway");
    World.BeginPlay();

    FHitResult Hit;
    ASSERT_TRUE(SweepAlongX(*World, Hit));
    ASSERT_EQ(Hit.GetActor(), Wall);
    ASSERT_TRUE(SweepAlongX(*World, Hit)) << "the same sweep again";
    ASSERT_EQ(Hit.GetActor(), Wall);

    GetParam().Apply(World, *Wall);
    const bool bHit = SweepAlongX(*World, Hit);
    if (FString(GetParam().Expected) == "nothing")
    {
        EXPECT_FALSE(bHit);
        return;
    }
    ASSERT_TRUE(bHit);
    ASSERT_NE(Hit.GetActor(), nullptr);
    EXPECT_EQ(Hit.GetActor()->GetName(), GetParam().Expected);
    EXPECT_NEAR(Hit.Location.X, GetParam().StopX, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, RepeatedSweep,
    testing::Values(
        FSceneChange{"NothingNearby",
                     [](FTestWorld& World, AStaticBox&) { World->FindActorByName("FarAway")->SetActorLocation({0, 0, -600}); }, "Wall", 470.f},
        FSceneChange{"WallMovedCloser", [](FTestWorld&, AStaticBox& Wall) { Wall.SetActorLocation({300, 0, 0}); }, "Wall", 270.f},
        FSceneChange{"WallMovedAway", [](FTestWorld&, AStaticBox& Wall) { Wall.SetActorLocation({500, 0, 1000}); }, "nothing", 0.f},
        FSceneChange{"WallDestroyed", [](FTestWorld&, AStaticBox& Wall) { Wall.Destroy(); }, "nothing", 0.f},
        FSceneChange{"BoxSpawnedInFront", [](FTestWorld& World, AStaticBox&) { World.SpawnBox({200, 0, 0}, {10, 200, 200}, "Near"); }, "Near", 170.f},
        FSceneChange{"WallIgnoresPawns", [](FTestWorld&, AStaticBox& Wall) { Wall.Box->SetCollisionResponseToChannel(ECC_Pawn, ECR_Ignore); },
                     "nothing", 0.f},
        // Written into the body's settings without telling the scene, between overlap passes.
        FSceneChange{"WallResponseWrittenStraightIn",
                     [](FTestWorld&, AStaticBox& Wall) { Wall.Box->BodyInstance.Responses.SetResponse(ECC_Pawn, ECR_Ignore); }, "nothing", 0.f},
        FSceneChange{"WallProfileWrittenStraightIn",
                     [](FTestWorld&, AStaticBox& Wall) { Wall.Box->BodyInstance.SetCollisionProfileName("Trigger"); }, "nothing", 0.f},
        FSceneChange{"WallLosesCollision", [](FTestWorld&, AStaticBox& Wall) { Wall.SetActorEnableCollision(false); }, "nothing", 0.f},
        FSceneChange{"WallGrows", [](FTestWorld&, AStaticBox& Wall) { Wall.Box->SetBoxExtent({110, 200, 200}); }, "Wall", 370.f}),
    FCaseName());

class OverlapReuseTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Zone = World.SpawnBox<ATestTrigger>({0, 0, 0}, {100, 100, 100}, "Zone");
        Walker = World.Spawn<ATestPawnBody>({0, 0, 0}, FRotator::ZeroRotator, "Walker");
        Log.Watch(*Zone);
        Log.Watch(*Walker);
        World.Step();
        ASSERT_EQ(Log.Lines.Num(), 4) << "the walker starts inside the zone";
        Log.Clear();
        World.Step(3);
        ASSERT_THAT(Log.Lines, IsEmpty()) << "standing still raises nothing";
    }

    FTestWorld World;
    FOverlapLog Log;
    ATestTrigger* Zone = nullptr;
    ATestPawnBody* Walker = nullptr;
};

TEST_F(OverlapReuseTest, AZoneMovedOffAStandingPawnEndsTheOverlap)
{
    Zone->SetActorLocation({1000, 0, 0});
    World.Step();
    EXPECT_THAT(Log.Lines, ElementsAre("Zone ends Walker/Capsule", "Walker ends Zone/Box", "Zone ends Walker", "Walker ends Zone"));
    Log.Clear();
    Zone->SetActorLocation({0, 0, 0});
    World.Step();
    EXPECT_EQ(Log.Lines.Num(), 4) << "and moved back, it begins again";
}

TEST_F(OverlapReuseTest, ResponsesWrittenStraightIntoTheComponentAreSeen)
{
    // No setter: the body is not told, yet the next pass must see the pawn ignore the zone.
    Walker->Capsule->BodyInstance.Responses.SetResponse(ECC_WorldDynamic, ECR_Ignore);
    World.Step();
    EXPECT_THAT(Log.Lines, ElementsAre("Zone ends Walker/Capsule", "Walker ends Zone/Box", "Zone ends Walker", "Walker ends Zone"));
    Log.Clear();
    Walker->Capsule->BodyInstance.Responses.SetResponse(ECC_WorldDynamic, ECR_Overlap);
    World.Step();
    EXPECT_EQ(Log.Lines.Num(), 4);
}

TEST_F(OverlapReuseTest, ASecondPawnArrivingWhileTheFirstStandsStillIsFound)
{
    auto* Other = World.Spawn<ATestPawnBody>({500, 0, 0}, FRotator::ZeroRotator, "Other");
    Log.Watch(*Other);
    World.Step();
    EXPECT_THAT(Log.Lines, IsEmpty());
    Other->SetActorLocation({41, 0, 0}); // one unit from the walker's capsule, inside the zone
    World.Step();
    EXPECT_THAT(Log.Lines, testing::Contains("Zone begins Other/Capsule"));
    EXPECT_THAT(Log.Lines, testing::Contains("Walker begins Other/Capsule")) << "pawns within the touch tolerance";
    EXPECT_TRUE(Zone->Box->IsOverlappingActor(Walker)) << "the standing pawn stays inside";
}

class CrateSleepTest : public testing::Test
{
protected:
    void SetUp() override
    {
        World.SpawnBox({0, 0, -10}, {1000, 1000, 10}, "Floor");
        Crate = World.Spawn<APhysicsBox>({0, 0, 32}, FRotator::ZeroRotator, "Crate"); // half size 32
        World.Simulate(4.f);
    }

    FTestWorld World;
    APhysicsBox* Crate = nullptr;
};

TEST_F(CrateSleepTest, ARestingCrateStopsMovingAltogether)
{
    const FVector Rested = Crate->GetActorLocation();
    const FRotator RestedRotation = Crate->GetActorRotation();
    World.Simulate(5.f);
    EXPECT_EQ(Crate->GetActorLocation(), Rested);
    EXPECT_EQ(Crate->GetActorRotation().Yaw, RestedRotation.Yaw);
    EXPECT_EQ(Crate->GetVelocity(), FVector::ZeroVector);
    EXPECT_NEAR(Rested.Z, Crate->Box->BoxExtent.Z, 0.5f) << "on the floor";
}

TEST_F(CrateSleepTest, AnImpulseWakesASleepingCrate)
{
    Crate->Box->AddImpulse({500.f * 250.f, 0, 0});
    World.Step();
    EXPECT_GT(Crate->GetVelocity().X, 100.f);
    World.Simulate(1.f);
    EXPECT_GT(Crate->GetActorLocation().X, 20.f);
}

TEST_F(CrateSleepTest, ABodyMovedIntoASleepingCrateWakesAndPushesIt)
{
    // A wall teleported so that it overlaps the crate's side: the crate must leave it.
    AStaticBox* Wall = World.SpawnBox({200, 0, 50}, {10, 200, 50}, "Wall");
    World.Simulate(3.f);
    ASSERT_EQ(Crate->GetVelocity(), FVector::ZeroVector);
    Wall->SetActorLocation({35, 0, 50});
    World.Simulate(1.f);
    EXPECT_LT(Crate->GetActorLocation().X, -5.f) << "pushed out of the wall, which reaches X = 25";
}

TEST_F(CrateSleepTest, ABodyPutBackWhereItIsLeavesACrateAgainstItAsleep)
{
    // A wall standing half a unit from the crate's side, inside the contact margin.
    const FVector WallAt{Crate->GetActorLocation().X + 32.f + 10.f + 0.5f, 0, 50};
    AStaticBox* Wall = World.SpawnBox(WallAt, {10, 200, 50}, "Wall");
    World.Simulate(3.f);
    ASSERT_EQ(Crate->GetVelocity(), FVector::ZeroVector);
    const FVector Rested = Crate->GetActorLocation();
    for (int32 Frame = 0; Frame < 120; ++Frame)
    {
        Wall->SetActorLocation(WallAt); // not a move: the crate is not woken
        World.Step();
        ASSERT_EQ(Crate->GetActorLocation(), Rested) << "frame " << Frame;
        ASSERT_EQ(Crate->GetVelocity(), FVector::ZeroVector) << "frame " << Frame;
    }
    Wall->SetActorLocation(WallAt - FVector(5.f, 0, 0)); // a real move into the crate still pushes it
    World.Simulate(1.f);
    EXPECT_LT(Crate->GetActorLocation().X, Rested.X - 1.f);
}

// The step is left out only while nothing can move; crates made or destroyed among
// sleeping ones must still be stepped from the frame they join.
TEST_F(CrateSleepTest, CratesMadeAndDestroyedAmongSleepingOnesAreStepped)
{
    ASSERT_EQ(Crate->GetVelocity(), FVector::ZeroVector) << "asleep";

    APhysicsBox* Dropped = World.SpawnCrate({300, 0, 232}, {32, 32, 32});
    World.Step();
    EXPECT_LT(Dropped->GetVelocity().Z, 0.f) << "made while every other body sleeps: falls from its first step";

    // The first crate goes while the second falls; the second still lands and rests.
    Crate->Destroy();
    World.Simulate(4.f);
    EXPECT_NEAR(Dropped->GetActorLocation().Z, 32.f, 0.5f) << "on the floor";
    EXPECT_EQ(Dropped->GetVelocity(), FVector::ZeroVector) << "asleep again";

    // Made after a body went away, with every body asleep: falls too, far from the other,
    // which sleeps on.
    const FVector DroppedRest = Dropped->GetActorLocation();
    APhysicsBox* Last = World.SpawnCrate({-300, 0, 232}, {32, 32, 32});
    World.Simulate(0.5f);
    EXPECT_LT(Last->GetActorLocation().Z, 200.f) << "fell";
    EXPECT_EQ(Dropped->GetActorLocation(), DroppedRest);
}

TEST(ActorComponents, AComponentAddedAfterSpawnIsListed)
{
    FTestWorld World;
    AStaticBox* Box = World.SpawnBox({0, 0, 0}, {10, 10, 10}, "Box");
    ASSERT_EQ(Box->GetComponents().Num(), 1);
    auto* Extra = Box->CreateDefaultSubobject<USceneComponent>("Extra");
    EXPECT_THAT(Box->GetComponents(), ElementsAre(Box->Box, Extra));
    EXPECT_EQ(Box->FindComponentByClass<USceneComponent>(), Box->Box);
    EXPECT_EQ(Extra->GetOwner(), Box);
}
} // namespace
