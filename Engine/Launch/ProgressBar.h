#pragma once
// FProgressBar: a one-line bar for plays that take a while, redrawn in place with a carriage
// return and wiped when the play ends, so the summary that follows starts on a clean line.
// Short plays never show it: it appears only once the play has taken ShowAfter.
#include "Core/CoreMinimal.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

class FProgressBar
{
public:
    using FClock = std::chrono::steady_clock;

    using FNow = FClock::time_point (*)();

    /// Draws to Out (none: draws nothing) for a play of Total steps. Now reads the clock
    /// (tests give their own).
    FProgressBar(int64 InTotal, std::FILE* InOut, FClock::duration InShowAfter = std::chrono::seconds(2), FNow InNow = &FClock::now)
        : Total(InTotal), Out(InTotal > 0 ? InOut : nullptr), ShowAfter(InShowAfter), Now(InNow), Start(InNow())
    {
    }
    ~FProgressBar() { Clear(); }
    FProgressBar(const FProgressBar&) = delete;
    FProgressBar& operator=(const FProgressBar&) = delete;

    /// Done of Total steps are finished; redraws at most ten times a second.
    void Update(int64 Done)
    {
        if (!Out) return;
        const FClock::time_point Time = Now();
        if (Time - Start < ShowAfter || (bDrawn && Time - LastDraw < RedrawEvery)) return;
        LastDraw = Time;
        const double Fraction = std::clamp(double(Done) / double(Total), 0.0, 1.0);
        const int Filled = int(Fraction * Width);
        std::fprintf(Out, "\r[%s%s] %3d%%", FString(size_t(Filled), '#').c_str(), FString(size_t(Width - Filled), '-').c_str(),
                     int(Fraction * 100.0));
        std::fflush(Out);
        bDrawn = true;
    }
    /// Wipes the bar, if it was drawn.
    void Clear()
    {
        if (!bDrawn) return;
        std::fprintf(Out, "\r%s\r", FString(size_t(Width + 8), ' ').c_str());
        std::fflush(Out);
        bDrawn = false;
    }

    static constexpr int Width = 40;

private:
    static constexpr std::chrono::milliseconds RedrawEvery{100};
    int64 Total;
    std::FILE* Out;
    FClock::duration ShowAfter;
    FNow Now;
    FClock::time_point Start;
    FClock::time_point LastDraw;
    bool bDrawn = false;
};
