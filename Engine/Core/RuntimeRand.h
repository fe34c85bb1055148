#pragma once
// FRuntimeRand: the game platform's C runtime `rand`, reproduced exactly so that every
// C library gives the same draws. A linear congruential generator: the state advances as
// state x 214013 + 2531011 (mod 2^32) and each draw is bits 16..30 of the new state, a
// value from 0 to 32767. Like the platform's runtime in a fresh process it starts from
// state 1. The world owns one stream (UWorld::GetRuntimeRand), so each play of a level
// starts from the same state and two worlds never share draws.
#include "Core/CoreTypes.h"

class FRuntimeRand
{
public:
    /// The largest value Rand returns (the platform's RAND_MAX).
    static constexpr int32 MaxValue = 0x7FFF;
    /// The state of a stream that was never seeded.
    static constexpr uint32 UnseededState = 1;

    /// The next value, 0 to MaxValue.
    int32 Rand()
    {
        State = State * 214013u + 2531011u;
        return static_cast<int32>((State >> 16) & 0x7FFFu);
    }
    /// Restarts the stream from Seed, as the runtime's srand does.
    void Seed(uint32 InSeed) { State = InSeed; }
    uint32 GetState() const { return State; }

private:
    uint32 State = UnseededState;
};
