#pragma once
// The project's input settings file, Config/Input.json under the content root: reads and
// checks it, and keeps the settings of the current content root as the ones every new
// player controller uses (the source FInputSettings::GetProjectSettings asks).
//     {"actionMappings": [{"action": "Jump", "key": "SpaceBar"}],
//      "axisMappings": [{"axis": "MoveForward", "key": "W", "scale": 1}]}
// The file is read by the content reader, as every content file is: problems name the file,
// the line and the column ("FILE:LINE:COL: error: where: what"), every one of them is found.
#include "Assets/ContentJson.h"
#include "Runtime/GameFramework/InputSettings.h"

#include <optional>

namespace FInputSettingsReader
{
/// Checks the settings a parsed file holds; none, with every problem, when any is wrong.
std::optional<FInputSettings> Read(const FContentDocument& Document, FLoadProblems& Problems);
/// Parses settings from JSON text. The error holds every problem, one a line.
TResult<FInputSettings> Parse(const FString& Text, const FString& FileName);
/// Reads and checks a settings file; none, with every problem, when it cannot be used.
std::optional<FInputSettings> LoadFromFile(const FString& Path, FLoadProblems& Problems);
/// LoadFromFile with every problem in the error, one a line.
TResult<FInputSettings> LoadFromFile(const FString& Path);

/// The path of the project's input settings under a content root.
FString GetProjectSettingsPath(const FString& ContentRoot);
/// Loads the project's settings from a content root and makes them the ones every new
/// player controller uses. On failure nothing changes and the problems are added.
bool LoadProjectSettings(const FString& ContentRoot, FLoadProblems& Problems);
/// LoadProjectSettings with the problems in the error.
FStatus LoadProjectSettings(const FString& ContentRoot);
/// Replaces the project's settings (tests, tools).
void SetProjectSettings(FInputSettings Settings);
/// The project's settings. Until some were loaded or set, those of the current content
/// root are loaded on first use (and again after the content root changed); if they
/// cannot be read, the error is logged once and the settings are empty, so no key
/// reaches any binding. Launchers call LoadProjectSettings first to report bad files.
std::shared_ptr<const FInputSettings> GetProjectSettings();
/// The same, but a project file that cannot be read or parsed is an error (naming the
/// file and the place) instead of empty settings; nothing is cached on failure.
TResult<std::shared_ptr<const FInputSettings>> GetCheckedProjectSettings();
/// The same, with the file's problems added to Problems (where an entry given twice is kept
/// once, so that many users of broken settings report them once); none on failure.
std::shared_ptr<const FInputSettings> GetCheckedProjectSettings(FLoadProblems& Problems);
} // namespace FInputSettingsReader
