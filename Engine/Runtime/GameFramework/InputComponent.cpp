#include "Runtime/GameFramework/InputComponent.h"
#include "CoreUObject/ClassReflection.h"
#include "CoreUObject/ObjectInitializer.h"

IMPLEMENT_REFLECTED_CLASS(UInputComponent, EnginePackage)
{
    Desc.ConfigName = "Engine";
    Desc.ClassFlags = CLASS_Native | CLASS_Transient;
}

const char* GetInputEventName(EInputEvent Event) { return Event == IE_Pressed ? "pressed" : "released"; }

UInputComponent::UInputComponent() : UInputComponent(FObjectInitializer::Get()) {}
UInputComponent::UInputComponent(const FObjectInitializer& ObjectInitializer) : UActorComponent(ObjectInitializer) {}

FInputActionBinding& UInputComponent::AddActionBinding(FInputActionBinding Binding)
{
    TArray<FInputActionBinding>& List = Writable(ActionBindings);
    List.Add(std::move(Binding));
    return List.Last();
}

FInputAxisBinding& UInputComponent::AddAxisBinding(FInputAxisBinding Binding)
{
    TArray<FInputAxisBinding>& List = Writable(AxisBindings);
    List.Add(std::move(Binding));
    return List.Last();
}

void UInputComponent::ClearBindings()
{
    // A dispatch in progress keeps the lists it holds; this component starts new ones.
    ActionBindings = std::make_shared<TArray<FInputActionBinding>>();
    AxisBindings = std::make_shared<TArray<FInputAxisBinding>>();
}

int32 UInputComponent::DispatchAction(FName ActionName, EInputEvent KeyEvent) const
{
    int32 Calls = 0;
    // A handler may add or clear bindings; holding the list keeps this loop on the bindings
    // as they were when the event came.
    const std::shared_ptr<const TArray<FInputActionBinding>> Bindings = ActionBindings;
    for (const FInputActionBinding& Binding : *Bindings)
    {
        if (Binding.ActionName != ActionName || Binding.KeyEvent != KeyEvent) continue;
        ++Calls;
        if (Binding.Object.Get()) Binding.Handler();
    }
    return Calls;
}

static const TClassQueue<UInputComponent> QueuedClasses;
