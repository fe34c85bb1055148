#pragma once
// WaitToHitPlayerState: the quarter second of contact before a hit.
#include "Monster/State.h"

class WaitToHitPlayerState : public State
{
public:
    /// Machine: Agro's sub-machine.
    WaitToHitPlayerState(AMonster* InOwner, StateMachine* InMachine);

    /// Sets HitTime to the world time plus the wait.
    void Enter() override;
    /// Hits once the wait has run out; back to the chase once contact is lost (both may
    /// happen in one update).
    void Update() override;
    /// Nothing.
    void Exit() override;

    /// Seconds of game time between entering and the hit.
    static constexpr float HitDelaySeconds = 0.25f;
    /// World game time (seconds) from which the hit may land; set on every Enter.
    float HitTime = 0.f;
};
