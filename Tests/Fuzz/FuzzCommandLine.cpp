// The command line: the input holds the arguments, one a line, and runs through the
// launcher's parser and the command it names, in this process, with the program's output
// closed (libFuzzer's -close_fd_mask=3). The working folder is a scratch folder holding a copy
// of the shipped content and the test levels, which is also the content root: arguments name
// files there by relative paths ("Content/Maps/Default.json", "Tests/Levels/..."), and nothing
// the program writes lands outside it.
//
// What the harness refuses or bounds, so that an input can neither touch another file nor
// play for minutes:
//   - an argument that starts with "/" or holds "..", and a written file (--trace, --map) in
//     any folder but the working one;
//   - a play (no command named, or "run") lasts at most MaxSeconds of game time at most
//     MaxFps frames per second: larger values that the program would still play (up to
//     SecondsRefused and FpsRefused) are lowered to those, values beyond stay as given (the
//     program must refuse them itself), and a play without --seconds gets "--seconds 1".
//     Without a command, "run" is put first.
#include "FuzzSupport.h"
#include "Launch/BuiltinCommands.h"
#include "Launch/Launcher.h"
#include "Launch/LauncherCommands.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace
{
constexpr double MaxSeconds = 2.0;
constexpr double MaxFps = 240.0;
// Above these the program refuses the play: more than 2^53 frames at any rate from 1 frame
// per second, and more than 1,000 frames per second.
constexpr double SecondsRefused = 1e16;
constexpr double FpsRefused = 1000.0;

bool StartsWith(const FString& Text, const FString& Prefix) { return Text.compare(0, Prefix.size(), Prefix) == 0; }

/// Which commands other than run the launcher has.
bool IsOtherCommand(const FString& Word)
{
    for (const char* Builtin : {"check", "classes", "schema"})
        if (Word == Builtin) return true;
    for (const FLauncherCommand& Command : GetLauncherCommands())
        if (Command.Name == Word && Word != "run") return true;
    return false;
}

/// Lowers a number above Max (and up to Refused) to Max; other texts stay as they are.
FString Bounded(const FString& Value, double Max, double Refused)
{
    char* End = nullptr;
    const double Number = std::strtod(Value.c_str(), &End);
    if (End == Value.c_str() || *End != '\0') return Value;
    if (Number > Max && Number <= Refused) return std::to_string(Max);
    return Value;
}

/// Bounds the value of Option (given as "--opt VALUE" or "--opt=VALUE"); true when it is there.
bool BoundOption(TArray<FString>& Args, const FString& Option, double Max, double Refused)
{
    bool bFound = false;
    for (int32 Index = 0; Index < Args.Num(); ++Index)
    {
        // "--opt=" with nothing after the sign takes the next argument as its value, as
        // "--opt" does.
        if ((Args[Index] == Option || Args[Index] == Option + "=") && Index + 1 < Args.Num())
            Args[Index + 1] = Bounded(Args[Index + 1], Max, Refused), bFound = true;
        else if (StartsWith(Args[Index], Option + "=")) Args[Index] = Option + "=" + Bounded(Args[Index].substr(Option.size() + 1), Max, Refused), bFound = true;
        else if (Args[Index] == Option) bFound = true;
    }
    return bFound;
}

/// Whether the argument of a written file stays in the working folder.
bool WritesOutside(const TArray<FString>& Args)
{
    for (int32 Index = 0; Index < Args.Num(); ++Index)
        for (const FString Option : {"--trace", "--map"})
        {
            FString Value;
            if (Args[Index] == Option && Index + 1 < Args.Num()) Value = Args[Index + 1];
            else if (StartsWith(Args[Index], Option + "=")) Value = Args[Index].substr(Option.size() + 1);
            if (Value.find('/') != FString::npos) return true;
        }
    return false;
}

const FString& Workspace()
{
    static const FString Folder = [] {
        namespace fs = std::filesystem;
        FString Pattern = (fs::temp_directory_path() / "duskward-fuzz-cli-XXXXXX").string();
        if (!::mkdtemp(Pattern.data())) std::abort();
        const fs::path Root = Pattern;
        const fs::path Source = DUSKWARD_SOURCE_DIR;
        fs::copy(Source / "Content", Root / "Content", fs::copy_options::recursive);
        fs::create_directories(Root / "Tests");
        fs::copy(Source / "Tests" / "Levels", Root / "Tests" / "Levels", fs::copy_options::recursive);
        if (::chdir(Root.c_str()) != 0)
        {
            std::perror("duskward-fuzz: cannot enter the scratch folder");
            std::abort();
        }
        return (Root / "Content").string();
    }();
    return Folder;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const FString& Content = Workspace();
    TArray<FString> Args;
    FString Current;
    for (size_t Index = 0; Index < Size; ++Index)
    {
        const char Byte = char(Data[Index]);
        if (Byte == '\n') Args.Add(Current), Current.clear();
        else if (Byte == '\0') return -1;
        else Current += Byte;
    }
    if (!Current.empty()) Args.Add(Current);
    for (const FString& Arg : Args)
        if (StartsWith(Arg, "/") || Arg.find("..") != FString::npos) return -1;
    if (WritesOutside(Args)) return -1;

    bool bOther = false;
    for (const FString& Arg : Args) bOther = bOther || IsOtherCommand(Arg);
    if (!bOther)
    {
        bool bRun = false;
        for (const FString& Arg : Args) bRun = bRun || Arg == "run";
        if (!bRun) Args.Insert("run", 0);
        if (!BoundOption(Args, "--seconds", MaxSeconds, SecondsRefused)) Args.Add("--seconds"), Args.Add("1");
        BoundOption(Args, "--fps", MaxFps, FpsRefused);
    }

    // Every input starts as a fresh program would: the copy of the shipped content as the
    // content root (each launcher run gathers its own start-up problems).
    FContentPath::SetContentRoot(Content);
    TArray<const char*> Argv;
    Argv.Add("duskward");
    for (const FString& Arg : Args) Argv.Add(Arg.c_str());
    const int ExitCode = RunLauncher(int(Argv.Num()), Argv.data());
    std::fflush(stdout);
    // The launcher's exit codes: 0 done, 1 failed while running, 2 bad usage or input.
    if (ExitCode < 0 || ExitCode > 2) __builtin_trap();
    return 0;
}
