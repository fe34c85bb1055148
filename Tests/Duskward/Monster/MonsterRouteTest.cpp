// Route following with numbers: the zero-input first waypoint, the slow-down on the final
// waypoint, arrival strictly below 10 units, the finishing frame's input, the facing from
// the last sample, the 5-frame sample and the 20-frame behaviour cadence.
#include "MonsterTestWorld.h"
#include "Support/CaseName.h"

#include <gtest/gtest.h>

namespace
{
using DuskTests::PrintTo;

/// A monster at the origin with its play begun but the world not stepped, so a test can
/// drive FollowPath itself and read the movement input it gives.
class MonsterRoute : public testing::Test
{
protected:
    MonsterRoute()
    {
        ANavPoint* A = W.AddPoint(FVector(0.f, 0.f, 50.f), "A");
        ANavPoint* B = W.AddPoint(FVector(2000.f, 0.f, 50.f), "B");
        FMonsterTestWorld::Chain({A, B});
        W.AddPlayer(FVector(0.f, 2000.f, 100.f));
        Monster = W.AddMonster(FVector(0.f, 0.f, 100.f), {B}, A, 0.5f, 1.f);
        W.BeginPlay();
        // Start of play already gives the monster some movement input. Left pending, it would be
        // added to the first value a test reads through TakeInput.
        Monster->ConsumeMovementInputVector();
    }

    /// Steering toward a lone final (or not final) waypoint Distance units along +X.
    void SetWaypointAhead(float Distance, bool bFinal, float Scale)
    {
        const FVector Here = Monster->GetActorLocation();
        // The waypoint is measured from where the monster really stands and shares its Y, so the
        // distance is exactly Distance and the expected sideways input is exactly 0.
        Monster->CurrentWaypoint = FVector(Here.X + Distance, Here.Y, 50.f);
        Monster->RemainingPath.Empty();
        // A waypoint that is not final needs a point behind it. The far one at X 5000 is what the
        // monster must take up on arrival; with an empty route the arrival would end the route
        // instead.
        if (!bFinal) Monster->RemainingPath.Add(FVector(5000.f, 0.f, 50.f));
        Monster->OnFinalWaypoint = bFinal;
        Monster->FollowingPath = true;
        Monster->MoveInputScale = Scale;
    }
    // Reading also clears the accumulated input, so each call returns only what was added since
    // the previous one.
    FVector TakeInput() { return Monster->ConsumeMovementInputVector(); }

