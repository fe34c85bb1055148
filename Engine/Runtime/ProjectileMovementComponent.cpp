#include "Runtime/ProjectileMovementComponent.h"
#include "CoreUObject/ClassReflection.h"
#include "Runtime/Actor.h"
#include "Runtime/Physics/PhysScene.h"
#include "CoreUObject/ObjectInitializer.h"

IMPLEMENT_REFLECTED_CLASS(UProjectileMovementComponent, EnginePackage)
{
    Desc.ConfigName = "Engine";
    Desc.ClassFlags = CLASS_Native;
    constexpr uint64 Flags = CPF_Edit | CPF_BlueprintVisible;
    REFLECT_PROPERTY(Velocity, Flags);
    REFLECT_PROPERTY(InitialSpeed, Flags | CPF_PlainData);
    REFLECT_PROPERTY(MaxSpeed, Flags | CPF_PlainData);
    REFLECT_PROPERTY(bRotationFollowsVelocity, Flags | CPF_PlainData);
    REFLECT_PROPERTY(bShouldBounce, Flags | CPF_PlainData);
    REFLECT_PROPERTY(Bounciness, Flags | CPF_PlainData);
    REFLECT_PROPERTY(Friction, Flags | CPF_PlainData);
    REFLECT_PROPERTY(BounceVelocityStopSimulatingThreshold, Flags | CPF_PlainData);
    REFLECT_PROPERTY(ProjectileGravityScale, Flags | CPF_PlainData);
}

namespace
{
/// The rotation that faces along Direction, without roll.
FRotator RotationAlong(const FVector& Direction)
{
    return {FMath::RadiansToDegrees(FMath::Atan2(Direction.Z, Direction.Size2D())), FMath::RadiansToDegrees(FMath::Atan2(Direction.Y, Direction.X)), 0.f};
}

/// Steps shorter than this are not worth a sweep.
constexpr float MinTickTime = 1.e-6f;
/// Units a bouncing body keeps off the surface it struck.
constexpr float SurfaceClearance = 0.1f;
} // namespace

UProjectileMovementComponent::UProjectileMovementComponent() : UProjectileMovementComponent(FObjectInitializer::Get()) {}
UProjectileMovementComponent::UProjectileMovementComponent(const FObjectInitializer& ObjectInitializer) : UActorComponent(ObjectInitializer)
{
    PrimaryComponentTick.bCanEverTick = true;
}

float UProjectileMovementComponent::GetGravityZ() const { return FPhysScene::DefaultGravityZ * ProjectileGravityScale; }

void UProjectileMovementComponent::BeginPlay()
{
    Super::BeginPlay();
    if (!UpdatedComponent)
        if (AActor* Owner = GetOwner()) UpdatedComponent = Owner->GetRootComponent();
    if (!UpdatedComponent)
    {
        StopSimulating();
        return;
    }
    if (!Velocity.IsZero())
    {
        // The launch direction is given in the body's own frame, so spawning the actor
        // with a rotation aims the shot.
        if (InitialSpeed > 0.f) Velocity = Velocity.GetSafeNormal() * InitialSpeed;
        Velocity = LimitVelocity(UpdatedComponent->GetComponentRotation().RotateVector(Velocity));
        if (bRotationFollowsVelocity) UpdatedComponent->SetWorldRotation(RotationAlong(Velocity));
    }
    UpdateComponentVelocity();
}

void UProjectileMovementComponent::TickComponent(float DeltaTime)
{
    Super::TickComponent(DeltaTime);
    float RemainingTime = DeltaTime;
    for (int32 Iteration = 1; Iteration <= MaxSimulationIterations && RemainingTime > MinTickTime; ++Iteration)
    {
        if (!bSimulating || !CanMove()) return;
        // The last permitted sweep takes all the time that is left.
        const float TimeTick = Iteration < MaxSimulationIterations ? FMath::Min(RemainingTime, MaxSimulationTimeStep) : RemainingTime;
        RemainingTime -= TimeTick;
        RemainingTime += MoveSubStep(TimeTick);
    }
    if (CanMove()) UpdateComponentVelocity();
}

