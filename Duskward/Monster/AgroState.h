#pragma once
// AgroState: the composite behaviour. It carries its own machine of sub-states (run to the
// player, wait, hit, and the flight), passes each behaviour update on to the current one and
// then decides whether the monster must flee.
#include "Monster/State.h"
#include "Monster/StateMachine.h"

class AgroState : public State
{
public:
    /// Machine is the top level it lives on; it is never consulted (see GetStateMachine).
    AgroState(AMonster* InOwner, StateMachine* InMachine);
    /// The sub-states belong to the monster and are not deleted here.
    ~AgroState() override;

    /// Changes the sub-machine to InitialSubState.
    void Enter() override;
    /// Updates the current sub-state, then sends in Run Away on pain or a player in a safe zone.
    void Update() override;
    /// Exits the current sub-state; the sub-machine keeps it as its current state.
    void Exit() override;
    /// "Agro", or "Agro::" followed by the current sub-state's name.
    std::string GetName() const override;
    /// The sub-machine's current state.
    const State* GetCurrentSubState() const override { return SubMachine.Current; }
    /// The sub-machine: a transition made by Agro itself changes its sub-state.
    StateMachine* GetStateMachine() override;
    /// The sub-machine; the monster gives it to each sub-state as its Machine.
    StateMachine* GetSubMachine();

    /// Sub-states of Agro; its Current starts null and outlives each Agro episode.
    StateMachine SubMachine;
    /// Entered on every Enter; set by the monster right after construction.
    State* InitialSubState = nullptr;
};
