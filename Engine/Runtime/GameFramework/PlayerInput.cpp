#include "Runtime/GameFramework/PlayerInput.h"
#include "Runtime/Actor.h"

const FInputSettings& FPlayerInput::GetSettings() const
{
    if (!Settings) Settings = FInputSettings::GetProjectSettings();
    return *Settings;
}

bool FPlayerInput::InputKey(FName Key, EInputEvent Event)
{
    const bool bDown = Event == IE_Pressed;
    if (IsKeyDown(Key) == bDown) return false;
    SetKeyValue(Key, bDown ? 1.f : 0.f);
    PendingKeyEvents.Add({Key, Event});
    return true;
}

void FPlayerInput::InputAxis(FName Key, float Value) { SetKeyValue(Key, Value); }

namespace
{
// The value a list of (key, value) holds for Key, or null when the key is not listed.
template <typename TKeyValues> auto FindKeyValue(TKeyValues& KeyValues, FName Key) -> decltype(&KeyValues[0].second)
{
    for (auto& [Known, Held] : KeyValues)
        if (Known == Key) return &Held;
    return nullptr;
}
} // namespace

void FPlayerInput::SetKeyValue(FName Key, float Value)
{
    ++KeyValuesVersion;
    if (float* Held = FindKeyValue(KeyValues, Key)) *Held = Value;
    else KeyValues.Add({Key, Value});
}

float FPlayerInput::GetKeyValue(FName Key) const
{
    const float* Held = FindKeyValue(KeyValues, Key);
    return Held ? *Held : 0.f;
}

FStatus FPlayerInput::SetActionPressed(FName ActionName, bool bPressed)
{
    const FName Key = GetSettings().FindActionKey(ActionName);
    if (Key.IsNone()) return FError{"no key is mapped to the action '" + ActionName.ToString() + "'"};
    InputKey(Key, bPressed ? IE_Pressed : IE_Released);
    return FStatus::Ok();
}

FStatus FPlayerInput::SetAxisValue(FName AxisName, float Value)
{
    const FInputAxisKeyMapping* Mapping = GetSettings().FindAxisMappingForScript(AxisName);
    if (!Mapping) return FError{"no key is mapped to the axis '" + AxisName.ToString() + "'"};
    InputAxis(Mapping->Key, Value / Mapping->Scale);
    return FStatus::Ok();
}

void FPlayerInput::MakeAxisTable() const
{
    for (const FInputAxisKeyMapping& Mapping : GetSettings().AxisMappings)
    {
        FAxisKeys* Entry = nullptr;
        for (FAxisKeys& Known : AxisTable)
            if (Known.AxisName == Mapping.AxisName) Entry = &Known;
        if (!Entry) Entry = &AxisTable[AxisTable.Add({Mapping.AxisName, {}})];
        Entry->Keys.Add({Mapping.Key, Mapping.Scale});
    }
    bAxisTableMade = true;
}

namespace
{
// The value KeyValues holds for an axis key (0 while it holds none), remembering its place.
template <typename TAxisKey> float HeldValue(const TArray<TPair<FName, float>>& KeyValues, const TAxisKey& AxisKey)
{
    if (AxisKey.Slot < 0)
    {
        // Only the entries added since the last look can hold the key.
        for (int32 Index = AxisKey.SearchedUpTo; Index < KeyValues.Num() && AxisKey.Slot < 0; ++Index)
            if (KeyValues[Index].first == AxisKey.Key) AxisKey.Slot = Index;
        AxisKey.SearchedUpTo = KeyValues.Num();
        if (AxisKey.Slot < 0) return 0.f;
    }
    return KeyValues[AxisKey.Slot].second;
}
} // namespace

float FPlayerInput::GetAxisValue(FName AxisName) const
{
    if (!bAxisTableMade) MakeAxisTable();
    // Each axis is in the table once, so where the search starts does not matter.
    const int32 Count = AxisTable.Num();
    const FAxisKeys* Axis = nullptr;
    for (int32 Step = 1; Step <= Count && !Axis; ++Step)
    {
        int32 Index = LastAxisIndex + Step;
        if (Index >= Count) Index -= Count;
        if (AxisTable[Index].AxisName != AxisName) continue;
        Axis = &AxisTable[Index];
        LastAxisIndex = Index;
    }
    if (!Axis) return 0.f;
    if (!Axis->bValueKnown || Axis->ValueVersion != KeyValuesVersion)
    {
        // The sum runs over the axis's mappings in the settings' order, as over the whole list.
        float Value = 0.f;
        for (const FAxisKey& AxisKey : Axis->Keys) Value += HeldValue(KeyValues, AxisKey) * AxisKey.Scale;
        Axis->Value = Value;
        Axis->ValueVersion = KeyValuesVersion;
        Axis->bValueKnown = true;
    }
    return Axis->Value;
}

void FPlayerInput::ProcessInputStack(const std::function<UInputComponent*()>& GetInputComponent, AActor* ForwardUnboundTo)
{
    // Handlers may press keys themselves; those events wait for the next frame.
    const TArray<TPair<FName, EInputEvent>> Events = std::move(PendingKeyEvents);
    PendingKeyEvents.Reset();
    // Most frames have no key events, and then nothing is forwarded.
    const TWeakObjectPtr<AActor> ForwardTarget(Events.empty() ? nullptr : ForwardUnboundTo);
    for (const auto& [Key, Event] : Events)
    {
        for (const FInputActionKeyMapping& Mapping : GetSettings().ActionMappings)
        {
            if (Mapping.Key != Key) continue;
            UInputComponent* Component = GetInputComponent();
            // An action no binding takes goes to the actor's content graphs.
            if (Component && Component->DispatchAction(Mapping.ActionName, Event) > 0) continue;
            if (AActor* Target = ForwardTarget.Get()) Target->ReceiveInputAction(Mapping.ActionName, Event == IE_Pressed);
        }
    }

    const TWeakObjectPtr<UInputComponent> Component(GetInputComponent());
    if (!Component.Get()) return;
    // Held, not copied: bindings a handler adds or clears take effect from the next frame.
    const std::shared_ptr<const TArray<FInputAxisBinding>> Bindings = Component->ShareAxisBindings();
    for (const FInputAxisBinding& Binding : *Bindings)
    {
        // A handler may have unpossessed the pawn; its bindings then stop at once.
        const UInputComponent* Live = Component.Get();
        if (!Live || GetInputComponent() != Live) return;
        if (Binding.Object.Get()) Binding.Handler(GetAxisValue(Binding.AxisName));
    }
}
