#pragma once
// FEventRecorder: a session listener that keeps every trace event of a play, in order.
#include "Launch/GameSession.h"

class FEventRecorder : public FSessionListener
{
public:
    void OnEvent(const FJson& Event) override { Events.Add(Event); }

    /// The events of one kind ("set", "state", "hit", ...), in order.
    TArray<FJson> Of(const char* Kind) const
    {
        TArray<FJson> Found;
        for (const FJson& Event : Events)
            if (Event["event"] == Kind) Found.Add(Event);
        return Found;
    }

    TArray<FJson> Events;
};
