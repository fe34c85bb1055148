#pragma once
// Ray tests of one body: closed forms for the shapes the engine makes (boxes, turned or not,
// spheres and capsules in any pose) and Bullet's general ray cast for any other shape. All
// in metres. A ray that starts inside a solid is the caller's to answer (PointInShape.h):
// here a start within InsideTolerance of the surface counts as on it, and a ray from there
// meets the surface at once if it heads in.
#include <btBulletCollisionCommon.h>

#include <optional>

namespace DuskPhysics
{
struct FRayHit
{
    /// Fraction of the way from the ray's start to its end.
    btScalar Fraction = 1.f;
    /// The struck surface's outward normal, unit length.
    btVector3 Normal;
};

/// The first point of Shape (placed at Transform) on the segment From-To. Empty in the outer
/// optional when the shape has no closed form here; an empty inner one is a miss. A segment
/// that runs through less than InsideTolerance of the solid misses it.
std::optional<std::optional<FRayHit>> ExactRayTest(const btCollisionShape& Shape, const btTransform& Transform, const btVector3& From,
                                                   const btVector3& To);

/// Bullet's general ray cast of Object's shape where it is now. Flags choose Bullet's ray
/// algorithm (btTriangleRaycastCallback's flags): by default its subsimplex cast, which
/// stops within a centimetre of the surface.
std::optional<FRayHit> GeneralRayTest(const btCollisionObject& Object, const btVector3& From, const btVector3& To, unsigned int Flags = 0);

/// The exact test where there is one, else the general one.
std::optional<FRayHit> RayTest(const btCollisionObject& Object, const btVector3& From, const btVector3& To);
} // namespace DuskPhysics
