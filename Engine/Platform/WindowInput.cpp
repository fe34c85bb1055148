/*
 * Collects device events between frames and turns them into changes of named actions and axes.
 * HandleEvent stores key values through SetKey and adds up mouse and wheel motion; TakeFrameSteps
 * reads the mapped keys through ReadKey, compares the results with what it last reported and
 * returns only the differences, actions before axes. It then clears the motion and the list of
 * taps, so it must be called just once per frame.
 */
#include "Platform/WindowInput.h"

#include <SDL.h>

#include <cmath>

namespace
{
const FName MouseXKey("MouseX");
const FName MouseYKey("MouseY");
const FName WheelKey("MouseWheelAxis");
// A trigger feeds an action once pulled past half way, as a button would.
constexpr float TriggerPressedAt = 0.5f;
} // namespace

FWindowInput::FWindowInput(std::shared_ptr<const FInputSettings> InSettings) : Settings(std::move(InSettings))
{
    for (const FInputActionKeyMapping& Mapping : Settings->ActionMappings) Actions.AddUnique(Mapping.ActionName);
    for (const FInputAxisKeyMapping& Mapping : Settings->AxisMappings) Axes.AddUnique(Mapping.AxisName);
    // Builds the reverse tables from SDL codes to engine key names. A gamepad axis can feed
    // several names, so it maps to a list; keyboard keys need no table because
    // FWindowKeys::FromScancode looks them up.
    for (const FName& Key : EKeys::GetAll())
    {
        const std::optional<FWindowKey> Window = FWindowKeys::Find(Key);
        if (!Window) continue;
        if (Window->Kind == EWindowInputKind::GamepadButton) PadButtonKeys.Add(Window->Code, Key);
        if (Window->Kind == EWindowInputKind::GamepadAxis) PadAxisKeys.FindOrAdd(Window->Code).Add(Key);
        if (Window->Kind == EWindowInputKind::MouseButton) MouseButtonKeys.Add(Window->Code, Key);
    }
}

FWindowInput::~FWindowInput()
{
    for (SDL_GameController* Pad : Gamepads) SDL_GameControllerClose(Pad);
}

void FWindowInput::SetKey(FName Key, float Value)
{
    KeyValues.Add(Key, Value);
    // The value is stored first because ReadKey reads it back. Asking as an action makes a trigger
    // count only past its threshold: a pull to 0.3 is not remembered as a press, one to 0.6 is.
    if (ReadKey(Key, true) != 0.f) PressedSinceFrame.AddUnique(Key);
}

float FWindowInput::GetKeyValue(FName Key) const
{
    const float* Found = KeyValues.Find(Key);
    return Found ? *Found : 0.f;
}

