#pragma once
// Overlap tests decided by distance: a sphere or an upright capsule against another or
// against an unrotated box touches or not as plainly as the distance between them says,
// away from the band where Bullet's own contact tolerances decide. Two boxes, turned or
// not, are decided where they plainly lie apart or deep in each other.
#include <btBulletCollisionCommon.h>

#include <optional>

namespace DuskPhysics
{
/// Whether two shapes touch (come within zero distance), where that is plain from their
/// distance: a sphere or an upright capsule against another or against an unrotated box;
/// two boxes. Empty when the shapes are of other kinds or lie within a millimetre of
/// touching (for turned boxes: neither a millimetre apart along a face of either, nor the
/// centre of one inside the other), where the contact test itself must decide.
std::optional<bool> ShapesPlainlyTouch(const btCollisionShape& ShapeA, const btTransform& TransformA, const btCollisionShape& ShapeB,
                                       const btTransform& TransformB);

/// One shape in one place tested against many others (the overlap pass's probe): the answers
/// of ShapesPlainlyTouch, with the probe's own part worked out once. Shape and Transform must
/// outlive it.
class FPlainProbe
{
public:
    FPlainProbe(const btCollisionShape& InShape, const btTransform& InTransform);
    std::optional<bool> Touches(const btCollisionShape& Other, const btTransform& OtherTransform) const;

private:
    const btCollisionShape& Shape;
    const btTransform& Transform;
    bool bBox = false, bTurnedBox = false;
    /// The probe as a rounded box (see PlainOverlap.cpp), when it is one.
    bool bRounded = false;
    btVector3 Centre, CoreHalf;
    btScalar Radius = 0.f;
};
} // namespace DuskPhysics
