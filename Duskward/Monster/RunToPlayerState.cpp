#include "Monster/RunToPlayerState.h"

#include "Monster/Monster.h"
#include "Monster/StateIds.h"

RunToPlayerState::RunToPlayerState(AMonster* InOwner, StateMachine* InMachine) : State("Run to Player", InOwner, InMachine) {}

void RunToPlayerState::Enter() {}

void RunToPlayerState::Update()
{
    // The player moves, so the chase is planned afresh every time.
    Owner->RunToPlayer();
    if (Owner->IsIntersectingWithPlayer) ChangeTo(MonsterStateId::WaitToHitPlayer);
}

void RunToPlayerState::Exit() { Owner->StopMoving(); }
