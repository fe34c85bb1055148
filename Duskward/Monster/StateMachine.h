#pragma once
// StateMachine: one level of the monster's behaviour hierarchy. It records the current
// state and runs the exit and entry actions of a change; it does not update states itself.

class AMonster;
class State;

class StateMachine
{
public:
    /// A level with no current state, belonging to InOwner.
    explicit StateMachine(AMonster* InOwner = nullptr) : Owner(InOwner) {}
    /// Nothing to release: the states belong to the monster.
    virtual ~StateMachine() = default;

    /// Exits the current state (if any), records NewState, then enters it (if not null).
    /// A change to the current state exits and re-enters it; null leaves the level empty.
    void ChangeState(State* NewState);

    /// The owning monster; recorded for completeness, the logic never reads it.
    AMonster* Owner = nullptr;
    /// The current state, or null before the first change and after a change to null.
    State* Current = nullptr;
};
