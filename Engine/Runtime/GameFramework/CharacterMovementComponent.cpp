#include "Runtime/GameFramework/CharacterMovementComponent.h"
#include "CoreUObject/ClassReflection.h"
#include "Runtime/GameFramework/Character.h"
#include "Runtime/Physics/PhysScene.h"
#include "Runtime/World.h"
#include "CoreUObject/ObjectInitializer.h"

#include <cmath>
#include <cstring>

IMPLEMENT_REFLECTED_CLASS(UCharacterMovementComponent, EnginePackage)
{
    Desc.ConfigName = "Engine";
    Desc.ClassFlags = CLASS_Native;
    constexpr uint64 Setting = CPF_EditAnywhere | CPF_BlueprintReadWrite | CPF_PlainData;
    REFLECT_PROPERTY(MaxWalkSpeed, Setting);
    REFLECT_PROPERTY(MaxAcceleration, Setting);
    REFLECT_PROPERTY(BrakingDecelerationWalking, Setting);
    REFLECT_PROPERTY(GroundFriction, Setting);
    REFLECT_PROPERTY(AirControl, Setting);
    REFLECT_PROPERTY(GravityScale, Setting);
    REFLECT_PROPERTY(JumpZVelocity, Setting);
    REFLECT_PROPERTY(MaxStepHeight, Setting);
}

namespace
{
/// Distance kept from whatever stopped a move, so the next sweep does not start touching it.
constexpr float SkinDistance = 0.5f;
/// The band of floor distances left alone; outside it the capsule is put back at FloorGap.
constexpr float MinFloorGap = 1.f;
constexpr float MaxFloorGap = 3.f;
/// Moves are re-aimed (ramp, step, slide) at most this many times per slice.
constexpr int32 MaxMoveIterations = 4;
constexpr int32 MaxPenetrationIterations = 4;
/// How far inside a ledge's edge, and how far above and below the contact, the surface
/// under an edge contact is probed. The inset clears the rounding of box edges.
constexpr float EdgeProbeInset = 5.f;
constexpr float EdgeProbeReach = 10.f;
/// Floors are looked for with a slightly thinner capsule, so that a wall or an obstacle
/// touching the character's side is never taken for the ground under it.
constexpr float FloorSweepRadiusScale = 0.9f;
/// Slack on the step height for the rounding of box edges.
constexpr float StepHeightTolerance = 0.5f;
/// How many bodies that may not be stood on the floor search looks past, nearest first.
constexpr int32 MaxBodiesLookedPast = 4;
/// A stand-off from a body struck nearly from above is kept as it is: levelling it would
/// leave almost no gap.
constexpr float MinLevelStandOff = 0.1f;

/// Whether Hit struck a body that characters may not stand on, whatever its slope there.
bool IsUnwalkableBody(const FHitResult& Hit)
{
    const UPrimitiveComponent* Surface = Hit.GetComponent();
    return Hit.bBlockingHit && Surface && !Surface->CanBeWalkedOn();
}

/// Delta along a walkable slope, keeping its ground-plane part: on a ramp the character
/// covers the same ground distance as on the flat.
FVector ProjectOntoRamp(const FVector& Delta, const FVector& FloorNormal)
{
    if (FloorNormal.Z <= 0.f) return Delta;
    return {Delta.X, Delta.Y, -(FloorNormal.X * Delta.X + FloorNormal.Y * Delta.Y) / FloorNormal.Z};
}
} // namespace

const char* GetMovementModeName(EMovementMode Mode)
{
    switch (Mode)
    {
    case MOVE_Walking:
        return "Walking";
    case MOVE_Falling:
        return "Falling";
    case MOVE_None:
        break;
    }
    return "None";
}

UCharacterMovementComponent::UCharacterMovementComponent() : UCharacterMovementComponent(FObjectInitializer::Get()) {}
UCharacterMovementComponent::UCharacterMovementComponent(const FObjectInitializer& ObjectInitializer) : UActorComponent(ObjectInitializer)
{
    PrimaryComponentTick.bCanEverTick = true;
    SetWalkableFloorAngle(44.765f);
}

