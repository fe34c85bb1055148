#pragma once
// Collision vocabulary shared by components, the physics scene and traces.
#include "CoreUObject/WeakObjectPtr.h"

#include <array>

class AActor;
class UPrimitiveComponent;

/// What a body is (its object type) and what a trace or sweep asks about.
enum ECollisionChannel : uint8
{
    ECC_WorldStatic,
    ECC_WorldDynamic,
    ECC_Pawn,
    ECC_Visibility,
    ECC_Camera,
    ECC_PhysicsBody,
    ECC_Vehicle,
    ECC_Destructible,
    ECC_GameTraceChannel1,
    ECC_GameTraceChannel2,
    ECC_MAX,
};

/// Channel names as collision settings spell them ("WorldStatic", "Pawn", ...).
const char* GetCollisionChannelName(ECollisionChannel Channel);
/// ECC_MAX when the name is unknown.
ECollisionChannel FindCollisionChannel(const FString& Name);

enum ECollisionResponse : uint8
{
    ECR_Ignore,
    ECR_Overlap,
    ECR_Block,
};

namespace ECollisionEnabled
{
enum Type : uint8
{
    NoCollision,
    QueryOnly,
    PhysicsOnly,
    QueryAndPhysics,
};
/// Whether traces, sweeps and overlaps see a body with this setting.
inline bool AllowsQuery(Type Enabled) { return Enabled == QueryOnly || Enabled == QueryAndPhysics; }
/// Whether the physics simulation collides with a body with this setting.
inline bool AllowsPhysics(Type Enabled) { return Enabled == PhysicsOnly || Enabled == QueryAndPhysics; }
} // namespace ECollisionEnabled

/// One response per channel.
struct FCollisionResponseContainer
{
    std::array<ECollisionResponse, ECC_MAX> Responses{};

    explicit FCollisionResponseContainer(ECollisionResponse Default = ECR_Block) { Responses.fill(Default); }
    ECollisionResponse GetResponse(ECollisionChannel Channel) const { return Responses[Channel]; }
    void SetResponse(ECollisionChannel Channel, ECollisionResponse Response) { Responses[Channel] = Response; }
    void SetAllChannels(ECollisionResponse Response) { Responses.fill(Response); }
};

/// The responses of the shape that moves, when a sweep asks which bodies stop it.
struct FCollisionResponseParams
{
    FCollisionResponseContainer CollisionResponse{ECR_Block};
    static const FCollisionResponseParams DefaultResponseParam;
};

/// Which actors a trace leaves out, and how it tests shapes.
struct FCollisionQueryParams
{
    FName TraceTag = NAME_None;
    bool bTraceComplex = false;
    TArray<const AActor*> IgnoredActors;

    FCollisionQueryParams() = default;
    FCollisionQueryParams(FName InTraceTag, bool bInTraceComplex, const AActor* IgnoreActor = nullptr)
        : TraceTag(InTraceTag), bTraceComplex(bInTraceComplex)
    {
        AddIgnoredActor(IgnoreActor);
    }
    /// Adds an actor to leave out; none adds nothing.
    void AddIgnoredActor(const AActor* Actor)
    {
        if (Actor) IgnoredActors.AddUnique(Actor);
    }
    bool IsIgnored(const AActor* Actor) const { return Actor && IgnoredActors.Contains(Actor); }
};

/// The shape a sweep moves.
struct FCollisionShape
{
    enum class EShape : uint8
    {
        Line,
        Box,
        Sphere,
        Capsule,
    };
    EShape Shape = EShape::Line;
    FVector HalfExtent;   ///< box
    float Radius = 0.f;   ///< sphere and capsule
    float HalfHeight = 0.f; ///< capsule: centre to the tip of a hemisphere

    static FCollisionShape MakeBox(const FVector& HalfExtent) { return {EShape::Box, HalfExtent, 0.f, 0.f}; }
    static FCollisionShape MakeSphere(float Radius) { return {EShape::Sphere, {}, Radius, 0.f}; }
    static FCollisionShape MakeCapsule(float Radius, float HalfHeight) { return {EShape::Capsule, {}, Radius, HalfHeight}; }
};

/// The result of a trace or sweep. Passed by value in parameter blocks, so it holds only
/// plain values and weak references.
struct FHitResult
{
    bool bBlockingHit = false;
    bool bStartPenetrating = false;
    /// Fraction of the way from TraceStart to TraceEnd at the hit (1 when nothing was hit).
    float Time = 1.f;
    float Distance = 0.f;
    /// Where the shape's centre was at the hit.
    FVector Location;
    /// The contact point on the struck surface.
    FVector ImpactPoint;
    FVector Normal;
    FVector ImpactNormal;
    FVector TraceStart;
    FVector TraceEnd;
    float PenetrationDepth = 0.f;
    TWeakObjectPtr<AActor> Actor;
    TWeakObjectPtr<UPrimitiveComponent> Component;

    FHitResult() = default;
    FHitResult(const FVector& Start, const FVector& End) : Location(End), TraceStart(Start), TraceEnd(End) {}

    AActor* GetActor() const;
    UPrimitiveComponent* GetComponent() const;
    bool IsValidBlockingHit() const { return bBlockingHit && !bStartPenetrating; }
};

/// Whether characters may walk on a surface whatever its slope.
enum EWalkableSlopeBehavior : uint8
{
    WalkableSlope_Default,
    WalkableSlope_Increase,
    WalkableSlope_Decrease,
    WalkableSlope_Unwalkable,
};

struct FWalkableSlopeOverride
{
    EWalkableSlopeBehavior WalkableSlopeBehavior = WalkableSlope_Default;
    float WalkableSlopeAngle = 0.f;

    FWalkableSlopeOverride() = default;
    FWalkableSlopeOverride(EWalkableSlopeBehavior Behavior, float Angle) : WalkableSlopeBehavior(Behavior), WalkableSlopeAngle(Angle) {}
};

/// Whether a character may step up onto a component.
enum ECanBeCharacterBase : uint8
{
    ECB_No,
    ECB_Yes,
    ECB_Owner,
};
