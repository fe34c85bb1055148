#pragma once
// UInputComponent: a pawn's table of input bindings. Actions are bound by name and key
// event to handlers without arguments; axes are bound by name to handlers that take the
// axis value. The player controller calls them every frame, before the pawn ticks.
#include "Runtime/ActorComponent.h"
#include "CoreUObject/WeakObjectPtr.h"

#include <functional>
#include <memory>
#include <type_traits>

enum EInputEvent : uint8
{
    IE_Pressed,
    IE_Released,
};

/// Word for a key event ("pressed", "released").
const char* GetInputEventName(EInputEvent Event);

/// One action binding: the handler runs when a key mapped to ActionName sees KeyEvent.
struct FInputActionBinding
{
    FName ActionName;
    EInputEvent KeyEvent = IE_Pressed;
    TWeakObjectPtr<UObject> Object;
    std::function<void()> Handler;
};

/// One axis binding: the handler receives the axis value every frame (0 when idle).
struct FInputAxisBinding
{
    FName AxisName;
    TWeakObjectPtr<UObject> Object;
    std::function<void(float)> Handler;
};

class UInputComponent : public UActorComponent
{
    DECLARE_CLASS(UInputComponent, UActorComponent)
public:
    UInputComponent();
    explicit UInputComponent(const FObjectInitializer& ObjectInitializer);

    /// Binds a member function of Object (any of its classes' members) to an action event.
    template <typename UserClass>
    FInputActionBinding& BindAction(FName ActionName, EInputEvent KeyEvent, UserClass* Object, std::type_identity_t<void (UserClass::*)()> Func)
    {
        check(Object && Func);
        return AddActionBinding({ActionName, KeyEvent, Object, [Object, Func]() { (Object->*Func)(); }});
    }
    /// Binds a member function of Object that takes the axis value.
    template <typename UserClass>
    FInputAxisBinding& BindAxis(FName AxisName, UserClass* Object, std::type_identity_t<void (UserClass::*)(float)> Func)
    {
        check(Object && Func);
        return AddAxisBinding({AxisName, Object, [Object, Func](float Value) { (Object->*Func)(Value); }});
    }

    FInputActionBinding& AddActionBinding(FInputActionBinding Binding);
    FInputAxisBinding& AddAxisBinding(FInputAxisBinding Binding);
    void ClearBindings();

    /// Bindings in the order they were made.
    const TArray<FInputActionBinding>& GetActionBindings() const { return *ActionBindings; }
    const TArray<FInputAxisBinding>& GetAxisBindings() const { return *AxisBindings; }
    /// The axis bindings as they are now, kept as they are for the holder while handlers
    /// add or clear bindings (which then go to a fresh list); taking them copies nothing.
    std::shared_ptr<const TArray<FInputAxisBinding>> ShareAxisBindings() const { return AxisBindings; }

    /// Calls every live handler bound to this action event, in binding order; returns
    /// how many bindings take it (those of destroyed objects, not called, included).
    int32 DispatchAction(FName ActionName, EInputEvent KeyEvent) const;

private:
    /// Shared with a dispatch in progress: a change while it runs is made to a copy, so
    /// the bindings being called stay alive and unchanged.
    template <typename T> static TArray<T>& Writable(std::shared_ptr<TArray<T>>& List)
    {
        if (List.use_count() > 1) List = std::make_shared<TArray<T>>(*List);
        return *List;
    }
    std::shared_ptr<TArray<FInputActionBinding>> ActionBindings = std::make_shared<TArray<FInputActionBinding>>();
    std::shared_ptr<TArray<FInputAxisBinding>> AxisBindings = std::make_shared<TArray<FInputAxisBinding>>();
};