void UCharacterMovementComponent::SetWalkableFloorAngle(float Degrees)
{
    WalkableFloorAngle = FMath::Clamp(Degrees, 0.f, 90.f);
    WalkableFloorZ = FMath::Cos(FMath::DegreesToRadians(WalkableFloorAngle));
}

float UCharacterMovementComponent::GetGravityZ() const { return FPhysScene::DefaultGravityZ * GravityScale; }

void UCharacterMovementComponent::SetMovementMode(EMovementMode NewMode)
{
    MovementMode = NewMode;
    if (NewMode == MOVE_Walking) Velocity.Z = 0.f;
}

ACharacter* UCharacterMovementComponent::GetCharacterOwner() const { return Cast<ACharacter>(GetOwner()); }

FVector UCharacterMovementComponent::GetLocation() const { return UpdatedComponent->GetComponentLocation(); }

void UCharacterMovementComponent::SetLocation(const FVector& Location) { UpdatedComponent->SetWorldLocation(Location); }

bool UCharacterMovementComponent::DoJump()
{
    if (!CanJumpNow()) return false;
    Velocity.Z = JumpZVelocity;
    SetMovementMode(MOVE_Falling);
    return true;
}

bool UCharacterMovementComponent::IsWalkable(const FHitResult& Hit) const
{
    const UPrimitiveComponent* Surface = Hit.GetComponent();
    if (!Hit.bBlockingHit || !Surface || !Surface->CanBeWalkedOn()) return false;
    float FloorZ = WalkableFloorZ;
    // A surface may make itself easier or harder to climb than the character's own limit.
    const FWalkableSlopeOverride& Override = Surface->BodyInstance.GetWalkableSlopeOverride();
    auto OverrideZ = [&Override]() { return FMath::Cos(FMath::DegreesToRadians(FMath::Clamp(Override.WalkableSlopeAngle, 0.f, 90.f))); };
    if (Override.WalkableSlopeBehavior == WalkableSlope_Increase) FloorZ = FMath::Min(FloorZ, OverrideZ());
    else if (Override.WalkableSlopeBehavior == WalkableSlope_Decrease) FloorZ = FMath::Max(FloorZ, OverrideZ());
    return Hit.ImpactNormal.Z >= FloorZ - 1.e-4f;
}

bool UCharacterMovementComponent::IsWalkableFloorHit(const FHitResult& Hit, const FVector& CapsuleLocation, FVector& OutFloorNormal,
                                                     float& OutSurfaceZ) const
{
    if (!Hit.bBlockingHit || Hit.bStartPenetrating) return false;
    if (IsWalkable(Hit))
    {
        OutFloorNormal = Hit.ImpactNormal;
        OutSurfaceZ = Hit.ImpactPoint.Z;
        return true;
    }
    // The rounded bottom of the capsule resting on the edge of a ledge meets it at a slant,
    // although the ledge's top is flat. The surface just inside the edge decides.
    const UPrimitiveComponent* Surface = Hit.GetComponent();
    if (!Surface || !Surface->CanBeWalkedOn() || !UpdatedComponent) return false;
    const float HemisphereCentreZ = CapsuleLocation.Z - UpdatedComponent->GetScaledCapsuleHalfHeight() + UpdatedComponent->GetScaledCapsuleRadius();
    if (Hit.ImpactPoint.Z >= HemisphereCentreZ) return false;
    FVector Outward(Hit.ImpactPoint.X - CapsuleLocation.X, Hit.ImpactPoint.Y - CapsuleLocation.Y, 0.f);
    const float Distance2D = Outward.Size();
    if (Distance2D < 1.e-3f) return false;
    Outward = Outward / Distance2D;
    const UWorld* World = GetWorld();
    if (!World) return false;
    const FVector Probe = Hit.ImpactPoint + Outward * EdgeProbeInset;
    FHitResult SurfaceHit;
    if (!World->LineTraceSingle(SurfaceHit, Probe + FVector(0.f, 0.f, EdgeProbeReach), Probe - FVector(0.f, 0.f, EdgeProbeReach),
                                UpdatedComponent->GetCollisionObjectType(), QueryParamsIgnoring({}), QueryResponseParams))
        return false;
    if (SurfaceHit.GetComponent() != Surface || SurfaceHit.bStartPenetrating || !IsWalkable(SurfaceHit)) return false;
    OutFloorNormal = SurfaceHit.ImpactNormal;
    OutSurfaceZ = SurfaceHit.ImpactPoint.Z;
    return true;
}

