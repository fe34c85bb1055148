#pragma once
// UCharacterMovementComponent: moves a character's capsule by sweeps through the physics
// scene. It walks on walkable floors (following ramps, stepping up and down ledges of up
// to MaxStepHeight, sliding along walls) and falls under gravity; it turns the movement
// input that the pawn gathered during the frame into an acceleration and limits the speed
// to MaxWalkSpeed times the size of that input (at most 1).
#include "Runtime/ActorComponent.h"
#include "Runtime/EngineTypes.h"

class ACharacter;
class UCapsuleComponent;

enum EMovementMode : uint8
{
    MOVE_None,
    MOVE_Walking,
    MOVE_Falling,
};

/// Word for a movement mode ("None", "Walking", "Falling").
const char* GetMovementModeName(EMovementMode Mode);

/// What a downward sweep found under the capsule.
struct FFindFloorResult
{
    bool bBlockingHit = false;
    /// The surface is flat enough and may be stood on.
    bool bWalkableFloor = false;
    /// How far the capsule could move down before touching it.
    float FloorDist = 0.f;
    /// The floor's own normal (for a capsule resting on a ledge's edge, the ledge top's).
    FVector FloorNormal{0.f, 0.f, 1.f};
    /// Height of the floor's surface where the capsule meets it (or of the ledge top).
    float SurfaceZ = 0.f;
    FHitResult HitResult;
    /// A body that may not be stood on (a projectile, another character) lay nearer than
    /// this floor under the capsule's edge and was looked past: it is an obstacle, not ground.
    bool bLookedPastUnwalkable = false;

    bool IsWalkableFloor() const { return bBlockingHit && bWalkableFloor; }
};

class UCharacterMovementComponent : public UActorComponent
{
    DECLARE_CLASS(UCharacterMovementComponent, UActorComponent)
public:
    UCharacterMovementComponent();
    explicit UCharacterMovementComponent(const FObjectInitializer& ObjectInitializer);

    // --- Settings -------------------------------------------------------------------
    /// Top ground speed at full input, units per second.
    float MaxWalkSpeed = 600.f;
    /// Acceleration at full input, units per second squared.
    float MaxAcceleration = 2048.f;
    /// Deceleration on the ground without input, units per second squared.
    float BrakingDecelerationWalking = 2048.f;
    /// How quickly ground velocity turns towards the input and bleeds off without it, per second.
    float GroundFriction = 8.f;
    /// Fraction of MaxAcceleration available to steer while in the air.
    float AirControl = 0.05f;
    /// Multiplies the world's gravity (-980 units per second squared).
    float GravityScale = 1.f;
    /// Upward speed a jump starts with, units per second.
    float JumpZVelocity = 420.f;
    /// Highest ledge the character steps onto without jumping, units.
    float MaxStepHeight = 45.f;
    /// Fastest fall, units per second.
    float TerminalVelocity = 4000.f;
    /// Longest slice of time simulated at once, seconds; longer frames are cut in equal slices.
    float MaxSimulationTimeStep = 0.05f;

    /// Steepest floor, in degrees from level, that counts as walkable.
    float GetWalkableFloorAngle() const { return WalkableFloorAngle; }
    /// Z of the steepest walkable floor's normal.
    float GetWalkableFloorZ() const { return WalkableFloorZ; }
    void SetWalkableFloorAngle(float Degrees);

    // --- State ----------------------------------------------------------------------
    /// The capsule this component moves (the character's root).
    UCapsuleComponent* UpdatedComponent = nullptr;
    /// Current velocity, units per second; published as the capsule's ComponentVelocity.
    FVector Velocity;

    EMovementMode MovementMode = MOVE_None;
    void SetMovementMode(EMovementMode NewMode);
    bool IsMovingOnGround() const { return MovementMode == MOVE_Walking; }
    bool IsFalling() const { return MovementMode == MOVE_Falling; }

    /// Acceleration taken from the last consumed input, units per second squared.
    FVector GetCurrentAcceleration() const { return Acceleration; }
    /// Size of the last consumed input, at most 1: the fraction of MaxWalkSpeed allowed.
    float GetAnalogInputModifier() const { return AnalogInputModifier; }
    /// Top ground speed at full input; the limit now is this times GetAnalogInputModifier().
    float GetMaxSpeed() const { return MaxWalkSpeed; }
    float GetGravityZ() const;
    const FFindFloorResult& GetCurrentFloor() const { return CurrentFloor; }

