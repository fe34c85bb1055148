// The world's overlap pass: begin and end events, once each, for triggers with pawns,
// crates and projectiles and for pawns that touch; actor events only for an actor pair's
// first and last overlapping components; destroyed and switched-off actors; a fixed order.
#include "Engine/Physics/PhysicsTestActors.h"
#include "Runtime/Physics/OverlapEvents.h"
#include "Runtime/Physics/PhysicsActors.h"
#include "Runtime/PlaceableActors.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
class OverlapEventsTest : public testing::Test
{
protected:
    ATestTrigger* SpawnTrigger(FName Name, const FVector& Location, const FVector& Extent)
    {
        auto* Trigger = World.SpawnBox<ATestTrigger>(Location, Extent, Name);
        Log.Watch(*Trigger);
        return Trigger;
    }
    ATestPawnBody* SpawnPawn(FName Name, const FVector& Location)
    {
        auto* Pawn = World.Spawn<ATestPawnBody>(Location, FRotator::ZeroRotator, Name);
        Log.Watch(*Pawn);
        return Pawn;
    }

    FTestWorld World;
    FOverlapLog Log;
};

TEST_F(OverlapEventsTest, APawnEnteringAndLeavingATriggerRaisesEachEventOnce)
{
    ATestTrigger* Zone = SpawnTrigger("Zone", {0, 0, 0}, {100, 100, 100});
    ATestPawnBody* Walker = SpawnPawn("Walker", {-300, 0, 0});
    World.Step();
    EXPECT_THAT(Log.Lines, IsEmpty());

    Walker->SetActorLocation({-50, 0, 0});
    World.Step();
    EXPECT_THAT(Log.Lines, ElementsAre("Zone begins Walker/Capsule", "Walker begins Zone/Box", "Zone begins Walker", "Walker begins Zone"));
    EXPECT_TRUE(Zone->Box->IsOverlappingActor(Walker));
    EXPECT_TRUE(Walker->Capsule->IsOverlappingComponent(Zone->Box));

    Log.Clear();
    Walker->SetActorLocation({50, 0, 0});
    World.Step(5);
    EXPECT_THAT(Log.Lines, IsEmpty()) << "moving inside the zone is no new overlap";

    Walker->SetActorLocation({300, 0, 0});
    World.Step();
    EXPECT_THAT(Log.Lines, ElementsAre("Zone ends Walker/Capsule", "Walker ends Zone/Box", "Zone ends Walker", "Walker ends Zone"));
    EXPECT_FALSE(Zone->Box->IsOverlappingActor(Walker));
    EXPECT_THAT(Walker->Capsule->GetOverlappingComponents(), IsEmpty());
}

TEST_F(OverlapEventsTest, TheEdgeOfATriggerCountsOnlyWhenTheShapesMeet)
{
    SpawnTrigger("Zone", {0, 0, 0}, {100, 100, 100});
    ATestPawnBody* Walker = SpawnPawn("Walker", {121, 0, 0}); // capsule radius 20: one unit outside
    World.Step();
    EXPECT_THAT(Log.Lines, IsEmpty()) << "no touch tolerance for triggers";
    Walker->SetActorLocation({119, 0, 0});
    World.Step();
    EXPECT_EQ(Log.Lines.Num(), 4);
}

struct FPawnGap
{
    float Gap; ///< distance between the two capsules' surfaces
    bool bOverlaps;
    friend void PrintTo(const FPawnGap& Case, std::ostream* Out) { *Out << "gap " << Case.Gap; }
};

class PawnTouch : public testing::TestWithParam<FPawnGap>
{
};

// Pawns block each other, so they can only touch: within the tolerance that is an overlap.
TEST_P(PawnTouch, PawnsOverlapWhenTheyTouch)
{
    FTestWorld World;
    FOverlapLog Log;
    auto* Player = World.Spawn<ATestPawnBody>({0, 0, 0}, FRotator::ZeroRotator, "Player");
    auto* Monster = World.Spawn<ATestPawnBody>({40.f + GetParam().Gap, 0, 0}, FRotator::ZeroRotator, "Monster");
    Log.Watch(*Player);
    Log.Watch(*Monster);
    World.Step();
    EXPECT_EQ(Player->Capsule->IsOverlappingActor(Monster), GetParam().bOverlaps);
    EXPECT_EQ(Log.Lines.Num(), GetParam().bOverlaps ? 4 : 0);
}

