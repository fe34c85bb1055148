#pragma once
// The commands `duskward` always has: run, check and classes.
#include "Launch/LauncherCommands.h"

struct FBuiltinCommand
{
    FLauncherCommand Command;
    /// Whether the command reads content, and so fails when the collision settings are broken.
    bool bReadsContent = true;
};

/// run [LEVEL] [--seconds S] [--fps F] [--script FILE] [--trace FILE|-] [--sample N]
FBuiltinCommand MakeRunCommand();
/// check LEVEL
FBuiltinCommand MakeCheckCommand();
/// classes [--json]
FBuiltinCommand MakeClassesCommand();

namespace FLauncherStartup
{
/// Problems found while the launcher read the project settings before the engine started
/// (the collision settings). Commands that read content report them with their own.
FLoadProblems& GetProblems();
} // namespace FLauncherStartup
