#pragma once
// The commands `duskward` always has: run, check and classes.
#include "Launch/LauncherCommands.h"

/// run [LEVEL] [--seconds S] [--fps F] [--script FILE] [--trace FILE|-] [--sample N] [--map FILE.png]
FLauncherCommand MakeRunCommand();
/// check LEVEL
FLauncherCommand MakeCheckCommand();
/// classes [--json]
FLauncherCommand MakeClassesCommand();

namespace FLauncherStartup
{
/// Problems found while the launcher read the project settings before the engine started
/// (the collision settings). Commands that read content report them with their own.
FLoadProblems& GetProblems();
} // namespace FLauncherStartup
