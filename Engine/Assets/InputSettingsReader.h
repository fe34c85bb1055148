#pragma once
// The project's input settings file, Config/Input.json under the content root: reads and
// checks it, and keeps the settings of the current content root as the ones every new
// player controller uses (the source FInputSettings::GetProjectSettings asks).
//     {"actionMappings": [{"action": "Jump", "key": "SpaceBar"}],
//      "axisMappings": [{"axis": "MoveForward", "key": "W", "scale": 1}]}
#include "Runtime/GameFramework/InputSettings.h"

namespace FInputSettingsReader
{
/// Parses settings from JSON text. Errors read "FileName: where: what".
TResult<FInputSettings> Parse(const FString& Text, const FString& FileName);
/// Reads and parses a settings file.
TResult<FInputSettings> LoadFromFile(const FString& Path);

/// The path of the project's input settings under a content root.
FString GetProjectSettingsPath(const FString& ContentRoot);
/// Loads the project's settings from a content root and makes them the ones every new
/// player controller uses. On failure nothing changes.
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
} // namespace FInputSettingsReader