bool UCharacterMovementComponent::Sweep(const FVector& Start, const FVector& End, FHitResult& OutHit, float RadiusScale,
                                        const TArray<const AActor*>& Ignored) const
{
    const UWorld* World = GetWorld();
    if (!World || UpdatedComponent->GetCollisionEnabled() == ECollisionEnabled::NoCollision)
    {
        OutHit = FHitResult(Start, End);
        return false;
    }
    const FCollisionShape Shape = FCollisionShape::MakeCapsule(UpdatedComponent->GetScaledCapsuleRadius() * RadiusScale,
                                                               UpdatedComponent->GetScaledCapsuleHalfHeight());
    return World->SweepSingle(OutHit, Start, End, UpdatedComponent->GetComponentRotation(), UpdatedComponent->GetCollisionObjectType(), Shape,
                              QueryParamsIgnoring(Ignored), QueryResponseParams);
}

const FCollisionQueryParams& UCharacterMovementComponent::QueryParamsIgnoring(const TArray<const AActor*>& Ignored) const
{
    // Nearly every query of a step leaves out the owner alone, as the last one did: the
    // settings already hold just what filling them again would give (the tag and the flag
    // are never set otherwise), unless the owner or the capsule's responses changed since.
    const auto& Responses = UpdatedComponent->BodyInstance.Responses.Responses;
    if (Ignored.Num() == 0 && std::memcmp(QueryResponseParams.CollisionResponse.Responses.data(), Responses.data(), sizeof(Responses)) == 0)
    {
        const AActor* Owner = UpdatedComponent->GetOwner();
        const TArray<const AActor*>& Kept = QueryParams.IgnoredActors;
        if (Owner ? Kept.Num() == 1 && Kept[0] == Owner : Kept.Num() == 0) return QueryParams;
    }
    // A new list for every sweep would be made and freed a few times per step; this one
    // keeps its storage and is filled just as a fresh one would be.
    QueryParams.TraceTag = NAME_None;
    QueryParams.bTraceComplex = false;
    QueryParams.IgnoredActors.Reset();
    UpdatedComponent->InitSweepCollisionParams(QueryParams, QueryResponseParams);
    for (const AActor* Actor : Ignored) QueryParams.AddIgnoredActor(Actor);
    return QueryParams;
}

bool UCharacterMovementComponent::ResolvePenetration()
{
    const UWorld* World = GetWorld();
    if (!World || UpdatedComponent->GetCollisionEnabled() == ECollisionEnabled::NoCollision) return true;
    FVector LastPush = FVector::ZeroVector;
    for (int32 Iteration = 0; Iteration <= MaxPenetrationIterations; ++Iteration)
    {
        FVector Adjustment;
        if (!World->GetPhysicsScene().ComputePenetration(Adjustment, GetLocation(), UpdatedComponent->GetComponentRotation(),
                                                         UpdatedComponent->GetCollisionObjectType(), UpdatedComponent->GetCollisionShape(),
                                                         QueryParamsIgnoring({}), QueryResponseParams))
            return true;
        if (Iteration == MaxPenetrationIterations) break;
        const FVector Direction = Adjustment.GetSafeNormal();
        // Pushed out of one body into another on the far side: the gap between them is the
        // last push less this depth. Stand in the middle of it rather than a skin off the
        // second body, which would only push back into the first.
        const bool bSqueezed = (Adjustment | LastPush) < 0.f;
        const FVector Push = bSqueezed ? Direction * ((Adjustment.Size() + SkinDistance) * 0.5f) : Adjustment + Direction * SkinDistance;
        SetLocation(GetLocation() + Push);
        LastPush = Push;
    }
    return false;
}

