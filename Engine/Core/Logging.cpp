/*
 * Formats printf-style messages into one string and hands each line to standard error and to the
 * registered devices, which share one process-wide state. Fatal errors use the same formatter but
 * write straight to standard error, even when that output is switched off, and then abort.
 */
#include "Core/Logging.h"
#include "Core/Containers.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace
{
struct FLogState
{
    TArray<FOutputDevice*> Devices;
    bool bStandardError = true;
};

FLogState& State()
{
    // Never deleted, so objects destroyed at program exit can still log or remove their device.
    static FLogState& Instance = *new FLogState;
    return Instance;
}

FString FormatV(const char* Format, va_list Args)
{
    // Measuring the text uses up a va_list, so the first pass works on a copy and Args stays fresh
    // for the second. A negative length, meaning a format error, gives an empty string.
    va_list Copy;
    va_copy(Copy, Args);
    const int Length = std::vsnprintf(nullptr, 0, Format, Copy);
    va_end(Copy);
    FString Out(Length > 0 ? static_cast<size_t>(Length) : 0, '\0');
    if (Length > 0) std::vsnprintf(Out.data(), Out.size() + 1, Format, Args);
    return Out;
}

void Dispatch(const FString& Line, ELogVerbosity Verbosity)
{
    auto& S = State();
    if (S.bStandardError)
    {
        std::fputs(Line.c_str(), stderr);
        if (Line.empty() || Line.back() != '\n') std::fputc('\n', stderr);
    }
    // Loops over a copy, so a device may add or remove devices from Serialize without invalidating
    // the iteration.
    for (FOutputDevice* Device : TArray<FOutputDevice*>(S.Devices)) Device->Serialize(Line, Verbosity);
}
} // namespace

void FLog::Printf(ELogVerbosity Verbosity, const char* Format, ...)
{
    va_list Args;
    va_start(Args, Format);
    const FString Line = FormatV(Format, Args);
    va_end(Args);
    Dispatch(Line, Verbosity);
}

void FLog::AddDevice(FOutputDevice* Device) { State().Devices.Add(Device); }
void FLog::RemoveDevice(FOutputDevice* Device) { State().Devices.Remove(Device); }
void FLog::SetStandardErrorEnabled(bool bEnabled) { State().bStandardError = bEnabled; }

void LowLevelFatalError(const char* Format, ...)
{
    va_list Args;
    va_start(Args, Format);
    const FString Line = FormatV(Format, Args);
    va_end(Args);
    std::fprintf(stderr, "Fatal error: %s\n", Line.c_str());
    std::fflush(stderr);
    std::abort();
}

int32 FLogCapture::Count(const FString& Fragment) const
{
    // An empty fragment matches everywhere and would advance the search by zero, so the loop below
    // would never end.
    if (Fragment.empty()) return 0;
    int32 Found = 0;
    // Resumes after the whole match, so overlapping ones are not counted: "aa" occurs twice in
    // "aaaa".
    for (size_t At = Text.find(Fragment); At != FString::npos; At = Text.find(Fragment, At + Fragment.size())) ++Found;
    return Found;
}
