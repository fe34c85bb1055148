#pragma once
// FInputSettings: the project's input settings, which map keys to the named actions and
// axes (Content/Config/Input.json). A window feeds key states, the headless launcher feeds
// the same keys from a script; both reach the bindings only through these mappings.
#include "Core/CoreMinimal.h"

#include <memory>

/// A key feeds an action: pressing it raises the action's pressed event, releasing it
/// the released event.
struct FInputActionKeyMapping
{
    FName ActionName;
    FName Key;
};

/// A key feeds an axis: the axis value is the sum of each mapped key's value times Scale.
struct FInputAxisKeyMapping
{
    FName AxisName;
    FName Key;
    float Scale = 1.f;
};

/// Keys the engine knows, and whether each is analog (a stick, a trigger, mouse motion).
namespace EKeys
{
bool IsKnown(FName Key);
bool IsAnalog(FName Key);
/// Every known key name, in a fixed order.
const TArray<FName>& GetAll();
} // namespace EKeys

class FInputSettings
{
public:
    /// Mappings in file order; the order decides which key a script drives.
    TArray<FInputActionKeyMapping> ActionMappings;
    TArray<FInputAxisKeyMapping> AxisMappings;

    /// Parses settings from JSON text. Errors read "FileName: where: what".
    static TResult<FInputSettings> Parse(const FString& Text, const FString& FileName);
    /// Reads and parses a settings file.
    static TResult<FInputSettings> LoadFromFile(const FString& Path);

    bool HasAction(FName ActionName) const;
    bool HasAxis(FName AxisName) const;
    /// The key a script presses for an action: the first mapped one; none when unmapped.
    FName FindActionKey(FName ActionName) const;
    /// The mapping a script drives for an axis: the first analog key mapped to it, else
    /// the first key; null when the axis is unmapped.
    const FInputAxisKeyMapping* FindAxisMappingForScript(FName AxisName) const;

    /// The path of the project's input settings under a content root.
    static FString GetProjectSettingsPath(const FString& ContentRoot);
    /// Loads the project's settings from a content root and makes them the ones every new
    /// player controller uses. On failure nothing changes.
    static FStatus LoadProjectSettings(const FString& ContentRoot);
    /// Replaces the project's settings (tests, tools).
    static void SetProjectSettings(FInputSettings Settings);
    /// The project's settings. Until some were loaded or set, those of the current content
    /// root are loaded on first use (and again after the content root changed); if they
    /// cannot be read, the error is logged once and the settings are empty, so no key
    /// reaches any binding. Launchers call LoadProjectSettings first to report bad files.
    static std::shared_ptr<const FInputSettings> GetProjectSettings();
    /// The same, but a project file that cannot be read or parsed is an error (naming the
    /// file and the place) instead of empty settings; nothing is cached on failure.
    static TResult<std::shared_ptr<const FInputSettings>> GetCheckedProjectSettings();
};
