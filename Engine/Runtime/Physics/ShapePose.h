#pragma once
// The poses the exact shortcuts cover: capsules standing upright and boxes left unrotated.
// Anything else goes to Bullet's general tests.
#include <btBulletCollisionCommon.h>

namespace DuskPhysics
{
/// Whether a capsule stands upright: its axis is the vertical, and a turn about the
/// vertical changes nothing.
inline bool IsUpright(const btCapsuleShape& Capsule, const btMatrix3x3& Basis)
{
    return Capsule.getUpAxis() == 2 && Basis[0][2] == btScalar(0) && Basis[1][2] == btScalar(0) && Basis[2][2] == btScalar(1);
}

/// Whether a basis is exactly the identity (an unrotated box).
inline bool IsIdentity(const btMatrix3x3& Basis)
{
    for (int Row = 0; Row < 3; ++Row)
        for (int Column = 0; Column < 3; ++Column)
            if (Basis[Row][Column] != btScalar(Row == Column ? 1 : 0)) return false;
    return true;
}
} // namespace DuskPhysics
