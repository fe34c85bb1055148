/*
 * Translates between the key names used in input settings and SDL's input codes. One table, built
 * on first use, holds two maps: name to window input, which Find reads, and keyboard scancode back
 * to name, which FromScancode reads. Letters and digits are generated in loops, and the other keys
 * come from a fixed list. CheckMappable runs a settings object's mappings through Find, so a key
 * becomes mappable only by having an entry in the table.
 */
#include "Platform/WindowKeys.h"

#include <SDL.h>

namespace
{
struct FKeyEntry
{
    const char* Name;
    FWindowKey Key;
};

constexpr FWindowKey Keyboard(SDL_Scancode Code) { return {EWindowInputKind::Keyboard, int32(Code), false}; }
constexpr FWindowKey Mouse(int32 Button) { return {EWindowInputKind::MouseButton, Button, false}; }
constexpr FWindowKey PadButton(SDL_GameControllerButton Button) { return {EWindowInputKind::GamepadButton, int32(Button), false}; }
// The flag travels with the axis code, so one physical axis can be listed both as an analogue
// value and as a button.
constexpr FWindowKey PadAxis(SDL_GameControllerAxis Axis, bool bAsButton = false) { return {EWindowInputKind::GamepadAxis, int32(Axis), bAsButton}; }

// Each trigger appears twice with the same axis code: Gamepad_LeftTriggerAxis keeps the analogue
// reading, while Gamepad_LeftTrigger sets bAxisAsButton. Mouse motion and the wheel are told apart
// by Kind alone, so their Code stays 0.
const FKeyEntry NamedKeys[] = {
    {"SpaceBar", Keyboard(SDL_SCANCODE_SPACE)},
    {"LeftShift", Keyboard(SDL_SCANCODE_LSHIFT)},
    {"RightShift", Keyboard(SDL_SCANCODE_RSHIFT)},
    {"LeftControl", Keyboard(SDL_SCANCODE_LCTRL)},
    {"RightControl", Keyboard(SDL_SCANCODE_RCTRL)},
    {"LeftAlt", Keyboard(SDL_SCANCODE_LALT)},
    {"RightAlt", Keyboard(SDL_SCANCODE_RALT)},
    {"Tab", Keyboard(SDL_SCANCODE_TAB)},
    {"Enter", Keyboard(SDL_SCANCODE_RETURN)},
    {"Escape", Keyboard(SDL_SCANCODE_ESCAPE)},
    {"BackSpace", Keyboard(SDL_SCANCODE_BACKSPACE)},
    {"Up", Keyboard(SDL_SCANCODE_UP)},
    {"Down", Keyboard(SDL_SCANCODE_DOWN)},
    {"Left", Keyboard(SDL_SCANCODE_LEFT)},
    {"Right", Keyboard(SDL_SCANCODE_RIGHT)},
    {"LeftMouseButton", Mouse(SDL_BUTTON_LEFT)},
    {"RightMouseButton", Mouse(SDL_BUTTON_RIGHT)},
    {"MiddleMouseButton", Mouse(SDL_BUTTON_MIDDLE)},
    {"MouseX", {EWindowInputKind::MouseMotionX, 0, false}},
    {"MouseY", {EWindowInputKind::MouseMotionY, 0, false}},
    {"MouseWheelAxis", {EWindowInputKind::MouseWheel, 0, false}},
    {"Gamepad_LeftX", PadAxis(SDL_CONTROLLER_AXIS_LEFTX)},
    {"Gamepad_LeftY", PadAxis(SDL_CONTROLLER_AXIS_LEFTY)},
    {"Gamepad_RightX", PadAxis(SDL_CONTROLLER_AXIS_RIGHTX)},
    {"Gamepad_RightY", PadAxis(SDL_CONTROLLER_AXIS_RIGHTY)},
    {"Gamepad_LeftTriggerAxis", PadAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT)},
    {"Gamepad_RightTriggerAxis", PadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT)},
    {"Gamepad_LeftTrigger", PadAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, true)},
    {"Gamepad_RightTrigger", PadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, true)},
    {"Gamepad_FaceButton_Bottom", PadButton(SDL_CONTROLLER_BUTTON_A)},
    {"Gamepad_FaceButton_Right", PadButton(SDL_CONTROLLER_BUTTON_B)},
    {"Gamepad_FaceButton_Left", PadButton(SDL_CONTROLLER_BUTTON_X)},
    {"Gamepad_FaceButton_Top", PadButton(SDL_CONTROLLER_BUTTON_Y)},
    {"Gamepad_LeftShoulder", PadButton(SDL_CONTROLLER_BUTTON_LEFTSHOULDER)},
    {"Gamepad_RightShoulder", PadButton(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER)},
    {"Gamepad_LeftThumbstick", PadButton(SDL_CONTROLLER_BUTTON_LEFTSTICK)},
    {"Gamepad_RightThumbstick", PadButton(SDL_CONTROLLER_BUTTON_RIGHTSTICK)},
    {"Gamepad_Special_Left", PadButton(SDL_CONTROLLER_BUTTON_BACK)},
    {"Gamepad_Special_Right", PadButton(SDL_CONTROLLER_BUTTON_START)},
    {"Gamepad_DPad_Up", PadButton(SDL_CONTROLLER_BUTTON_DPAD_UP)},
    {"Gamepad_DPad_Down", PadButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN)},
    {"Gamepad_DPad_Left", PadButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT)},
    {"Gamepad_DPad_Right", PadButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)},
};

