#pragma once
// State: one behaviour of the monster. States are plain heap objects that the monster owns;
// a state reads and drives its monster through Owner and switches the machine that its
// GetStateMachine names when it makes a transition.
#include <cstdint>
#include <string>

class AMonster;
class StateMachine;
class WanderState;

class State
{
public:
    /// Name is fixed for the state's life; Machine is the level of the hierarchy it lives on.
    State(std::string InName, AMonster* InOwner, StateMachine* InMachine);
    virtual ~State();

    State(const State&) = delete;
    State& operator=(const State&) = delete;

    /// Runs when the state becomes current.
    virtual void Enter() = 0;
    /// Runs on the current state at the behaviour cadence (every 20th monster frame).
    virtual void Update() = 0;
    /// Runs when the state stops being current.
    virtual void Exit() = 0;
    /// The state's name as a new string ("Wander"; a composite adds its sub-state's). It
    /// depends on nothing but the state and, for a composite, its current sub-state, so a
    /// name worked out once holds while those stay the same.
    virtual std::string GetName() const;
    /// A composite's current sub-state, whose name is part of this one's; none for a plain state.
    virtual const State* GetCurrentSubState() const { return nullptr; }
    /// The machine this state switches when it makes a transition.
    virtual StateMachine* GetStateMachine();
    /// This state as a wander state (the only kind that takes a detection), or none: what a
    /// dynamic_cast to WanderState answers, without searching the class hierarchy.
    virtual WanderState* AsWanderState() { return nullptr; }

    /// Set by the concrete state's constructor and never changed.
    const std::string Name;
    /// The monster that owns this state; not owned.
    AMonster* const Owner;
    /// The machine the state belongs to; not owned.
    StateMachine* const Machine;

protected:
    /// Looks the state with this id up on the owner and changes GetStateMachine() to it.
    /// The caller's Update goes on after the change, even though this state may no longer
    /// be current: later checks still run on this object.
    void ChangeTo(std::int32_t StateId);
};
