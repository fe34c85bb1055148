/*
 * Decides which bodies Bullet goes on to test and turns what it finds into engine hits. For rays
 * and sweeps, a bounds test and then the query's filter pick the bodies; contact tests use the
 * filter alone and gather touching points through Keep. Rigid body pairs are judged by the two
 * components' own settings, with no query filter. Objects without a body are turned away in each
 * of these checks. The fill functions write hits in world units.
 */
#include "Runtime/Physics/QueryCallbacks.h"
#include "Runtime/Physics/PhysicsConversions.h"

namespace DuskPhysics
{
bool FClosestRay::needsCollision(btBroadphaseProxy* Proxy) const
{
    const auto* Object = static_cast<btCollisionObject*>(Proxy->m_clientObject);
    const FPhysicsBody* Body = BodyOf(Object);
    // The bounds test comes first, so the filter's walk over ignored actors is spared for bodies
    // far from the ray.
    return Body && SegmentNearBounds(m_rayFromWorld, m_rayToWorld, Body->BoundsMin, Body->BoundsMax, QueryClearance) &&
           Filter.ResponseOf(*Body) == ECR_Block;
}

bool FClosestSweep::needsCollision(btBroadphaseProxy* Proxy) const
{
    const auto* Object = static_cast<btCollisionObject*>(Proxy->m_clientObject);
    const FPhysicsBody* Body = BodyOf(Object);
    // Both maxima already hold QueryClearance; passing an ungrown one would lose the margin on
    // that side.
    return Body && GrownBoundsOverlap(SweptMin, SweptMaxGrown, Body->BoundsMin, Body->BoundsMaxGrown) && Filter.ResponseOf(*Body) == ECR_Block;
}

bool FContactCollector::needsCollision(btBroadphaseProxy* Proxy) const
{
    const auto* Object = static_cast<btCollisionObject*>(Proxy->m_clientObject);
    if (Object == Probe) return false;
    const FPhysicsBody* Body = BodyOf(Object);
    if (!Body) return false;
    const ECollisionResponse Response = Filter.ResponseOf(*Body);
    // Without bBlockingOnly, bodies that merely overlap are collected too.
    return bBlockingOnly ? Response == ECR_Block : Response != ECR_Ignore;
}

btScalar FContactCollector::addSingleResult(btManifoldPoint& Point, const btCollisionObjectWrapper* Wrap0, int, int, const btCollisionObjectWrapper* Wrap1, int,
                                            int)
{
    if (Point.getDistance() > 0.f) return 0.f;
    // The probe can be on either side of the pair, so its side is looked up for each point.
    const bool bProbeIsFirst = Wrap0->getCollisionObject() == Probe;
    const btCollisionObject* Other = bProbeIsFirst ? Wrap1->getCollisionObject() : Wrap0->getCollisionObject();
    // The normal on B points from B towards A; turn it to push the probe out.
    Keep(Other, bProbeIsFirst ? Point.m_normalWorldOnB : -Point.m_normalWorldOnB, Point.getDistance());
    return 0.f;
}

bool FPhysicsPairFilter::needBroadphaseCollision(btBroadphaseProxy* Proxy0, btBroadphaseProxy* Proxy1) const
{
    const FPhysicsBody* A = BodyOf(static_cast<btCollisionObject*>(Proxy0->m_clientObject));
    const FPhysicsBody* B = BodyOf(static_cast<btCollisionObject*>(Proxy1->m_clientObject));
    // At least one of the two must be simulated.
    if (!A || !B || (!A->bSimulated && !B->bSimulated)) return false;
    const UPrimitiveComponent& CA = *A->Component;
    const UPrimitiveComponent& CB = *B->Component;
    using ECollisionEnabled::AllowsPhysics;
    // One side is not enough: if A blocks B's type but B only overlaps A's, the pair is refused.
    return AllowsPhysics(CA.GetCollisionEnabled()) && AllowsPhysics(CB.GetCollisionEnabled()) &&
           CA.GetCollisionResponseToChannel(CB.GetCollisionObjectType()) == ECR_Block &&
           CB.GetCollisionResponseToChannel(CA.GetCollisionObjectType()) == ECR_Block;
}

void FillHit(FHitResult& OutHit, const FVector& Start, const FVector& End, float Fraction, const btVector3& Normal, const btVector3& Point,
             const btCollisionObject* Object)
{
    OutHit.bBlockingHit = true;
    OutHit.Time = Fraction;
    // Fraction has no unit, so it applies to world units directly: from 0 to 200 cm, 0.25 gives 50
    // cm.
    OutHit.Location = Start + (End - Start) * Fraction;
    OutHit.Distance = (OutHit.Location - Start).Size();
    OutHit.ImpactPoint = FromBullet(Point);
    OutHit.Normal = FromBulletDirection(Normal).GetSafeNormal();
    OutHit.ImpactNormal = OutHit.Normal;
    // An object without a body leaves Component and Actor as they were.
    if (const FPhysicsBody* Body = BodyOf(Object))
    {
        OutHit.Component = Body->Component;
        OutHit.Actor = Body->Component->GetOwner();
    }
}

void FillStartInsideHit(FHitResult& OutHit, const FVector& Start, const FVector& End, const FPhysicsBody& Body)
{
    // Resets the whole result, so unlike FillHit it needs no prepared OutHit.
    OutHit = FHitResult(Start, End);
    OutHit.bBlockingHit = true;
    OutHit.bStartPenetrating = true;
    OutHit.Time = 0.f;
    OutHit.Distance = 0.f;
    OutHit.Location = Start;
    OutHit.ImpactPoint = Start;
    // A trace along +X gets a normal along -X, whatever the body's surface.
    OutHit.Normal = (Start - End).GetSafeNormal();
    OutHit.ImpactNormal = OutHit.Normal;
    OutHit.Component = Body.Component;
    OutHit.Actor = Body.Component->GetOwner();
}
} // namespace DuskPhysics