bool UCharacterMovementComponent::SweepFreeing(const FVector& Start, const FVector& Delta, FHitResult& OutHit)
{
    if (!Sweep(Start, Start + Delta, OutHit) || !OutHit.bStartPenetrating) return OutHit.bBlockingHit;
    // Inside something, or touching it so closely that every sweep starts in contact: get
    // out (or step back from the surface), then try once more.
    if (!ResolvePenetration()) return true;
    if (GetLocation() == Start && !OutHit.Normal.IsZero()) SetLocation(Start + OutHit.Normal * SkinDistance);
    const FVector Freed = GetLocation();
    return Sweep(Freed, Freed + Delta, OutHit);
}

bool UCharacterMovementComponent::SafeMove(const FVector& Delta, FHitResult& OutHit)
{
    const FVector From = GetLocation();
    OutHit = FHitResult(From, From + Delta);
    if (Delta.IsNearlyZero(1.e-6f)) return false;
    if (!SweepFreeing(From, Delta, OutHit))
    {
        SetLocation(OutHit.TraceEnd);
        return false;
    }
    const FVector Start = OutHit.TraceStart;
    if (OutHit.bStartPenetrating)
    {
        OutHit.Time = 0.f;
        return true;
    }
    // Stop at the contact and stand off the struck surface by the skin distance, measured
    // along its normal: a distance measured along the move would shrink to nothing for
    // glancing hits, and the next sweep along the surface would start touching it.
    const float Length = Delta.Size();
    const FVector Contact = Start + Delta * OutHit.Time;
    const FVector Normal = OutHit.Normal.IsZero() ? -Delta / Length : OutHit.Normal;
    const FVector Stop = Contact + Normal * SkinDistance;
    // Never count the stand-off as progress along the move.
    OutHit.Time = FMath::Clamp(((Stop - Start) | Delta) / (Length * Length), 0.f, OutHit.Time);
    SetLocation(Stop);
    if (AActor* Owner = GetOwner()) UpdatedComponent->DispatchBlockingHit(*Owner, OutHit);
    return true;
}

bool UCharacterMovementComponent::SweepForFloor(const FVector& Start, float Distance, const TArray<const AActor*>& Ignored, FHitResult& OutHit,
                                                float& OutLift) const
{
    OutLift = 0.f;
    if (!Sweep(Start, Start - FVector(0.f, 0.f, Distance), OutHit, FloorSweepRadiusScale, Ignored)) return false;
    if (!OutHit.bStartPenetrating) return true;
    // Already touching: look again from a little higher up, which tells the surface and how
    // far the capsule sank into it (a negative distance).
    OutLift = FloorGap;
    FVector From = Start + FVector(0.f, 0.f, OutLift);
    if (!Sweep(From, From - FVector(0.f, 0.f, Distance + OutLift), OutHit, FloorSweepRadiusScale, Ignored)) return false;
    const FVector Away = FVector(OutHit.Normal.X, OutHit.Normal.Y, 0.f).GetSafeNormal();
    if (OutHit.bStartPenetrating && !Away.IsZero())
    {
        // Still touching: a wall at the side. Look from just off it.
        From += Away * SkinDistance;
        if (!Sweep(From, From - FVector(0.f, 0.f, Distance + OutLift), OutHit, FloorSweepRadiusScale, Ignored)) return false;
    }
    return true;
}

