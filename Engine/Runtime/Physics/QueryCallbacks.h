#pragma once
// What the scene's queries hand to Bullet: which bodies a query sees (FQueryFilter), the
// callbacks that keep the closest ray or sweep hit or collect contacts, the filter that
// lets rigid bodies collide only with what blocks them both ways, and the conversion of a
// Bullet hit into an FHitResult.
#include "Runtime/Physics/PhysicsBody.h"
#include "Runtime/Physics/QueryBounds.h"

#include <btBulletCollisionCommon.h>

#include <vector>

namespace DuskPhysics
{
/// Which bodies a query sees, and with which response.
struct FQueryFilter
{
    ECollisionChannel Channel;
    const FCollisionQueryParams& Params;
    const FCollisionResponseParams& ResponseParams;

    ECollisionResponse ResponseOf(const FPhysicsBody& Body) const
    {
        const UPrimitiveComponent& Component = *Body.Component;
        if (!ECollisionEnabled::AllowsQuery(Component.GetCollisionEnabled())) return ECR_Ignore;
        // As Params.IsIgnored tells it, in a plain loop: a query ignores one or two actors.
        if (const AActor* Owner = Component.GetOwner())
            for (const AActor* Ignored : Params.IgnoredActors)
                if (Ignored == Owner) return ECR_Ignore;
        return std::min(Component.GetCollisionResponseToChannel(Channel), ResponseParams.CollisionResponse.GetResponse(Component.GetCollisionObjectType()));
    }
    bool Blocks(const btCollisionObject* Object) const
    {
        const FPhysicsBody* Body = BodyOf(Object);
        return Body && ResponseOf(*Body) == ECR_Block;
    }
};

/// The closest blocking body along a ray.
struct FClosestRay final : btCollisionWorld::ClosestRayResultCallback
{
    FClosestRay(const btVector3& From, const btVector3& To, const FQueryFilter& InFilter) : ClosestRayResultCallback(From, To), Filter(InFilter) {}
    bool needsCollision(btBroadphaseProxy* Proxy) const override;
    const FQueryFilter& Filter;
};

/// The closest blocking body met by a swept shape.
struct FClosestSweep final : btCollisionWorld::ClosestConvexResultCallback
{
    FClosestSweep(const btVector3& From, const btVector3& To, const btVector3& InSweptMin, const btVector3& InSweptMax, const FQueryFilter& InFilter)
        : ClosestConvexResultCallback(From, To), SweptMin(InSweptMin), SweptMax(InSweptMax), Filter(InFilter)
    {
    }
    bool needsCollision(btBroadphaseProxy* Proxy) const override;
    /// Bounds of the moving shape over the whole sweep.
    btVector3 SweptMin, SweptMax;
    btVector3 SweptMaxGrown = GrowByClearance(SweptMax);
    const FQueryFilter& Filter;
};

/// Collects contacts of a probe object against the bodies a filter accepts.
struct FContactCollector final : btCollisionWorld::ContactResultCallback
{
    FContactCollector(const btCollisionObject* InProbe, const FQueryFilter& InFilter, bool bInBlockingOnly)
        : Probe(InProbe), Filter(InFilter), bBlockingOnly(bInBlockingOnly)
    {
    }
    bool needsCollision(btBroadphaseProxy* Proxy) const override;
    btScalar addSingleResult(btManifoldPoint& Point, const btCollisionObjectWrapper* Wrap0, int, int, const btCollisionObjectWrapper* Wrap1, int, int) override;
    /// A point at Distance (metres, less than zero inside) from Other, Push turning the probe
    /// away from it: kept when at contact or closer.
    void Keep(const btCollisionObject* Other, const btVector3& Push, btScalar Distance)
    {
        if (Distance > 0.f) return;
        Contacts.push_back({BodyOf(Other), Push, -Distance});
    }

    struct FContact
    {
        FPhysicsBody* Body;
        btVector3 PushDirection;
        btScalar Depth;
    };
    const btCollisionObject* Probe;
    const FQueryFilter& Filter;
    bool bBlockingOnly;
    std::vector<FContact> Contacts;
};

/// Rigid bodies collide only with bodies that block them both ways.
struct FPhysicsPairFilter final : btOverlapFilterCallback
{
    bool needBroadphaseCollision(btBroadphaseProxy* Proxy0, btBroadphaseProxy* Proxy1) const override;
};

/// A blocking hit at Fraction of the way from Start to End, with Bullet's normal and point,
/// filled into OutHit as FHitResult(Start, End) made it (the query made it so as it began).
void FillHit(FHitResult& OutHit, const FVector& Start, const FVector& End, float Fraction, const btVector3& Normal, const btVector3& Point,
             const btCollisionObject* Object);
/// A blocking hit where a trace from Start towards End starts: inside Body's solid, at
/// distance 0, marked as starting in penetration, its normal facing back along the trace.
void FillStartInsideHit(FHitResult& OutHit, const FVector& Start, const FVector& End, const FPhysicsBody& Body);
} // namespace DuskPhysics
