/*
 * Answers where a segment first meets one collision body. RayTest tries ExactRayTest first, which
 * moves the segment into the shape's own frame, gets the span of the ray inside the solid and
 * hands it to HitOf to become a fraction and a world normal. Only an empty outer optional sends
 * RayTest on to GeneralRayTest; an exact miss is final. Both paths measure the fraction along
 * From-To, so callers can compare their hits directly.
 */
#include "Runtime/Physics/RayTests.h"
#include "Runtime/Physics/PointInShape.h"
#include "Runtime/Physics/RaySpans.h"

#include <algorithm>
#include <cmath>

namespace DuskPhysics
{
namespace
{
FVec Of(const btVector3& V) { return {V.x(), V.y(), V.z()}; }
double Length(const FVec& V) { return std::sqrt(Dot(V, V)); }

/// The hit a span gives: the ray must reach the solid within the segment and run through
/// more than InsideTolerance of it. A start just short of the surface meets it at once.
std::optional<FRayHit> HitOf(const std::optional<FSpan>& Span, double RayLength, const btTransform& Transform)
{
    if (!Span) return std::nullopt;
    const double Enter = std::max(Span->Enter, 0.0);
    // Enter and Leave are fractions of the segment, so RayLength turns them into metres: on a 4 m
    // ray, 0.25 to 0.75 is 2 m inside. Leave is not capped at 1, so a ray ending just past the
    // surface still hits. A solid wholly behind the start has a negative Leave and is a miss.
    if (Enter > 1.0 || (Span->Leave - Enter) * RayLength <= InsideTolerance) return std::nullopt;
    const double Size = Length(Span->Normal);
    // Written as a negation so that NaN is turned away along with zero, before the division.
    if (!(Size > 0)) return std::nullopt;
    const btVector3 LocalNormal(btScalar(Span->Normal.X / Size), btScalar(Span->Normal.Y / Size), btScalar(Span->Normal.Z / Size));
    return FRayHit{btScalar(Enter), (Transform.getBasis() * LocalNormal).normalized()};
}
} // namespace

std::optional<std::optional<FRayHit>> ExactRayTest(const btCollisionShape& Shape, const btTransform& Transform, const btVector3& From, const btVector3& To)
{
    const int Type = Shape.getShapeType();
    if (Type != BOX_SHAPE_PROXYTYPE && Type != SPHERE_SHAPE_PROXYTYPE && Type != CAPSULE_SHAPE_PROXYTYPE) return std::nullopt;
    // In the shape's own frame, its centre at the origin.
    const FVec LocalFrom = Of(Transform.invXform(From));
    const FVec LocalMove = Sub(Of(Transform.invXform(To)), LocalFrom);
    const double RayLength = Length(LocalMove);
    // An engaged outer optional around an empty one: a segment of no length is a miss, not a shape
    // for the general cast.
    if (!(RayLength > 0)) return std::optional<FRayHit>();
    switch (Type)
    {
    case BOX_SHAPE_PROXYTYPE:
        return HitOf(BoxSpan(LocalFrom, LocalMove, Of(static_cast<const btBoxShape&>(Shape).getHalfExtentsWithMargin())), RayLength, Transform);
    case SPHERE_SHAPE_PROXYTYPE:
        return HitOf(SphereSpan(LocalFrom, LocalMove, FVec{}, static_cast<const btSphereShape&>(Shape).getRadius()), RayLength, Transform);
    // Only capsules get here, as the type check above let through just three types.
    default:
    {
        const auto& Capsule = static_cast<const btCapsuleShape&>(Shape);
        return HitOf(CapsuleSpan(LocalFrom, LocalMove, Capsule.getUpAxis(), Capsule.getRadius(), Capsule.getHalfHeight()), RayLength, Transform);
    }
    }
}

std::optional<FRayHit> GeneralRayTest(const btCollisionObject& Object, const btVector3& From, const btVector3& To, unsigned int Flags)
{
    btCollisionWorld::ClosestRayResultCallback Callback(From, To);
    Callback.m_flags = Flags;
    btTransform FromTransform = btTransform::getIdentity(), ToTransform = btTransform::getIdentity();
    FromTransform.setOrigin(From);
    ToTransform.setOrigin(To);
    btCollisionWorld::rayTestSingle(FromTransform, ToTransform, const_cast<btCollisionObject*>(&Object), Object.getCollisionShape(),
                                    Object.getWorldTransform(), Callback);
    if (!Callback.hasHit()) return std::nullopt;
    return FRayHit{Callback.m_closestHitFraction, Callback.m_hitNormalWorld.normalized()};
}

std::optional<FRayHit> RayTest(const btCollisionObject& Object, const btVector3& From, const btVector3& To)
{
    if (std::optional<std::optional<FRayHit>> Exact = ExactRayTest(*Object.getCollisionShape(), Object.getWorldTransform(), From, To)) return *Exact;
    return GeneralRayTest(Object, From, To);
}
} // namespace DuskPhysics
