#pragma once
// WanderState: the monster walks from wander point to wander point until it has noticed the player.
#include "Monster/State.h"

class WanderState : public State
{
public:
    /// Machine: the monster's TopMachine.
    WanderState(AMonster* InOwner, StateMachine* InMachine);

    /// Chooses a wander target.
    void Enter() override;
    /// Chooses a new target once the route is done; turns to Agro once the player was noticed.
    void Update() override;
    /// Forgets the detection and stops the monster.
    void Exit() override;
    WanderState* AsWanderState() override { return this; }

    /// Set by the monster's DetectPlayer while this is the top-level state; cleared on Exit.
    bool PlayerDetected = false;
};
