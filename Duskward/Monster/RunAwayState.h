#pragma once
// RunAwayState: the flight to the run-away spot. It is only ever entered as Agro's sub-state, yet
// its own transition, back to Wander once it has arrived, changes the top level it was built with.
#include "Monster/State.h"

class RunAwayState : public State
{
public:
    /// Machine: the monster's TopMachine.
    RunAwayState(AMonster* InOwner, StateMachine* InMachine);

    /// Runs to the run-away spot.
    void Enter() override;
    /// Back to Wander (on the top level) once the route is done.
    void Update() override;
    /// Stops the monster and resets its pain.
    void Exit() override;
};
