/*
 * Holds the table of known keys and answers which key or mapping stands for a named action or
 * axis. The table is built on first use and then shared by the EKeys functions; the axis lookup
 * consults it to prefer analog keys. Lookups walk the mapping arrays in order, so the order of
 * mappings decides between several candidates. Project settings come from an installed source
 * function, with an empty set as the fallback.
 */
#include "Runtime/GameFramework/InputSettings.h"

namespace
{

struct FKeyInfo
{
    const char* Name;
    bool bAnalog;
};

// A gamepad trigger appears under two names, an analog one ending in Axis and a plain button, so
// mappings can choose between its travel and a press.
const FKeyInfo NamedKeys[] = {
    {"SpaceBar", false}, {"LeftShift", false}, {"RightShift", false}, {"LeftControl", false}, {"RightControl", false},
    {"LeftAlt", false}, {"RightAlt", false}, {"Tab", false}, {"Enter", false}, {"Escape", false}, {"BackSpace", false},
    {"Up", false}, {"Down", false}, {"Left", false}, {"Right", false},
    {"LeftMouseButton", false}, {"RightMouseButton", false}, {"MiddleMouseButton", false},
    {"MouseX", true}, {"MouseY", true}, {"MouseWheelAxis", true},
    {"Gamepad_LeftX", true}, {"Gamepad_LeftY", true}, {"Gamepad_RightX", true}, {"Gamepad_RightY", true},
    {"Gamepad_LeftTriggerAxis", true}, {"Gamepad_RightTriggerAxis", true},
    {"Gamepad_FaceButton_Bottom", false}, {"Gamepad_FaceButton_Right", false}, {"Gamepad_FaceButton_Left", false},
    {"Gamepad_FaceButton_Top", false}, {"Gamepad_LeftShoulder", false}, {"Gamepad_RightShoulder", false},
    {"Gamepad_LeftTrigger", false}, {"Gamepad_RightTrigger", false}, {"Gamepad_LeftThumbstick", false},
    {"Gamepad_RightThumbstick", false}, {"Gamepad_Special_Left", false}, {"Gamepad_Special_Right", false},
    {"Gamepad_DPad_Up", false}, {"Gamepad_DPad_Down", false}, {"Gamepad_DPad_Left", false}, {"Gamepad_DPad_Right", false},
};

// Keeps the names twice: All preserves the order of adding (letters, digits, then NamedKeys),
// while Analog gives lookup by name. Both are filled through Add, which keeps them in step.
struct FKeyTable
{
    TArray<FName> All;
    TMap<FName, bool> Analog;

    FKeyTable()
    {
        auto Add = [this](const FString& Name, bool bAnalog) {
            All.Add(FName(Name));
            Analog.Add(FName(Name), bAnalog);
        };
        for (char Letter = 'A'; Letter <= 'Z'; ++Letter) Add(FString(1, Letter), false);
        static const char* const Digits[] = {"Zero", "One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine"};
        for (const char* Digit : Digits) Add(Digit, false);
        for (const FKeyInfo& Key : NamedKeys) Add(Key.Name, Key.bAnalog);
    }
};

const FKeyTable& Keys()
{
    static const FKeyTable Table;
    return Table;
}

} // namespace

bool EKeys::IsKnown(FName Key) { return Keys().Analog.Contains(Key); }

bool EKeys::IsAnalog(FName Key)
{
    // An unknown key is absent from the map and counts as not analog.
    const bool* Found = Keys().Analog.Find(Key);
    return Found && *Found;
}

const TArray<FName>& EKeys::GetAll() { return Keys().All; }

bool FInputSettings::HasAction(FName ActionName) const { return !FindActionKey(ActionName).IsNone(); }

bool FInputSettings::HasAxis(FName AxisName) const { return FindAxisMappingForScript(AxisName) != nullptr; }

FName FInputSettings::FindActionKey(FName ActionName) const
{
    for (const FInputActionKeyMapping& Mapping : ActionMappings)
        if (Mapping.ActionName == ActionName) return Mapping.Key;
    return NAME_None;
}

const FInputAxisKeyMapping* FInputSettings::FindAxisMappingForScript(FName AxisName) const
{
    const FInputAxisKeyMapping* First = nullptr;
    // With MoveForward mapped to W, then S, then Gamepad_LeftY, W is remembered as First, S is
    // passed over and the Gamepad_LeftY mapping is returned; without that last mapping the loop
    // ends and W is returned.
    for (const FInputAxisKeyMapping& Mapping : AxisMappings)
    {
        if (Mapping.AxisName != AxisName) continue;
        // An analog key carries any value as it is; a button would be held at a fraction.
        if (EKeys::IsAnalog(Mapping.Key)) return &Mapping;
        if (!First) First = &Mapping;
    }
    return First;
}


namespace
{
// A function-local static lets a source be installed while other files' statics are still being
// initialised, without depending on their order.
FInputSettings::FProjectSettingsSource& ProjectSource()
{
    static FInputSettings::FProjectSettingsSource Source = nullptr;
    return Source;
}
} // namespace

void FInputSettings::SetProjectSettingsSource(FProjectSettingsSource Source) { ProjectSource() = Source; }

std::shared_ptr<const FInputSettings> FInputSettings::GetProjectSettings()
{
    // The source is asked again on each call, so whether the settings are reread or shared is its
    // decision.
    if (const FProjectSettingsSource Source = ProjectSource()) return Source();
    static const auto NoMappings = std::make_shared<const FInputSettings>();
    return NoMappings;
}
