#pragma once
// Runs the `duskward` program for a test and collects its exit code and both outputs.
#include "Core/CoreMinimal.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include <sys/wait.h>

struct FDuskwardRun
{
    int ExitCode = -1;
    FString Out;
    FString Err;
};

/// Runs `duskward ARGUMENTS` (already quoted as a shell would need).
inline FDuskwardRun RunDuskward(const FString& Arguments)
{
    FDuskwardRun Run;
    char ErrPath[] = "/tmp/duskward-test-stderr-XXXXXX";
    const int ErrFile = mkstemp(ErrPath);
    if (ErrFile < 0) return Run;
    close(ErrFile);
    const FString Command = FString(DUSKWARD_EXECUTABLE) + " " + Arguments + " 2>" + ErrPath;
    if (FILE* Pipe = popen(Command.c_str(), "r"))
    {
        char Buffer[4096];
        for (size_t Read; (Read = std::fread(Buffer, 1, sizeof(Buffer), Pipe)) > 0;) Run.Out.append(Buffer, Read);
        const int Status = pclose(Pipe);
        Run.ExitCode = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
    }
    std::ifstream Err(ErrPath);
    std::ostringstream Text;
    Text << Err.rdbuf();
    Run.Err = Text.str();
    std::remove(ErrPath);
    return Run;
}
