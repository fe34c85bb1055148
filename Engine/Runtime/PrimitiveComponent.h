#pragma once
// UPrimitiveComponent: a component with a collision shape that lives in the world's
// physics scene: it blocks traces and sweeps, may be simulated, raises hit and overlap events.
#include "CoreUObject/ClassReflection.h"
#include "Runtime/Actor.h"
#include "Runtime/SceneComponent.h"

#include <functional>

class UPrimitiveComponent;
class FPhysScene;
struct FPhysicsBody;

/// Collision settings of one body, set from a named profile or channel by channel.
struct FBodyInstance
{
    FName CollisionProfileName{"BlockAll"};
    ECollisionEnabled::Type CollisionEnabled = ECollisionEnabled::QueryAndPhysics;
    ECollisionChannel ObjectType = ECC_WorldStatic;
    FCollisionResponseContainer Responses{ECR_Block};
    bool bSimulatePhysics = false;
    /// Mass in kilograms for simulated bodies; 0 computes it from the volume.
    float MassInKg = 0.f;
    FWalkableSlopeOverride WalkableSlopeOverride;

    /// Takes the channel settings of a named profile ("BlockAll", "Pawn", "Projectile", ...);
    /// an unknown name is reported and leaves the settings unchanged.
    void SetCollisionProfileName(FName ProfileName);
    FName GetCollisionProfileName() const { return CollisionProfileName; }
    void SetWalkableSlopeOverride(const FWalkableSlopeOverride& Override) { WalkableSlopeOverride = Override; }
    const FWalkableSlopeOverride& GetWalkableSlopeOverride() const { return WalkableSlopeOverride; }
};

/// A dynamic multicast event bound to reflected functions by name.
/// Parameters of the hit event, in the order of the bound function's parameters.
struct FComponentHitParms
{
    AActor* OtherActor = nullptr;
    UPrimitiveComponent* OtherComp = nullptr;
    FVector NormalImpulse;
    FHitResult Hit;
};

/// The reflected form of FHitResult (its plain members), for hit-event parameters.
UScriptStruct* StaticStruct_HitResult();
template <> struct TReflectedStruct<FHitResult>
{
    static UScriptStruct* Get() { return StaticStruct_HitResult(); }
};

/// Parameters of the overlap events (begin and end), in the order of the bound function's parameters.
struct FComponentBeginOverlapParms
{
    AActor* OtherActor = nullptr;
    UPrimitiveComponent* OtherComp = nullptr;
};

/// Delegates that call a reflected function of an object by name.
template <typename TParms> class TDynamicMulticastDelegate
{
public:
    /// Binds Function of Object by name; the function must be reflected with parameters
    /// laid out as TParms.
    void AddDynamicByName(UObject* Object, FName FunctionName)
    {
        check(Object);
        check(Object->FindFunction(FunctionName));
        // The event hands its block over as it is: the function must lay it out the same way.
        check(Object->FindFunction(FunctionName)->GetParmsSize() == int32(sizeof(TParms)));
        Bindings.Add({Object, FunctionName});
    }
    bool IsBound() const { return !Bindings.empty(); }
    /// Calls every bound function whose object is still alive, in binding order.
    void Broadcast(const TParms& Parms) const
    {
        for (const auto& [Object, FunctionName] : TArray<TPair<TWeakObjectPtr<UObject>, FName>>(Bindings))
        {
            UObject* Target = Object.Get();
            if (!Target) continue;
            TParms Copy = Parms;
            Target->ProcessEvent(Target->FindFunction(FunctionName), &Copy);
        }
    }
    void Clear() { Bindings.Empty(); }

private:
    TArray<TPair<TWeakObjectPtr<UObject>, FName>> Bindings;
};

using FComponentHitSignature = TDynamicMulticastDelegate<FComponentHitParms>;
using FComponentBeginOverlapSignature = TDynamicMulticastDelegate<FComponentBeginOverlapParms>;

