#pragma once
// AController: what possesses a pawn and holds the control rotation, the direction the
// player (or an AI) means to look.
#include "Runtime/Actor.h"

class APawn;

class AController : public AActor
{
    DECLARE_CLASS(AController, AActor)
public:
    AController();
    explicit AController(const FObjectInitializer& ObjectInitializer);

    /// The possessed pawn, or none.
    APawn* Pawn = nullptr;

    APawn* GetPawn() const { return Pawn; }
    /// Takes possession of a pawn, first releasing any pawn held and taking the new pawn
    /// from its previous controller. The control rotation starts at the pawn's rotation.
    virtual void Possess(APawn* InPawn);
    /// Lets go of the possessed pawn.
    virtual void UnPossess();

    /// The rotation the controller looks along, in degrees.
    FRotator GetControlRotation() const { return ControlRotation; }
    virtual void SetControlRotation(const FRotator& NewRotation) { ControlRotation = NewRotation; }

    /// While set, the possessed pawn takes no movement input (unless forced).
    void SetIgnoreMoveInput(bool bIgnore) { bIgnoreMoveInput = bIgnore; }
    bool IsMoveInputIgnored() const { return bIgnoreMoveInput; }
    /// While set, view rotation input is dropped.
    void SetIgnoreLookInput(bool bIgnore) { bIgnoreLookInput = bIgnore; }
    bool IsLookInputIgnored() const { return bIgnoreLookInput; }

    void EndPlay() override;

protected:
    /// Hook for subclasses, after the pawn and the controller point at each other.
    virtual void OnPossess(APawn* InPawn) { (void)InPawn; }
    virtual void OnUnPossess() {}

    FRotator ControlRotation;

private:
    bool bIgnoreMoveInput = false;
    bool bIgnoreLookInput = false;
};