bool FWindowInput::HandleEvent(const SDL_Event& Event)
{
    switch (Event.type)
    {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    {
        const FName Key = FWindowKeys::FromScancode(Event.key.keysym.scancode);
        if (Key.IsNone()) return false;
        SetKey(Key, Event.type == SDL_KEYDOWN ? 1.f : 0.f);
        return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    {
        const FName* Key = MouseButtonKeys.Find(Event.button.button);
        if (!Key) return false;
        SetKey(*Key, Event.type == SDL_MOUSEBUTTONDOWN ? 1.f : 0.f);
        return true;
    }
    case SDL_MOUSEMOTION:
        // Screen y grows downwards; the engine's MouseY grows as the mouse moves away.
        MouseX += float(Event.motion.xrel);
        MouseY -= float(Event.motion.yrel);
        return true;
    case SDL_MOUSEWHEEL:
        Wheel += float(Event.wheel.y);
        return true;
    case SDL_CONTROLLERDEVICEADDED:
        // On arrival the event's "which" is a device index, on removal an instance ID, so the
        // removal case has to compare IDs of the open pads.
        if (SDL_GameController* Pad = SDL_GameControllerOpen(Event.cdevice.which)) Gamepads.Add(Pad);
        return false;
    case SDL_CONTROLLERDEVICEREMOVED:
        for (int32 Index = 0; Index < Gamepads.Num(); ++Index)
            if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(Gamepads[Index])) == Event.cdevice.which)
            {
                SDL_GameControllerClose(Gamepads[Index]);
                Gamepads.RemoveAt(Index);
                break;
            }
        // A pad pulled out mid-play lets go of what it held.
        for (const auto& [Code, Key] : PadButtonKeys) SetKey(Key, 0.f);
        for (const auto& [Code, Keys] : PadAxisKeys)
            for (const FName& Key : Keys) SetKey(Key, 0.f);
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    {
        const FName* Key = PadButtonKeys.Find(Event.cbutton.button);
        if (!Key) return false;
        SetKey(*Key, Event.type == SDL_CONTROLLERBUTTONDOWN ? 1.f : 0.f);
        return true;
    }
    case SDL_CONTROLLERAXISMOTION:
    {
        const TArray<FName>* Keys = PadAxisKeys.Find(Event.caxis.axis);
        if (!Keys) return false;
        // The raw range is -32768..32767, so full negative comes out just beyond -1 and is
        // clamped.
        float Value = float(Event.caxis.value) / 32767.f;
        Value = std::fmax(-1.f, std::fmin(1.f, Value));
        const bool bStick = Event.caxis.axis != SDL_CONTROLLER_AXIS_TRIGGERLEFT && Event.caxis.axis != SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
        // Triggers skip the dead zone. A stick value past it is not rescaled: 0.19 becomes 0, 0.21
        // stays 0.21.
        if (bStick && std::fabs(Value) < StickDeadZone) Value = 0.f;
        // SDL's stick y grows downwards; the engine's grows upwards (forward on the left stick).
        if (Event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY || Event.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTY) Value = -Value;
        for (const FName& Key : *Keys) SetKey(Key, Value);
        return true;
    }
    default:
        return false;
    }
}

float FWindowInput::ReadKey(const FName& Key, bool bForAction) const
{
    // Mouse and wheel totals live outside KeyValues, so these names are answered first.
    if (Key == MouseXKey) return MouseX * MouseDegreesPerPixel;
    if (Key == MouseYKey) return MouseY * MouseDegreesPerPixel;
    if (Key == WheelKey) return Wheel;
    const float Value = GetKeyValue(Key);
    if (!bForAction) return Value;
    const std::optional<FWindowKey> Window = FWindowKeys::Find(Key);
    if (Window && Window->bAxisAsButton) return Value > TriggerPressedAt ? 1.f : 0.f;
    return Value;
}

TArray<FNamedInputStep> FWindowInput::TakeFrameSteps()
{
    TArray<FNamedInputStep> Steps;
    for (const FName& Action : Actions)
    {
        bool bDown = false;
        // One active key is enough to hold an action down. A key let go and pressed again between
        // two calls leaves bDown equal to Held, so it gives no step.
        for (const FInputActionKeyMapping& Mapping : Settings->ActionMappings)
            if (Mapping.ActionName == Action && (ReadKey(Mapping.Key, true) != 0.f || PressedSinceFrame.Contains(Mapping.Key))) bDown = true;
        bool& Held = ActionHeld.FindOrAdd(Action);
        if (bDown == Held) continue;
        Held = bDown;
        Steps.Add({Action, false, bDown, 0.f});
    }
    for (const FName& Axis : Axes)
    {
        float Value = 0.f;
        // Contributions add up: two held keys scaled 1 and -1 cancel to 0, and 20 pixels of mouse
        // motion at 0.15 degrees with scale 1 give 3.
        for (const FInputAxisKeyMapping& Mapping : Settings->AxisMappings)
            if (Mapping.AxisName == Axis) Value += ReadKey(Mapping.Key, false) * Mapping.Scale;
        float& Held = AxisHeld.FindOrAdd(Axis);
        if (Value == Held) continue;
        Held = Value;
        Steps.Add({Axis, true, false, Value});
    }
    // Motion is per frame: what moved since the last frame, then nothing until it moves again.
    MouseX = MouseY = Wheel = 0.f;
    PressedSinceFrame.Empty();
    return Steps;
}

void FWindowInput::ReleaseAll()
{
    // ActionHeld and AxisHeld keep their values, because their difference from the zeroed keys is
    // what makes TakeFrameSteps emit the releases.
    for (auto& [Key, Value] : KeyValues) Value = 0.f;
    PressedSinceFrame.Empty();
    MouseX = MouseY = Wheel = 0.f;
}