INSTANTIATE_TEST_SUITE_P(Gaps, PawnTouch,
                         testing::Values(FPawnGap{-5.f, true}, FPawnGap{0.f, true}, FPawnGap{1.5f, true}, FPawnGap{FOverlapTracker::TouchTolerance + 0.5f, false},
                                         FPawnGap{50.f, false}));

TEST_F(OverlapEventsTest, BodiesThatOnlyBlockEachOtherRaiseNothing)
{
    World.SpawnBox({0, 0, -10}, {500, 500, 10}, "Floor");
    auto* Crate = World.SpawnBox<APhysicsBox>({0, 0, 60}, {50, 50, 50});
    Log.Watch(*Crate);
    ATestPawnBody* Walker = SpawnPawn("Walker", {200, 0, 40});
    World.Simulate(1.f);
    EXPECT_THAT(Log.Lines, IsEmpty()) << "a crate on the floor and a pawn standing there are contacts, not overlaps";
    EXPECT_THAT(Walker->Capsule->GetOverlappingComponents(), IsEmpty());
}

TEST_F(OverlapEventsTest, ATriggerThatIgnoresPawnsRaisesNothingForThem)
{
    ATestTrigger* Zone = SpawnTrigger("Zone", {0, 0, 0}, {100, 100, 100});
    Zone->Box->SetCollisionResponseToChannel(ECC_Pawn, ECR_Ignore);
    SpawnPawn("Walker", {0, 0, 0});
    World.Step();
    EXPECT_THAT(Log.Lines, IsEmpty());
}

TEST_F(OverlapEventsTest, ActorEventsFollowTheFirstAndLastOverlappingComponents)
{
    ATestTrigger* Zone = SpawnTrigger("Zone", {0, 0, 0}, {100, 100, 100});
    Zone->Extra->BoxExtent = {100, 100, 100};
    Zone->Extra->RelativeLocation = {230, 0, 0}; // the two boxes: x in [-100, 100] and [130, 330]
    Zone->Extra->SetCollisionEnabled(ECollisionEnabled::QueryOnly);
    ATestPawnBody* Walker = SpawnPawn("Walker", {-400, 0, 0});
    World.Step();
    EXPECT_THAT(Log.Lines, IsEmpty());

    Walker->SetActorLocation({115, 0, 0}); // the capsule spans [95, 135]: in both boxes
    World.Step();
    EXPECT_THAT(Log.Lines, ElementsAre("Zone begins Walker/Capsule", "Walker begins Zone/Box", "Zone begins Walker", "Walker begins Zone",
                                       "Zone begins Walker/Capsule", "Walker begins Zone/Extra"));

    Log.Clear();
    Walker->SetActorLocation({250, 0, 0}); // only in Extra
    World.Step();
    EXPECT_THAT(Log.Lines, ElementsAre("Zone ends Walker/Capsule", "Walker ends Zone/Box")) << "the actors still overlap through Extra";

    Log.Clear();
    Walker->SetActorLocation({600, 0, 0});
    World.Step();
    EXPECT_THAT(Log.Lines, ElementsAre("Zone ends Walker/Capsule", "Walker ends Zone/Extra", "Zone ends Walker", "Walker ends Zone"));
}

TEST_F(OverlapEventsTest, ADestroyedActorsOverlapsEndInTheSameFrameForTheSurvivorOnly)
{
    SpawnTrigger("Zone", {0, 0, 0}, {100, 100, 100});
    ATestPawnBody* Walker = SpawnPawn("Walker", {0, 0, 0});
    World.Step();
    Log.Clear();

    Walker->Destroy();
    World.Step();
    EXPECT_THAT(Log.Lines, ElementsAre("Zone ends Walker/Capsule", "Zone ends Walker"));
    World.Step(3);
    EXPECT_EQ(Log.Lines.Num(), 2);
}

