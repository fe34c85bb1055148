#pragma once
// ADuskwardCharacter: the player's first-person character. A camera at eye height, the
// named input actions and axes mapped onto movement and view rotation, two gaits (walking
// at PercentWalk of the full input, running while "Sprint" is held with charge to spend and
// the light not in use), and the three resources: health that regenerates after a delay
// following each hit, a sprint charge that ends in exhaustion when spent, and a light
// charge that drains while firing and that content recharges.
#include "Runtime/GameFramework/Character.h"

class UCameraComponent;
class UInputComponent;

class ADuskwardCharacter : public ACharacter
{
    DECLARE_CLASS(ADuskwardCharacter, ACharacter)
public:
    explicit ADuskwardCharacter(const FObjectInitializer& ObjectInitializer);

    /// The player's view, 64 units above the capsule's centre, looking along the control rotation.
    UCameraComponent* FirstPersonCameraComponent;

private:
    /// Seconds of running left; filled to MaxSprintAmmount at start of play.
    float SprintRem;
    /// World time at which the current exhaustion ends.
    float ExhaustionEndTime;
    /// Health regenerates only once world time has passed this.
    float HealingResumeTime;
    /// False while exhausted.
    bool CanSprint;

public:
    /// Degrees per second of yaw at full deflection of "TurnRate" (visible, Blueprint read-only).
    float BaseTurnRate;
    /// Degrees per second of pitch at full deflection of "LookUpRate".
    float BaseLookUpRate;
    /// The light is in use: it drains LightRem and forces walking. Set only by content.
    bool Firing;
    /// The player stands in a safe zone; set only by content, read by the monster.
    bool IsInSafeZone;
    /// "Sprint" is held.
    bool TryingToSprint;
    /// Points; 100 at construction, no upper clamp, no death rule here.
    float Health;
    /// Fraction of the movement input used while walking.
    float PercentWalk;
    /// Sprint charge capacity, seconds of running. Spelt as the content names it: levels,
    /// Blueprints and scripts set "MaxSprintAmmount", so the spelling must not be corrected.
    float MaxSprintAmmount;
    /// Sprint charge regained per second.
    float SprintRegenPerSecond;
    /// Seconds of exhaustion after the charge runs out while sprinting. The content's
    /// spelling ("SprintExaustionPenalty"); it must not be corrected.
    float SprintExaustionPenalty;
    /// Light charge capacity that RegenLight fills to, seconds of light. The content's
    /// spelling ("MaxLightAmmount"); it must not be corrected.
    float MaxLightAmmount;
    /// Light charge left, seconds of light.
    float LightRem;
    /// Light charge RegenLight restores per second of its time step.
    float LightRegenPerSecond;
    /// Health regained per second once healing resumes.
    float HealthRegenPerSecond;
    /// Seconds after a hit before health regenerates.
    float DelayToHealing;

    /// Start of play: fills the sprint charge.
    void BeginPlay() override;
    /// Per-frame resource update: light drain, the sprint cycle, health regeneration.
    void Tick(float DeltaSeconds) override;
    /// Binds "Jump", "Sprint" and the six movement and view axes.
    void SetupPlayerInputComponent(UInputComponent* InInputComponent) override;

    /// A monster's blow: 20 health, and the healing delay starts again. Called natively.
    void TakeHit();
    /// Reflected, for content: true while any light charge is left.
    bool CanFire();
    /// Reflected, for content: recharges the light by LightRegenPerSecond x deltaTime while
    /// below MaxLightAmmount (so it may end up to one step above it).
    void RegenLight(float deltaTime);

    /// Axis handlers: movement along the actor's forward and right vectors, at full scale
    /// when running and at PercentWalk when walking; nothing at all for a value of 0.
    void OnMoveForward(float Value);
    void OnMoveRight(float Value);
    /// Rate axes: Rate x BaseTurnRate (BaseLookUpRate) x the frame time, in degrees.
    void OnTurnRate(float Rate);
    void OnLookUpRate(float Rate);
    /// Look axes: the value itself, in degrees.
    void OnTurn(float Value);
    void OnLookUp(float Value);
    void OnSprintPressed();
    void OnSprintReleased();

    /// Whether the character runs now: "Sprint" held, not exhausted, not firing.
    bool IsRunning() const { return TryingToSprint && CanSprint && !Firing; }

    float GetSprintRem() const { return SprintRem; }
    float GetExhaustionEndTime() const { return ExhaustionEndTime; }
    float GetHealingResumeTime() const { return HealingResumeTime; }
    bool GetCanSprint() const { return CanSprint; }

    void GetDebugDescription(FDebugDescription& Out) const override;

private:
    /// Tests reach the private resource state through this.
    friend struct FDuskwardCharacterInternals;

    void AddGaitMovementInput(const FVector& Direction, float Value);
    void UpdateLight(float DeltaSeconds);
    void UpdateSprint(float DeltaSeconds);
    void UpdateHealth(float DeltaSeconds);
};