// ByScancode holds keyboard entries only, because codes are unique only within one kind: a mouse
// button and a gamepad button can share a number.
struct FTable
{
    TMap<FName, FWindowKey> ByName;
    TMap<int32, FName> ByScancode;

    FTable()
    {
        // Fills both maps together, so that a generated key can be found from either side.
        auto AddKeyboard = [this](const FString& Name, SDL_Scancode Code) {
            ByName.Add(FName(Name), Keyboard(Code));
            ByScancode.Add(int32(Code), FName(Name));
        };
        // Relies on SDL numbering its letter scancodes consecutively from A: 'D' becomes
        // SDL_SCANCODE_A + 3.
        for (char Letter = 'A'; Letter <= 'Z'; ++Letter) AddKeyboard(FString(1, Letter), SDL_Scancode(SDL_SCANCODE_A + (Letter - 'A')));
        // SDL numbers the digit row 1..9 then 0.
        static const char* const Digits[] = {"One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine", "Zero"};
        // Only the index ties a name to its code, so Digits must keep scancode order: index 9
        // pairs "Zero" with SDL_SCANCODE_1 + 9, which is SDL_SCANCODE_0.
        for (int32 Index = 0; Index < 10; ++Index) AddKeyboard(Digits[Index], SDL_Scancode(SDL_SCANCODE_1 + Index));
        for (const FKeyEntry& Entry : NamedKeys)
        {
            ByName.Add(FName(Entry.Name), Entry.Key);
            // Without this test, mouse and gamepad codes would enter the scancode map and be
            // mistaken for keyboard keys.
            if (Entry.Key.Kind == EWindowInputKind::Keyboard) ByScancode.Add(Entry.Key.Code, FName(Entry.Name));
        }
    }
};

const FTable& Table()
{
    // A local static is built by the first call, even if several threads arrive at once, and stays
    // unchanged afterwards, so the pointers the lookups get into it remain valid.
    static const FTable Keys;
    return Keys;
}
} // namespace

std::optional<FWindowKey> FWindowKeys::Find(FName Key)
{
    const FWindowKey* Found = Table().ByName.Find(Key);
    if (!Found) return std::nullopt;
    return *Found;
}

FName FWindowKeys::FromScancode(int32 Scancode)
{
    const FName* Found = Table().ByScancode.Find(Scancode);
    // A default FName stands for a scancode without a name.
    return Found ? *Found : FName();
}

FStatus FWindowKeys::CheckMappable(const FInputSettings& Settings, const FString& File)
{
    const auto Refuse = [&](const char* List, int32 Index, FName Key) {
        return FError{File + ": " + List + "[" + std::to_string(Index) + "]: key '" + Key.ToString() +
                      "': the window has no keyboard key, mouse input or gamepad control of that name"};
    };
    // Action mappings are checked before axis mappings and the first unknown key ends the check,
    // so one error is reported at a time. The index in the message counts from 0 within its own
    // list.
    for (int32 Index = 0; Index < Settings.ActionMappings.Num(); ++Index)
        if (!Find(Settings.ActionMappings[Index].Key)) return Refuse("actionMappings", Index, Settings.ActionMappings[Index].Key);
    for (int32 Index = 0; Index < Settings.AxisMappings.Num(); ++Index)
        if (!Find(Settings.AxisMappings[Index].Key)) return Refuse("axisMappings", Index, Settings.AxisMappings[Index].Key);
    // An empty status means success, which is also the result when both lists are empty.
    return {};
}