/// Binds a member function by its name, as the engine's dynamic delegates do.
#define AddDynamic(Object, MemberFunction)                                                             \
    AddDynamicByName(Object, (static_cast<void>(MemberFunction), FName(DW_MEMBER_NAME(#MemberFunction))))
/// "&AMyClass::OnHit" -> "OnHit"
const char* DW_MEMBER_NAME(const char* QualifiedMember);

class UPrimitiveComponent : public USceneComponent
{
    DECLARE_CLASS(UPrimitiveComponent, USceneComponent)
public:
    UPrimitiveComponent();
    explicit UPrimitiveComponent(const FObjectInitializer& ObjectInitializer);
    ~UPrimitiveComponent() override;

    FBodyInstance BodyInstance;
    /// Whether characters may step up onto this component.
    ECanBeCharacterBase CanCharacterStepUpOn = ECB_Yes;

    FComponentHitSignature OnComponentHit;
    FComponentBeginOverlapSignature OnComponentBeginOverlap;
    FComponentBeginOverlapSignature OnComponentEndOverlap;

    /// The shape in world units; subclasses describe theirs.
    virtual FCollisionShape GetCollisionShape() const { return {}; }

    void SetCollisionProfileName(FName ProfileName);
    void SetCollisionEnabled(ECollisionEnabled::Type NewType);
    /// The body's collision switch; none while the owner has its collision turned off.
    /// Inline: the physics scene and the overlap pass ask it for every body each frame.
    ECollisionEnabled::Type GetCollisionEnabled() const
    {
        const AActor* Owner = GetOwner();
        if (Owner && !Owner->GetActorEnableCollision()) return ECollisionEnabled::NoCollision;
        return BodyInstance.CollisionEnabled;
    }
    ECollisionChannel GetCollisionObjectType() const { return BodyInstance.ObjectType; }
    void SetCollisionObjectType(ECollisionChannel Channel);
    ECollisionResponse GetCollisionResponseToChannel(ECollisionChannel Channel) const { return BodyInstance.Responses.GetResponse(Channel); }
    void SetCollisionResponseToChannel(ECollisionChannel Channel, ECollisionResponse Response);
    void SetCollisionResponseToAllChannels(ECollisionResponse Response);
    void SetWalkableSlopeOverride(const FWalkableSlopeOverride& Override) { BodyInstance.SetWalkableSlopeOverride(Override); }
    /// Whether a character may stand on this surface (slope override and step-up rule).
    bool CanBeWalkedOn() const;

    /// True when the body is simulated by the physics scene. BoneName is unused.
    bool IsSimulatingPhysics(FName BoneName = NAME_None) const;
    void SetSimulatePhysics(bool bSimulate);
    /// Pushes a simulated body: Impulse in kg*units/s at a world location. BoneName is unused.
    void AddImpulseAtLocation(const FVector& Impulse, const FVector& Location, FName BoneName = NAME_None);
    void AddImpulse(const FVector& Impulse, FName BoneName = NAME_None, bool bVelChange = false);
    FVector GetComponentVelocity() const override;
    void SetPhysicsLinearVelocity(const FVector& Velocity);
    float GetMass() const;

    /// Raises the hit event for a blocking hit found while this component moved.
    void DispatchBlockingHit(AActor& Owner, const FHitResult& Hit);

    bool MoveComponent(const FVector& Delta, const FRotator& NewRotation, bool bSweep, FHitResult* OutHit = nullptr) override;
    /// The query this component's own moves and overlap tests make: its owner left out,
    /// its responses to every channel.
    void InitSweepCollisionParams(FCollisionQueryParams& OutParams, FCollisionResponseParams& OutResponses) const;

    /// The body in the physics scene, while registered with collision.
    FPhysicsBody* GetPhysicsBody() const { return PhysicsBody; }

    /// Re-creates the physics body after a shape or collision setting changed.
    void RecreatePhysicsState();

    /// Components of other actors this one overlaps, as of the world's last overlap pass,
    /// in the order the overlaps began.
    const TArray<UPrimitiveComponent*>& GetOverlappingComponents() const { return OverlappingComponents; }
    /// Whether Other was overlapping this component at the last overlap pass.
    bool IsOverlappingComponent(const UPrimitiveComponent* Other) const
    {
        return Other && OverlappingComponents.Contains(const_cast<UPrimitiveComponent*>(Other));
    }
    /// Whether any component of Other was overlapping this component at the last pass.
    bool IsOverlappingActor(const AActor* Other) const;

protected:
    void OnRegister() override;
    void OnUnregister() override;
    void OnTransformChanged() override;

private:
    void CreatePhysicsState();
    void DestroyPhysicsState();

    FPhysicsBody* PhysicsBody = nullptr;
    /// The scene that holds PhysicsBody: every move tells it, and the way there through the
    /// owner and its world is longer than the sync itself for a character.
    FPhysScene* BodyScene = nullptr;
    /// Kept by the overlap pass only (both sides of a pair list each other). A component
    /// that leaves the world stays listed until the next pass ends its overlaps, which runs
    /// before destroyed actors are freed.
    TArray<UPrimitiveComponent*> OverlappingComponents;
    friend struct FOverlapTracker;
};
