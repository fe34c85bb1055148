#pragma once
// Checks the programs' command lines share: option values that name files must name one,
// counts of frames must be 1 or more, and a file written only after the play must be
// writable before the play starts, so a mistake costs no play.
#include "Assets/LoadProblems.h"

// The engine's check() macro would rewrite CLI11's Option::check; the header is read
// without it. Code that calls Option::check itself writes (Option->check)(Validator).
#pragma push_macro("check")
#undef check
#include <CLI/CLI.hpp>
#pragma pop_macro("check")

namespace FCommandOptions
{
/// Refuses an empty value ("--trace ''"): an unset shell variable would otherwise quietly
/// mean the default (no trace, the shipped level, the shipped content).
const CLI::Validator& NonEmptyName();
/// Refuses a count of frames below 1 ("--sample 0" would quietly write no samples).
const CLI::Validator& AtLeastOneFrame();
/// Refuses a file the program writes only after the play when it could not be written then:
/// it is opened as it will be, without truncating a file that exists, and a file made only
/// for the trial is removed again. "FILE: Option: cannot be written: WHY".
void CheckCanBeWritten(const FString& File, const char* Option, FLoadProblems& Problems);
} // namespace FCommandOptions
