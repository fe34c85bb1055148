#include "Player/DuskwardCharacter.h"

#include "DuskwardModule.h"
#include "Runtime/GameFramework/CameraComponent.h"
#include "Runtime/GameFramework/GameplayStatics.h"
#include "Runtime/GameFramework/InputComponent.h"
#include "Runtime/World.h"

namespace
{
/// What one hit takes from the player's health.
constexpr float HitDamage = 20.f;
/// Health regenerates up to this value; there is no maximum-health field.
constexpr float HealthCeiling = 100.f;
} // namespace

IMPLEMENT_REFLECTED_CLASS(ADuskwardCharacter, DuskwardPackage)
{
    constexpr uint64 Editable = CPF_EditAnywhere | CPF_BlueprintReadWrite | CPF_PlainData;
    constexpr uint64 ReadOnly = CPF_VisibleAnywhere | CPF_BlueprintReadOnlyAccess | CPF_PlainData;
    Desc.ConfigName = "Game";
    Desc.ClassFlags = DuskwardUnexportedClassFlags;
    Desc.ExplicitConfigName = "Game";
    REFLECT_FUNCTION(CanFire, ContentCallableFunctionFlags);
    REFLECT_FUNCTION(RegenLight, ContentCallableFunctionFlags, "deltaTime");
    REFLECT_PROPERTY(FirstPersonCameraComponent, ReadOnly | CPF_InstancedComponent);
    REFLECT_PROPERTY(BaseTurnRate, ReadOnly);
    REFLECT_PROPERTY(BaseLookUpRate, ReadOnly);
    REFLECT_PROPERTY(Firing, Editable);
    REFLECT_PROPERTY(IsInSafeZone, Editable);
    REFLECT_PROPERTY(TryingToSprint, Editable);
    REFLECT_PROPERTY(Health, Editable);
    REFLECT_PROPERTY(PercentWalk, Editable);
    REFLECT_PROPERTY(MaxSprintAmmount, Editable);
    REFLECT_PROPERTY(SprintRegenPerSecond, Editable);
    REFLECT_PROPERTY(SprintExaustionPenalty, Editable);
    REFLECT_PROPERTY(MaxLightAmmount, Editable);
    REFLECT_PROPERTY(LightRem, Editable);
    REFLECT_PROPERTY(LightRegenPerSecond, Editable);
    REFLECT_PROPERTY(HealthRegenPerSecond, Editable);
    REFLECT_PROPERTY(DelayToHealing, Editable);
}

ADuskwardCharacter::ADuskwardCharacter(const FObjectInitializer& ObjectInitializer) : ACharacter(ObjectInitializer)
{
    // Everything not set here keeps the zeroed memory: the content supplies those values.
    Firing = false;
    IsInSafeZone = true;
    TryingToSprint = false;
    CanSprint = true;
    HealingResumeTime = 0.f;
    BaseTurnRate = 45.f;
    BaseLookUpRate = 45.f;
    Health = 100.f;
    PercentWalk = 0.5f;

    FirstPersonCameraComponent = CreateDefaultSubobject<UCameraComponent>("FirstPersonCamera");
    FirstPersonCameraComponent->AttachParent = GetCapsuleComponent();
    FirstPersonCameraComponent->RelativeLocation = FVector(0.f, 0.f, 64.f);
    FirstPersonCameraComponent->bUsePawnControlRotation = true;
}

void ADuskwardCharacter::BeginPlay()
{
    Super::BeginPlay();
    SprintRem = MaxSprintAmmount;
}

void ADuskwardCharacter::SetupPlayerInputComponent(UInputComponent* InInputComponent)
{
    check(InInputComponent);
    InInputComponent->BindAction("Jump", IE_Pressed, this, &ACharacter::Jump);
    InInputComponent->BindAction("Jump", IE_Released, this, &ACharacter::StopJumping);
    InInputComponent->BindAction("Sprint", IE_Pressed, this, &ADuskwardCharacter::OnSprintPressed);
    InInputComponent->BindAction("Sprint", IE_Released, this, &ADuskwardCharacter::OnSprintReleased);
    InInputComponent->BindAxis("MoveForward", this, &ADuskwardCharacter::OnMoveForward);
    InInputComponent->BindAxis("MoveRight", this, &ADuskwardCharacter::OnMoveRight);
    InInputComponent->BindAxis("Turn", this, &ADuskwardCharacter::OnTurn);
    InInputComponent->BindAxis("TurnRate", this, &ADuskwardCharacter::OnTurnRate);
    InInputComponent->BindAxis("LookUp", this, &ADuskwardCharacter::OnLookUp);
    InInputComponent->BindAxis("LookUpRate", this, &ADuskwardCharacter::OnLookUpRate);
}

