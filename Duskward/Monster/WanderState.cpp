#include "Monster/WanderState.h"

#include "Monster/Monster.h"
#include "Monster/StateIds.h"

WanderState::WanderState(AMonster* InOwner, StateMachine* InMachine) : State("Wander", InOwner, InMachine) {}

void WanderState::Enter() { Owner->ChooseWanderTarget(); }

void WanderState::Update()
{
    if (!Owner->FollowingPath) Owner->ChooseWanderTarget();
    // Checked after a possible new target: a detection in the same update drops that route
    // at once, through Exit.
    if (PlayerDetected) ChangeTo(MonsterStateId::Agro);
}

void WanderState::Exit()
{
    // A detection never outlives the wander it was made in.
    PlayerDetected = false;
    Owner->StopMoving();
}
