#include "Monster/StateMachine.h"

#include "Monster/State.h"

void StateMachine::ChangeState(State* NewState)
{
    // Exit runs while the old state is still recorded as current, Enter after the new one
    // is; both run inside this call, so a transition completes within one update.
    if (Current) Current->Exit();
    Current = NewState;
    if (NewState) NewState->Enter();
}
