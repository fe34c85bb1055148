// The world's overlap pass: begin and end events, once each, for triggers with pawns,
// crates and projectiles and for pawns that touch; actor events only for an actor pair's
// first and last overlapping components; destroyed and switched-off actors; a fixed order.
#include "Engine/Physics/PhysicsTestActors.h"
#include "Runtime/Physics/OverlapEvents.h"
#include "Runtime/Physics/PhysicsActors.h"
#include "Runtime/PlaceableActors.h"
#include "Support/CaseName.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <functional>

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

namespace
{
using DuskTests::PrintTo;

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

// A trigger that stays where it is tests again only the bodies that moved, from the plain
// form each search works out about them: a ball carried between two places by its corner,
// both inside the zone's bounds, one touching and one clear (of the corner as the contact
// test rounds it, by the box's margin), must be seen where it is in every frame, never where
// an earlier search found it.
TEST_F(OverlapEventsTest, AStillTriggerSeesABallWhereEachFrameFindsIt)
{
    ATestTrigger* Zone = SpawnTrigger("Zone", {0, 0, 0}, {100, 100, 100});
    auto* Ball = World.Spawn<ATestBall>(FVector(103.5f, 103.5f, 0), FRotator::ZeroRotator, "Ball"); // radius 5
    Ball->Movement->ProjectileGravityScale = 0.f;
    // A body the zone lets through, blocking everything itself, so that it starts no search
    // of its own: only the zone's finds it.
    Ball->Sphere->BodyInstance.ObjectType = ECC_PhysicsBody;
    for (int32 Channel = 0; Channel < ECC_MAX; ++Channel) Ball->Sphere->BodyInstance.Responses.SetResponse(ECollisionChannel(Channel), ECR_Block);
    Log.Watch(*Ball);
    World.Step(2);
    EXPECT_THAT(Log.Lines, IsEmpty());
    for (int32 Round = 0; Round < 2; ++Round)
    {
        Ball->SetActorLocation({102, 102, 0});
        World.Step();
        EXPECT_THAT(Log.Lines, ElementsAre("Zone begins Ball/Sphere", "Zone begins Ball", "Ball begins Zone")) << "round " << Round;
        Log.Clear();
        Ball->SetActorLocation({103.5f, 103.5f, 0});
        World.Step();
        EXPECT_THAT(Log.Lines, ElementsAre("Zone ends Ball/Sphere", "Zone ends Ball", "Ball ends Zone")) << "round " << Round;
        Log.Clear();
    }
    EXPECT_TRUE(Zone->Box->GetOverlappingComponents().empty());
}

// A still zone among many bodies that move every frame (more than it asks one by one) sees
// each where it is now: balls that start no search of their own, in a row across its edge,
// stepping in and out by turns, stepping about inside and about outside, and one that never
// moves; the zone overlaps exactly the balls inside it after every frame.
TEST_F(OverlapEventsTest, AStillZoneAmongManyMovingBallsSeesEachWhereItIs)
{
    ATestTrigger* Zone = SpawnTrigger("Zone", {0, 0, 0}, {100, 100, 100});
    constexpr int32 Count = 60;
    std::vector<ATestBall*> Balls;
    for (int32 Index = 0; Index < Count; ++Index)
    {
        auto* Ball = World.Spawn<ATestBall>(FVector(300, -95.f + 3.f * float(Index), 0), FRotator::ZeroRotator); // radius 5
        Ball->Movement->ProjectileGravityScale = 0.f;
        Ball->Sphere->BodyInstance.ObjectType = ECC_PhysicsBody;
        for (int32 Channel = 0; Channel < ECC_MAX; ++Channel) Ball->Sphere->BodyInstance.Responses.SetResponse(ECollisionChannel(Channel), ECR_Block);
        Balls.push_back(Ball);
    }
    Balls.back()->SetActorLocation({50, Balls.back()->GetActorLocation().Y, 0}); // stays inside throughout
    const auto Inside = [](int32 Index, int32 Frame) {
        if (Index == Count - 1) return true;
        switch (Index % 4)
        {
        case 0: return Frame % 2 == 0;      // in and out by turns
        case 1: return Frame % 3 != 0;      // in twice, out once
        case 2: return true;                // about inside
        default: return false;              // about outside
        }
    };
    World.Step();
    for (int32 Frame = 0; Frame < 6; ++Frame)
    {
        for (int32 Index = 0; Index + 1 < Count; ++Index)
        {
            const float Wobble = float((Index + Frame) % 5);
            const float X = Inside(Index, Frame) ? 40.f + Wobble : 140.f + Wobble; // well in, or 35 clear of the edge
            Balls[size_t(Index)]->SetActorLocation({X, Balls[size_t(Index)]->GetActorLocation().Y, 0});
        }
        World.Step();
        for (int32 Index = 0; Index < Count; ++Index)
            ASSERT_EQ(Zone->Box->IsOverlappingComponent(Balls[size_t(Index)]->Sphere), Inside(Index, Frame)) << "ball " << Index << ", frame " << Frame;
    }
}

// A zone whose one Overlap response is to a single channel starts a search of its own, and
// finds a ball of that channel which blocks everything (and so starts none): for each
// channel, in every place the responses are kept.
class OneOverlapResponse : public testing::TestWithParam<int32>
{
};

TEST_P(OneOverlapResponse, StartsTheZonesSearch)
{
    const auto Channel = ECollisionChannel(GetParam());
    FTestWorld World;
    FOverlapLog Log;
    auto* Zone = World.SpawnBox<ATestTrigger>({0, 0, 0}, {100, 100, 100}, "Zone");
    for (int32 Each = 0; Each < ECC_MAX; ++Each) Zone->Box->BodyInstance.Responses.SetResponse(ECollisionChannel(Each), Each == Channel ? ECR_Overlap : ECR_Block);
    auto* Ball = World.Spawn<ATestBall>(FVector(300, 0, 0), FRotator::ZeroRotator, "Ball");
    Ball->Movement->ProjectileGravityScale = 0.f;
    Ball->Sphere->BodyInstance.ObjectType = Channel;
    for (int32 Each = 0; Each < ECC_MAX; ++Each) Ball->Sphere->BodyInstance.Responses.SetResponse(ECollisionChannel(Each), ECR_Block);
    Log.Watch(*Zone);
    World.Step();
    Ball->SetActorLocation({50, 0, 0});
    World.Step();
    EXPECT_THAT(Log.Lines, ElementsAre("Zone begins Ball/Sphere", "Zone begins Ball"));
}

// Every channel but the pawns' (a pawn starts a search of its own).
INSTANTIATE_TEST_SUITE_P(Channels, OneOverlapResponse, testing::Values(0, 1, 3, 4, 5, 6, 7, 8, 9));

// Settings written straight into a component, not through its setters, decide whether it
// starts a search of its own from the next pass on: a box and a ball that block everything
// raise nothing, until one of them is given an Overlap response to the other's channel; when
// it is taken away again, the pair ends though neither body moved.
class SettingsWrittenInPlace : public testing::TestWithParam<bool>
{
};

TEST_P(SettingsWrittenInPlace, StartAndStopTheComponentsSearch)
{
    const bool bWriteZone = GetParam();
    FTestWorld World;
    FOverlapLog Log;
    auto* Zone = World.SpawnBox<ATestTrigger>({0, 0, 0}, {100, 100, 100}, "Zone");
    auto* Ball = World.Spawn<ATestBall>(FVector(50, 0, 0), FRotator::ZeroRotator, "Ball");
    Ball->Movement->ProjectileGravityScale = 0.f;
    Ball->Sphere->BodyInstance.ObjectType = ECC_PhysicsBody;
    for (UPrimitiveComponent* Component : {static_cast<UPrimitiveComponent*>(Zone->Box), static_cast<UPrimitiveComponent*>(Ball->Sphere)})
        for (int32 Each = 0; Each < ECC_MAX; ++Each) Component->BodyInstance.Responses.SetResponse(ECollisionChannel(Each), ECR_Block);
    Log.Watch(*Zone);
    Log.Watch(*Ball);
    World.Step(2);
    EXPECT_THAT(Log.Lines, IsEmpty());
    UPrimitiveComponent& Written = bWriteZone ? static_cast<UPrimitiveComponent&>(*Zone->Box) : *Ball->Sphere;
    const ECollisionChannel OtherChannel = bWriteZone ? Ball->Sphere->GetCollisionObjectType() : Zone->Box->GetCollisionObjectType();
    Written.BodyInstance.Responses.SetResponse(OtherChannel, ECR_Overlap);
    World.Step();
    EXPECT_THAT(Log.Lines, ElementsAre("Zone begins Ball/Sphere", "Zone begins Ball", "Ball begins Zone"));
    Log.Clear();
    World.Step(2);
    EXPECT_THAT(Log.Lines, IsEmpty());
    Written.BodyInstance.Responses.SetResponse(OtherChannel, ECR_Block);
    World.Step();
    EXPECT_THAT(Log.Lines, ElementsAre("Zone ends Ball/Sphere", "Zone ends Ball", "Ball ends Zone"));
}

INSTANTIATE_TEST_SUITE_P(Sides, SettingsWrittenInPlace, testing::Values(true, false), [](const testing::TestParamInfo<bool>& Info) {
    return Info.param ? std::string("Zone") : std::string("Ball");
});

// A pawn that stays where it is tests its shape as it is now: grown to reach the zone, then
// shrunk, and looked at again after the scene's query shapes were all made afresh (sweeps of
// a hundred sizes between two frames), it overlaps the zone only while it reaches it; both
// when its body is made again for the new size and when only the component's size is written.
class StillPawnResized : public testing::TestWithParam<bool>
{
};

TEST_P(StillPawnResized, QueriesTestItsShapeAsItIsNow)
{
    const bool bMakeBodyAgain = GetParam();
    FTestWorld World;
    FOverlapLog Log;
    Log.Watch(*World.SpawnBox<ATestTrigger>({0, 0, 0}, {100, 100, 100}, "Zone"));
    auto* Sitter = World.Spawn<ATestPawnBody>(FVector(130, 0, 0), FRotator::ZeroRotator, "Sitter"); // radius 20: 10 clear of the zone
    Log.Watch(*Sitter);
    World.Step(2);
    EXPECT_THAT(Log.Lines, IsEmpty());
    const auto Resize = [&](float Radius) {
        if (bMakeBodyAgain) Sitter->Capsule->SetCapsuleSize(Radius, 40.f);
        else Sitter->Capsule->InitCapsuleSize(Radius, 40.f);
    };
    const auto FloodQueryShapes = [&] {
        FHitResult Hit;
        for (int32 Size = 0; Size < 100; ++Size)
            World->SweepSingle(Hit, {0, 500, 0}, {0, 600, 0}, FRotator::ZeroRotator, ECC_WorldStatic, FCollisionShape::MakeSphere(5.f + 0.25f * float(Size)),
                               FCollisionQueryParams(), FCollisionResponseParams::DefaultResponseParam);
    };
    for (int32 Round = 0; Round < 2; ++Round)
    {
        Resize(40.f);
        World.Step();
        EXPECT_THAT(Log.Lines, ElementsAre("Zone begins Sitter/Capsule", "Sitter begins Zone/Box", "Zone begins Sitter", "Sitter begins Zone")) << "round " << Round;
        Log.Clear();
        FloodQueryShapes();
        World.Step();
        EXPECT_THAT(Log.Lines, IsEmpty()) << "round " << Round;
        Resize(20.f);
        World.Step();
        EXPECT_THAT(Log.Lines, ElementsAre("Zone ends Sitter/Capsule", "Sitter ends Zone/Box", "Zone ends Sitter", "Sitter ends Zone")) << "round " << Round;
        Log.Clear();
        FloodQueryShapes();
        World.Step();
        EXPECT_THAT(Log.Lines, IsEmpty()) << "round " << Round;
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, StillPawnResized, testing::Values(true, false), [](const testing::TestParamInfo<bool>& Info) {
    return Info.param ? std::string("BodyMadeAgain") : std::string("SizeWritten");
});

// Two pawns touch while either one's grown shape reaches the other's body. The first one
// spawned looks first; the second, once it has moved, passes over what the first found
// already. With the component's size alone written smaller (its body keeps the old size),
// only the other's query can still reach it, and the pair must last exactly as long as one
// of them does: whichever of them shrank, after frames with and without moves.
struct FShrunkPawns
{
    const char* Name;
    bool bShrinkFirst, bShrinkSecond;
    bool bStillTouching;
    friend void PrintTo(const FShrunkPawns& Case, std::ostream* Out) { *Out << Case.Name; }
};

class TouchingPawnShrunk : public testing::TestWithParam<FShrunkPawns>
{
};

TEST_P(TouchingPawnShrunk, StaysTouchingWhileEitherReachesTheOther)
{
    const FShrunkPawns& Case = GetParam();
    FTestWorld World;
    FOverlapLog Log;
    auto* First = World.Spawn<ATestPawnBody>({0, 0, 0}, FRotator::ZeroRotator, "First");
    auto* Second = World.Spawn<ATestPawnBody>({41, 0, 0}, FRotator::ZeroRotator, "Second"); // radius 20: 1 apart
    Log.Watch(*First);
    Log.Watch(*Second);
    World.Step();
    EXPECT_THAT(Log.Lines, ElementsAre("First begins Second/Capsule", "Second begins First/Capsule", "First begins Second", "Second begins First"));
    Log.Clear();
    Second->SetActorLocation({41.5f, 0, 0});
    World.Step();
    World.Step(); // both still
    EXPECT_THAT(Log.Lines, IsEmpty());
    // Shrunk to radius 10: its own grown shape falls 9.5 short, the other's still reaches
    // its body (radius 20) by half a unit.
    if (Case.bShrinkFirst) First->Capsule->InitCapsuleSize(10.f, 40.f);
    if (Case.bShrinkSecond) Second->Capsule->InitCapsuleSize(10.f, 40.f);
    World.Step(2);
    if (Case.bStillTouching) EXPECT_THAT(Log.Lines, IsEmpty());
    else EXPECT_THAT(Log.Lines, ElementsAre("First ends Second/Capsule", "Second ends First/Capsule", "First ends Second", "Second ends First"));
    EXPECT_EQ(First->Capsule->IsOverlappingComponent(Second->Capsule), Case.bStillTouching);
    EXPECT_EQ(Second->Capsule->IsOverlappingComponent(First->Capsule), Case.bStillTouching);
}

INSTANTIATE_TEST_SUITE_P(Sides, TouchingPawnShrunk,
                         testing::Values(FShrunkPawns{"First", true, false, true}, FShrunkPawns{"Second", false, true, true},
                                         FShrunkPawns{"Both", true, true, false}),
                         [](const testing::TestParamInfo<FShrunkPawns>& Info) { return std::string(Info.param.Name); });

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

TEST_F(OverlapEventsTest, AnActorDestroyedByABeginHandlerEndsItsStandingOverlapsInThatPass)
{
    // A sitter has long overlapped zone A; a walker entering zone B makes B destroy it. Its
    // overlap with A ends in the same pass, on A's side only, and A keeps no pointer to it.
    ATestTrigger* Near = SpawnTrigger("A", {0, 0, 0}, {100, 100, 100});
    ATestTrigger* Far = SpawnTrigger("B", {1000, 0, 0}, {100, 100, 100});
    ATestPawnBody* Sitter = SpawnPawn("Sitter", {0, 0, 0});
    ATestPawnBody* Walker = SpawnPawn("Walker", {1300, 0, 0});
    World.Step(2);
    Log.Clear();
    Far->DestroyOnBegin = Sitter;
    Walker->SetActorLocation({1000, 0, 0});
    World.Step();
    EXPECT_THAT(Log.Lines, ElementsAre("B begins Walker/Capsule", "Walker begins B/Box", "B begins Walker", "Walker begins B", "A ends Sitter/Capsule", "A ends Sitter"));
    EXPECT_THAT(Near->Box->GetOverlappingComponents(), IsEmpty());
    World.Step(2);
}

TEST_F(OverlapEventsTest, AnOverlapPutOffByABeginHandlerBeginsInTheNextPass)
{
    // The zone switches the second walker off from inside its first begin event, so the
    // second walker's overlap does not begin; switched on again before the next frame, with
    // neither of them moved, it begins then.
    ATestTrigger* Zone = SpawnTrigger("Zone", {0, 0, 0}, {100, 100, 100});
    SpawnPawn("First", {0, 0, 0});
    ATestPawnBody* Second = SpawnPawn("Second", {0, 60, 0});
    const ECollisionEnabled::Type Enabled = Second->Capsule->GetCollisionEnabled();
    Zone->SwitchOffOnBegin = Second->Capsule;
    World.Step();
    EXPECT_THAT(Log.Lines, ElementsAre("Zone begins First/Capsule", "First begins Zone/Box", "Zone begins First", "First begins Zone"));
    Log.Clear();

    Second->Capsule->SetCollisionEnabled(Enabled);
    World.Step();
    EXPECT_THAT(Log.Lines, ElementsAre("Zone begins Second/Capsule", "Second begins Zone/Box", "Zone begins Second", "Second begins Zone"));
    Log.Clear();
    World.Step(2);
    EXPECT_THAT(Log.Lines, IsEmpty());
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

// What moving P from zone A into zone B, and Q beside it in B, reports: actors in spawn order,
// ends before begins.
const std::vector<FString> PairsChangedInAFixedOrder{
    "A ends P/Capsule",   "P ends A/Box",       "A ends P",   "P ends A",   "B begins P/Capsule", "P begins B/Box", "B begins P", "P begins B",
    "B begins Q/Capsule", "Q begins B/Box",     "B begins Q", "Q begins B", "P begins Q/Capsule", "Q begins P/Capsule", "P begins Q", "Q begins P"};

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
    EXPECT_THAT(Log.Lines, ElementsAreArray(PairsChangedInAFixedOrder));
}

// The same order whether the pass asks every component or only the few that can have
// anything to do (here among many boxes that only block, spawned between the others).
class ManyPairsAmongStillBoxes : public testing::TestWithParam<int32>
{
};

TEST_P(ManyPairsAmongStillBoxes, ChangeInAFixedOrder)
{
    FTestWorld World;
    FOverlapLog Log;
    const auto SpawnBoxes = [&](float Y) {
        for (int32 Index = 0; Index < GetParam(); ++Index) World.SpawnBox({300.f * float(Index), Y, -500.f}, {100, 100, 10});
    };
    SpawnBoxes(-3000.f);
    for (ATestTrigger* Zone : {World.SpawnBox<ATestTrigger>({0, 0, 0}, {100, 100, 100}, "A"), World.SpawnBox<ATestTrigger>({1000, 0, 0}, {100, 100, 100}, "B")})
        Log.Watch(*Zone);
    SpawnBoxes(3000.f);
    auto* P = World.Spawn<ATestPawnBody>(FVector(0, 0, 0), FRotator::ZeroRotator, "P");
    SpawnBoxes(6000.f);
    auto* Q = World.Spawn<ATestPawnBody>(FVector(5000, 0, 0), FRotator::ZeroRotator, "Q");
    Log.Watch(*P);
    Log.Watch(*Q);
    World.Step();
    Log.Clear();

    P->SetActorLocation({1000, 0, 0});
    Q->SetActorLocation({1030, 0, 0});
    World.Step();
    EXPECT_THAT(Log.Lines, ElementsAreArray(PairsChangedInAFixedOrder));
    Log.Clear();
    Q->SetActorLocation({5000, 0, 0});
    World.Step();
    EXPECT_THAT(Log.Lines, ElementsAre("B ends Q/Capsule", "Q ends B/Box", "B ends Q", "Q ends B",
                                       "P ends Q/Capsule", "Q ends P/Capsule", "P ends Q", "Q ends P"));
}

INSTANTIATE_TEST_SUITE_P(Boxes, ManyPairsAmongStillBoxes, testing::Values(0, 12));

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

// The pass looks again only at what moved or changed; these cases keep still pairs still
// and make sure every kind of change reaches the pairs it touches.
TEST_F(OverlapEventsTest, StillPairsKeepTheirOverlapWhileOthersMoveAroundThem)
{
    ATestTrigger* Zone = SpawnTrigger("Zone", {0, 0, 0}, {100, 100, 100});
    ATestPawnBody* Sitter = SpawnPawn("Sitter", {0, 0, 0});
    ATestPawnBody* Left = SpawnPawn("Left", {400, 0, 0});
    ATestPawnBody* Right = SpawnPawn("Right", {440, 0, 0}); // touching Left
    ATestPawnBody* Mover = SpawnPawn("Mover", {-600, 0, 0});
    World.Step();
    EXPECT_THAT(Log.Lines, ElementsAre("Zone begins Sitter/Capsule", "Sitter begins Zone/Box", "Zone begins Sitter", "Sitter begins Zone",
                                       "Left begins Right/Capsule", "Right begins Left/Capsule", "Left begins Right", "Right begins Left"));

    // The mover walks through the zone, past the sitter, and on to touch Right from behind.
    Log.Clear();
    for (float X = -600.f; X <= 520.f; X += 40.f)
    {
        Mover->SetActorLocation({X, 0.f, 100.f});
        World.Step();
    }
    EXPECT_THAT(Log.Lines, ElementsAre("Zone begins Mover/Capsule", "Mover begins Zone/Box", "Zone begins Mover", "Mover begins Zone",
                                       "Zone ends Mover/Capsule", "Mover ends Zone/Box", "Zone ends Mover", "Mover ends Zone"))
        << "at 100 units up the mover clears the sitter and the pawns at 400 and 440";
    EXPECT_TRUE(Zone->Box->IsOverlappingComponent(Sitter->Capsule));
    EXPECT_TRUE(Left->Capsule->IsOverlappingComponent(Right->Capsule));

    Log.Clear();
    Mover->SetActorLocation({480.f, 0.f, 0.f}); // touching Right, which stays where it is
    World.Step(3);
    EXPECT_THAT(Log.Lines, ElementsAre("Right begins Mover/Capsule", "Mover begins Right/Capsule", "Right begins Mover", "Mover begins Right"));
    Log.Clear();
    Mover->SetActorLocation({600.f, 0.f, 0.f});
    World.Step();
    EXPECT_THAT(Log.Lines, ElementsAre("Right ends Mover/Capsule", "Mover ends Right/Capsule", "Right ends Mover", "Mover ends Right"));
    EXPECT_TRUE(Left->Capsule->IsOverlappingComponent(Right->Capsule));
    EXPECT_TRUE(Zone->Box->IsOverlappingActor(Sitter));
}

struct FStillPairChange
{
    const char* Name;
    /// Changes the world between two frames; Zone and Sitter overlap, as do Left and Right.
    std::function<void(ATestTrigger& Zone, ATestPawnBody& Sitter, ATestPawnBody& Left, ATestPawnBody& Right)> Change;
    std::vector<FString> Expected;
};

class StillPairChange : public testing::TestWithParam<FStillPairChange>
{
};

TEST_P(StillPairChange, EndsTheOverlapsItTakesAway)
{
    FTestWorld World;
    FOverlapLog Log;
    auto* Zone = World.SpawnBox<ATestTrigger>({0, 0, 0}, {100, 100, 100}, "Zone");
    auto* Sitter = World.Spawn<ATestPawnBody>({0, 0, 0}, FRotator::ZeroRotator, "Sitter");
    auto* Left = World.Spawn<ATestPawnBody>({400, 0, 0}, FRotator::ZeroRotator, "Left");
    auto* Right = World.Spawn<ATestPawnBody>({440, 0, 0}, FRotator::ZeroRotator, "Right");
    for (AActor* Actor : std::initializer_list<AActor*>{Zone, Sitter, Left, Right}) Log.Watch(*Actor);
    World.Step(2);
    Log.Clear();

    GetParam().Change(*Zone, *Sitter, *Left, *Right);
    World.Step();
    EXPECT_THAT(Log.Lines, testing::ElementsAreArray(GetParam().Expected));
    Log.Clear();
    World.Step(3);
    EXPECT_THAT(Log.Lines, IsEmpty()) << "an ended overlap stays ended";
}

const std::vector<FString> SitterLeavesZone{"Zone ends Sitter/Capsule", "Sitter ends Zone/Box", "Zone ends Sitter", "Sitter ends Zone"};
const std::vector<FString> RightLeavesLeft{"Left ends Right/Capsule", "Right ends Left/Capsule", "Left ends Right", "Right ends Left"};

INSTANTIATE_TEST_SUITE_P(
    Changes, StillPairChange,
    testing::Values(
        FStillPairChange{"RightWalksAway", [](ATestTrigger&, ATestPawnBody&, ATestPawnBody&, ATestPawnBody& Right) { Right.SetActorLocation({600, 0, 0}); },
                         RightLeavesLeft},
        FStillPairChange{"ZoneMovesOffTheSitter", [](ATestTrigger& Zone, ATestPawnBody&, ATestPawnBody&, ATestPawnBody&) { Zone.SetActorLocation({0, -500, 0}); },
                         SitterLeavesZone},
        FStillPairChange{"ZoneIgnoresPawnsThroughItsSetter",
                         [](ATestTrigger& Zone, ATestPawnBody&, ATestPawnBody&, ATestPawnBody&) { Zone.Box->SetCollisionResponseToChannel(ECC_Pawn, ECR_Ignore); },
                         SitterLeavesZone},
        FStillPairChange{"ZoneIgnoresPawnsWrittenInPlace",
                         [](ATestTrigger& Zone, ATestPawnBody&, ATestPawnBody&, ATestPawnBody&) {
                             Zone.Box->BodyInstance.Responses.SetResponse(ECC_Pawn, ECR_Ignore);
                         },
                         SitterLeavesZone},
        FStillPairChange{"SittersCollisionOff",
                         [](ATestTrigger&, ATestPawnBody& Sitter, ATestPawnBody&, ATestPawnBody&) { Sitter.Capsule->SetCollisionEnabled(ECollisionEnabled::NoCollision); },
                         SitterLeavesZone},
        FStillPairChange{"SitterDestroyed", [](ATestTrigger&, ATestPawnBody& Sitter, ATestPawnBody&, ATestPawnBody&) { Sitter.Destroy(); },
                         {"Zone ends Sitter/Capsule", "Zone ends Sitter"}},
        FStillPairChange{"ZoneDestroyed", [](ATestTrigger& Zone, ATestPawnBody&, ATestPawnBody&, ATestPawnBody&) { Zone.Destroy(); },
                         {"Sitter ends Zone/Box", "Sitter ends Zone"}},
        FStillPairChange{"LeftDestroyedRightStays", [](ATestTrigger&, ATestPawnBody&, ATestPawnBody& Left, ATestPawnBody&) { Left.Destroy(); },
                         {"Right ends Left/Capsule", "Right ends Left"}},
        FStillPairChange{"BothPairsAtOnceEndInSpawnOrder",
                         [](ATestTrigger& Zone, ATestPawnBody&, ATestPawnBody&, ATestPawnBody& Right) {
                             Right.SetActorLocation({600, 0, 0});
                             Zone.Box->BodyInstance.Responses.SetResponse(ECC_Pawn, ECR_Ignore);
                         },
                         {"Zone ends Sitter/Capsule", "Sitter ends Zone/Box", "Zone ends Sitter", "Sitter ends Zone", "Left ends Right/Capsule",
                          "Right ends Left/Capsule", "Left ends Right", "Right ends Left"}}),
    FCaseName());

TEST_F(OverlapEventsTest, ActorsSpawnedAndFreedElsewhereLeaveStandingOverlapsAsTheyAre)
{
    // Spawning and freeing actors numbers the components again; the overlaps that stand
    // must neither begin again nor end.
    SpawnTrigger("Zone", {0, 0, 0}, {100, 100, 100});
    ATestPawnBody* Walker = SpawnPawn("Walker", {0, 0, 0});
    World.Step();
    Log.Clear();

    ATestPawnBody* Far = SpawnPawn("Far", {3000, 0, 0});
    World.Step();
    Far->Destroy();
    World.Step(2);
    EXPECT_THAT(Log.Lines, IsEmpty());

    SpawnPawn("Late", {0, 40, 0}); // touching Walker
    World.Step();
    EXPECT_THAT(Log.Lines, ElementsAre("Zone begins Late/Capsule", "Late begins Zone/Box", "Zone begins Late", "Late begins Zone",
                                       "Walker begins Late/Capsule", "Late begins Walker/Capsule", "Walker begins Late", "Late begins Walker"));
    EXPECT_TRUE(Walker->Capsule->IsOverlappingActor(World->FindActorByName("Zone")));
}

TEST_F(OverlapEventsTest, EndsComeBeforeBeginsWhicheverSideFindsThePairs)
{
    // Q's begin with A is found from either side, P's end with B only because B changed its
    // settings while both stood still; the end is raised first all the same.
    ATestTrigger* A = SpawnTrigger("A", {0, 0, 0}, {100, 100, 100});
    ATestPawnBody* P = SpawnPawn("P", {1000, 0, 0});
    ATestPawnBody* Q = SpawnPawn("Q", {-500, 0, 0});
    ATestTrigger* B = SpawnTrigger("B", {1000, 0, 0}, {100, 100, 100});
    World.Step();
    EXPECT_THAT(Log.Lines, ElementsAre("P begins B/Box", "B begins P/Capsule", "P begins B", "B begins P"));
    Log.Clear();

    Q->SetActorLocation({0, 0, 0});
    B->Box->BodyInstance.Responses.SetResponse(ECC_Pawn, ECR_Ignore);
    World.Step();
    EXPECT_THAT(Log.Lines, ElementsAre("P ends B/Box", "B ends P/Capsule", "P ends B", "B ends P", "A begins Q/Capsule", "Q begins A/Box", "A begins Q",
                                       "Q begins A"));
    EXPECT_TRUE(A->Box->IsOverlappingComponent(Q->Capsule));
    EXPECT_FALSE(B->Box->IsOverlappingActor(P));
}

// The pass that reuses what it found must raise what a pass that looks at every pair
// raises: the same walks in two worlds, one of which numbers its components afresh in
// every frame (an actor without components is spawned there before each frame).
TEST(OverlapBookkeeping, RaisesWhatAFreshLookAtEveryPairRaises)
{
    struct FSide
    {
        FTestWorld World;
        FOverlapLog Log;
        std::vector<AActor*> Movers;
        std::vector<ATestTrigger*> Zones;
    };
    FSide Kept, Fresh;
    for (FSide* Side : {&Kept, &Fresh})
    {
        for (int32 Index = 0; Index < 3; ++Index)
            Side->Zones.push_back(Side->World.SpawnBox<ATestTrigger>({300.f * Index, 0, 0}, {100, 100, 100}, FName(("Zone" + std::to_string(Index)).c_str())));
        for (int32 Index = 0; Index < 6; ++Index)
            Side->Movers.push_back(Side->World.Spawn<ATestPawnBody>({150.f * Index - 200.f, 150.f, 0}, FRotator::ZeroRotator, FName(("Pawn" + std::to_string(Index)).c_str())));
        for (AActor* Actor : Side->Zones) Side->Log.Watch(*Actor);
        for (AActor* Actor : Side->Movers) Side->Log.Watch(*Actor);
    }
    uint32 Seed = 12345u;
    const auto Next = [&Seed](uint32 Range) {
        Seed = Seed * 1664525u + 1013904223u;
        return (Seed >> 8) % Range;
    };
    for (int32 Frame = 0; Frame < 240; ++Frame)
    {
        // Some pawns step (often onto another), a zone now and then ignores pawns or moves.
        const uint32 Mover = Next(6), Step = Next(8), Zone = Next(3), ZoneChange = Next(16);
        for (FSide* Side : {&Kept, &Fresh})
        {
            AActor& Pawn = *Side->Movers[Mover];
            if (Step < 6)
            {
                const float Angle = float(Step) * 1.0472f;
                Pawn.SetActorLocation(Pawn.GetActorLocation() + FVector(40.f * std::cos(Angle), 40.f * std::sin(Angle), 0.f));
            }
            else if (Step == 6)
                Pawn.SetActorLocation(Side->Movers[(Mover + 1) % 6]->GetActorLocation() + FVector(41.f, 0.f, 0.f));
            ATestTrigger& Box = *Side->Zones[Zone];
            if (ZoneChange == 0)
                Box.Box->BodyInstance.Responses.SetResponse(ECC_Pawn, Box.Box->GetCollisionResponseToChannel(ECC_Pawn) == ECR_Ignore ? ECR_Overlap : ECR_Ignore);
            else if (ZoneChange == 1)
                Box.SetActorLocation(Box.GetActorLocation() + FVector(0.f, Step < 4 ? 60.f : -60.f, 0.f));
            if (Side == &Fresh) Side->World.Spawn<AActor>();
            Side->World.Step();
        }
        ASSERT_EQ(Kept.Log.Lines, Fresh.Log.Lines) << "frame " << Frame;
    }
    EXPECT_GT(Kept.Log.Lines.Num(), 40) << "the walks should make and break many overlaps";
}
} // namespace
