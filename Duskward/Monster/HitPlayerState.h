#pragma once
// HitPlayerState: one hit on the player, then back to waiting.
#include "Monster/State.h"

class HitPlayerState : public State
{
public:
    /// Machine: Agro's sub-machine.
    HitPlayerState(AMonster* InOwner, StateMachine* InMachine);

    /// The player takes one hit.
    void Enter() override;
    /// Back to Wait to Hit Player.
    void Update() override;
    /// Nothing.
    void Exit() override;
};