TEST_F(OverlapEventsTest, AnActorDestroyedByABeginHandlerLeavesNothingBehind)
{
    // The zone destroys the second walker from inside its first begin event; the second
    // walker's overlap then never begins, and no list keeps a pointer to it.
    ATestTrigger* Zone = SpawnTrigger("Zone", {0, 0, 0}, {100, 100, 100});
    SpawnPawn("First", {0, 0, 0});
    ATestPawnBody* Second = SpawnPawn("Second", {0, 60, 0});
    Zone->DestroyOnBegin = Second;
    World.Step();
    EXPECT_THAT(Log.Lines, ElementsAre("Zone begins First/Capsule", "First begins Zone/Box", "Zone begins First", "First begins Zone"));
    ASSERT_EQ(Zone->Box->GetOverlappingComponents().Num(), 1);
    EXPECT_EQ(Zone->Box->GetOverlappingComponents()[0]->GetOwner()->GetName(), "First");
    World.Step(2);
}

TEST_F(OverlapEventsTest, SwitchingCollisionOffEndsTheOverlapAndOnBeginsItAgain)
{
    SpawnTrigger("Zone", {0, 0, 0}, {100, 100, 100});
    ATestPawnBody* Walker = SpawnPawn("Walker", {0, 0, 0});
    World.Step();
    Log.Clear();

    Walker->SetActorEnableCollision(false);
    World.Step();
    EXPECT_THAT(Log.Lines, ElementsAre("Zone ends Walker/Capsule", "Walker ends Zone/Box", "Zone ends Walker", "Walker ends Zone"));
    Log.Clear();
    Walker->SetActorEnableCollision(true);
    World.Step();
    EXPECT_EQ(Log.Lines.Num(), 4);
}

TEST_F(OverlapEventsTest, ManyPairsChangeInAFixedOrder)
{
    // Actors in spawn order, ends before begins: the same log in every run.
    SpawnTrigger("A", {0, 0, 0}, {100, 100, 100});
    SpawnTrigger("B", {1000, 0, 0}, {100, 100, 100});
    ATestPawnBody* P = SpawnPawn("P", {0, 0, 0});
    ATestPawnBody* Q = SpawnPawn("Q", {5000, 0, 0});
    World.Step();
    Log.Clear();

    P->SetActorLocation({1000, 0, 0});
    Q->SetActorLocation({1030, 0, 0});
    World.Step();
    EXPECT_THAT(Log.Lines, ElementsAre("A ends P/Capsule", "P ends A/Box", "A ends P", "P ends A",
                                       "B begins P/Capsule", "P begins B/Box", "B begins P", "P begins B",
                                       "B begins Q/Capsule", "Q begins B/Box", "B begins Q", "Q begins B",
                                       "P begins Q/Capsule", "Q begins P/Capsule", "P begins Q", "Q begins P"));
}

TEST_F(OverlapEventsTest, AProjectileFlyingThroughATriggerOverlapsItWithoutBeingStopped)
{
    SpawnTrigger("Zone", {500, 0, 0}, {60, 100, 100});
    auto* Ball = World.SpawnDeferred<ATestBall>({0, 0, 0}, FRotator::ZeroRotator, "Ball");
    Ball->Movement->InitialSpeed = 3000.f;
    Ball->Movement->ProjectileGravityScale = 0.f;
    World->FinishSpawningActor(Ball);
    Log.Watch(*Ball);
    World.Simulate(0.5f);
    EXPECT_TRUE(Ball->Hits.empty());
    EXPECT_GT(Ball->GetActorLocation().X, 1000.f);
    EXPECT_THAT(Log.Lines, ElementsAre("Zone begins Ball/Sphere", "Zone begins Ball", "Ball begins Zone", "Zone ends Ball/Sphere", "Zone ends Ball",
                                       "Ball ends Zone"));
}
} // namespace