    /// Whether a jump could start now: on the ground.
    bool CanJumpNow() const { return MovementMode == MOVE_Walking && UpdatedComponent; }
    /// Starts a jump: upward velocity JumpZVelocity, falling. False when not on the ground.
    bool DoJump();

    /// Whether the character may stand on what Hit struck: a floor no steeper than the
    /// walkable angle (as the surface's slope override adjusts it) of a component that
    /// characters may walk on.
    bool IsWalkable(const FHitResult& Hit) const;
    /// Whether Hit, met by the capsule at CapsuleLocation, is a floor to stand on: walkable
    /// itself, or the edge of a walkable ledge top that the capsule's rounded bottom rests on.
    /// OutFloorNormal and OutSurfaceZ receive the floor's own normal and height.
    bool IsWalkableFloorHit(const FHitResult& Hit, const FVector& CapsuleLocation, FVector& OutFloorNormal, float& OutSurfaceZ) const;
    /// Sweeps the capsule down by Distance from where it stands.
    FFindFloorResult FindFloor(float Distance) const;

    void BeginPlay() override;
    void TickComponent(float DeltaTime) override;

    /// The gap kept between the capsule and the floor it stands on, units.
    static constexpr float FloorGap = 2.f;

private:
    ACharacter* GetCharacterOwner() const;
    void ComputeAcceleration(const FVector& Input);
    void Simulate(float DeltaTime);
    void PhysWalking(float DeltaTime);
    void PhysFalling(float DeltaTime);
    void CalcGroundVelocity(float DeltaTime);
    void MoveAlongFloor(const FVector& Delta);
    bool StepUp(const FVector& Delta, const FHitResult& Hit);
    /// Moves the capsule by Delta, stopping short of the first blocking body. Returns true
    /// and fills OutHit (Time: the fraction moved) when something blocked the move.
    bool SafeMove(const FVector& Delta, FHitResult& OutHit);
    /// Sweeps the capsule (its radius scaled by RadiusScale) from Start to End, passing
    /// through the actors in Ignored as well as the owner.
    bool Sweep(const FVector& Start, const FVector& End, FHitResult& OutHit, float RadiusScale = 1.f,
               const TArray<const AActor*>& Ignored = {}) const;
    /// The floor sweep by Distance below Start, past the actors in Ignored; OutLift is how
    /// far above Start it had to begin when the capsule already touched something.
    bool SweepForFloor(const FVector& Start, float Distance, const TArray<const AActor*>& Ignored, FHitResult& OutHit, float& OutLift) const;
    /// After a blocked walking move: keeps the stand-off from a body that may not be stood on
    /// level, so that pressing against a slanted body never lifts the character.
    void LevelStandOff(const FHitResult& Hit);
    /// Delta slid along a surface that cannot be stood on, never gaining more height than
    /// Delta itself had: forward speed is not turned into a climb.
    static FVector SlideWithoutRising(const FVector& Delta, const FVector& Normal);
    /// Sweeps from Start by Delta; when the capsule starts inside or against a body, frees
    /// it first and sweeps again from where it then is. True when something blocks.
    bool SweepFreeing(const FVector& Start, const FVector& Delta, FHitResult& OutHit);
    /// Pushes the capsule out of blocking bodies it overlaps; true once it is free.
    bool ResolvePenetration();
    /// Moves the capsule so it hovers FloorGap above the floor it found, as far as it can.
    void AdjustFloorHeight();
    void ProcessLanded();
    FVector GetLocation() const;
    void SetLocation(const FVector& Location);

    /// The query settings of the capsule's own sweeps and traces (QueryParams, leaving out the
    /// owner and then the actors in Ignored, and QueryResponseParams), filled again for each
    /// query in storage kept from one query to the next.
    const FCollisionQueryParams& QueryParamsIgnoring(const TArray<const AActor*>& Ignored) const;

    float WalkableFloorAngle = 44.765f;
    float WalkableFloorZ = 0.71f;
    FVector Acceleration;
    float AnalogInputModifier = 0.f;
    FFindFloorResult CurrentFloor;
    mutable FCollisionQueryParams QueryParams;
    mutable FCollisionResponseParams QueryResponseParams;
};
