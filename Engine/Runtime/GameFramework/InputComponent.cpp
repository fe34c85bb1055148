#include "Runtime/GameFramework/InputComponent.h"
#include "CoreUObject/ObjectInitializer.h"

IMPLEMENT_ENGINE_CLASS(UInputComponent, "InputComponent", "Engine", WithInitializer, CLASS_Native | CLASS_Transient)

const char* GetInputEventName(EInputEvent Event) { return Event == IE_Pressed ? "pressed" : "released"; }

UInputComponent::UInputComponent() : UInputComponent(FObjectInitializer::Get()) {}
UInputComponent::UInputComponent(const FObjectInitializer& ObjectInitializer) : UActorComponent(ObjectInitializer) {}

FInputActionBinding& UInputComponent::AddActionBinding(FInputActionBinding Binding)
{
    ActionBindings.Add(std::move(Binding));
    return ActionBindings.Last();
}

FInputAxisBinding& UInputComponent::AddAxisBinding(FInputAxisBinding Binding)
{
    AxisBindings.Add(std::move(Binding));
    return AxisBindings.Last();
}

void UInputComponent::ClearBindings()
{
    ActionBindings.Empty();
    AxisBindings.Empty();
}

int32 UInputComponent::DispatchAction(FName ActionName, EInputEvent KeyEvent) const
{
    int32 Calls = 0;
    // A handler may add or clear bindings; work on a copy so the loop stays valid.
    const TArray<FInputActionBinding> Bindings = ActionBindings;
    for (const FInputActionBinding& Binding : Bindings)
    {
        if (Binding.ActionName != ActionName || Binding.KeyEvent != KeyEvent) continue;
        ++Calls;
        if (Binding.Object.Get()) Binding.Handler();
    }
    return Calls;
}

bool UInputComponent::HasActionBinding(FName ActionName, EInputEvent KeyEvent) const
{
    for (const FInputActionBinding& Binding : ActionBindings)
        if (Binding.ActionName == ActionName && Binding.KeyEvent == KeyEvent) return true;
    return false;
}
