#include "Monster/State.h"

#include "Monster/Monster.h"
#include "Monster/StateMachine.h"

#include <utility>

State::State(std::string InName, AMonster* InOwner, StateMachine* InMachine)
    : Name(std::move(InName)), Owner(InOwner), Machine(InMachine)
{
}

State::~State() = default;

std::string State::GetName() const { return Name; }

StateMachine* State::GetStateMachine() { return Machine; }

void State::ChangeTo(std::int32_t StateId)
{
    State* Target = Owner->GetState(StateId);
    GetStateMachine()->ChangeState(Target);
}