    FMonsterTestWorld W;
    AMonster* Monster = nullptr;
};

TEST_F(MonsterRoute, ANewRoutesFirstWaypointIsTakenAtOnceWithZeroInput)
{
    const FVector Here = Monster->GetActorLocation();
    const FVector Goal(1500.f, 300.f, 50.f);
    Monster->MoveTo(Goal);
    EXPECT_TRUE(Monster->FollowingPath);
    EXPECT_FALSE(Monster->OnFinalWaypoint);
    EXPECT_EQ(Monster->CurrentWaypoint, Here) << "the route ends with the monster's own location";
    // Nothing stands between the monster and the goal, so points A and B are not in the route. It
    // is stored goal first, and its last element, the monster's own location, has already been
    // moved into CurrentWaypoint.
    ASSERT_EQ(Monster->RemainingPath.Num(), 1);
    EXPECT_EQ(Monster->RemainingPath[0], Goal);

    // The distance to the first waypoint is 0: the direction is the zero vector, hence no input,
    // and 0 is below 10, hence an arrival in the same call. That takes the goal from the array and
    // makes it the final waypoint.
    Monster->FollowPath();
    EXPECT_EQ(TakeInput(), FVector::ZeroVector);
    EXPECT_EQ(Monster->CurrentWaypoint, Goal);
    EXPECT_TRUE(Monster->OnFinalWaypoint);
    EXPECT_TRUE(Monster->RemainingPath.empty());
    EXPECT_TRUE(Monster->FollowingPath);

    Monster->FollowPath();
    const FVector Input = TakeInput();
    EXPECT_NEAR(Input.Size(), 0.5f, 1e-6f) << "beyond 250 units: the full walking scale";
    const FVector Flat(Goal.X - Here.X, Goal.Y - Here.Y, 0.f);
    // The goal is about 1530 units away, so there is no slow-down. The direction (1500, 300)
    // normalises to about (0.981, 0.196), which the walking scale 0.5 turns into an input of about
    // (0.490, 0.098).
    EXPECT_NEAR(Input.X, Flat.GetSafeNormal().X * 0.5f, 1e-6f);
    EXPECT_NEAR(Input.Y, Flat.GetSafeNormal().Y * 0.5f, 1e-6f);
    EXPECT_EQ(Input.Z, 0.f) << "height is left out of the direction";
}

struct FSlowDownCase
{
    const char* Name;
    float Distance;
    bool bFinal;
    float ExpectedFactor; ///< of MoveInputScale
    // Arrival means a horizontal distance strictly below 10, for final and other waypoints alike;
    // what follows from it differs, as the branches of the test show.
    bool bArrives;
};

class MonsterSlowDown : public MonsterRoute, public testing::WithParamInterface<FSlowDownCase>
{
};

// Makes one FollowPath call per case and checks the input and the route fields it leaves. The
// scale is 0.8 and not 1, so a factor applied without MoveInputScale would show: 100 units from a
// final waypoint the input is 0.5 * 0.8 = 0.4.
TEST_P(MonsterSlowDown, InputScaleAndArrival)
{
    const FSlowDownCase& Case = GetParam();
    constexpr float Scale = 0.8f;
    SetWaypointAhead(Case.Distance, Case.bFinal, Scale);
    const FVector OldWaypoint = Monster->CurrentWaypoint;
    Monster->FollowPath();

    const FVector Input = TakeInput();
    // Also on the frame of arrival, the input points at the waypoint it was taken from.
    EXPECT_FLOAT_EQ(Input.X, Case.ExpectedFactor * Scale);
    EXPECT_EQ(Input.Y, 0.f);
    if (!Case.bArrives)
    {
        EXPECT_TRUE(Monster->FollowingPath);
        EXPECT_EQ(Monster->CurrentWaypoint, OldWaypoint);
        EXPECT_EQ(Monster->OnFinalWaypoint, Case.bFinal);
    }
    else if (Case.bFinal)
    {
        // Finishing clears both flags but leaves CurrentWaypoint where it was, so the waypoint of
        // a finished route is a leftover and no sign that the monster is still heading there.
        EXPECT_FALSE(Monster->FollowingPath) << "the route is finished";
        EXPECT_FALSE(Monster->OnFinalWaypoint);
        EXPECT_EQ(Monster->CurrentWaypoint, OldWaypoint);
    }
    else
    {
        EXPECT_TRUE(Monster->FollowingPath);
        EXPECT_EQ(Monster->CurrentWaypoint, FVector(5000.f, 0.f, 50.f)) << "the next point, from the route's end";
        EXPECT_TRUE(Monster->OnFinalWaypoint);
        EXPECT_TRUE(Monster->RemainingPath.empty());
    }
}

// The expected factors follow 0.1 + distance / 250 for a final waypoint at most 250 units away:
// 100 gives 0.1 + 0.4 = 0.5 and 9.5 gives 0.138. At exactly 250 it is 1.1, a little above full
// scale, while 251 gives a plain 1. The cases sit on both sides of each limit: 251 and 250 for the
// slow-down, 10 and 9.5 for the arrival. Waypoints that are not final keep the factor 1 at any of
// the tested distances.
INSTANTIATE_TEST_SUITE_P(
    Cases, MonsterSlowDown,
    testing::Values(FSlowDownCase{"FinalBeyondTheRange", 251.f, true, 1.f, false},
                    FSlowDownCase{"FinalAt250", 250.f, true, 1.1f, false},
                    FSlowDownCase{"FinalAt100", 100.f, true, 0.5f, false},
                    FSlowDownCase{"FinalAt10NotYetArrived", 10.f, true, 0.14f, false},
                    FSlowDownCase{"FinalJustBelow10Arrives", 9.5f, true, 0.138f, true},
                    FSlowDownCase{"FinalNearZeroArrives", 1.f, true, 0.104f, true},
                    FSlowDownCase{"NotFinalAt250NoSlowDown", 250.f, false, 1.f, false},
                    FSlowDownCase{"NotFinalBelow10TakesTheNextPoint", 5.f, false, 1.f, true}),
    FCaseName());

TEST_F(MonsterRoute, ARouteIsConsumedFromItsEndOnePointPerArrival)
{
    // Goal first: the point after the current one is always the array's last.
    const FVector Goal(900.f, 0.f, 50.f), Second(600.f, 0.f, 50.f), Third(300.f, 0.f, 50.f);
    // Four units is within reach, so the very first FollowPath already counts as an arrival. The
    // next line replaces the single far point this helper puts into the route.
    SetWaypointAhead(4.f, false, 1.f);
    Monster->RemainingPath = {Goal, Second, Third};
    const TArray<TArray<FVector>> RemainingAfterEachArrival = {{Goal, Second}, {Goal}, {}};
    const FVector Expected[] = {Third, Second, Goal};
    for (int32 Arrival = 0; Arrival < 3; ++Arrival)
    {
        SCOPED_TRACE(Arrival);
        Monster->FollowPath();
        EXPECT_EQ(Monster->CurrentWaypoint, Expected[Arrival]);
        EXPECT_EQ(Monster->RemainingPath, RemainingAfterEachArrival[Arrival]);
        // The waypoint becomes final in the same call that takes the last point, not in the call
        // after it.
        EXPECT_EQ(Monster->OnFinalWaypoint, Arrival == 2) << "final once the array is empty";
        EXPECT_TRUE(Monster->FollowingPath);
        // Stand within reach of the next point for the next frame's arrival.
        Monster->SetActorLocation(Monster->CurrentWaypoint + FVector(-4.f, 0.f, 50.f));
    }
    // The fourth call finds the monster 4 units from the goal, which is now the final waypoint, so
    // there is no point to take and the route ends.
    Monster->FollowPath();
    EXPECT_FALSE(Monster->FollowingPath) << "the goal, the route's first element, ends it";
}

TEST_F(MonsterRoute, AtTheWaypointItselfTheSlowedInputHasNoDirection)
{
    SetWaypointAhead(0.f, true, 1.f);
    Monster->FollowPath();
    EXPECT_EQ(TakeInput(), FVector::ZeroVector) << "factor 0.1, but D is the zero vector";
    EXPECT_FALSE(Monster->FollowingPath);
}

TEST_F(MonsterRoute, HeightIsIgnoredForDistanceAndDirection)
{
    SetWaypointAhead(5.f, true, 1.f);
    // Counted in three dimensions the distance would be about 500 units, and the monster would
    // neither arrive nor slow down.
    Monster->CurrentWaypoint.Z = Monster->GetActorLocation().Z + 500.f;
    Monster->FollowPath();
    EXPECT_FALSE(Monster->FollowingPath) << "5 units away horizontally, whatever the height";
    const FVector Input = TakeInput();
    // The slow-down also uses the horizontal distance: 0.1 + 5 / 250 = 0.12.
    EXPECT_FLOAT_EQ(Input.X, 0.12f);
    EXPECT_EQ(Input.Z, 0.f);
}

struct FFacingCase
{
    const char* Name;
    FVector MovedSinceSample;
    float ExpectedYaw;
};

class MonsterFacing : public MonsterRoute, public testing::WithParamInterface<FFacingCase>
{
};

TEST_P(MonsterFacing, YawIsTheDirectionTravelledSinceTheLastSample)
{
    const FFacingCase& Case = GetParam();
    // No case expects a yaw of 33, so a rotation that was left alone cannot pass for a computed
    // one.
    Monster->SetActorRotation(FRotator(0.f, 33.f, 0.f));
    // The waypoint lies along +X in each case, while the expected yaw varies. The facing must
    // therefore come from the distance travelled since the sample, not from where the monster is
    // heading. The scale 0.5 is well above the 0.01 below which the monster does not turn.
    SetWaypointAhead(1000.f, false, 0.5f);
    Monster->LastSampledLocation = Monster->GetActorLocation() - Case.MovedSinceSample;
    Monster->FrameCounter = 1; // no new sample on this frame
    Monster->FollowPath();
    const FRotator Rotation = Monster->GetActorRotation();
    EXPECT_NEAR(Rotation.Yaw, Case.ExpectedYaw, 1e-4f);
    EXPECT_EQ(Rotation.Pitch, 0.f);
    EXPECT_EQ(Rotation.Roll, 0.f);
}

// The yaw is atan2(Y, X) of the movement in degrees: (3, 3) gives 45 and (-1, -1) gives -135. With
// no horizontal movement it is atan2(0, 0) = 0, so a monster that stands still while following a
// route snaps to yaw 0 and does not keep its old facing.
INSTANTIATE_TEST_SUITE_P(Cases, MonsterFacing,
                         testing::Values(FFacingCase{"NotMovedFacesYaw0", FVector(0.f, 0.f, 0.f), 0.f},
                                         FFacingCase{"OnlyUpFacesYaw0", FVector(0.f, 0.f, 40.f), 0.f},
                                         FFacingCase{"Diagonal", FVector(3.f, 3.f, 0.f), 45.f},
                                         FFacingCase{"BackAlongX", FVector(-2.f, 0.f, 0.f), 180.f},
                                         FFacingCase{"AlongMinusY", FVector(0.f, -7.f, 0.f), -90.f},
                                         FFacingCase{"OppositeToTheWaypoint", FVector(-1.f, -1.f, 0.f), -135.f}),
                         FCaseName());

TEST_F(MonsterRoute, TheFacingUsesTheSinglePrecisionDegreeFactor)
{
    SetWaypointAhead(1000.f, false, 0.5f);
    Monster->LastSampledLocation = Monster->GetActorLocation() - FVector(1.f, 2.f, 0.f);
    Monster->FrameCounter = 1;
    Monster->FollowPath();
    const float ExpectedRadians = std::atan2(2.f, 1.f);
    // The factor is 180 / pi worked out in 32-bit floats; in double precision it would be
    // 57.29577951. The comparison is exact, so a conversion with a more precise factor can fail
    // here although the angle, about 63.43 degrees, looks the same.
    EXPECT_EQ(Monster->GetActorRotation().Yaw, ExpectedRadians * 57.2957763671875f);
}

// Turning needs an input scale strictly above 0.01. Scales 0 and 0.01 keep the yaw of 33 although
// the monster has moved 5 units along +Y, and 0.0101 turns it to 90. The waypoint is 1000 units
// off and not final, so no slow-down factor alters the scale.
TEST_F(MonsterRoute, AnInputScaleUpTo001NeverTurnsTheMonster)
{
    Monster->FrameCounter = 1; // no sample in between
    for (const float Scale : {0.f, 0.01f})
    {
        Monster->SetActorRotation(FRotator(0.f, 33.f, 0.f));
        SetWaypointAhead(1000.f, false, Scale);
        Monster->LastSampledLocation = Monster->GetActorLocation() - FVector(0.f, 5.f, 0.f);
        Monster->FollowPath();
        EXPECT_FLOAT_EQ(Monster->GetActorRotation().Yaw, 33.f) << Scale;
    }
    SetWaypointAhead(1000.f, false, 0.0101f);
    Monster->LastSampledLocation = Monster->GetActorLocation() - FVector(0.f, 5.f, 0.f);
    Monster->FollowPath();
    EXPECT_FLOAT_EQ(Monster->GetActorRotation().Yaw, 90.f);
}

TEST_F(MonsterRoute, TheLocationIsSampledWhenTheCountedFrameIsAMultipleOf5)
{
    for (const uint32 Counter : {1u, 4u, 5u, 6u, 10u, 21u, 25u})
    {
        SCOPED_TRACE(Counter);
        // A place where the monster is not standing, so a fresh sample can be told from a kept
        // one. Of the counters tried, 5, 10 and 25 sample; 1, 4, 6 and 21 leave this value alone.
        const FVector Old(-77.f, -77.f, 0.f);
        Monster->LastSampledLocation = Old;
        Monster->FrameCounter = Counter;
        SetWaypointAhead(1000.f, false, 0.5f);
        Monster->FollowPath();
        EXPECT_EQ(Monster->LastSampledLocation, Counter % 5 == 0 ? Monster->GetActorLocation() : Old);
    }
}

TEST_F(MonsterRoute, StopMovingDropsTheRouteAndKeepsTheWaypoint)
{
    Monster->MoveTo(FVector(1500.f, 0.f, 50.f));
    // This call uses up the monster's own location, so the goal is now the waypoint and the route
    // array is empty. StopMoving thus has only the following flag to clear and the array's storage
    // to release; OnFinalWaypoint stays true.
    Monster->FollowPath();
    const FVector Waypoint = Monster->CurrentWaypoint;
    Monster->StopMoving();
    EXPECT_FALSE(Monster->FollowingPath);
    EXPECT_TRUE(Monster->RemainingPath.empty());
    EXPECT_EQ(Monster->RemainingPath.capacity(), 0u) << "its storage is released";
    EXPECT_EQ(Monster->CurrentWaypoint, Waypoint);
    EXPECT_TRUE(Monster->OnFinalWaypoint);
}

TEST_F(MonsterRoute, AnEmptyRouteLeavesTheMonsterNotFollowingAndTakesNoPoint)
{
    // A point reachable only over a one-way link into it: no route leads there.
    ANavPoint* Island = W.AddPoint(FVector(-1500.f, -1500.f, 50.f), "Island");
    // The link leads from the island to A, and links are one-way, so nothing leads from A, where
    // the monster stands, to the island.
    Island->Neighbors.Add(static_cast<ANavPoint*>(W.World->FindActorByName("A")));
    // The island was added after start of play, so the planner has to gather its points again
    // before it can take the island into account.
    W.Planner->CollectNavPoints();
    const FVector Waypoint = Monster->CurrentWaypoint;
    Monster->MoveTo(Island->GetActorLocation());
    EXPECT_FALSE(Monster->FollowingPath);
    EXPECT_TRUE(Monster->RemainingPath.empty());
    // MoveTo must not take a waypoint from an empty route; the previous one stays in place, and
    // FollowingPath is what tells callers that no route was found.
    EXPECT_EQ(Monster->CurrentWaypoint, Waypoint);
}

TEST_F(MonsterRoute, ArrivingAtANonFinalWaypointWithNothingLeftFinishesTheRoute)
{
    // Only reachable by setting the fields by hand: MoveTo always leaves a point behind a
    // waypoint that is not the final one. Nothing is read from the empty route.
    SetWaypointAhead(3.f, false, 1.f);
    // Removes the point the helper has just added, which leaves the inconsistent state this test
    // is about.
    Monster->RemainingPath.Empty();
    Monster->FollowPath();
    EXPECT_FALSE(Monster->FollowingPath);
    // The waypoint is 3 units away but not marked final, so the input is not slowed even though
    // the route ends here.
    EXPECT_FLOAT_EQ(TakeInput().X, 1.f);
}

TEST_F(MonsterRoute, WalkingToAPointAlongTheRouteThroughTheWorld)
{
    // The whole loop through the world: the character movement carries the monster to
    // its wander point, where the route ends.
    ASSERT_TRUE(W.StepUntilArrived(Monster, 60 * 60));
    EXPECT_LT((Monster->GetActorLocation() - FVector(2000.f, 0.f, 0.f)).Size2D(), 10.f);
    EXPECT_NEAR(Monster->GetActorRotation().Yaw, 0.f, 1.f) << "it faced the way it walked";
}

// --- Cadence ---------------------------------------------------------------------------------------

/// Records the monster's frame counter at each of its updates.
class FCadenceProbe : public State
{
public:
    FCadenceProbe(AMonster* InOwner, TArray<uint32>& InFrames) : State("Probe", InOwner, nullptr), Frames(InFrames) {}
    void Enter() override {}
    // By the time a state is updated the monster has already advanced its counter, so one is taken
    // off to get the number of the frame being run.
    void Update() override { Frames.Add(Owner->FrameCounter - 1); }
    void Exit() override {}

private:
    TArray<uint32>& Frames;
};

TEST(MonsterCadence, BehaviourRunsOnFrames0_20_40CountedFromTheMonstersFirstUpdate)
{
    FMonsterTestWorld W;
    ANavPoint* A = W.AddPoint(FVector(0.f, 0.f, 50.f), "A");
    W.AddPlayer(FVector(500.f, 0.f, 100.f));
    W.BeginPlay();
    W.Step(7); // the monster arrives in a world that has already run 7 frames
    AMonster* Monster = W.AddMonster(FVector(0.f, 0.f, 100.f), {A}, A);
    ASSERT_TRUE(Monster->HasActorBegunPlay());
    TArray<uint32> Frames;
    FCadenceProbe Probe(Monster, Frames);
    // The probe is set directly as the current state, without Enter, and the registry does not own
    // it. It lives on the stack and is destroyed before the world, so the machine must be cleared
    // again before the test ends.
    Monster->TopMachine.Current = &Probe;
    // 61 steps run frames 0 to 60, so the update on frame 60 is just included.
    W.Step(61);
    EXPECT_EQ(Frames, (TArray<uint32>{0u, 20u, 40u, 60u}));
    Monster->TopMachine.Current = nullptr;
    // These steps run frames 61 to 100, which include 80 and 100, two frames on which a current
    // state would have been updated.
    W.Step(40);
    EXPECT_EQ(Frames.Num(), 4) << "a level without a current state updates nothing";
}

TEST(MonsterCadence, TheFrameCounterWrapsAround)
{
    FMonsterTestWorld W;
    ANavPoint* A = W.AddPoint(FVector(0.f, 0.f, 50.f), "A");
    W.AddPlayer(FVector(500.f, 0.f, 100.f));
    AMonster* Monster = W.AddMonster(FVector(0.f, 0.f, 100.f), {A}, A);
    W.BeginPlay();
    TArray<uint32> Frames;
    FCadenceProbe Probe(Monster, Frames);
    Monster->TopMachine.Current = &Probe;
    Monster->FrameCounter = 0xFFFFFFFFu - 15u; // 4294967280, a multiple of 20
    // 17 steps run the 16 frames from 4294967280 to 4294967295 and then frame 0. The two updates
    // are therefore 16 frames apart, not 20, because 2^32 is not a multiple of 20.
    W.Step(17);
    EXPECT_EQ(Monster->FrameCounter, 1u);
    EXPECT_EQ(Frames, (TArray<uint32>{0xFFFFFFFFu - 15u, 0u})) << "after the wrap, 0 counts as a multiple of 20 again";
    Monster->TopMachine.Current = nullptr;
}

// A walking scale of 0 gives no input, so the final waypoint stays out of reach, and it is also
// not above the 0.01 needed to turn. The monster keeps its route and its yaw of 30 for the whole
// five seconds.
TEST(MonsterWalkSpeed, AMonsterWithWalkSpeed0NeverArrivesAndNeverTurns)
{
    FMonsterTestWorld W;
    ANavPoint* Near = W.AddPoint(FVector(0.f, 0.f, 50.f), "Near");
    ANavPoint* Far = W.AddPoint(FVector(600.f, 0.f, 50.f), "Far");
    FMonsterTestWorld::Chain({Near, Far});
    W.AddPlayer(FVector(0.f, 1500.f, 100.f));
    AMonster* Monster = W.AddMonster(FVector(0.f, 0.f, 100.f), {Far}, Near, 0.f, 1.f);
    Monster->SetActorRotation(FRotator(0.f, 30.f, 0.f));
    W.BeginPlay();
    W.World.Simulate(5.f);
    EXPECT_EQ(StateName(Monster), "Wander");
    EXPECT_TRUE(Monster->FollowingPath) << "Wander never picks another point";
    // The first waypoint, the monster's own location, needs no walking and is passed at once; the
    // route then stays at the second one for good.
    EXPECT_EQ(Monster->CurrentWaypoint, Far->GetActorLocation());
    EXPECT_EQ(Monster->GetLastMovementInputVector(), FVector::ZeroVector);
    EXPECT_LT(Monster->GetActorLocation().Size2D(), 10.f) << "only start of play's one nudge";
    EXPECT_FLOAT_EQ(Monster->GetActorRotation().Yaw, 30.f);
    // One random draw in all: the wander point is picked once, and another pick would need an
    // arrival.
    EXPECT_EQ(W.RandDraws(), 1);
}
} // namespace
