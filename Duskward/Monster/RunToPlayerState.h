#pragma once
// RunToPlayerState: the chase. A fresh route to the player is planned at every behaviour update.
#include "Monster/State.h"

class RunToPlayerState : public State
{
public:
    /// Machine: Agro's sub-machine.
    RunToPlayerState(AMonster* InOwner, StateMachine* InMachine);

    /// Nothing: the first route is planned at the next update.
    void Enter() override;
    /// Re-plans to the player; on contact, changes to Wait to Hit Player.
    void Update() override;
    /// Stops the monster.
    void Exit() override;
};
