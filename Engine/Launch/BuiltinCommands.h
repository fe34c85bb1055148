#pragma once
// The commands `duskward` always has: run, check, classes, schema, report, help and completion.
#include "Launch/LauncherCommands.h"

/// run [LEVEL] [--seconds S] [--fps F] [--script FILE] [--trace FILE|-] [--sample N [--only A,B] [--props X,Y]] [--map FILE.png] [--report FILE.html]
FLauncherCommand MakeRunCommand();
/// check LEVEL
FLauncherCommand MakeCheckCommand();
/// classes [--all] [--json]
FLauncherCommand MakeClassesCommand();
/// schema level|script
FLauncherCommand MakeSchemaCommand();
/// report TRACE.jsonl -o FILE.html [--level FILE]
FLauncherCommand MakeReportCommand();
/// help [COMMAND]
FLauncherCommand MakeHelpCommand();
/// completion bash
FLauncherCommand MakeCompletionCommand();

