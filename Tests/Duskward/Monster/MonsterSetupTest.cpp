// What a level must give a monster: a set-up that lacks its path planner, its run-away
// spot, every wander point or the player's character, from the start or by losing it during
// play. The monster then stands still, never reads through the missing reference, and its
// level check names what is missing.
#include "CoreUObject/PropertyAccess.h"
#include "MonsterTestWorld.h"
#include "Support/CaseName.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using DuskTests::PrintTo;

/// The shared fixture: two wander points, a run-away spot, the player and one monster.
class MonsterSetup : public FLinkedPointsMonsterTest
{
};

// --- Incomplete set-up ------------------------------------------------------------------------------

struct FSetupCase
{
    const char* Name;
    // Runs on a monster that is fully wired but not yet finished spawning, so a case takes away
    // one thing and the check can be held to one problem.
    std::function<void(FMonsterTestWorld&, AMonster&)> Break;
    const char* Problem;
};

// Builds its own world instead of using the shared fixture, whose AddMonster finishes the spawn
// before a test could break the set-up.
class MonsterIncompleteSetup : public testing::TestWithParam<FSetupCase>
{
};

TEST_P(MonsterIncompleteSetup, StandsStillAndTheCheckNamesWhatIsMissing)
{
    const FSetupCase& Case = GetParam();
    FMonsterTestWorld W;
    ANavPoint* A = W.AddPoint(FVector(0.f, 0.f, 50.f), "A");
    ANavPoint* B = W.AddPoint(FVector(800.f, 0.f, 50.f), "B");
    FMonsterTestWorld::Chain({A, B});
    W.AddPlayer(FVector(400.f, 400.f, 100.f));
    auto* Monster = W.World.SpawnDeferred<AMonster>(FVector(0.f, 0.f, 100.f), FRotator::ZeroRotator, "M0");
    Monster->PathPlanner = W.Planner;
    Monster->WanderPoints = {B};
    Monster->RunAwaySpot = A;
    // Full speed, so a monster that did act would clearly leave its place within the simulated
    // time.
    Monster->WalkSpeed = 1.f;
    Monster->RunSpeed = 1.f;
    Case.Break(W, *Monster);
    W.World->FinishSpawningActor(Monster);

    TArray<FString> Problems;
    Monster->CheckForErrors(Problems);
    ASSERT_EQ(Problems.Num(), 1);
    EXPECT_NE(Problems[0].find(Case.Problem), FString::npos) << Problems[0];

    W.BeginPlay();
    // Detection and pain arrive although no state was ever entered; neither call may depend on a
    // running behaviour.
    Monster->DetectPlayer();
    Monster->GetHurt(5.f);
    // Three seconds at 60 Hz are 180 frames, or nine behaviour periods of 20, so a late start
    // would show as well.
    W.World.Simulate(3.f);
    EXPECT_EQ(StateName(Monster), "") << "the behaviour never started";
    EXPECT_FALSE(Monster->FollowingPath);
    // The monster was spawned above the origin, so the horizontal size of its location is the
    // distance it has moved.
    EXPECT_LT(Monster->GetActorLocation().Size2D(), 10.f) << "only start of play's one nudge";
    // Null in the two cases that take the player away; there is then no health to compare.
    if (W.Player)
    {
        EXPECT_EQ(W.Player->Health, 100.f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MonsterIncompleteSetup,
    testing::Values(FSetupCase{"NoPathPlanner", [](FMonsterTestWorld&, AMonster& M) { M.PathPlanner = nullptr; }, "PathPlanner is not set"},
                    FSetupCase{"NoRunAwaySpot", [](FMonsterTestWorld&, AMonster& M) { M.RunAwaySpot = nullptr; }, "RunAwaySpot is not set"},
                    FSetupCase{"NoWanderPoints", [](FMonsterTestWorld&, AMonster& M) { M.WanderPoints.Empty(); }, "WanderPoints holds no point"},
                    FSetupCase{"NoPlayerCharacter",
                               [](FMonsterTestWorld& W, AMonster&) {
                                   W.Controller->UnPossess();
                                   W.Player->Destroy();
                                   // Cleared so that the health check at the end of the test is
                                   // skipped instead of reading a destroyed character.
                                   W.Player = nullptr;
                               },
                               "no player character"},
                    FSetupCase{"ThePlayersPawnIsNotADuskwardCharacter",
                               [](FMonsterTestWorld& W, AMonster&) {
                                   // A plain ACharacter takes over the controller. The earlier
                                   // player character is not destroyed, yet it must not count as
                                   // the player once it is no longer possessed.
                                   W.Controller->Possess(W.World.Spawn<ACharacter>(FVector(400.f, -400.f, 100.f)));
                                   W.Player = nullptr;
                               },
                               "no player character"}),
    FCaseName());

TEST_F(MonsterSetup, ACompleteSetupHasNoProblems)
{
    TArray<FString> Problems;
    Monster->CheckForErrors(Problems);
    EXPECT_TRUE(Problems.empty());
    W.BeginPlay();
    Monster->CheckForErrors(Problems);
    EXPECT_TRUE(Problems.empty());
}

TEST_F(MonsterSetup, AMonsterStartsOnceABlueprintCompletesItsSetup)
{
    // Taken away after spawning but before play, so start of play already finds the set-up
    // incomplete.
    Monster->RunAwaySpot = nullptr;
    W.BeginPlay();
    // Thirty frames are longer than one 20-frame period, so at least one update falls due without
    // starting the behaviour.
    W.Step(30);
    EXPECT_EQ(StateName(Monster), "");
    ASSERT_TRUE(SetPropertyValue(Monster, "RunAwaySpot", static_cast<UObject*>(A)));
    // One frame with the spot back must be enough to enter Wander and plan its route.
    W.Step();
    EXPECT_EQ(StateName(Monster), "Wander");
    EXPECT_TRUE(Monster->FollowingPath);
}

TEST_F(MonsterSetup, APlayerDestroyedMidChaseLeavesTheMonsterStandingAndUnharmed)
{
    Monster->RunSpeed = 1.f;
    W.BeginPlay();
    Monster->DetectPlayer();
    // The first update leaves Wander without a route, and the second plans the one to the player.
    W.StepBehaviourUpdates(Monster, 2);
    ASSERT_EQ(StateName(Monster), "Agro::Run to Player");
    ASSERT_TRUE(Monster->FollowingPath);
    // Contact and the safe zone would each change the state if they were acted on. They are set
    // just after an update, and the player is gone before the next one, so the unchanged state
    // below shows that neither was used.
    Monster->IsIntersectingWithPlayer = true;
    W.Player->IsInSafeZone = true;

    W.Player->Destroy();
    W.Step(); // the character is freed at the end of this frame
    W.Player = nullptr;
    EXPECT_EQ(Monster->GetPlayer(), nullptr);
    EXPECT_FALSE(Monster->IsPlayerInSafeZone());
    W.World.Simulate(3.f);
    EXPECT_FALSE(Monster->FollowingPath);
    EXPECT_EQ(StateName(Monster), "Agro::Run to Player") << "its behaviour is held, not run without a player";
    Monster->HurtPlayer(); // and a hit goes nowhere
    // Called directly, past the held behaviour, to show that the method itself plans no route
    // without a player.
    Monster->RunToPlayer();
    EXPECT_FALSE(Monster->FollowingPath);
    TArray<FString> Problems;
    Monster->CheckForErrors(Problems);
    ASSERT_EQ(Problems.Num(), 1);
    EXPECT_NE(Problems[0].find("no player character"), FString::npos);
}

TEST_F(MonsterSetup, ALevelThatLosesAReferenceDuringPlayStopsTheMonsterUntilItIsBack)
{
    Monster->WalkSpeed = 1.f;
    W.BeginPlay();
    W.Step(10);
    ASSERT_TRUE(Monster->FollowingPath);
    ASSERT_TRUE(SetPropertyValue(Monster, "RunAwaySpot", static_cast<UObject*>(nullptr)));
    // About the eleventh frame of play, between the updates of the first and the twenty-first, so
    // the stop cannot wait for a behaviour update.
    W.Step();
    EXPECT_FALSE(Monster->FollowingPath);
    // The monster's frame counter has to keep running while it is held: this helper waits on the
    // counter and has no frame limit.
    W.StepBehaviourUpdates(Monster, 2);
    EXPECT_FALSE(Monster->FollowingPath) << "no new wander target either";
    ASSERT_TRUE(SetPropertyValue(Monster, "RunAwaySpot", static_cast<UObject*>(A)));
    // The old route was dropped, so Wander sees no route at its next update and chooses a target,
    // without being entered afresh.
    W.StepToBehaviourUpdate(Monster);
    EXPECT_TRUE(Monster->FollowingPath) << "Wander picks a target again";
    EXPECT_EQ(StateName(Monster), "Wander");
}

struct FDestroyedCase
{
    const char* Name;
    bool bInFlight;
    std::function<AActor*(AMonster&, ANavPoint* WanderPoint)> Victim;
    const char* Problem;
};

// Adds the parameter through WithParamInterface because MonsterSetup already derives from
// testing::Test.
class MonsterDestroyedReference : public MonsterSetup, public testing::WithParamInterface<FDestroyedCase>
{
};

TEST_P(MonsterDestroyedReference, StopsTheMonsterWithoutReadingThroughIt)
{
    const FDestroyedCase& Case = GetParam();
    Monster->WalkSpeed = 0.5f;
    Monster->RunSpeed = 1.f;
    // With B as the sole wander point, destroying it leaves no other target to fall back on.
    Monster->WanderPoints = {B};
    W.BeginPlay();
    if (Case.bInFlight)
    {
        Monster->DetectPlayer();
        W.StepBehaviourUpdates(Monster, 2);
        // Two seconds at 10 pain per second give 20, above the threshold of 10, so the next update
        // starts the flight. The chase has by then carried the monster away from A, its run-away
        // spot, so there is a way to run.
        Monster->GetHurt(2.f);
        W.StepToBehaviourUpdate(Monster);
        ASSERT_EQ(StateName(Monster), "Agro::Run Away");
    }
    W.Step(3);
    ASSERT_TRUE(Monster->FollowingPath);
    const std::string Before = StateName(Monster);

    Case.Victim(*Monster, B)->Destroy();
    W.Step(); // freed at the end of this frame; the level's references to it are cleared
    W.StepBehaviourUpdates(Monster, 3);
    EXPECT_FALSE(Monster->FollowingPath);
    // A flight without a route normally counts as arrived and returns to Wander, so an unchanged
    // name shows that the state was not updated.
    EXPECT_EQ(StateName(Monster), Before) << "the behaviour is held";
    TArray<FString> Problems;
    Monster->CheckForErrors(Problems);
    bool bNamed = false;
    for (const FString& Problem : Problems) bNamed = bNamed || Problem.find(Case.Problem) != FString::npos;
    EXPECT_TRUE(bNamed) << Case.Problem;
}

// Destroying the wander point clears its entry but keeps the array's length of one, so the
// expected message names index 0, unlike that of the emptied array above.
INSTANTIATE_TEST_SUITE_P(
    Cases, MonsterDestroyedReference,
    testing::Values(FDestroyedCase{"RunAwaySpotDuringTheFlight", true, [](AMonster& M, ANavPoint*) -> AActor* { return M.RunAwaySpot; },
                                   "RunAwaySpot is not set"},
                    FDestroyedCase{"PathPlannerDuringTheFlight", true, [](AMonster& M, ANavPoint*) -> AActor* { return M.PathPlanner; },
                                   "PathPlanner is not set"},
                    FDestroyedCase{"TheOnlyWanderPointWhileWandering", false, [](AMonster&, ANavPoint* WanderPoint) -> AActor* { return WanderPoint; },
                                   "WanderPoints[0] is empty"}),
    FCaseName());
} // namespace
