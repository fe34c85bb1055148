#pragma once
// Overlap tests decided by distance: a sphere or an upright capsule against another or
// against an unrotated box touches or not as plainly as the distance between them says,
// away from the band where Bullet's own contact tolerances decide.
#include <btBulletCollisionCommon.h>

#include <optional>

namespace DuskPhysics
{
/// Whether two shapes touch (come within zero distance), where that is plain from their
/// distance: a sphere or an upright capsule against another or against an unrotated box.
/// Empty when the shapes are of other kinds (two boxes included) or lie within a millimetre
/// of touching, where the contact test itself must decide.
std::optional<bool> ShapesPlainlyTouch(const btCollisionShape& ShapeA, const btTransform& TransformA, const btCollisionShape& ShapeB,
                                       const btTransform& TransformB);
} // namespace DuskPhysics
