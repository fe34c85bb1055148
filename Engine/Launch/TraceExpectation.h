#pragma once
// `duskward run ... --expect T.jsonl`: the play's trace compared, event by event, with one stored
// earlier (a replay kept as a regression test). The first difference is told in words: the
// frame, the game time, the actor, the property and the stored and new values.
#include "Launch/GameSession.h"

class FTraceExpectation : public FSessionListener
{
public:
    /// Reads the stored trace; an error says why it cannot be used.
    static TResult<std::unique_ptr<FTraceExpectation>> Open(const FString& File);

    void OnEvent(const FJson& Event) override;
    /// After the play: the first difference, or empty when the two traces are the same line for
    /// line (a stored trace that goes on past the new one differs too).
    FString Finish() const;
    /// How many stored events the play has matched so far.
    int64 GetMatched() const { return Matched; }

    /// The first difference between a stored and a new event, in words: "frame 812 (13.55 s),
    /// actor \"Player\", properties.Health: stored 80, new 60". Empty when they are the same.
    static FString DescribeDifference(const FJson& Stored, const FJson& New);

private:
    explicit FTraceExpectation(FString InFile) : File(std::move(InFile)) {}

    FString File;
    TArray<FString> Lines;
    int64 Matched = 0;
    FString Difference;
};
