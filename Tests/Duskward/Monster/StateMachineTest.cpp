// The behaviour framework on its own: a machine's changes, the composite's name and its
// sub-machine across episodes, with recording test states in place of the monster's.
#include "Monster/AgroState.h"
#include "Monster/StateIds.h"
#include "Monster/StateMachine.h"
#include "MonsterTestWorld.h"
#include "Support/CaseName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using FLog = std::vector<std::string>;

/// Records its Enter, Update and Exit, and whether it was current at that moment.
class FRecordingState : public State
{
public:
    FRecordingState(std::string InName, StateMachine* InMachine, FLog& InLog) : State(std::move(InName), nullptr, InMachine), Log(InLog) {}

    void Enter() override { Record("Enter"); }
    void Update() override { Record("Update"); }
    void Exit() override { Record("Exit"); }

private:
    void Record(const char* What)
    {
        const bool bCurrent = Machine && Machine->Current == this;
        Log.push_back(std::string(What) + " " + Name + (bCurrent ? "" : " (not current)"));
    }
    FLog& Log;
};

/// A run of changes on one machine with states A and B: each step names the state to
/// change to ('A', 'B') or none ('-').
struct FChangeCase
{
    const char* Name;
    const char* Steps;
    char Current; ///< 'A', 'B' or '-' for none, after the last step
    FLog Log;
};
void PrintTo(const FChangeCase& Case, std::ostream* Out) { *Out << Case.Name; }

class StateMachineChanges : public testing::TestWithParam<FChangeCase>
{
};

TEST_P(StateMachineChanges, ExitAndEnterRunInOrder)
{
    const FChangeCase& Case = GetParam();
    FLog Log;
    StateMachine Machine;
    FRecordingState A("A", &Machine, Log), B("B", &Machine, Log);
    EXPECT_EQ(Machine.Current, nullptr) << "a machine starts empty";
    for (const char* Step = Case.Steps; *Step; ++Step) Machine.ChangeState(*Step == 'A' ? &A : *Step == 'B' ? &B : nullptr);
    EXPECT_EQ(Machine.Current, Case.Current == 'A' ? &A : Case.Current == 'B' ? &B : nullptr);
    EXPECT_EQ(Log, Case.Log);
}

// Exit runs while the old state is still current, Enter once the new one is; a change to
// the current state leaves and enters it again; an empty level has nothing to exit.
INSTANTIATE_TEST_SUITE_P(
    Runs, StateMachineChanges,
    testing::Values(FChangeCase{"TheFirstStateIsEntered", "A", 'A', {"Enter A"}},
                    FChangeCase{"TheOldStateExitsBeforeTheNewOneEnters", "AB", 'B', {"Enter A", "Exit A", "Enter B"}},
                    FChangeCase{"TheCurrentStateExitsAndEntersAgain", "AA", 'A', {"Enter A", "Exit A", "Enter A"}},
                    FChangeCase{"NoneExitsAndLeavesTheLevelEmpty", "A--", '-', {"Enter A", "Exit A"}}),
    FCaseName());

TEST(StateMachine, StateNamesAndMachines)
{
    FLog Log;
    StateMachine Top;
    FRecordingState A("Run to Player", &Top, Log);
    EXPECT_EQ(A.GetName(), "Run to Player");
    EXPECT_EQ(A.GetStateMachine(), &Top);
}

/// An Agro composite with two recording sub-states on its sub-machine, A its initial one.
struct FComposite
{
    FLog Log;
    StateMachine Top;
    AgroState Agro{nullptr, &Top};
    FRecordingState A{"A", Agro.GetSubMachine(), Log};
    FRecordingState B{"B", Agro.GetSubMachine(), Log};
    FComposite() { Agro.InitialSubState = &A; }
};

TEST(AgroState, TransitionsOfTheCompositeChangeItsSubMachine)
{
    // Agro's own checks change the machine its GetStateMachine names, its sub-machine: Run
    // Away then runs as Agro's sub-state, and the top level stays Agro.
    FMonsterTestWorld W;
    ANavPoint* Near = W.AddPoint(FVector(0.f, 0.f, 50.f));
    ANavPoint* Far = W.AddPoint(FVector(800.f, 0.f, 50.f));
    FMonsterTestWorld::Chain({Near, Far});
    W.AddPlayer(FVector(800.f, 300.f, 100.f));
    AMonster* Monster = W.AddMonster(FVector(0.f, 0.f, 100.f), {Near, Far}, Far, 0.5f, 1.f);
    W.BeginPlay();
    Monster->DetectPlayer();
    W.StepBehaviourUpdates(Monster, 3);
    auto* Agro = static_cast<AgroState*>(Monster->GetState(MonsterStateId::Agro));
    ASSERT_EQ(Monster->TopMachine.Current, Agro);
    ASSERT_EQ(Agro->GetSubMachine()->Current, Monster->GetState(MonsterStateId::RunToPlayer));
    EXPECT_EQ(Agro->GetStateMachine(), Agro->GetSubMachine()) << "not the level Agro lives on";
    EXPECT_EQ(Agro->Machine, &Monster->TopMachine);

    Monster->PainOverThreshold = true;
    Agro->Update();
    EXPECT_EQ(Monster->TopMachine.Current, Agro) << "the top level is not changed";
    EXPECT_EQ(Agro->GetSubMachine()->Current, Monster->GetState(MonsterStateId::RunAway));
    EXPECT_EQ(StateName(Monster), "Agro::Run Away");
}

TEST(AgroState, NameWithAndWithoutASubState)
{
    FComposite C;
    EXPECT_EQ(C.Agro.GetName(), "Agro");
    C.Top.ChangeState(&C.Agro);
    EXPECT_EQ(C.Agro.GetName(), "Agro::A");
    C.Agro.SubMachine.ChangeState(nullptr);
    EXPECT_EQ(C.Agro.GetName(), "Agro");
}

TEST(AgroState, NameNestsThroughACompositeSubState)
{
    FComposite C;
    AgroState Inner(nullptr, C.Agro.GetSubMachine());
    FRecordingState Leaf("Leaf", Inner.GetSubMachine(), C.Log);
    Inner.InitialSubState = &Leaf;
    C.Agro.InitialSubState = &Inner;
    C.Top.ChangeState(&C.Agro);
    EXPECT_EQ(C.Agro.GetName(), "Agro::Agro::Leaf");
}

TEST(AgroState, ReenteringExitsTheLastSubStateASecondTime)
{
    FComposite C;
    C.Top.ChangeState(&C.Agro);
    C.Agro.SubMachine.ChangeState(&C.B);
    C.Top.ChangeState(nullptr);
    EXPECT_EQ(C.Top.Current, nullptr);
    EXPECT_EQ(C.Agro.SubMachine.Current, &C.B) << "leaving Agro keeps its sub-state";
    EXPECT_EQ(C.Agro.GetName(), "Agro::B");

    C.Top.ChangeState(&C.Agro);
    EXPECT_EQ(C.Agro.SubMachine.Current, &C.A);
    EXPECT_EQ(C.Log, (FLog{"Enter A", "Exit A", "Enter B",
                           "Exit B",              // Agro left
                           "Exit B", "Enter A"})) // Agro entered again: B's second Exit
        ;
}

TEST(AgroState, ReenteringFromTheInitialSubStateExitsAndEntersIt)
{
    FComposite C;
    C.Top.ChangeState(&C.Agro);
    C.Top.ChangeState(&C.Agro); // a change to the current state
    EXPECT_EQ(C.Log, (FLog{"Enter A", "Exit A", "Exit A", "Enter A"}));
}
} // namespace