FFindFloorResult UCharacterMovementComponent::FindFloor(float Distance) const
{
    FFindFloorResult Result;
    if (!UpdatedComponent) return Result;
    const FVector Start = GetLocation();
    // What the hit in Floor (found Lift above Start) says of the floor; the rest of Floor as
    // a new result holds it.
    auto Judge = [&](FFindFloorResult& Floor, float Lift) {
        const FHitResult& Hit = Floor.HitResult;
        Floor.bBlockingHit = true;
        Floor.FloorDist = Hit.Time * (Distance + Lift) - Lift;
        Floor.bWalkableFloor = IsWalkableFloorHit(Hit, Hit.Location, Floor.FloorNormal, Floor.SurfaceZ);
    };
    TArray<const AActor*> LookedPast;
    float Lift = 0.f;
    // Swept straight into the result, which is judged in place: a step looks for its floor
    // at least once.
    if (!SweepForFloor(Start, Distance, LookedPast, Result.HitResult, Lift))
    {
        Result.HitResult = FHitResult();
        return Result;
    }
    Judge(Result, Lift);
    if (!IsUnwalkableBody(Result.HitResult)) return Result;

    // A body that may not be stood on (a projectile, another character) under the capsule's
    // edge is an obstacle beside the feet, not the ground: look past it for the floor. That
    // floor counts only within the gap band beyond the body, where the character can stand
    // on it without being held up by the body; further down, the body carries the character
    // and it must slide off instead.
    const float Reach = Result.FloorDist + MaxFloorGap;
    FFindFloorResult Beyond;
    Beyond.HitResult = Result.HitResult;
    for (int32 Pass = 0; Pass < MaxBodiesLookedPast && IsUnwalkableBody(Beyond.HitResult); ++Pass)
    {
        const AActor* Body = Beyond.HitResult.GetActor();
        if (!Body) break;
        LookedPast.Add(Body);
        if (!SweepForFloor(Start, Distance, LookedPast, Beyond.HitResult, Lift)) break;
        Beyond.FloorNormal = FVector(0.f, 0.f, 1.f);
        Beyond.SurfaceZ = 0.f;
        Judge(Beyond, Lift);
        if (Beyond.FloorDist > Reach) break;
        if (Beyond.IsWalkableFloor())
        {
            Result = Beyond;
            Result.bLookedPastUnwalkable = true;
            break;
        }
    }
    return Result;
}

void UCharacterMovementComponent::AdjustFloorHeight()
{
    if (!CurrentFloor.IsWalkableFloor()) return;
    const float Dist = CurrentFloor.FloorDist;
    if (Dist >= MinFloorGap && Dist <= MaxFloorGap) return;
    const FVector Before = GetLocation();
    const float Change = FloorGap - Dist;
    // Going down is free (the sweep measured it) unless the floor was found past a body
    // beside the feet, which the full capsule may meet on the way; going up may meet a ceiling.
    if (Change < 0.f && !CurrentFloor.bLookedPastUnwalkable) SetLocation(Before + FVector(0.f, 0.f, Change));
    else
    {
        FHitResult Hit;
        SafeMove(FVector(0.f, 0.f, Change), Hit);
        // Standing off a slanted body must not leave the capsule higher than it was.
        if (Change < 0.f && GetLocation().Z > Before.Z) SetLocation(Before);
    }
    CurrentFloor.FloorDist = Dist + (GetLocation().Z - Before.Z);
}

void UCharacterMovementComponent::BeginPlay()
{
    Super::BeginPlay();
    if (!UpdatedComponent || !GetWorld()) return;
    ResolvePenetration();
    CurrentFloor = FindFloor(MaxFloorGap);
    if (CurrentFloor.IsWalkableFloor())
    {
        SetMovementMode(MOVE_Walking);
        AdjustFloorHeight();
    }
    else SetMovementMode(MOVE_Falling);
}

void UCharacterMovementComponent::ComputeAcceleration(const FVector& Input)
{
    // Characters steer on the ground plane; the input's size (at most 1) sets the speed limit.
    const FVector Planar(Input.X, Input.Y, 0.f);
    const float Size = Planar.Size();
    AnalogInputModifier = FMath::Min(1.f, Size);
    Acceleration = Size > 0.f ? Planar * (MaxAcceleration * AnalogInputModifier / Size) : FVector::ZeroVector;
}

