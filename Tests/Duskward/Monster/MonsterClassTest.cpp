// The monster and its third-person base: their defaults, the registry of behaviour states,
// and their destruction. (Their reflection is the class contract, Classes.golden.json.)
#include "CoreUObject/Field.h"
#include "CoreUObject/PropertyAccess.h"
#include "CoreUObject/WeakObjectPtr.h"
#include "Monster/AgroState.h"
#include "Monster/ThirdPersonCharacter.h"
#include "MonsterTestWorld.h"

#include <gtest/gtest.h>

namespace
{
TEST(ThirdPersonCharacter, Defaults)
{
    FTestWorld World;
    auto* Character = World.Spawn<AThirdPersonCharacter>(FVector(0.f, 0.f, 100.f));
    EXPECT_EQ(Character->BaseLookUpRate, 0.f);
    EXPECT_TRUE(Character->PrimaryActorTick.bCanEverTick);
    EXPECT_FALSE(Character->bUseControllerRotationPitch);
    EXPECT_FALSE(Character->bUseControllerRotationYaw);
    EXPECT_FALSE(Character->bUseControllerRotationRoll);
}

TEST(ThirdPersonCharacter, AControllersRotationNeverTurnsIt)
{
    FTestWorld World;
    World.SpawnBox(FVector(0.f, 0.f, -10.f), FVector(1000.f, 1000.f, 10.f));
    auto* Character = World.AddPlayer<AThirdPersonCharacter>(FVector(0.f, 0.f, 100.f));
    auto* Controller = Cast<APlayerController>(Character->GetController());
    ASSERT_NE(Controller, nullptr);
    // Pitch, yaw and roll are all different from zero, so if the character followed the controller
    // on even one axis, the exact comparison with ZeroRotator would fail.
    Controller->SetControlRotation(FRotator(30.f, 90.f, 10.f));
    Controller->AddYawInput(45.f);
    World.Step(5);
    EXPECT_EQ(Character->GetActorRotation(), FRotator::ZeroRotator);
}

TEST(Monster, ConstructionDefaults)
{
    FMonsterTestWorld W;
    auto* Monster = W.World.Spawn<AMonster>(FVector(0.f, 0.f, 100.f));
    EXPECT_TRUE(Monster->PrimaryActorTick.bCanEverTick);
    EXPECT_TRUE(Monster->GetActorEnableCollision());
    // With no route the flags read "on the final waypoint" and "not following". FollowingPath is
    // therefore the one that tells whether a route is active; OnFinalWaypoint alone does not.
    EXPECT_TRUE(Monster->OnFinalWaypoint);
    EXPECT_FALSE(Monster->FollowingPath);
    EXPECT_FALSE(Monster->PainOverThreshold);
    EXPECT_FALSE(Monster->IsIntersectingWithPlayer);
    EXPECT_FALSE(Monster->InSafeZone);
    EXPECT_EQ(Monster->FrameCounter, 0u);
    EXPECT_EQ(Monster->Pain, 0.f);
    EXPECT_EQ(Monster->WalkSpeed, 0.f);
    EXPECT_EQ(Monster->RunSpeed, 0.f);
    EXPECT_TRUE(Monster->WanderPoints.empty());
    EXPECT_TRUE(Monster->RemainingPath.empty());
    EXPECT_EQ(Monster->TopMachine.Owner, Monster);
    EXPECT_EQ(Monster->TopMachine.Current, nullptr) << "no behaviour before start of play";
    EXPECT_EQ(StateName(Monster), "");
}

// Walks a table of id, name and owning machine. Three states belong to the monster's top machine
// and three to the machine nested in the Agro state, so the Agro state has to be found first to
// have the address that the last three rows expect.
TEST(Monster, RegistersTheSixStatesUnderTheirIdsAndMachines)
{
    FMonsterTestWorld W;
    auto* Monster = W.World.Spawn<AMonster>();
    // The map is read with at() and not with GetState, because GetState inserts an entry for an
    // absent id and would spoil the size check below.
    auto* Agro = dynamic_cast<AgroState*>(Monster->States.at(MonsterStateId::Agro));
    ASSERT_NE(Agro, nullptr);
    struct FCase
    {
        int32 Id;
        const char* Name;
        StateMachine* Machine;
    };
    const FCase Cases[] = {
        {MonsterStateId::Wander, "Wander", &Monster->TopMachine},
        {MonsterStateId::RunAway, "Run Away", &Monster->TopMachine},
        {MonsterStateId::Agro, "Agro", &Monster->TopMachine},
        {MonsterStateId::RunToPlayer, "Run to Player", Agro->GetSubMachine()},
        {MonsterStateId::WaitToHitPlayer, "Wait to Hit Player", Agro->GetSubMachine()},
        {MonsterStateId::HitPlayer, "Hit Player", Agro->GetSubMachine()},
    };
    // The table lists each expected id once, so an equal size plus a successful at() for each row
    // means the registry holds these ids and no others.
    ASSERT_EQ(Monster->States.size(), std::size(Cases));
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        State* Found = Monster->States.at(Case.Id);
        ASSERT_NE(Found, nullptr);
        EXPECT_EQ(Found->Name, Case.Name);
        EXPECT_EQ(Found->Owner, Monster);
        EXPECT_EQ(Found->Machine, Case.Machine);
        EXPECT_EQ(Monster->GetState(Case.Id), Found);
    }
    // The nested machine knows where it will start but has no current state yet, just like the top
    // machine before start of play.
    EXPECT_EQ(Agro->InitialSubState, Monster->States.at(MonsterStateId::RunToPlayer));
    EXPECT_EQ(Agro->SubMachine.Owner, Monster);
    EXPECT_EQ(Agro->SubMachine.Current, nullptr);
}

