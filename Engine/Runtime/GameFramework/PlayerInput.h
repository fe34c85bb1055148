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
    void SetSettings(std::shared_ptr<const FInputSettings> InSettings)
    {
        Settings = std::move(InSettings);
        AxisTable.Reset();
        bAxisTableMade = false;
        LastAxisIndex = -1;
    }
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
    /// One key of an axis, with the place its value holds in KeyValues once it has one.
    struct FAxisKey
    {
        FName Key;
        float Scale = 1.f;
        /// Index into KeyValues, or -1 while the key has no value there.
        mutable int32 Slot = -1;
        /// KeyValues[0, SearchedUpTo) is known not to hold the key.
        mutable int32 SearchedUpTo = 0;
    };
    /// The mappings of one axis, in the settings' order (the order of the sum).
    struct FAxisKeys
    {
        FName AxisName;
        TArray<FAxisKey> Keys;
        /// The sum as of KeyValues' change ValueVersion, once worked out.
        mutable float Value = 0.f;
        mutable uint64 ValueVersion = 0;
        mutable bool bValueKnown = false;
    };

    void SetKeyValue(FName Key, float Value);
    /// Fills AxisTable from the settings.
    void MakeAxisTable() const;

    /// Held as const: settings do not change once a player uses them (SetSettings replaces them).
    mutable std::shared_ptr<const FInputSettings> Settings;
    /// Every key that was ever given a value, with that value; looked up by name identity
    /// (a player touches only a handful of keys). Entries are only added, never moved or
    /// removed, so the axis table may remember where a key's value is.
    TArray<TPair<FName, float>> KeyValues;
    /// Counts the values given to keys: an axis's sum is a function of KeyValues alone, so
    /// one worked out since the last value was given still holds.
    uint64 KeyValuesVersion = 0;
    /// The settings' axis mappings grouped by axis, so that an axis value looks at its own
    /// keys only; made from Settings on first use, dropped when the settings change.
    mutable TArray<FAxisKeys> AxisTable;
    mutable bool bAxisTableMade = false;
    /// Where in AxisTable the last axis asked for was: the pawn's bindings ask for the axes
    /// in the same order every frame, mostly the order of the settings, so the search for
    /// the next starts after it.
    mutable int32 LastAxisIndex = -1;
    TArray<TPair<FName, EInputEvent>> PendingKeyEvents;
};
