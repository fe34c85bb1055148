/*
 * Keeps a component's collision settings and its body in the physics scene in step. Setters write
 * BodyInstance first, then either rebuild the body or have the scene update the existing one.
 * Registration creates the body, while unregistration and destruction remove it, so PhysicsBody
 * may be null at any call and is tested before use. MoveComponent sweeps the shape through the
 * scene, places the component and raises the hit event last.
 */
#include "Runtime/PrimitiveComponent.h"
#include "CoreUObject/ClassReflection.h"
#include "Runtime/Actor.h"
#include "Runtime/Physics/CollisionProfile.h"
#include "Runtime/Physics/PhysScene.h"
#include "Runtime/World.h"
#include "CoreUObject/ObjectInitializer.h"



IMPLEMENT_REFLECTED_CLASS(UPrimitiveComponent, EnginePackage)
{
    Desc.ConfigName = "Engine";
    Desc.ClassFlags = CLASS_Native | CLASS_Abstract;
}

UScriptStruct* StaticStruct_HitResult()
{
    // The weak references to the struck actor and component are not reflected: handlers
    // reach them through the event's own OtherActor and OtherComp parameters.
    static UScriptStruct* Struct = [] {
        auto* Built = new UScriptStruct("HitResult", "FHitResult", sizeof(FHitResult));
        constexpr uint64 Flags = CPF_Edit | CPF_BlueprintVisible;
        FPropertyListBuilder(sizeof(FHitResult))
            .Bool("bBlockingHit", BOOL_SETTER(FHitResult, bBlockingHit), Flags)
            .Bool("bStartPenetrating", BOOL_SETTER(FHitResult, bStartPenetrating), Flags)
            .Float("Time", MEMBER_OFFSET(FHitResult, Time), Flags | CPF_PlainData)
            .Float("Distance", MEMBER_OFFSET(FHitResult, Distance), Flags | CPF_PlainData)
            .Struct("Location", MEMBER_OFFSET(FHitResult, Location), Flags, &StaticStruct_Vector)
            .Struct("ImpactPoint", MEMBER_OFFSET(FHitResult, ImpactPoint), Flags, &StaticStruct_Vector)
            .Struct("Normal", MEMBER_OFFSET(FHitResult, Normal), Flags, &StaticStruct_Vector)
            .Struct("ImpactNormal", MEMBER_OFFSET(FHitResult, ImpactNormal), Flags, &StaticStruct_Vector)
            .Struct("TraceStart", MEMBER_OFFSET(FHitResult, TraceStart), Flags, &StaticStruct_Vector)
            .Struct("TraceEnd", MEMBER_OFFSET(FHitResult, TraceEnd), Flags, &StaticStruct_Vector)
            .Float("PenetrationDepth", MEMBER_OFFSET(FHitResult, PenetrationDepth), Flags | CPF_PlainData)
            .CreateIn(Built);
        Built->StaticLink();
        return Built;
    }();
    return Struct;
}

const char* DW_MEMBER_NAME(const char* QualifiedMember)
{
    const char* Name = QualifiedMember;
    // Each colon moves Name one past it, so the last colon wins: "&A::B::F" gives "F". Text
    // without a colon comes back whole. The result points into the argument, so it lives only as
    // long as that string.
    for (const char* C = QualifiedMember; *C; ++C)
        if (*C == ':') Name = C + 1;
    return Name;
}

void FBodyInstance::SetCollisionProfileName(FName ProfileName)
{
    const FCollisionProfile* Profile = UCollisionProfile::FindProfile(ProfileName);
    if (!Profile)
    {
        UE_LOG(Warning, "Collision profile '%s' is not defined; the body keeps profile '%s'", ProfileName.c_str(), CollisionProfileName.c_str());
        return;
    }
    // Simulation, mass and slope settings are not part of the copy and keep their values. Only the
    // settings change here; a body already in the scene follows when the component's setter of the
    // same name rebuilds it.
    CollisionProfileName = ProfileName;
    CollisionEnabled = Profile->CollisionEnabled;
    ObjectType = Profile->ObjectType;
    Responses = Profile->Responses;
}

UPrimitiveComponent::UPrimitiveComponent() : UPrimitiveComponent(FObjectInitializer::Get()) {}
UPrimitiveComponent::UPrimitiveComponent(const FObjectInitializer& ObjectInitializer) : USceneComponent(ObjectInitializer) {}
UPrimitiveComponent::~UPrimitiveComponent() { DestroyPhysicsState(); }

