#pragma once
// Engine log: every line goes to the registered output devices (standard error by default).
// Tests add a capture device to read what the engine reported.
#include "Core/CoreTypes.h"

#include <functional>

enum class ELogVerbosity : uint8
{
    Fatal,
    Error,
    Warning,
    Display,
    Log,
};

/// Receives every log line. Devices are called in the order they were added.
class FOutputDevice
{
public:
    virtual ~FOutputDevice() = default;
    virtual void Serialize(const FString& Line, ELogVerbosity Verbosity) = 0;
};

namespace FLog
{
/// Sends a formatted line to every device.
void Printf(ELogVerbosity Verbosity, const char* Format, ...) __attribute__((format(printf, 2, 3)));
void AddDevice(FOutputDevice* Device);
void RemoveDevice(FOutputDevice* Device);
/// When false, the standard-error device stays quiet (tests and the launcher's quiet mode).
void SetStandardErrorEnabled(bool bEnabled);
} // namespace FLog

/// Stops the program with a fatal error; used for broken engine invariants, never for bad input.
[[noreturn]] void LowLevelFatalError(const char* Format, ...) __attribute__((format(printf, 1, 2)));

/// Asserts a programmer's precondition; a failure is fatal.
#define check(Expr)                                                                                    \
    do {                                                                                               \
        if (!(Expr)) LowLevelFatalError("Assertion failed: %s [%s:%d]", #Expr, __FILE__, __LINE__);   \
    } while (0)

/// Body of an engine operation that subclasses must override: calling it is fatal.
#define PURE_VIRTUAL(QualifiedName) LowLevelFatalError("Pure virtual not implemented (%s)", #QualifiedName)

#define UE_LOG(Verbosity, ...) FLog::Printf(ELogVerbosity::Verbosity, __VA_ARGS__)

/// A log device that keeps every line, for tests.
class FLogCapture : public FOutputDevice
{
public:
    FLogCapture() { FLog::AddDevice(this); }
    ~FLogCapture() override { FLog::RemoveDevice(this); }
    FLogCapture(const FLogCapture&) = delete;
    FLogCapture& operator=(const FLogCapture&) = delete;

    void Serialize(const FString& Line, ELogVerbosity) override { Text += Line; }
    /// How many times Fragment occurs in everything logged so far.
    int32 Count(const FString& Fragment) const;

    FString Text;
};
