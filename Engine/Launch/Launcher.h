#pragma once
// The `duskward` program: reads the command line, sets the content root (`--content DIR`),
// reads the collision settings, starts the engine and runs the chosen command (`run` when
// none is given). Commands: run, check, classes, and those registered through
// LauncherCommands.h. Exit codes: 0 success, 1 failure while running, 2 bad usage or input.

/// Runs the program; returns its exit code.
int RunLauncher(int Argc, const char* const* Argv);
