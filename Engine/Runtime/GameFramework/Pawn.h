#pragma once
// APawn: an actor that a controller can possess. It gathers movement input for its
// movement component (with or without a controller) and passes view rotation input to
// its controller. As a navigation agent it stands at its actor location.
#include "Runtime/Actor.h"
#include "Runtime/NavAgentInterface.h"

class AController;
class UInputComponent;

class APawn : public AActor, public INavAgentInterface
{
    DECLARE_CLASS(APawn, AActor)
public:
    APawn();
    explicit APawn(const FObjectInitializer& ObjectInitializer);
    ~APawn() override;

    /// Whether the pawn takes the pitch, yaw and roll of its controller's control rotation.
    bool bUseControllerRotationPitch = false;
    bool bUseControllerRotationYaw = true;
    bool bUseControllerRotationRoll = false;

    /// The controller that possesses this pawn, or none.
    AController* Controller = nullptr;

    AController* GetController() const { return Controller; }
    /// True while a player controller possesses the pawn.
    bool IsPlayerControlled() const;

    /// Input-binding hook: called once the pawn's input component exists, when a player
    /// controller takes possession. The base binds nothing.
    virtual void SetupPlayerInputComponent(UInputComponent* InInputComponent) { (void)InInputComponent; }

    /// Adds movement input along a world direction, scaled by ScaleValue. The movement
    /// component consumes the sum once per frame. Without bForce, nothing is added while
    /// the controller ignores movement input; a pawn without a controller always takes it.
    virtual void AddMovementInput(FVector WorldDirection, float ScaleValue = 1.f, bool bForce = false);
    /// The input added since the movement component last consumed it.
    FVector GetPendingMovementInputVector() const { return ControlInputVector; }
    /// The input the movement component consumed last.
    FVector GetLastMovementInputVector() const { return LastControlInputVector; }
    /// Returns the pending input and clears it (the movement component calls this each frame).
    FVector ConsumeMovementInputVector();
    bool IsMoveInputIgnored() const;

    /// View rotation input in degrees, applied to the possessing player controller; without
    /// one it goes nowhere.
    void AddControllerYawInput(float Val);
    void AddControllerPitchInput(float Val);
    void AddControllerRollInput(float Val);
    /// The controller's control rotation, or the pawn's own rotation without a controller.
    FRotator GetControlRotation() const;

    /// Called by the controller when it takes possession of the pawn, and when it lets go.
    virtual void PossessedBy(AController* NewController);
    virtual void UnPossessed();
    /// Turns the pawn to follow its controller's rotation, on the axes the flags select.
    virtual void FaceRotation(FRotator NewControlRotation, float DeltaTime);

    /// Creates the pawn's input component (once) and returns it; the player controller
    /// does this on possession.
    UInputComponent* CreatePlayerInputComponent();
    void DestroyPlayerInputComponent();

    void EndPlay() override;

    FVector GetNavAgentLocation() const override { return GetActorLocation(); }

private:
    FVector ControlInputVector;
    FVector LastControlInputVector;
    TObjectOwner<UInputComponent> PlayerInputComponent;
};
