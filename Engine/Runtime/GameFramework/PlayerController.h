#pragma once
// APlayerController: the controller of a human player. Each frame, before the pawn ticks
// (the controller is spawned first), it delivers the player's input to the pawn's input
// component, then applies the accumulated view rotation input to the control rotation
// and lets the pawn face it.
#include "Runtime/GameFramework/Controller.h"
#include "Runtime/GameFramework/PlayerInput.h"

class AHUD;

class APlayerController : public AController
{
    DECLARE_CLASS(APlayerController, AController)
public:
    APlayerController();
    explicit APlayerController(const FObjectInitializer& ObjectInitializer);

    /// Pitch of the control rotation stays within this many degrees of level.
    static constexpr float ViewPitchLimit = 89.f;

    /// The HUD of this player's view, once the game mode created it.
    AHUD* MyHUD = nullptr;
    AHUD* GetHUD() const { return MyHUD; }

    /// View rotation input in degrees, applied at this frame's rotation update.
    void AddYawInput(float Val);
    void AddPitchInput(float Val);
    void AddRollInput(float Val);
    /// Rotation input gathered since the last update.
    FRotator GetRotationInput() const { return RotationInput; }

    FPlayerInput& GetPlayerInput() { return PlayerInput; }
    const FPlayerInput& GetPlayerInput() const { return PlayerInput; }

    void Tick(float DeltaSeconds) override;
    /// Input, then rotation; called from Tick.
    virtual void PlayerTick(float DeltaSeconds);
    /// Delivers this frame's key events and axis values to the pawn's bindings.
    void ProcessPlayerInput();
    /// Adds the rotation input to the control rotation (pitch clamped, yaw and roll
    /// normalised) and turns the pawn.
    virtual void UpdateRotation(float DeltaSeconds);

    void SetControlRotation(const FRotator& NewRotation) override;

protected:
    /// Gives the new pawn its input component and lets it bind its input.
    void OnPossess(APawn* InPawn) override;

private:
    FRotator RotationInput;
    FPlayerInput PlayerInput;
    /// The last rotation given to SetControlRotation and its clamped form: a view at rest is
    /// given the rotation it holds again every frame.
    FRotator ClampedFrom;
    FRotator Clamped;
    bool bClampKnown = false;
};