void UCharacterMovementComponent::TickComponent(float DeltaTime)
{
    Super::TickComponent(DeltaTime);
    ACharacter* Owner = GetCharacterOwner();
    if (!UpdatedComponent || !Owner || !GetWorld() || DeltaTime <= 0.f) return;
    if (MovementMode == MOVE_None) SetMovementMode(MOVE_Falling);

    ComputeAcceleration(Owner->ConsumeMovementInputVector());
    if (Owner->IsJumpPressed())
    {
        DoJump();
        // One jump per press: a press made in the air is dropped, not kept for landing.
        Owner->ClearJumpInput();
    }
    Simulate(DeltaTime);
    UpdatedComponent->ComponentVelocity = Velocity;
}

void UCharacterMovementComponent::Simulate(float DeltaTime)
{
    const int32 Slices = FMath::Max(1, static_cast<int32>(std::ceil(DeltaTime / FMath::Max(MaxSimulationTimeStep, 1.e-3f))));
    const float SliceTime = DeltaTime / static_cast<float>(Slices);
    for (int32 Slice = 0; Slice < Slices; ++Slice)
    {
        if (MovementMode == MOVE_Walking) PhysWalking(SliceTime);
        else if (MovementMode == MOVE_Falling) PhysFalling(SliceTime);
    }
}

void UCharacterMovementComponent::CalcGroundVelocity(float DeltaTime)
{
    Velocity.Z = 0.f;
    const float Speed = Velocity.Size();
    const float SpeedLimit = MaxWalkSpeed * AnalogInputModifier;
    const float Braking = BrakingDecelerationWalking + GroundFriction * Speed;
    if (AnalogInputModifier <= 0.f)
    {
        const float NewSpeed = FMath::Max(0.f, Speed - Braking * DeltaTime);
        Velocity = NewSpeed > 0.f ? Velocity * (NewSpeed / Speed) : FVector::ZeroVector;
        return;
    }
    // Friction swings the velocity round towards the input, keeping its size.
    const FVector Direction = Acceleration.GetSafeNormal();
    Velocity = Velocity - (Velocity - Direction * Speed) * FMath::Min(1.f, GroundFriction * DeltaTime);
    if (Speed > SpeedLimit)
    {
        // Faster than this input allows (a lighter input than before): slow down to the
        // limit, never below it.
        Velocity = Velocity.GetSafeNormal() * FMath::Max(SpeedLimit, Speed - Braking * DeltaTime);
        return;
    }
    Velocity += Acceleration * DeltaTime;
    if (Velocity.SizeSquared() > SpeedLimit * SpeedLimit) Velocity = Velocity.GetSafeNormal() * SpeedLimit;
}

void UCharacterMovementComponent::PhysWalking(float DeltaTime)
{
    CalcGroundVelocity(DeltaTime);
    const FVector OldLocation = GetLocation();
    const FVector Delta = Velocity * DeltaTime;
    const bool bMoving = !Delta.IsNearlyZero(1.e-6f);
    if (bMoving) MoveAlongFloor(Delta);

    CurrentFloor = FindFloor(MaxStepHeight + MaxFloorGap);
    if (!CurrentFloor.IsWalkableFloor())
    {
        // Walked off an edge, or the ground went away: fall with the ground velocity.
        SetMovementMode(MOVE_Falling);
        return;
    }
    AdjustFloorHeight();
    if (bMoving)
    {
        // The velocity is what the character really covered on the ground plane: a wall
        // stops it, a slide along the wall turns it.
        const FVector Moved = GetLocation() - OldLocation;
        Velocity = FVector(Moved.X / DeltaTime, Moved.Y / DeltaTime, 0.f);
    }
}

