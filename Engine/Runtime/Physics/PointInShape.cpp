#include "Runtime/Physics/PointInShape.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>

namespace DuskPhysics
{
bool ShapeContainsPoint(const btCollisionShape& Shape, const btTransform& Transform, const btVector3& Point)
{
    switch (Shape.getShapeType())
    {
    case BOX_SHAPE_PROXYTYPE:
    {
        // The solid box is the whole extent, margin included (its support points are the
        // sharp corners, as ray tests see them).
        const btVector3 Local = Transform.invXform(Point);
        const btVector3 Half = static_cast<const btBoxShape&>(Shape).getHalfExtentsWithMargin();
        for (int Axis = 0; Axis < 3; ++Axis)
            if (btFabs(Local[Axis]) > Half[Axis] - InsideTolerance) return false;
        return true;
    }
    case SPHERE_SHAPE_PROXYTYPE:
    {
        const btScalar Inner = static_cast<const btSphereShape&>(Shape).getRadius() - InsideTolerance;
        return Inner > 0.f && (Point - Transform.getOrigin()).length2() < Inner * Inner;
    }
    case CAPSULE_SHAPE_PROXYTYPE:
    {
        const auto& Capsule = static_cast<const btCapsuleShape&>(Shape);
        const int Up = Capsule.getUpAxis();
        btVector3 Local = Transform.invXform(Point);
        // The nearest point of the axis segment, then the distance to it.
        Local[Up] -= std::clamp(Local[Up], -Capsule.getHalfHeight(), Capsule.getHalfHeight());
        const btScalar Inner = Capsule.getRadius() - InsideTolerance;
        return Inner > 0.f && Local.length2() < Inner * Inner;
    }
    default:
        return GeneralShapeContainsPoint(Shape, Transform, Point);
    }
}

bool GeneralShapeContainsPoint(const btCollisionShape& Shape, const btTransform& Transform, const btVector3& Point)
{
    if (!Shape.isConvex()) return false;
    btGjkEpaSolver2::sResults Results;
    // The margin given is the point's own radius: none.
    const btScalar Distance = btGjkEpaSolver2::SignedDistance(Point, 0.f, static_cast<const btConvexShape*>(&Shape), Transform, Results);
    return Distance < -InsideTolerance;
}
} // namespace DuskPhysics
