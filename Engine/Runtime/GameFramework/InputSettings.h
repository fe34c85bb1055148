#pragma once
// FInputSettings: the project's input settings, which map keys to the named actions and
// axes (Config/Input.json of the content; read by Assets/InputSettingsReader.h). A window feeds key states, the headless launcher feeds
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

    bool HasAction(FName ActionName) const;
    bool HasAxis(FName AxisName) const;
    /// The key a script presses for an action: the first mapped one; none when unmapped.
    FName FindActionKey(FName ActionName) const;
    /// The mapping a script drives for an axis: the first analog key mapped to it, else
    /// the first key; null when the axis is unmapped.
    const FInputAxisKeyMapping* FindAxisMappingForScript(FName AxisName) const;

    /// The project's settings, which every new player controller uses: those of the
    /// installed source, or none mapped when there is no source.
    static std::shared_ptr<const FInputSettings> GetProjectSettings();
    /// Where the project's settings come from. The content layer installs the reader of the
    /// project's settings file (Assets/InputSettingsReader.h) when the engine library loads;
    /// the runtime itself reads no files.
    using FProjectSettingsSource = std::shared_ptr<const FInputSettings> (*)();
    static void SetProjectSettingsSource(FProjectSettingsSource Source);
};