void UCharacterMovementComponent::MoveAlongFloor(const FVector& Delta)
{
    FVector Move = CurrentFloor.IsWalkableFloor() ? ProjectOntoRamp(Delta, CurrentFloor.FloorNormal) : Delta;
    for (int32 Iteration = 0; Iteration < MaxMoveIterations && !Move.IsNearlyZero(1.e-4f); ++Iteration)
    {
        FHitResult Hit;
        if (!SafeMove(Move, Hit)) return;
        const FVector Remaining = Move * (1.f - Hit.Time);
        if (IsWalkable(Hit))
        {
            // A ramp (or the edge of a low step): go on up it.
            Move = ProjectOntoRamp(Remaining, Hit.ImpactNormal);
            continue;
        }
        if (StepUp(Remaining, Hit)) return;
        // A wall, or a body that may not be stood on: slide along it on the level, whatever
        // its slope where it was struck.
        LevelStandOff(Hit);
        const FVector WallNormal = FVector(Hit.Normal.X, Hit.Normal.Y, 0.f).GetSafeNormal();
        if (WallNormal.IsZero()) return;
        Move = Remaining - WallNormal * (Remaining | WallNormal);
    }
}

void UCharacterMovementComponent::LevelStandOff(const FHitResult& Hit)
{
    // SafeMove stood the capsule off along the struck normal; off a slanted body that lifts
    // the character a little on every push against it. Stand off horizontally instead.
    if (Hit.bStartPenetrating || Hit.Normal.Z <= 0.f) return;
    const FVector Across(Hit.Normal.X, Hit.Normal.Y, 0.f);
    const float AcrossSize = Across.Size();
    if (AcrossSize < MinLevelStandOff) return;
    const FVector Contact = GetLocation() - Hit.Normal * SkinDistance;
    SetLocation(Contact + Across * (SkinDistance / AcrossSize));
}

FVector UCharacterMovementComponent::SlideWithoutRising(const FVector& Delta, const FVector& Normal)
{
    const FVector Slide = Delta - Normal * FMath::Min(0.f, Delta | Normal);
    const float Rise = FMath::Max(0.f, Delta.Z);
    if (Slide.Z <= Rise + 1.e-4f) return Slide;
    // The slanted surface would lift the character: rise no more than Delta did, and turn
    // the rest into a level slide along the surface's horizontal normal, as along a wall.
    const FVector Kept = Rise > 0.f ? Slide * (Rise / Slide.Z) : FVector::ZeroVector;
    const FVector Rest(Slide.X - Kept.X, Slide.Y - Kept.Y, 0.f);
    const FVector Wall = FVector(Normal.X, Normal.Y, 0.f).GetSafeNormal();
    return Kept + Rest - Wall * FMath::Min(0.f, Rest | Wall);
}

bool UCharacterMovementComponent::StepUp(const FVector& Delta, const FHitResult& Hit)
{
    const UPrimitiveComponent* Obstacle = Hit.GetComponent();
    // Never onto a body the character may not stand on, even where it allows stepping.
    if (!Obstacle || !Obstacle->CanBeWalkedOn() || !CurrentFloor.IsWalkableFloor()) return false;
    const FVector Ahead(Delta.X, Delta.Y, 0.f);
    if (Ahead.IsNearlyZero(1.e-4f)) return false;
    const float FloorZ = CurrentFloor.SurfaceZ;
    if (Hit.ImpactPoint.Z > FloorZ + MaxStepHeight) return false;

    const FVector Start = GetLocation();
    auto Revert = [&]() {
        SetLocation(Start);
        return false;
    };
    // Up by the step height (a ceiling may allow less), across, then down onto the step.
    FHitResult UpHit;
    SafeMove(FVector(0.f, 0.f, MaxStepHeight + CurrentFloor.FloorDist), UpHit);
    const float Lifted = GetLocation().Z - Start.Z;
    if (Lifted <= 0.f) return Revert();
    FHitResult AcrossHit;
    if (SafeMove(Ahead, AcrossHit) && AcrossHit.Time <= 0.f) return Revert();
    const FFindFloorResult StepFloor = FindFloor(Lifted + MaxFloorGap);
    if (!StepFloor.IsWalkableFloor() || StepFloor.SurfaceZ > FloorZ + MaxStepHeight + StepHeightTolerance) return Revert();
    SetLocation(GetLocation() - FVector(0.f, 0.f, FMath::Max(0.f, StepFloor.FloorDist - FloorGap)));
    return true;
}

