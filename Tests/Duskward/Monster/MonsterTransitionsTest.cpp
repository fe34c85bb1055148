// The six behaviour states' transitions, in the order of the transition table, with a
// monster in a small world: Wander, Run Away (under Agro), Agro's flight check, Run to
// Player, Wait to Hit Player, Hit Player and start of play, and the edge cases where the
// order of the checks decides what the monster does.
#include "Monster/AgroState.h"
#include "Monster/WaitToHitPlayerState.h"
#include "Monster/WanderState.h"
#include "MonsterTestWorld.h"

#include <gtest/gtest.h>

namespace
{
/// Wander points A and B, a run-away spot far away and one right beside the monster,
/// and the player, on an open floor. The monster stands at A and, with speeds 0, stays
/// there unless a test gives it speed.
class MonsterTransitions : public testing::Test
{
protected:
    explicit MonsterTransitions(float FramesPerSecond = 60.f) : W(FramesPerSecond)
    {
        A = W.AddPoint(FVector(0.f, 0.f, 50.f), "A");
        B = W.AddPoint(FVector(1200.f, 0.f, 50.f), "B");
        FarSpot = W.AddPoint(FVector(-1500.f, 0.f, 50.f), "FarSpot");
        FMonsterTestWorld::Chain({FarSpot, A, B});
        W.AddPlayer(FVector(600.f, 800.f, 100.f));
        Monster = W.AddMonster(FVector(0.f, 0.f, 100.f), {A, B}, FarSpot);
    }

    WanderState* Wander() const { return WanderOf(Monster); }
    AgroState* Agro() const { return static_cast<AgroState*>(Monster->States.at(MonsterStateId::Agro)); }
    State* SubState(int32 Id) const { return Monster->States.at(Id); }

    /// Begins play and turns the monster aggressive: "Agro::Run to Player" after one update.
    void BeginChase()
    {
        W.BeginPlay();
        W.StepToBehaviourUpdate(Monster);
        Monster->DetectPlayer();
        W.StepToBehaviourUpdate(Monster);
        ASSERT_EQ(StateName(Monster), "Agro::Run to Player");
    }
    /// Contact with the player from the next update on: "Agro::Wait to Hit Player".
    void BeginWait()
    {
        BeginChase();
        Monster->IsIntersectingWithPlayer = true;
        W.StepToBehaviourUpdate(Monster);
        ASSERT_EQ(StateName(Monster), "Agro::Wait to Hit Player");
    }
    /// The movement input the monster gave on the last frame.
    FVector LastInput() const { return Monster->GetLastMovementInputVector(); }

