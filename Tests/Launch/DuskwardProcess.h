#pragma once
// Runs the built `duskward` program with arguments and collects its exit code, standard
// output and standard error (POSIX popen; the error stream goes through a temporary file),
// reads one class of its class list, and reads its JSON Lines traces and their vectors.
#include "Assets/ContentJson.h"
#include "Core/CoreMinimal.h"

#include <nlohmann/json.hpp>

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

/// The whole text of a file; empty when it cannot be read.
inline FString ReadTextFile(const FString& File)
{
    std::ostringstream Text;
    Text << std::ifstream(File).rdbuf();
    return Text.str();
}

/// Runs a shell command line and collects its exit code and both streams.
inline FProcessResult RunShellCommand(const FString& CommandLine)
{
    FProcessResult Result;
    FString ErrFile = (std::filesystem::temp_directory_path() / "duskward-stderr-XXXXXX").string();
    const int Descriptor = ::mkstemp(ErrFile.data());
    if (Descriptor < 0) return Result;
    ::close(Descriptor);
    const FString Command = "{ " + CommandLine + "\n} 2>" + ShellQuote(ErrFile);
    std::FILE* Pipe = ::popen(Command.c_str(), "r");
    if (Pipe)
    {
        char Buffer[4096];
        for (size_t Read; (Read = std::fread(Buffer, 1, sizeof(Buffer), Pipe)) > 0;) Result.Out.append(Buffer, Read);
        const int Status = ::pclose(Pipe);
        Result.ExitCode = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
    }
    Result.Err = ReadTextFile(ErrFile);
    std::filesystem::remove(ErrFile);
    return Result;
}

/// Runs DUSKWARD_EXECUTABLE with Arguments (already quoted where needed).
inline FProcessResult RunDuskward(const FString& Arguments) { return RunShellCommand(ShellQuote(DUSKWARD_EXECUTABLE) + " " + Arguments); }

/// One class of `duskward classes --json`, by name; null when the list lacks it or the
/// program failed (the test's expectations then say why).
inline nlohmann::json FindListedClass(const FString& Name)
{
    const FProcessResult Run = RunDuskward("classes --json");
    if (Run.ExitCode != 0) return nullptr;
    for (const nlohmann::json& Class : nlohmann::json::parse(Run.Out))
        if (Class["name"] == Name) return Class;
    return nullptr;
}

/// JSON Lines text (a trace), one value a line; a line that is not JSON throws.
inline TArray<FJson> ParseLines(const FString& Text)
{
    TArray<FJson> Lines;
    std::istringstream Stream(Text);
    for (FString Line; std::getline(Stream, Line);) Lines.Add(FJson::parse(Line));
    return Lines;
}

/// A trace's [x, y, z] (a location or a velocity) as a vector.
inline FVector TraceVector(const FJson& Array) { return FVector(Array[0].get<float>(), Array[1].get<float>(), Array[2].get<float>()); }

/// A file of the source tree, quoted for the shell.
inline FString SourceFile(const FString& RelativePath) { return ShellQuote(FString(DUSKWARD_SOURCE_DIR) + "/" + RelativePath); }
