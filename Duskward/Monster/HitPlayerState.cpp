#include "Monster/HitPlayerState.h"

#include "Monster/Monster.h"
#include "Monster/StateIds.h"

HitPlayerState::HitPlayerState(AMonster* InOwner, StateMachine* InMachine) : State("Hit Player", InOwner, InMachine) {}

void HitPlayerState::Enter() { Owner->HurtPlayer(); }

void HitPlayerState::Update() { ChangeTo(MonsterStateId::WaitToHitPlayer); }

void HitPlayerState::Exit() {}
