#pragma once
// Whether a capsule plainly lies clear of a box turned any way, by the boxes' and the
// capsule's own axes taken as separating axes: a character pushed off a tumbled crate is
// tested against it again, and the plain tests of PlainOverlap.h leave turned boxes but for
// two boxes to the contact test. And whether a character's sweep plainly passes clear of
// such a box, which the closed-form sweeps leave to Bullet's general sweep.
#include "Runtime/Physics/ExactSweep.h"

#include <btBulletCollisionCommon.h>

namespace DuskPhysics
{
/// True where the capsule and the box (margin included) lie more than Band apart along one
/// of the box's axes or the capsule's own: their contact test then finds them apart. False
/// where that is not plain, and for other shapes.
bool CapsuleClearOfBox(const btCollisionShape& Capsule, const btTransform& CapsuleAt, const btCollisionShape& Box, const btTransform& BoxAt, btScalar Band);

/// True where the whole of a sweep the closed forms cover (Cast: a sphere or an upright
/// capsule, turned by CastBasis) keeps more than Band (metres) from Object's box (margin
/// included), along one of the box's axes, the vertical or the level line across the move,
/// with room besides for the turns the general sweep reads from the poses (Turns): Bullet's
/// general sweep, which reports a hit only within a millimetre of contact, then misses it.
/// False where that is not plain, and for other shapes.
bool SweepClearOfBox(const FSweepCast& Cast, const btMatrix3x3& CastBasis, const btCollisionObject& Object, FTurnMemo& Turns, double Band);
} // namespace DuskPhysics
