#pragma once
// Conversions at the boundary between the engine and Bullet. The engine works in units
// (cm) and rotators; Bullet in metres and bases. Positions and sizes are scaled here and
// nowhere else; directions and normals cross unscaled.
#include "Runtime/EngineTypes.h"

#include <btBulletCollisionCommon.h>

#include <memory>

namespace DuskPhysics
{
/// World units (cm) to Bullet's metres, and back.
inline constexpr float ToM = 0.01f;
inline constexpr float ToUnits = 100.f;

btVector3 ToBullet(const FVector& V);
FVector FromBullet(const btVector3& V);
/// A direction or normal: no scale.
FVector FromBulletDirection(const btVector3& V);

/// The basis whose columns are the rotation's forward, right and up axes.
btMatrix3x3 ToBulletBasis(const FRotator& Rotation);
/// The rotation whose axes are the basis's columns.
FRotator FromBulletBasis(const btMatrix3x3& M);

/// Bullet's shape for a collision shape, in metres; none for a line, which has no volume.
std::unique_ptr<btConvexShape> MakeShape(const FCollisionShape& Shape);
} // namespace DuskPhysics
