#pragma once
// Session listeners for the command line: the JSON Lines trace (one event per line, exactly
// as the session reports it) and the short human timeline `duskward run` prints.
#include "Launch/GameSession.h"

#include <cstdio>

class FTraceWriter : public FSessionListener
{
public:
    /// Writes to Out, which the caller opened and closes.
    explicit FTraceWriter(std::FILE* InOut) : Out(InOut) {}
    void OnEvent(const FJson& Event) override;
    /// False once a line could not be written.
    bool IsGood() const { return Out && !std::ferror(Out); }

private:
    std::FILE* Out;
};

class FTimeline : public FSessionListener
{
public:
    explicit FTimeline(std::FILE* InOut) : Out(InOut) {}
    /// Prints the event's line, except the end of the match, which waits for Flush: what the
    /// frame's watchers tell of that frame (the hit that killed the player) comes first.
    void OnEvent(const FJson& Event) override;
    /// Prints the lines held back; called once a frame has been watched.
    void Flush();
    /// One timeline line for an event ("   1.000  M0  call GetHurt(deltaSeconds=0.5)"),
    /// or empty for events the timeline leaves out (samples, held input axes).
    static FString FormatEvent(const FJson& Event);

private:
    std::FILE* Out;
    TArray<FString> Held;
};

/// Sends every event to each listener in turn.
class FListenerFanout : public FSessionListener
{
public:
    void Add(FSessionListener& Listener) { Listeners.Add(&Listener); }
    void OnEvent(const FJson& Event) override
    {
        for (FSessionListener* Listener : Listeners) Listener->OnEvent(Event);
    }

private:
    TArray<FSessionListener*> Listeners;
};
