#include "Monster/AgroState.h"

#include "Monster/Monster.h"
#include "Monster/StateIds.h"

AgroState::AgroState(AMonster* InOwner, StateMachine* InMachine) : State("Agro", InOwner, InMachine), SubMachine(InOwner) {}

AgroState::~AgroState() = default;

void AgroState::Enter() { SubMachine.ChangeState(InitialSubState); }

void AgroState::Update()
{
    if (SubMachine.Current) SubMachine.Current->Update();
    // Runs even when the sub-state's update has just left Agro: a flight that ended while the
    // player is still in a safe zone is sent in once more from here.
    if (Owner->PainOverThreshold || Owner->IsPlayerInSafeZone()) ChangeTo(MonsterStateId::RunAway);
}

void AgroState::Exit()
{
    // The sub-state stays recorded as current, so the next Enter exits it a second time.
    if (SubMachine.Current) SubMachine.Current->Exit();
}

std::string AgroState::GetName() const
{
    if (!SubMachine.Current) return Name;
    return Name + "::" + SubMachine.Current->GetName();
}

StateMachine* AgroState::GetStateMachine() { return &SubMachine; }

StateMachine* AgroState::GetSubMachine() { return &SubMachine; }
