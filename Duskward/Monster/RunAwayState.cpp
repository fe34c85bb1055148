#include "Monster/RunAwayState.h"

#include "Monster/Monster.h"
#include "Monster/StateIds.h"

RunAwayState::RunAwayState(AMonster* InOwner, StateMachine* InMachine) : State("Run Away", InOwner, InMachine) {}

void RunAwayState::Enter() { Owner->RunToRunAwaySpot(); }

void RunAwayState::Update()
{
    // Machine is the top level, although this state runs under Agro: arriving ends Agro.
    if (!Owner->FollowingPath) ChangeTo(MonsterStateId::Wander);
}

void RunAwayState::Exit()
{
    Owner->StopMoving();
    Owner->ResetPain();
}