void UCharacterMovementComponent::ProcessLanded()
{
    SetMovementMode(MOVE_Walking);
    CurrentFloor = FindFloor(MaxStepHeight + MaxFloorGap);
    if (!CurrentFloor.IsWalkableFloor())
    {
        SetMovementMode(MOVE_Falling);
        return;
    }
    AdjustFloorHeight();
}

void UCharacterMovementComponent::PhysFalling(float DeltaTime)
{
    const FVector OldVelocity = Velocity;
    // A little steering in the air, never pushing the ground-plane speed past what the
    // input allows on the ground (or past the speed the character already has).
    FVector Planar(Velocity.X, Velocity.Y, 0.f);
    if (AnalogInputModifier > 0.f)
    {
        const float Limit = FMath::Max(Planar.Size(), MaxWalkSpeed * AnalogInputModifier);
        Planar += Acceleration * (AirControl * DeltaTime);
        if (Planar.SizeSquared() > Limit * Limit) Planar = Planar.GetSafeNormal() * Limit;
    }
    Velocity = FVector(Planar.X, Planar.Y, FMath::Max(-TerminalVelocity, Velocity.Z + GetGravityZ() * DeltaTime));

    // Moving by the mean velocity of the slice follows the parabola exactly, so a jump
    // reaches the same height at any frame rate.
    FVector Move = (OldVelocity + Velocity) * (0.5f * DeltaTime);
    for (int32 Iteration = 0; Iteration < MaxMoveIterations && !Move.IsNearlyZero(1.e-4f); ++Iteration)
    {
        FHitResult Hit;
        if (!SafeMove(Move, Hit)) return;
        FVector LandingNormal;
        float LandingZ = 0.f;
        if (Velocity.Z <= 0.f && IsWalkableFloorHit(Hit, GetLocation(), LandingNormal, LandingZ))
        {
            ProcessLanded();
            return;
        }
        const FVector Normal = Hit.Normal;
        if (Normal.IsZero()) return;
        const FVector Remaining = Move * (1.f - Hit.Time);
        const float Into = Velocity | Normal;
        if (IsWalkable(Hit))
        {
            // Rising past a floor (a ramp met from the side during a jump): slide along it.
            Move = Remaining - Normal * (Remaining | Normal);
            if (Into < 0.f) Velocity -= Normal * Into;
        }
        else
        {
            // A wall, a steep slope, a body that may not be stood on: sliding along it never
            // turns forward speed into a climb (off a projectile's slanted top, a character
            // walking into it would otherwise be launched over it).
            Move = SlideWithoutRising(Remaining, Normal);
            if (Into < 0.f) Velocity = SlideWithoutRising(Velocity, Normal);
        }
        if (Normal.Z >= WalkableFloorZ)
        {
            // Flat enough to stand on, but the surface refuses (a projectile, another
            // character): slide off it as off a steep slope, away from the contact.
            const FVector Here = GetLocation();
            FVector Away = FVector(Here.X - Hit.ImpactPoint.X, Here.Y - Hit.ImpactPoint.Y, 0.f).GetSafeNormal();
            if (Away.IsZero()) Away = FVector(GetOwner()->GetActorForwardVector().X, GetOwner()->GetActorForwardVector().Y, 0.f).GetSafeNormal();
            if (Away.IsZero()) Away = FVector::ForwardVector;
            Velocity += Away * (-GetGravityZ() * DeltaTime);
        }
    }
}

static const TClassQueue<UCharacterMovementComponent> QueuedClasses;
