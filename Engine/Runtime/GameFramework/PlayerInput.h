#pragma once
// FPlayerInput: one player's key states and the queue of key presses and releases since
// the last frame, turned into action events and axis values through the input settings.
#include "Runtime/GameFramework/InputComponent.h"
#include "Runtime/GameFramework/InputSettings.h"

class AActor;

class FPlayerInput
{
public:
    /// Settings default to the project's, fetched on first use (not at construction, since
    /// class defaults are built before any content is known).
    void SetSettings(std::shared_ptr<const FInputSettings> InSettings) { Settings = std::move(InSettings); }
    const FInputSettings& GetSettings() const;

    /// A button goes down or up. Returns false when it already was in that state.
    bool InputKey(FName Key, EInputEvent Event);
    /// An analog key (stick, trigger, mouse motion) takes a value, held until changed.
    void InputAxis(FName Key, float Value);
    float GetKeyValue(FName Key) const;
    bool IsKeyDown(FName Key) const { return GetKeyValue(Key) != 0.f; }

    /// Presses or releases the key a script uses for an action (the first one mapped).
    /// Fails when no key is mapped to the action.
    FStatus SetActionPressed(FName ActionName, bool bPressed);
    /// Holds the axis at Value through the key a script uses for it (its first analog
    /// mapping, else its first), dividing by that mapping's scale. Fails when unmapped.
    FStatus SetAxisValue(FName AxisName, float Value);

    /// The sum over the axis's mappings of key value times scale.
    float GetAxisValue(FName AxisName) const;

    /// Delivers the queued key events as action events and then every axis value, to the
    /// bindings of the input component that GetInputComponent returns at each step (it may
    /// change while handlers run). Action events with no binding there go to
    /// ForwardUnboundTo's content graphs. Clears the queue.
    void ProcessInputStack(const std::function<UInputComponent*()>& GetInputComponent, AActor* ForwardUnboundTo);

    /// Key events waiting for the next frame.
    const TArray<TPair<FName, EInputEvent>>& GetPendingKeyEvents() const { return PendingKeyEvents; }

private:
    void SetKeyValue(FName Key, float Value);

    mutable std::shared_ptr<const FInputSettings> Settings;
    /// Every key that was ever given a value, with that value; looked up by name identity
    /// (a player touches only a handful of keys).
    TArray<TPair<FName, float>> KeyValues;
    TArray<TPair<FName, EInputEvent>> PendingKeyEvents;
};
