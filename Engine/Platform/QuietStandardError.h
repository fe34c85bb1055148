#pragma once
// FQuietStandardError: standard error sent to /dev/null for the life of the object.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

/// Standard error closed for a while: the libraries under SDL (ALSA with no sound device, the
/// video drivers SDL probes with no display) print lines of their own, where the window says
/// once, in its own words, what is missing (SDL_GetError keeps the reason).
class FQuietStandardError
{
public:
    FQuietStandardError()
    {
        std::fflush(stderr);
        Saved = ::dup(STDERR_FILENO);
        const int Null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (Saved >= 0 && Null >= 0) ::dup2(Null, STDERR_FILENO);
        if (Null >= 0) ::close(Null);
    }
    ~FQuietStandardError()
    {
        if (Saved < 0) return;
        std::fflush(stderr);
        ::dup2(Saved, STDERR_FILENO);
        ::close(Saved);
    }
    FQuietStandardError(const FQuietStandardError&) = delete;
    FQuietStandardError& operator=(const FQuietStandardError&) = delete;

private:
    int Saved = -1;
};
