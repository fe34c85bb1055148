#pragma once
// Whether a point lies inside a body's solid shape, for traces that start inside one: such
// a trace is blocked where it starts. Boxes (turned or not), spheres and capsules are
// worked out exactly; any other convex shape goes to Bullet's signed distance.
#include <btBulletCollisionCommon.h>

namespace DuskPhysics
{
/// How deep (metres) a point must lie to count as inside: a point on the surface, to within
/// float rounding of the transform, is outside, and a trace from it meets the surface.
inline constexpr btScalar InsideTolerance = 1e-4f;

/// Whether Point lies inside Shape placed at Transform by more than InsideTolerance.
bool ShapeContainsPoint(const btCollisionShape& Shape, const btTransform& Transform, const btVector3& Point);

/// The same question put to Bullet's general signed-distance query (convex shapes only;
/// false for any other): the path for shapes without an exact test, and the reference the
/// exact tests are checked against.
bool GeneralShapeContainsPoint(const btCollisionShape& Shape, const btTransform& Transform, const btVector3& Point);
} // namespace DuskPhysics
