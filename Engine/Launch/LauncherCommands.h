#pragma once
// Commands of the `duskward` program besides run, check and classes. A module adds one
// through a single hook, an FLauncherCommandRegistrant (below) defined at namespace scope
// in one of its sources (Duskward/Commands/PathCommand.cpp is the example); the static
// registers the command while the program starts:
//
//     static FLauncherCommandRegistrant PathCommand("path", "Print the planner's route",
//         [](CLI::App& Command) -> FLauncherCommandHandler {
//             auto Level = std::make_shared<std::string>();
//             Command.add_option("LEVEL", *Level, "Level file")->required();
//             return [Level](const FLauncherContext& Context) -> int { ...; return 0; };
//         });
//
// Setup runs while the command line is built, before the engine starts: it adds the
// command's options and returns the handler. The handler runs once the content root is set,
// the collision settings are read and the engine has started, with what the launcher found
// on the way (FLauncherContext); it returns the exit code (0 success, 1 failure while
// running, 2 bad usage or input). A handler that needs none of it may take no argument. Errors go to standard error as
// "duskward: FILE: WHERE: WHAT" (FLauncherOutput below). Everything here is header-only, so
// a library can register a command without linking the launcher.
#include "Assets/LoadProblems.h"

// The engine's check() macro would rewrite CLI11's Option::check; the header is read
// without it. Code that calls Option::check itself writes (Option->check)(Validator).
#pragma push_macro("check")
#undef check
#include <CLI/CLI.hpp>
#pragma pop_macro("check")

#include <cstdio>
#include <functional>
#include <type_traits>

/// What the launcher hands the command it runs.
struct FLauncherContext
{
    /// Problems found while the launcher read the project settings before the engine
    /// started (the collision and input settings). The launcher reports them itself before
    /// any command but the built-in ones, which report them together with their own.
    FLoadProblems StartupProblems;
};

/// Runs a command with the launcher's context; returns the program's exit code. Made from
/// a callable taking the context, or nothing.
class FLauncherCommandHandler
{
public:
    FLauncherCommandHandler() = default;
    template <typename F>
        requires(!std::is_same_v<std::decay_t<F>, FLauncherCommandHandler>)
    FLauncherCommandHandler(F Handler)
    {
        if constexpr (std::is_invocable_r_v<int, F&, const FLauncherContext&>) Run = std::move(Handler);
        else Run = [Inner = std::move(Handler)](const FLauncherContext&) mutable { return Inner(); };
    }
    int operator()(const FLauncherContext& Context) const { return Run(Context); }
    explicit operator bool() const { return bool(Run); }

private:
    std::function<int(const FLauncherContext&)> Run;
};
/// Adds a command's options to its CLI11 sub-app and returns the handler.
using FLauncherCommandSetup = std::function<FLauncherCommandHandler(CLI::App& Command)>;

struct FLauncherCommand
{
    FString Name;
    FString Description;
    FLauncherCommandSetup Setup;
};

/// Every registered command, in registration order.
inline TArray<FLauncherCommand>& GetLauncherCommands()
{
    // Filled during static initialisation from any library; never destroyed.
    static auto& Commands = *new TArray<FLauncherCommand>;
    return Commands;
}

/// Registers a command; a name registered again replaces the earlier command. The built-in
/// commands (run, check, classes) cannot be replaced.
inline void RegisterLauncherCommand(const FString& Name, const FString& Description, FLauncherCommandSetup Setup)
{
    for (FLauncherCommand& Command : GetLauncherCommands())
    {
        if (Command.Name != Name) continue;
        Command = {Name, Description, std::move(Setup)};
        return;
    }
    GetLauncherCommands().Add({Name, Description, std::move(Setup)});
}

/// The hook by which a module adds a command to the launcher: a static of this type
/// registers one command when the program starts (see the top of this file). A module's
/// commands go in its Commands/ folder.
struct FLauncherCommandRegistrant
{
    FLauncherCommandRegistrant(const char* Name, const char* Description, FLauncherCommandSetup Setup)
    {
        RegisterLauncherCommand(Name, Description, std::move(Setup));
    }
};

namespace FLauncherOutput
{
/// The exit codes of the program.
inline constexpr int Success = 0;
inline constexpr int RunFailure = 1;
inline constexpr int BadInput = 2;

/// Prints "duskward: Message" on standard error.
inline void PrintError(const FString& Message) { std::fprintf(stderr, "duskward: %s\n", Message.c_str()); }
/// Prints every problem as an error; returns BadInput.
inline int ReportProblems(const FLoadProblems& Problems)
{
    for (const FString& Message : Problems.GetMessages()) PrintError(Message);
    return BadInput;
}
} // namespace FLauncherOutput