    FMonsterTestWorld W;
    ANavPoint *A = nullptr, *B = nullptr, *FarSpot = nullptr;
    AMonster* Monster = nullptr;
};

// --- Wander ----------------------------------------------------------------------------------------

TEST_F(MonsterTransitions, WanderChoosesAnotherTargetOnlyOnceTheRouteIsDone)
{
    Monster->WanderPoints = {B};
    W.BeginPlay();
    W.StepBehaviourUpdates(Monster, 3);
    EXPECT_TRUE(Monster->FollowingPath) << "speed 0: the first target is never reached";
    EXPECT_EQ(StateName(Monster), "Wander");

    Monster->StopMoving();
    W.StepToBehaviourUpdate(Monster);
    EXPECT_TRUE(Monster->FollowingPath);
    EXPECT_EQ(StateName(Monster), "Wander");
    EXPECT_EQ(W.RandDraws(), 2) << "one choice at start of play, one after the route ended";
}

TEST_F(MonsterTransitions, WanderArrivesAndPicksTheNextPointAtItsNextUpdate)
{
    Monster->WalkSpeed = 1.f;
    B->SetActorLocation(FVector(150.f, 0.f, 50.f));
    W.BeginPlay();
    ASSERT_TRUE(W.StepUntilArrived(Monster, 20 * 60));
    EXPECT_EQ(StateName(Monster), "Wander");
    const uint32 ArrivalFrame = Monster->FrameCounter;
    W.StepToBehaviourUpdate(Monster);
    EXPECT_TRUE(Monster->FollowingPath);
    EXPECT_EQ(Monster->FrameCounter % FMonsterTestWorld::BehaviourPeriod, 1u);
    EXPECT_GT(Monster->FrameCounter, ArrivalFrame);
}

TEST_F(MonsterTransitions, DetectionTurnsAggressiveAtTheNextUpdateAndStandsStillUntilTheOneAfter)
{
    W.BeginPlay();
    W.Step(3);
    Monster->DetectPlayer();
    EXPECT_TRUE(Wander()->PlayerDetected);
    EXPECT_EQ(StateName(Monster), "Wander") << "nothing changes before the behaviour update";

    W.StepToBehaviourUpdate(Monster);
    EXPECT_EQ(StateName(Monster), "Agro::Run to Player");
    EXPECT_FALSE(Wander()->PlayerDetected) << "cleared by Wander's Exit";
    EXPECT_FALSE(Monster->FollowingPath) << "Wander's Exit stopped it; Run to Player's Enter plans nothing";
    EXPECT_TRUE(Monster->RemainingPath.empty());

    W.StepToBehaviourUpdate(Monster);
    EXPECT_TRUE(Monster->FollowingPath);
    EXPECT_EQ(Monster->MoveInputScale, Monster->RunSpeed);
    // A straight route: its start, the monster's own location, is taken at once.
    EXPECT_FLOAT_EQ(Monster->CurrentWaypoint.X, W.Player->GetActorLocation().X);
    EXPECT_FLOAT_EQ(Monster->CurrentWaypoint.Y, W.Player->GetActorLocation().Y);
}

TEST_F(MonsterTransitions, DetectionAndArrivalInOneUpdateChooseATargetAndDropItAtOnce)
{
    Monster->WalkSpeed = 0.4f;
    Monster->RunSpeed = 0.9f;
    W.BeginPlay();
    W.Step(5);
    Monster->StopMoving(); // the route has ended
    Monster->DetectPlayer();
    W.StepToBehaviourUpdate(Monster);

    EXPECT_EQ(StateName(Monster), "Agro::Run to Player");
    EXPECT_EQ(Monster->MoveInputScale, 0.4f) << "Wander's step 1 chose a target before step 2 changed to Agro";
    EXPECT_FALSE(Monster->FollowingPath) << "and Wander's Exit dropped its route";
    EXPECT_TRUE(Monster->RemainingPath.empty());
    EXPECT_EQ(W.RandDraws(), 2);
}

// --- Run Away (running as Agro's sub-state) -> Wander ---------------------------------------------

TEST_F(MonsterTransitions, AFlightThatArrivesReturnsToWanderWithPainReset)
{
    Monster->RunSpeed = 1.f;
    Monster->RunAwaySpot = W.AddPoint(FVector(60.f, 0.f, 50.f), "NearSpot");
    FMonsterTestWorld::Chain({A, Monster->RunAwaySpot});
    BeginChase();
    Monster->GetHurt(2.f); // 20 > 10
    W.StepToBehaviourUpdate(Monster);
    ASSERT_EQ(StateName(Monster), "Agro::Run Away");
    EXPECT_EQ(Monster->Pain, 20.f) << "pain is reset on leaving the flight, not on entering it";
    Monster->PainOverThreshold = false; // a single flight, no re-entry
    ASSERT_TRUE(W.StepUntilArrived(Monster, 20 * 60));
    EXPECT_EQ(StateName(Monster), "Agro::Run Away") << "the flight ends at its next update";

    W.StepToBehaviourUpdate(Monster);
    EXPECT_EQ(StateName(Monster), "Wander");
    EXPECT_EQ(Monster->TopMachine.Current, Wander());
    EXPECT_EQ(Monster->Pain, 0.f);
    EXPECT_FALSE(Monster->PainOverThreshold);
    EXPECT_TRUE(Monster->FollowingPath) << "Wander's Enter chose a target";
    EXPECT_EQ(Monster->MoveInputScale, Monster->WalkSpeed);
    EXPECT_EQ(Agro()->SubMachine.Current, SubState(MonsterStateId::RunAway)) << "Agro keeps its last sub-state";
}

// --- Agro: pain or a player in a safe zone -> Run Away, as Agro's sub-state --------------------------

TEST_F(MonsterTransitions, PainStartsAFlightThatIsReenteredOnceWhileTheFlagIsStillSet)
{
    Monster->RunSpeed = 1.f;
    BeginChase();
    Monster->GetHurt(2.f);
    W.StepToBehaviourUpdate(Monster);
    EXPECT_EQ(StateName(Monster), "Agro::Run Away");
    EXPECT_EQ(Monster->TopMachine.Current, Agro()) << "the top level stays Agro";
    EXPECT_TRUE(Monster->PainOverThreshold);
    EXPECT_EQ(Monster->MoveInputScale, Monster->RunSpeed);
    EXPECT_EQ(Monster->CurrentWaypoint, FarSpot->GetActorLocation()) << "a straight route, its start taken at once";

    W.Step(3);
    EXPECT_NE(LastInput(), FVector::ZeroVector) << "running between updates";

    // The flag is still set at the next update: Run Away is left (pain reset) and entered
    // again with a fresh route, which starts with zero input at the monster's own location.
    W.StepToBehaviourUpdate(Monster);
    EXPECT_EQ(StateName(Monster), "Agro::Run Away");
    EXPECT_EQ(Monster->Pain, 0.f);
    EXPECT_FALSE(Monster->PainOverThreshold);
    EXPECT_TRUE(Monster->FollowingPath);
    EXPECT_EQ(LastInput(), FVector::ZeroVector) << "re-planned on this frame";

    // From then on the flight runs without re-planning.
    W.StepToBehaviourUpdate(Monster);
    EXPECT_EQ(StateName(Monster), "Agro::Run Away");
    EXPECT_NE(LastInput(), FVector::ZeroVector) << "not re-planned";
}

TEST_F(MonsterTransitions, APlayerInASafeZoneMakesTheFlightReplanAtEveryUpdate)
{
    Monster->RunSpeed = 1.f;
    BeginChase();
    W.Player->IsInSafeZone = true;
    W.StepToBehaviourUpdate(Monster);
    ASSERT_EQ(StateName(Monster), "Agro::Run Away");
    for (int32 Update = 0; Update < 4; ++Update)
    {
        SCOPED_TRACE(Update);
        Monster->GetHurt(0.5f); // 5 more pain, below the threshold: only an Exit clears it
        W.StepToBehaviourUpdate(Monster);
        EXPECT_EQ(StateName(Monster), "Agro::Run Away");
        EXPECT_EQ(Monster->Pain, 0.f) << "Run Away was left and entered again";
        EXPECT_EQ(LastInput(), FVector::ZeroVector) << "a fresh route from the current position";
        W.Step(5);
        EXPECT_NE(LastInput(), FVector::ZeroVector);
    }
}

TEST_F(MonsterTransitions, AFlightThatEndsWhileThePlayerIsInASafeZoneRunsOnUnderWander)
{
    Monster->RunSpeed = 1.f;
    Monster->WalkSpeed = 0.5f;
    ANavPoint* NearSpot = W.AddPoint(FVector(-5.f, 0.f, 50.f), "NearSpot");
    FMonsterTestWorld::Chain({A, NearSpot});
    Monster->RunAwaySpot = NearSpot;
    BeginChase();
    W.Player->IsInSafeZone = true;
    W.StepToBehaviourUpdate(Monster);
    ASSERT_EQ(StateName(Monster), "Agro::Run Away");
    ASSERT_TRUE(W.StepUntilArrived(Monster, 19));

    // Run Away changes the top level to Wander (which chooses a target); Agro's check then
    // sends Run Away in once more as its sub-state, which drops the wander route.
    W.StepToBehaviourUpdate(Monster);
    EXPECT_EQ(StateName(Monster), "Wander");
    EXPECT_EQ(Agro()->SubMachine.Current, SubState(MonsterStateId::RunAway));
    EXPECT_EQ(Monster->MoveInputScale, 1.f) << "running to the spot, not walking to a wander point";
    EXPECT_TRUE(Monster->FollowingPath);
    EXPECT_EQ(Monster->CurrentWaypoint, NearSpot->GetActorLocation());
    const int32 WanderChoices = W.RandDraws(); // start of play's, Wander's Enter at this update, ...

    // When that route ends, Wander's next update picks a wander target.
    ASSERT_TRUE(W.StepUntilArrived(Monster, 19));
    W.StepToBehaviourUpdate(Monster);
    EXPECT_EQ(StateName(Monster), "Wander");
    EXPECT_TRUE(Monster->FollowingPath);
    EXPECT_EQ(Monster->MoveInputScale, 0.5f);
    EXPECT_EQ(W.RandDraws(), WanderChoices + 1);
}

TEST_F(MonsterTransitions, DetectionIsIgnoredDuringAFlightAndNotRememberedAfterIt)
{
    Monster->RunSpeed = 1.f;
    ANavPoint* NearSpot = W.AddPoint(FVector(-5.f, 0.f, 50.f), "NearSpot");
    FMonsterTestWorld::Chain({A, NearSpot});
    Monster->RunAwaySpot = NearSpot;
    BeginChase();
    Monster->GetHurt(2.f);
    W.StepToBehaviourUpdate(Monster);
    ASSERT_EQ(StateName(Monster), "Agro::Run Away");
    Monster->PainOverThreshold = false;

    Monster->DetectPlayer();
    EXPECT_FALSE(Wander()->PlayerDetected);
    ASSERT_TRUE(W.StepUntilArrived(Monster, 19));
    W.StepToBehaviourUpdate(Monster);
    ASSERT_EQ(StateName(Monster), "Wander");
    W.StepBehaviourUpdates(Monster, 2);
    EXPECT_EQ(StateName(Monster), "Wander");
}

TEST_F(MonsterTransitions, PainWhileWanderingWaitsForAgroUnlessAnEarlierFlightResetsItOnEntry)
{
    W.BeginPlay();
    Monster->GetHurt(2.f);
    W.StepBehaviourUpdates(Monster, 2);
    EXPECT_EQ(StateName(Monster), "Wander") << "pain means nothing while wandering";

    // First Agro episode: the pain carries in, and Agro's first own update starts a flight.
    Monster->DetectPlayer();
    W.StepToBehaviourUpdate(Monster);
    EXPECT_EQ(StateName(Monster), "Agro::Run to Player");
    EXPECT_EQ(Monster->Pain, 20.f);
    W.StepToBehaviourUpdate(Monster);
    EXPECT_EQ(StateName(Monster), "Agro::Run Away");

    // End that flight: the flag is still set at the next update, so Run Away is entered
    // again, now towards A, where the monster stands; the update after that finds it arrived.
    Monster->RunAwaySpot = A;
    W.StepBehaviourUpdates(Monster, 2);
    ASSERT_EQ(StateName(Monster), "Wander");

    // Second episode: entering Agro exits Run Away a second time, which resets the pain.
    Monster->GetHurt(2.f);
    Monster->DetectPlayer();
    W.StepToBehaviourUpdate(Monster);
    EXPECT_EQ(StateName(Monster), "Agro::Run to Player");
    EXPECT_EQ(Monster->Pain, 0.f);
    EXPECT_FALSE(Monster->PainOverThreshold);
    W.StepToBehaviourUpdate(Monster);
    EXPECT_EQ(StateName(Monster), "Agro::Run to Player") << "no flight this time";
}

// --- Run to Player -> Wait to Hit Player ----------------------------------------------------------

TEST_F(MonsterTransitions, RunToPlayerReplansToWhereverThePlayerIsAtEveryUpdate)
{
    Monster->RunSpeed = 1.f;
    BeginChase();
    for (const FVector& PlayerAt : {FVector(600.f, 800.f, 100.f), FVector(-400.f, 700.f, 100.f), FVector(900.f, -600.f, 100.f)})
    {
        W.Player->SetActorLocation(PlayerAt);
        W.StepToBehaviourUpdate(Monster);
        EXPECT_EQ(StateName(Monster), "Agro::Run to Player");
        EXPECT_FLOAT_EQ(Monster->CurrentWaypoint.X, PlayerAt.X);
        EXPECT_FLOAT_EQ(Monster->CurrentWaypoint.Y, PlayerAt.Y);
        EXPECT_EQ(LastInput(), FVector::ZeroVector) << "the fresh route's start is taken at once";
    }
}

TEST_F(MonsterTransitions, ContactAfterTheReplanChangesToWaitAndStopsTheMonster)
{
    BeginChase();
    W.StepToBehaviourUpdate(Monster);
    Monster->IsIntersectingWithPlayer = true;
    W.StepToBehaviourUpdate(Monster);
    EXPECT_EQ(StateName(Monster), "Agro::Wait to Hit Player");
    EXPECT_FALSE(Monster->FollowingPath) << "Run to Player's Exit stopped the route it had just planned";
    auto* Wait = static_cast<WaitToHitPlayerState*>(SubState(MonsterStateId::WaitToHitPlayer));
    EXPECT_EQ(Wait->HitTime, W.World->GetTimeSeconds() + 0.25f);
}

// --- Wait to Hit Player -> Hit Player; Hit Player -> Wait to Hit Player -------------------------------

TEST_F(MonsterTransitions, InContactTheMonsterHitsAtEverySecondUpdate)
{
    BeginWait();
    const TArray<TPair<const char*, float>> Expected = {
        {"Agro::Hit Player", 80.f},          // 20 frames are more than 0.25 s: the wait is over
        {"Agro::Wait to Hit Player", 80.f},  // Hit Player always returns to the wait
        {"Agro::Hit Player", 60.f},
        {"Agro::Wait to Hit Player", 60.f},
        {"Agro::Hit Player", 40.f},
    };
    for (const auto& [Name, Health] : Expected)
    {
        W.StepToBehaviourUpdate(Monster);
        EXPECT_EQ(StateName(Monster), Name);
        EXPECT_EQ(W.Player->Health, Health);
    }
    EXPECT_EQ(W.Player->GetHealingResumeTime(), W.World->GetTimeSeconds() + W.Player->DelayToHealing);
}

TEST_F(MonsterTransitions, LosingContactDuringTheWaitReturnsToTheChaseWithoutAHit)
{
    BeginWait();
    auto* Wait = static_cast<WaitToHitPlayerState*>(SubState(MonsterStateId::WaitToHitPlayer));
    Wait->HitTime = W.World->GetTimeSeconds() + 100.f; // the wait is not over
    Monster->IsIntersectingWithPlayer = false;
    W.StepToBehaviourUpdate(Monster);
    EXPECT_EQ(StateName(Monster), "Agro::Run to Player");
    EXPECT_EQ(W.Player->Health, 100.f);
}

TEST_F(MonsterTransitions, AHitEnteredAndLeftInTheSameUpdateStillLands)
{
    BeginWait();
    Monster->IsIntersectingWithPlayer = false; // the wait is over, but contact is lost
    W.StepToBehaviourUpdate(Monster);
    EXPECT_EQ(StateName(Monster), "Agro::Run to Player");
    EXPECT_EQ(W.Player->Health, 80.f) << "Hit Player was entered, and left within the update";
}

class MonsterTransitionsAt100Hz : public MonsterTransitions
{
protected:
    MonsterTransitionsAt100Hz() : MonsterTransitions(100.f) {}
};

TEST_F(MonsterTransitionsAt100Hz, WhenTwentyFramesAreShorterThanTheWaitHitsComeEveryThirdUpdate)
{
    BeginWait();
    const TArray<TPair<const char*, float>> Expected = {
        {"Agro::Wait to Hit Player", 100.f}, // 0.2 s: not yet
        {"Agro::Hit Player", 80.f},
        {"Agro::Wait to Hit Player", 80.f},
        {"Agro::Wait to Hit Player", 80.f},
        {"Agro::Hit Player", 60.f},
    };
    for (const auto& [Name, Health] : Expected)
    {
        W.StepToBehaviourUpdate(Monster);
        EXPECT_EQ(StateName(Monster), Name);
        EXPECT_EQ(W.Player->Health, Health);
    }
}

// --- (start of play) -> Wander ------------------------------------------------------------------

TEST_F(MonsterTransitions, StartOfPlayEntersWanderWhichPlansTheFirstRoute)
{
    W.BeginPlay();
    EXPECT_EQ(StateName(Monster), "Wander");
    EXPECT_EQ(Monster->Player, W.Player);
    EXPECT_TRUE(Monster->FollowingPath);
    EXPECT_EQ(Monster->MoveInputScale, Monster->WalkSpeed);
    // The route's first point is the monster's own location; the rest leads to A or B.
    EXPECT_EQ(Monster->CurrentWaypoint, Monster->GetActorLocation());
    ASSERT_FALSE(Monster->RemainingPath.empty());
    const FVector Goal = Monster->RemainingPath[0];
    EXPECT_TRUE(Goal == A->GetActorLocation() || Goal == B->GetActorLocation());
    // Start of play adds one movement input straight along X.
    EXPECT_EQ(Monster->GetPendingMovementInputVector(), FVector(1.f, 0.f, 0.f));
    EXPECT_EQ(W.RandDraws(), 1);
}
} // namespace
