#include "Runtime/Physics/FloorSweep.h"
#include "Runtime/Physics/ShapePose.h"

namespace DuskPhysics
{
bool IsStraightDrop(const btConvexShape& Cast, const btTransform& From, const btTransform& To)
{
    if (Cast.getShapeType() != CAPSULE_SHAPE_PROXYTYPE || !IsUpright(static_cast<const btCapsuleShape&>(Cast), From.getBasis())) return false;
    const btVector3& Start = From.getOrigin();
    const btVector3& End = To.getOrigin();
    return Start.x() == End.x() && Start.y() == End.y() && End.z() < Start.z();
}

bool DropOntoBoxTop(const btConvexShape& Cast, const btTransform& From, const btTransform& To, const btCollisionObject& Object,
                    btCollisionWorld::ClosestConvexResultCallback& Callback)
{
    return IsStraightDrop(Cast, From, To) && DropStraightOntoBoxTop(Cast, From, To, Object, Callback);
}

bool DropStraightOntoBoxTop(const btConvexShape& Cast, const btTransform& From, const btTransform& To, const btCollisionObject& Object,
                            btCollisionWorld::ClosestConvexResultCallback& Callback)
{
    const btCollisionShape* Shape = Object.getCollisionShape();
    if (Shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
    const auto& Capsule = static_cast<const btCapsuleShape&>(Cast);
    const auto& Box = static_cast<const btBoxShape&>(*Shape);
    const btVector3& Start = From.getOrigin();
    const btVector3& End = To.getOrigin();
    const btTransform& BoxTransform = Object.getWorldTransform();
    if (!IsIdentity(BoxTransform.getBasis())) return false;

    // The top is flat inside the box's margin, where its edges are rounded; the footprint
    // keeps a further centimetre clear of that.
    constexpr btScalar EdgeClearance = 0.01f;
    // The box's margin read once, not through its table of functions (a box keeps its own;
    // getHalfExtentsWithMargin adds it just so).
    const btScalar Margin = Box.btConvexInternalShape::getMargin();
    const btVector3 Half = Box.getHalfExtentsWithoutMargin() + btVector3(Margin, Margin, Margin);
    const btVector3& Centre = BoxTransform.getOrigin();
    const btScalar Inset = Margin + EdgeClearance + Capsule.getRadius();
    for (int Axis = 0; Axis < 2; ++Axis)
        if (Start[Axis] < Centre[Axis] - Half[Axis] + Inset || Start[Axis] > Centre[Axis] + Half[Axis] - Inset) return false;

    // Within a couple of millimetres of contact at the start or at the end, the general
    // test's own tolerances decide.
    constexpr btScalar ContactBand = 0.002f;
    const btScalar Top = Centre.z() + Half.z();
    const btScalar Gap = Start.z() - Capsule.getHalfHeight() - Capsule.getRadius() - Top;
    const btScalar Length = Start.z() - End.z();
    if (Gap < ContactBand || btFabs(Gap - Length) < ContactBand) return false;
    if (Gap > Length) return true;
    // A nearer hit on another body, found before, stays.
    const btScalar Fraction = Gap / Length;
    if (!(Fraction < Callback.m_closestHitFraction)) return true;
    Callback.m_closestHitFraction = Fraction;
    Callback.m_hitNormalWorld = btVector3(0, 0, 1);
    Callback.m_hitPointWorld = btVector3(Start.x(), Start.y(), Top);
    Callback.m_hitCollisionObject = &Object;
    return true;
}
} // namespace DuskPhysics
