#include "Monster/WaitToHitPlayerState.h"

#include "Monster/Monster.h"
#include "Monster/StateIds.h"

WaitToHitPlayerState::WaitToHitPlayerState(AMonster* InOwner, StateMachine* InMachine)
    : State("Wait to Hit Player", InOwner, InMachine)
{
}

void WaitToHitPlayerState::Enter() { HitTime = Owner->GetGameTimeInSeconds() + HitDelaySeconds; }

void WaitToHitPlayerState::Update()
{
    if (Owner->GetGameTimeInSeconds() >= HitTime) ChangeTo(MonsterStateId::HitPlayer);
    // Tested whatever the first check did: a hit that lands as contact is lost is followed
    // at once by the return to the chase.
    if (!Owner->IsIntersectingWithPlayer) ChangeTo(MonsterStateId::RunToPlayer);
}

void WaitToHitPlayerState::Exit() {}
