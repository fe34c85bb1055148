// The behaviour framework on its own: a machine's changes, the composite's name and its
// sub-machine across episodes, with recording test states in place of the monster's.
#include "Monster/AgroState.h"
#include "Monster/StateMachine.h"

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

TEST(StateMachine, StartsEmptyAndEntersTheFirstState)
{
    FLog Log;
    StateMachine Machine;
    FRecordingState A("A", &Machine, Log);
    EXPECT_EQ(Machine.Current, nullptr);
    Machine.ChangeState(&A);
    EXPECT_EQ(Machine.Current, &A);
    EXPECT_EQ(Log, (FLog{"Enter A"}));
}

TEST(StateMachine, ExitRunsWhileTheOldStateIsCurrentAndEnterAfterTheNewOneIs)
{
    FLog Log;
    StateMachine Machine;
    FRecordingState A("A", &Machine, Log), B("B", &Machine, Log);
    Machine.ChangeState(&A);
    Machine.ChangeState(&B);
    EXPECT_EQ(Machine.Current, &B);
    EXPECT_EQ(Log, (FLog{"Enter A", "Exit A", "Enter B"}));
}

TEST(StateMachine, ChangeToTheCurrentStateExitsAndReentersIt)
{
    FLog Log;
    StateMachine Machine;
    FRecordingState A("A", &Machine, Log);
    Machine.ChangeState(&A);
    Machine.ChangeState(&A);
    EXPECT_EQ(Machine.Current, &A);
    EXPECT_EQ(Log, (FLog{"Enter A", "Exit A", "Enter A"}));
}

TEST(StateMachine, ChangeToNullExitsAndLeavesTheLevelEmpty)
{
    FLog Log;
    StateMachine Machine;
    FRecordingState A("A", &Machine, Log);
    Machine.ChangeState(&A);
    Machine.ChangeState(nullptr);
    EXPECT_EQ(Machine.Current, nullptr);
    Machine.ChangeState(nullptr);
    EXPECT_EQ(Log, (FLog{"Enter A", "Exit A"})) << "an empty level has nothing to exit";
}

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
    FComposite C;
    EXPECT_EQ(C.Agro.GetSubMachine(), &C.Agro.SubMachine);
    EXPECT_EQ(C.Agro.GetStateMachine(), &C.Agro.SubMachine) << "not the level Agro lives on";
    EXPECT_EQ(C.Agro.Machine, &C.Top);
    EXPECT_EQ(C.Agro.SubMachine.Current, nullptr);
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
