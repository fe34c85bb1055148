#pragma once
// Whether a capsule plainly lies clear of a box turned any way, by the boxes' and the
// capsule's own axes taken as separating axes: a character pushed off a tumbled crate is
// tested against it again, and the plain tests of PlainOverlap.h leave turned boxes but for
// two boxes to the contact test.
#include <btBulletCollisionCommon.h>

namespace DuskPhysics
{
/// True where the capsule and the box (margin included) lie more than Band apart along one
/// of the box's axes or the capsule's own: their contact test then finds them apart. False
/// where that is not plain, and for other shapes.
bool CapsuleClearOfBox(const btCollisionShape& Capsule, const btTransform& CapsuleAt, const btCollisionShape& Box, const btTransform& BoxAt, btScalar Band);
} // namespace DuskPhysics