float UProjectileMovementComponent::MoveSubStep(float TimeTick)
{
    const FVector OldVelocity = Velocity;
    const FVector Gravity(0.f, 0.f, GetGravityZ());
    // Exact under constant gravity: the body follows the arc, not its tangent.
    const FVector Delta = OldVelocity * TimeTick + Gravity * (0.5f * TimeTick * TimeTick);
    Velocity = LimitVelocity(OldVelocity + Gravity * TimeTick);
    const FRotator NewRotation =
        bRotationFollowsVelocity && !Velocity.IsNearlyZero() ? RotationAlong(Velocity) : UpdatedComponent->GetComponentRotation();

    // A hit handler asks the actor for its velocity: it is the one that carried it into the hit.
    UpdatedComponent->ComponentVelocity = OldVelocity;
    FHitResult Hit;
    UpdatedComponent->MoveComponent(Delta, NewRotation, true, &Hit);
    // The handler may have destroyed the projectile; then the flight simply ends.
    if (!CanMove() || !Hit.bBlockingHit) return 0.f;

    const float TimeLeft = TimeTick * (1.f - Hit.Time);
    if (!bShouldBounce)
    {
        StopSimulating();
        return 0.f;
    }
    const FVector ImpactVelocity = LimitVelocity(OldVelocity + Gravity * (TimeTick * Hit.Time));
    Velocity = ComputeBounceVelocity(ImpactVelocity, Hit, TimeTick > 0.f ? Delta / TimeTick : ImpactVelocity);
    if (Velocity.Size() < BounceVelocityStopSimulatingThreshold)
    {
        StopSimulating();
        return 0.f;
    }
    // Leave the surface by a hair: a sweep that starts in contact and runs along the surface
    // reports grazing hits, which would grind the bounce away.
    const FVector Clear = UpdatedComponent->GetComponentLocation() + Hit.Normal.GetSafeNormal() * SurfaceClearance;
    UpdatedComponent->SetWorldLocationAndRotation(Clear, bRotationFollowsVelocity ? RotationAlong(Velocity) : UpdatedComponent->GetComponentRotation());
    return TimeLeft;
}

FVector UProjectileMovementComponent::ComputeBounceVelocity(const FVector& ImpactVelocity, const FHitResult& Hit, const FVector& StepVelocity) const
{
    FVector Normal = Hit.Normal.GetSafeNormal();
    if (Normal.IsZero()) Normal = -StepVelocity.GetSafeNormal();
    // Resting on a surface, the body can meet it while still rising slowly: the arc of the
    // step dips into the surface although the velocity at the start does not. The step's
    // mean velocity is what went into the surface then.
    FVector Incoming = ImpactVelocity;
    if ((Incoming | Normal) >= 0.f) Incoming = StepVelocity;
    const float IntoSurface = Incoming | Normal;
    if (IntoSurface >= 0.f) return Incoming;

    const FVector NormalPart = Normal * IntoSurface;
    const FVector TangentPart = (Incoming - NormalPart) * FMath::Clamp(1.f - Friction, 0.f, 1.f);
    FVector Bounced = TangentPart - NormalPart * FMath::Max(Bounciness, 0.f);
    // On a surface gravity presses it onto, a bounce that gravity takes back within one
    // sub-step only jitters in place: the body slides along the surface instead, and the
    // friction of each touch brings it to rest.
    const float GravityOntoSurface = -GetGravityZ() * Normal.Z;
    const float Leaving = Bounced | Normal;
    if (GravityOntoSurface > 0.f && Leaving < GravityOntoSurface * MaxSimulationTimeStep) Bounced -= Normal * Leaving;
    return LimitVelocity(Bounced);
}

FVector UProjectileMovementComponent::LimitVelocity(const FVector& InVelocity) const
{
    if (MaxSpeed > 0.f && InVelocity.SizeSquared() > FMath::Square(MaxSpeed)) return InVelocity.GetSafeNormal() * MaxSpeed;
    return InVelocity;
}

bool UProjectileMovementComponent::CanMove() const
{
    if (!UpdatedComponent || !UpdatedComponent->IsRegistered()) return false;
    const AActor* Owner = UpdatedComponent->GetOwner();
    return Owner && !Owner->IsPendingKill();
}

void UProjectileMovementComponent::StopSimulating()
{
    Velocity = FVector::ZeroVector;
    bSimulating = false;
    UpdateComponentVelocity();
    SetComponentTickEnabled(false);
}

void UProjectileMovementComponent::UpdateComponentVelocity()
{
    if (UpdatedComponent) UpdatedComponent->ComponentVelocity = Velocity;
}

static const TClassQueue<UProjectileMovementComponent> QueuedClasses;
