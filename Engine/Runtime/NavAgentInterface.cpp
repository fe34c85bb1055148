/*
 * Supplies the default body, so a class without an override still compiles and stops only when
 * asked for its location.
 */
#include "Runtime/NavAgentInterface.h"

FVector INavAgentInterface::GetNavAgentLocation() const { PURE_VIRTUAL(INavAgentInterface::GetNavAgentLocation); }