// GetState on an unknown id returns null and leaves a null entry behind. Ids 3 and -1 are both
// absent at first, so the registry grows from 6 entries to 8. Code that walks States must
// therefore expect null values.
TEST(Monster, AnAbsentIdIsAddedWithoutAState)
{
    FMonsterTestWorld W;
    auto* Monster = W.World.Spawn<AMonster>();
    EXPECT_FALSE(Monster->States.contains(3));
    EXPECT_EQ(Monster->GetState(3), nullptr);
    ASSERT_TRUE(Monster->States.contains(3)) << "find-or-insert";
    EXPECT_EQ(Monster->States.at(3), nullptr);
    EXPECT_EQ(Monster->GetState(-1), nullptr);
    EXPECT_EQ(Monster->States.size(), 8u);
}

/// Counts its destruction; does nothing else.
class FCountedState : public State
{
public:
    // The counter is held by reference, so it must outlive the state. The tests declare it outside
    // the block that holds the world, because the state may be deleted as late as the world's own
    // teardown.
    FCountedState(AMonster* InOwner, int& InDestroyed) : State("Counted", InOwner, nullptr), Destroyed(InDestroyed) {}
    ~FCountedState() override { ++Destroyed; }
    void Enter() override {}
    void Update() override {}
    void Exit() override {}

private:
    int& Destroyed;
};

TEST(Monster, DestructionDeletesEachStateOnceAndSkipsEmptyEntries)
{
    int DestroyedLow = 0, DestroyedHigh = 0;
    {
        FMonsterTestWorld W;
        auto* Monster = W.World.Spawn<AMonster>();
        // The registry takes ownership of the raw pointer: the monster deletes it, and the test
        // must not. Ids 3 and 9 are free, so no built-in state is overwritten and leaked.
        Monster->States[3] = new FCountedState(Monster, DestroyedLow);
        Monster->States[9] = new FCountedState(Monster, DestroyedHigh);
        // This lookup is made for its side effect: it leaves a null entry under id 7, between the
        // two counted states, which the monster's cleanup has to step over.
        EXPECT_EQ(Monster->GetState(7), nullptr);
        W.BeginPlay();
        Monster->Destroy();
        W.Step();
        EXPECT_EQ(W.World->FindActorByName("M0"), nullptr);
        // The counters are read while the world still exists, so the deletions are known to come
        // from destroying the monster and not from tearing the world down.
        EXPECT_EQ(DestroyedLow, 1);
        EXPECT_EQ(DestroyedHigh, 1);
    }
    // Leaving the world deletes nothing a second time (the sanitizer build checks the six
    // built-in states the same way).
    EXPECT_EQ(DestroyedLow, 1);
    EXPECT_EQ(DestroyedHigh, 1);
}

// Ends the world while the monster holds a route, a nested state and a player to chase. The
// counter and the weak pointers live outside the block, so they can report afterwards what was
// freed.
TEST(Monster, AWorldTornDownMidChaseFreesEverything)
{
    int StatesDeleted = 0;
    TWeakObjectPtr<AMonster> MonsterRef;
    TWeakObjectPtr<ADuskwardCharacter> PlayerRef;
    TWeakObjectPtr<ANavPoint> GoalRef;
    {
        FMonsterTestWorld W;
        ANavPoint* A = W.AddPoint(FVector(0.f, 0.f, 50.f));
        ANavPoint* B = W.AddPoint(FVector(800.f, 0.f, 50.f));
        FMonsterTestWorld::Chain({A, B});
        ADuskwardCharacter* Player = W.AddPlayer(FVector(800.f, 300.f, 100.f));
        AMonster* Monster = W.AddMonster(FVector(0.f, 0.f, 100.f), {A, B}, B, 0.5f, 1.f);
        // A state beside the six, under the unused id: it tells when the registry is deleted.
        Monster->States[3] = new FCountedState(Monster, StatesDeleted);
        W.BeginPlay();
        // Detection is triggered by hand, so the chase does not depend on how the monster would
        // notice the player. The asserts after the three behaviour updates make sure that the
        // teardown really happens mid-chase.
        Monster->DetectPlayer();
        W.StepBehaviourUpdates(Monster, 3);
        ASSERT_EQ(StateName(Monster), "Agro::Run to Player");
        ASSERT_TRUE(Monster->FollowingPath) << "torn down in the middle of a route";
        MonsterRef = Monster;
        PlayerRef = Player;
        GoalRef = B;
        // Nothing has been deleted up to here, so the single deletion counted after the block
        // belongs to the world's teardown.
        EXPECT_EQ(StatesDeleted, 0);
    }
    EXPECT_EQ(StatesDeleted, 1) << "the monster and its states go with the world";
    EXPECT_FALSE(MonsterRef.IsValid());
    EXPECT_FALSE(PlayerRef.IsValid()) << "the chased player";
    EXPECT_FALSE(GoalRef.IsValid()) << "the points of its route";
}
} // namespace
