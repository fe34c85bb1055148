#pragma once
// Which physical input of the window feeds each key name of the engine's input settings:
// keyboard keys by their place on the keyboard (scancodes, so WASD stays WASD on any layout),
// mouse buttons and motion, and SDL game-controller buttons, sticks and triggers.
#include "Runtime/GameFramework/InputSettings.h"

#include <optional>

enum class EWindowInputKind : uint8
{
    Keyboard,
    MouseButton,
    MouseMotionX,
    MouseMotionY,
    MouseWheel,
    GamepadButton,
    GamepadAxis,
};

struct FWindowKey
{
    EWindowInputKind Kind = EWindowInputKind::Keyboard;
    /// SDL_Scancode, SDL mouse button, SDL_GameControllerButton or SDL_GameControllerAxis.
    int32 Code = 0;
    /// For a gamepad axis read as a button (a trigger pulled past half way).
    bool bAxisAsButton = false;
};

namespace FWindowKeys
{
/// The window's input for an engine key name, or none when the window has no such input.
std::optional<FWindowKey> Find(FName Key);
/// The engine key name of a keyboard scancode, or none for keys the settings cannot name.
FName FromScancode(int32 Scancode);
/// Every key the settings map must have a window input. The error names the file and the
/// mapping: "FILE: actionMappings[2]: key 'Keypad_Enter': ...".
FStatus CheckMappable(const FInputSettings& Settings, const FString& File);
} // namespace FWindowKeys
