#pragma once
// INavAgentInterface: an actor that moves over navigation tells where it stands for
// whatever plans its moves. Implementers override GetNavAgentLocation; the base body is a
// placeholder that stops the program, as calling an operation nobody provided must.
#include "Core/CoreMinimal.h"

class INavAgentInterface
{
public:
    virtual ~INavAgentInterface() = default;
    /// Where the agent stands, as navigation sees it.
    virtual FVector GetNavAgentLocation() const;
};
