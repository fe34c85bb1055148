#include "Runtime/Physics/PlainOverlap.h"
#include "Runtime/Physics/ShapePose.h"

#include <algorithm>

namespace DuskPhysics
{
namespace
{
/// A shape as Bullet's contact tests see it: every point within Radius of a core that is an
/// axis-aligned box (a point for a sphere, an upright segment for a capsule, the inner box
/// inside a box's margin).
struct FRoundedBox
{
    bool bBox = false;
    btVector3 Centre, CoreHalf;
    btScalar Radius = 0.f;
};

std::optional<FRoundedBox> RoundedBoxOf(const btCollisionShape& Shape, const btTransform& Transform)
{
    const btMatrix3x3& Basis = Transform.getBasis();
    switch (Shape.getShapeType())
    {
    case SPHERE_SHAPE_PROXYTYPE:
        return FRoundedBox{false, Transform.getOrigin(), btVector3(0, 0, 0), static_cast<const btSphereShape&>(Shape).getRadius()};
    case CAPSULE_SHAPE_PROXYTYPE:
    {
        const auto& Capsule = static_cast<const btCapsuleShape&>(Shape);
        // Upright only: a turn about the vertical leaves the segment where it is.
        if (!IsUpright(Capsule, Basis)) return std::nullopt;
        return FRoundedBox{false, Transform.getOrigin(), btVector3(0, 0, Capsule.getHalfHeight()), Capsule.getRadius()};
    }
    case BOX_SHAPE_PROXYTYPE:
    {
        if (!IsIdentity(Basis)) return std::nullopt;
        const auto& Box = static_cast<const btBoxShape&>(Shape);
        return FRoundedBox{true, Transform.getOrigin(), Box.getHalfExtentsWithoutMargin(), Box.getMargin()};
    }
    default:
        return std::nullopt;
    }
}
} // namespace

std::optional<bool> ShapesPlainlyTouch(const btCollisionShape& ShapeA, const btTransform& TransformA, const btCollisionShape& ShapeB,
                                       const btTransform& TransformB)
{
    const std::optional<FRoundedBox> A = RoundedBoxOf(ShapeA, TransformA);
    if (!A) return std::nullopt;
    const std::optional<FRoundedBox> B = RoundedBoxOf(ShapeB, TransformB);
    if (!B) return std::nullopt;
    constexpr btScalar UndecidedBand = 0.001f;
    if (A->bBox && B->bBox)
    {
        // Two boxes are compared whole, margins included: they touch where they overlap
        // along every axis.
        const btVector3 HalfA = static_cast<const btBoxShape&>(ShapeA).getHalfExtentsWithMargin();
        const btVector3 HalfB = static_cast<const btBoxShape&>(ShapeB).getHalfExtentsWithMargin();
        btScalar Separation = -BT_LARGE_FLOAT;
        for (int Axis = 0; Axis < 3; ++Axis)
            Separation = std::max(Separation, btFabs(A->Centre[Axis] - B->Centre[Axis]) - HalfA[Axis] - HalfB[Axis]);
        if (Separation < -UndecidedBand) return true;
        if (Separation > UndecidedBand) return false;
        return std::nullopt;
    }
    btScalar DistanceSquared = 0.f;
    for (int Axis = 0; Axis < 3; ++Axis)
    {
        const btScalar Apart = btFabs(A->Centre[Axis] - B->Centre[Axis]) - A->CoreHalf[Axis] - B->CoreHalf[Axis];
        if (Apart > 0.f) DistanceSquared += Apart * Apart;
    }
    const btScalar Gap = btSqrt(DistanceSquared) - A->Radius - B->Radius;
    if (Gap < -UndecidedBand) return true;
    if (Gap > UndecidedBand) return false;
    return std::nullopt;
}
} // namespace DuskPhysics