void UPrimitiveComponent::SetCollisionProfileName(FName ProfileName)
{
    BodyInstance.SetCollisionProfileName(ProfileName);
    RecreatePhysicsState();
}

void UPrimitiveComponent::SetCollisionEnabled(ECollisionEnabled::Type NewType)
{
    // This switch decides whether a body exists at all, since CreatePhysicsState makes none for
    // NoCollision. Updating the body in place would therefore not be enough.
    BodyInstance.CollisionEnabled = NewType;
    RecreatePhysicsState();
}

void UPrimitiveComponent::SetCollisionObjectType(ECollisionChannel Channel)
{
    BodyInstance.ObjectType = Channel;
    // A channel change never decides whether a body exists, so the present one is updated instead
    // of rebuilt. Without a body the stored setting simply waits for the next one to be created.
    if (PhysicsBody) GetWorld()->GetPhysicsScene().UpdateBodyCollision(PhysicsBody);
}

void UPrimitiveComponent::SetCollisionResponseToChannel(ECollisionChannel Channel, ECollisionResponse Response)
{
    BodyInstance.Responses.SetResponse(Channel, Response);
    if (PhysicsBody) GetWorld()->GetPhysicsScene().UpdateBodyCollision(PhysicsBody);
}

void UPrimitiveComponent::SetCollisionResponseToAllChannels(ECollisionResponse Response)
{
    BodyInstance.Responses.SetAllChannels(Response);
    if (PhysicsBody) GetWorld()->GetPhysicsScene().UpdateBodyCollision(PhysicsBody);
}

bool UPrimitiveComponent::CanBeWalkedOn() const
{
    // Either setting alone can forbid standing here: the step-up rule or an unwalkable slope
    // override.
    return CanCharacterStepUpOn != ECB_No && BodyInstance.WalkableSlopeOverride.WalkableSlopeBehavior != WalkableSlope_Unwalkable;
}

bool UPrimitiveComponent::IsOverlappingActor(const AActor* Other) const
{
    if (!Other) return false;
    for (const UPrimitiveComponent* Component : OverlappingComponents)
        if (Component->GetOwner() == Other) return true;
    return false;
}

bool UPrimitiveComponent::IsSimulatingPhysics(FName) const
{
    // The scene gives the answer, not bSimulatePhysics: a component with the flag set but no body,
    // for instance before registration, reports false.
    return PhysicsBody && GetWorld()->GetPhysicsScene().IsSimulating(PhysicsBody);
}

void UPrimitiveComponent::SetSimulatePhysics(bool bSimulate)
{
    BodyInstance.bSimulatePhysics = bSimulate;
    RecreatePhysicsState();
}

void UPrimitiveComponent::AddImpulseAtLocation(const FVector& Impulse, const FVector& Location, FName)
{
    // An impulse on a body that is not simulated is dropped, not stored for later.
    if (IsSimulatingPhysics()) GetWorld()->GetPhysicsScene().AddImpulseAtLocation(PhysicsBody, Impulse, Location);
}

void UPrimitiveComponent::AddImpulse(const FVector& Impulse, FName, bool bVelChange)
{
    if (IsSimulatingPhysics()) GetWorld()->GetPhysicsScene().AddImpulse(PhysicsBody, Impulse, bVelChange);
}

FVector UPrimitiveComponent::GetComponentVelocity() const
{
    // The scene moves a simulated body, so its velocity is read there. Otherwise the value is
    // whatever the code moving the component last wrote to ComponentVelocity.
    if (IsSimulatingPhysics()) return GetWorld()->GetPhysicsScene().GetLinearVelocity(PhysicsBody);
    return ComponentVelocity;
}

void UPrimitiveComponent::SetPhysicsLinearVelocity(const FVector& Velocity)
{
    if (IsSimulatingPhysics()) GetWorld()->GetPhysicsScene().SetLinearVelocity(PhysicsBody, Velocity);
}

// Zero here means there is no body, so callers that divide by the mass must check for it.
float UPrimitiveComponent::GetMass() const { return PhysicsBody ? GetWorld()->GetPhysicsScene().GetMass(PhysicsBody) : 0.f; }

void UPrimitiveComponent::DispatchBlockingHit(AActor& Owner, const FHitResult& Hit)
{
    (void)Owner;
    FComponentHitParms Parms;
    Parms.OtherActor = Hit.GetActor();
    Parms.OtherComp = Hit.GetComponent();
    Parms.Hit = Hit;
    OnComponentHit.Broadcast(Parms);
}

