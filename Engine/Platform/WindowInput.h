#pragma once
// FWindowInput: the window's keyboard, mouse and gamepads turned into the named actions and
// axes of the input settings. Devices change state whenever SDL reports it; the game reads
// the result only at frame boundaries of the fixed step (TakeFrameSteps), as named inputs,
// exactly the way a script's "input" steps drive the player, so a play made by hand can be
// written down as such steps and replayed to the same result.
#include "Platform/WindowKeys.h"

#include <memory>

union SDL_Event;
struct _SDL_GameController;

/// One change of a named input, as a script step makes it.
struct FNamedInputStep
{
    FName Name;
    bool bAxis = false;
    /// Actions: pressed (true) or released.
    bool bPressed = false;
    /// Axes: the value held from this frame on.
    float Value = 0.f;

    bool operator==(const FNamedInputStep&) const = default;
};

class FWindowInput
{
public:
    explicit FWindowInput(std::shared_ptr<const FInputSettings> InSettings);
    ~FWindowInput();
    FWindowInput(const FWindowInput&) = delete;
    FWindowInput& operator=(const FWindowInput&) = delete;

    /// Degrees of Turn and LookUp per pixel of mouse motion.
    float MouseDegreesPerPixel = 0.15f;
    /// Stick deflections below this count as 0, so a resting stick holds the view still.
    float StickDeadZone = 0.2f;

    /// Takes one SDL event (keys, mouse, controllers coming and going). True when it was
    /// one of the game's inputs.
    bool HandleEvent(const SDL_Event& Event);
    /// What the game reads at the frame about to run: every action whose state changed
    /// (pressed or released; a key tapped between two frames presses its action for this
    /// frame and releases it at the next) and every axis whose value changed, in the settings' order of
    /// first mention. Mouse motion gathered since the last call becomes this frame's Turn
    /// and LookUp values (0 again once the mouse stops).
    TArray<FNamedInputStep> TakeFrameSteps();
    /// Lets go of every key, button and stick (pause, the window losing focus): the next
    /// TakeFrameSteps releases whatever the game still holds.
    void ReleaseAll();
    /// Whether any gamepad is open.
    bool HasGamepad() const { return !Gamepads.empty(); }

    /// A physical key's value by its engine name (tests, the debug overlay).
    float GetKeyValue(FName Key) const;

private:
    void SetKey(FName Key, float Value);
    float ReadKey(const FName& Key, bool bForAction) const;

    std::shared_ptr<const FInputSettings> Settings;
    /// The action and axis names in the settings' order of first mention.
    TArray<FName> Actions;
    TArray<FName> Axes;
    TMap<FName, float> KeyValues;
    /// Keys pressed since the last frame, even when let go again before it: a tap shorter
    /// than a frame still presses its action for one frame.
    TArray<FName> PressedSinceFrame;
    TMap<FName, bool> ActionHeld;
    TMap<FName, float> AxisHeld;
    /// Mouse motion in pixels and wheel clicks since the last frame.
    float MouseX = 0.f, MouseY = 0.f, Wheel = 0.f;
    TArray<_SDL_GameController*> Gamepads;
    /// Engine key names of the gamepad buttons and axes, by SDL code.
    TMap<int32, FName> PadButtonKeys;
    TMap<int32, TArray<FName>> PadAxisKeys;
    TMap<int32, FName> MouseButtonKeys;
};
