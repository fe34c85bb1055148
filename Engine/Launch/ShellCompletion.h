#pragma once
// Shell completion for the `duskward` program, made by walking the command line's own
// definition (its CLI11 app: the commands, their options and arguments), so that it never
// falls behind the commands it completes.
#include "Launch/LauncherCommands.h"

namespace FShellCompletion
{
/// A bash completion script for Program, the top-level app named ProgramName: after
/// `source <(duskward completion bash)`, Tab completes the commands, each command's options,
/// file names for FILE values and arguments, and the listed choices of arguments that have them.
FString MakeBashScript(const CLI::App& Program, const FString& ProgramName);
} // namespace FShellCompletion