void UPrimitiveComponent::InitSweepCollisionParams(FCollisionQueryParams& OutParams, FCollisionResponseParams& OutResponses) const
{
    // Without this a sweep could be blocked by the other components of the same actor.
    OutParams.AddIgnoredActor(GetOwner());
    OutResponses.CollisionResponse = BodyInstance.Responses;
}

bool UPrimitiveComponent::MoveComponent(const FVector& Delta, const FRotator& NewRotation, bool bSweep, FHitResult* OutHit)
{
    const FVector Start = GetComponentLocation();
    const FVector End = Start + Delta;
    // A turn on the spot (an actor's SetActorRotation) sweeps nothing: it is placed at once.
    if (Delta.IsZero() && !OutHit)
    {
        // A caller that passed OutHit does not take this exit: it goes on below, where a zero
        // Delta rules out the sweep, and still gets its hit record written.
        SetWorldLocationAndRotation(End, NewRotation);
        return true;
    }
    FHitResult Hit(Start, End);
    UWorld* World = GetWorld();
    // If one of these conditions fails, the component is placed at End without looking for
    // obstacles, even when the caller asked for a sweep.
    const bool bCanSweep = bSweep && World && PhysicsBody && GetCollisionEnabled() != ECollisionEnabled::NoCollision && !Delta.IsZero();
    if (bCanSweep)
    {
        FCollisionQueryParams Params;
        FCollisionResponseParams Responses;
        InitSweepCollisionParams(Params, Responses);
        if (World->GetPhysicsScene().SweepSingle(Hit, Start, End, NewRotation, BodyInstance.ObjectType, GetCollisionShape(), Params, Responses))
        {
            // The component is placed and OutHit filled before the event is raised, so a handler
            // sees the component at the point of contact. Handlers may change or destroy things,
            // which is why nothing but the return value is worked out after them.
            SetWorldLocationAndRotation(Hit.Location, NewRotation);
            if (OutHit) *OutHit = Hit;
            if (AActor* Owner = GetOwner()) DispatchBlockingHit(*Owner, Hit);
            // False means the move was blocked at its very start. A hit at Time 0.25 returns true
            // although the rest of Delta was not travelled, so callers that need the full distance
            // must look at OutHit.
            return Hit.Time > 0.f;
        }
    }
    SetWorldLocationAndRotation(End, NewRotation);
    if (OutHit) *OutHit = Hit;
    return true;
}

void UPrimitiveComponent::OnRegister() { CreatePhysicsState(); }
void UPrimitiveComponent::OnUnregister() { DestroyPhysicsState(); }

void UPrimitiveComponent::OnTransformChanged()
{
    // BodyScene is set and cleared together with PhysicsBody, so this one test covers both
    // pointers.
    if (PhysicsBody) BodyScene->SyncBodyToComponent(PhysicsBody);
}

void UPrimitiveComponent::RecreatePhysicsState()
{
    // Before registration there is nothing to rebuild; OnRegister will create the body from the
    // settings stored by then.
    if (!IsRegistered()) return;
    // The old body has to go first, because CreatePhysicsState returns at once while PhysicsBody
    // is set.
    DestroyPhysicsState();
    CreatePhysicsState();
}

void UPrimitiveComponent::CreatePhysicsState()
{
    UWorld* World = GetWorld();
    // GetCollisionEnabled also counts the owner's switch, so an actor with its collision turned
    // off gets no bodies whatever BodyInstance says.
    if (!World || PhysicsBody || GetCollisionEnabled() == ECollisionEnabled::NoCollision) return;
    // A component with a line shape stays without a body, so MoveComponent never sweeps it and it
    // never counts as simulated.
    if (GetCollisionShape().Shape == FCollisionShape::EShape::Line) return;
    PhysicsBody = World->GetPhysicsScene().CreateBody(*this);
    BodyScene = PhysicsBody ? &World->GetPhysicsScene() : nullptr;
}

void UPrimitiveComponent::DestroyPhysicsState()
{
    // Makes repeated calls harmless: after OnUnregister has removed the body, the destructor's
    // call ends here.
    if (!PhysicsBody) return;
    if (UWorld* World = GetWorld()) World->GetPhysicsScene().DestroyBody(PhysicsBody);
    PhysicsBody = nullptr;
    BodyScene = nullptr;
}

static const TClassQueue<UPrimitiveComponent> QueuedClasses;