void ADuskwardCharacter::OnSprintPressed() { TryingToSprint = true; }

void ADuskwardCharacter::OnSprintReleased() { TryingToSprint = false; }

void ADuskwardCharacter::AddGaitMovementInput(const FVector& Direction, float Value)
{
    if (Value == 0.f) return;
    const float Scale = IsRunning() ? Value : Value * PercentWalk;
    AddMovementInput(Direction, Scale, false);
}

// An idle axis adds no input, so the facing is not worked out for it.
void ADuskwardCharacter::OnMoveForward(float Value)
{
    if (Value != 0.f) AddGaitMovementInput(GetActorForwardVector(), Value);
}

void ADuskwardCharacter::OnMoveRight(float Value)
{
    if (Value != 0.f) AddGaitMovementInput(GetActorRightVector(), Value);
}

// A look axis at rest adds nothing to the view. The controller's look input starts every
// frame at +0 and only sums what the axes add, so it is never -0, and adding a zero of either
// sign to a number that is not -0 leaves it as it is: the zero is not passed on at all. A
// rate's product with its base rate is a zero before the frame time joins it (which is finite),
// so the frame time is not even asked for; a product that is not a number still goes in.
void ADuskwardCharacter::OnTurnRate(float Rate)
{
    const float Scaled = Rate * BaseTurnRate;
    if (Scaled != 0.f) AddControllerYawInput(Scaled * UGameplayStatics::GetWorldDeltaSeconds(this));
}

void ADuskwardCharacter::OnLookUpRate(float Rate)
{
    const float Scaled = Rate * BaseLookUpRate;
    if (Scaled != 0.f) AddControllerPitchInput(Scaled * UGameplayStatics::GetWorldDeltaSeconds(this));
}

void ADuskwardCharacter::OnTurn(float Value)
{
    if (Value != 0.f) AddControllerYawInput(Value);
}

void ADuskwardCharacter::OnLookUp(float Value)
{
    if (Value != 0.f) AddControllerPitchInput(Value);
}

void ADuskwardCharacter::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    UpdateLight(DeltaSeconds);
    UpdateSprint(DeltaSeconds);
    UpdateHealth(DeltaSeconds);
}

void ADuskwardCharacter::UpdateLight(float DeltaSeconds)
{
    // No floor and no side effect: content decides what an empty light means.
    if (Firing) LightRem -= DeltaSeconds;
}

void ADuskwardCharacter::UpdateSprint(float DeltaSeconds)
{
    if (CanSprint)
    {
        if (TryingToSprint && !(SprintRem > 0.f))
        {
            // Spent: exhaustion starts now, moving or not, and this frame changes no charge.
            CanSprint = false;
            ExhaustionEndTime = UGameplayStatics::GetTimeSeconds(this) + SprintExaustionPenalty;
            return;
        }
        if (TryingToSprint && !Firing && GetVelocity().Size() > 0.f)
        {
            SprintRem -= DeltaSeconds;
            return;
        }
        if (SprintRem < MaxSprintAmmount) SprintRem += SprintRegenPerSecond * DeltaSeconds;
        return;
    }
    if (SprintRem < MaxSprintAmmount) SprintRem += SprintRegenPerSecond * DeltaSeconds;
    // Tested after this frame's regeneration; the charge itself does not end exhaustion.
    if (UGameplayStatics::GetTimeSeconds(this) > ExhaustionEndTime) CanSprint = true;
}

void ADuskwardCharacter::UpdateHealth(float DeltaSeconds)
{
    if (Health < HealthCeiling && UGameplayStatics::GetTimeSeconds(this) > HealingResumeTime) Health += HealthRegenPerSecond * DeltaSeconds;
}

void ADuskwardCharacter::TakeHit()
{
    Health -= HitDamage;
    HealingResumeTime = UGameplayStatics::GetTimeSeconds(this) + DelayToHealing;
}

bool ADuskwardCharacter::CanFire() { return LightRem > 0.f; }

void ADuskwardCharacter::RegenLight(float deltaTime)
{
    if (LightRem < MaxLightAmmount) LightRem += LightRegenPerSecond * deltaTime;
}

void ADuskwardCharacter::GetDebugDescription(FDebugDescription& Out) const
{
    Super::GetDebugDescription(Out);
    Out.Add({"SprintRem", SprintRem});
    Out.Add({"CanSprint", CanSprint});
    Out.Add({"ExhaustionEndTime", ExhaustionEndTime});
    Out.Add({"HealingResumeTime", HealingResumeTime});
}
