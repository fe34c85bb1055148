#pragma once
// Runs the built `duskward` program with arguments and collects its exit code, standard
// output and standard error (POSIX popen; the error stream goes through a temporary file).
#include "Core/CoreMinimal.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

struct FProcessResult
{
    int ExitCode = -1;
    FString Out;
    FString Err;
};

/// One shell word: the text in single quotes.
inline FString ShellQuote(const FString& Text)
{
    FString Out = "'";
    for (const char C : Text) Out += C == '\'' ? FString("'\\''") : FString(1, C);
    return Out + "'";
}

/// Runs DUSKWARD_EXECUTABLE with Arguments (already quoted where needed).
inline FProcessResult RunDuskward(const FString& Arguments)
{
    const std::filesystem::path ErrFile =
        std::filesystem::temp_directory_path() / ("duskward-stderr-" + std::to_string(::getpid()) + "-" + std::to_string(std::rand()) + ".txt");
    const FString Command = ShellQuote(DUSKWARD_EXECUTABLE) + " " + Arguments + " 2>" + ShellQuote(ErrFile.string());
    FProcessResult Result;
    std::FILE* Pipe = ::popen(Command.c_str(), "r");
    if (!Pipe) return Result;
    char Buffer[4096];
    for (size_t Read; (Read = std::fread(Buffer, 1, sizeof(Buffer), Pipe)) > 0;) Result.Out.append(Buffer, Read);
    const int Status = ::pclose(Pipe);
    Result.ExitCode = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
    std::ostringstream Err;
    Err << std::ifstream(ErrFile).rdbuf();
    Result.Err = Err.str();
    std::filesystem::remove(ErrFile);
    return Result;
}

/// A file of the source tree, quoted for the shell.
inline FString SourceFile(const FString& RelativePath) { return ShellQuote(FString(DUSKWARD_SOURCE_DIR) + "/" + RelativePath); }
