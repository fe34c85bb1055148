#include "Runtime/Physics/TurnedBoxClearance.h"

namespace DuskPhysics
{
bool CapsuleClearOfBox(const btCollisionShape& CapsuleShape, const btTransform& CapsuleAt, const btCollisionShape& BoxShape, const btTransform& BoxAt,
                       btScalar Band)
{
    if (CapsuleShape.getShapeType() != CAPSULE_SHAPE_PROXYTYPE || BoxShape.getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
    const auto& Capsule = static_cast<const btCapsuleShape&>(CapsuleShape);
    const auto& Box = static_cast<const btBoxShape&>(BoxShape);
    // The whole box, margin included, holds the rounded box the contact test sees.
    const btVector3 Half = Box.getHalfExtentsWithMargin();
    const btMatrix3x3& Basis = BoxAt.getBasis();
    const btVector3 Axis = CapsuleAt.getBasis().getColumn(Capsule.getUpAxis());
    const btScalar Length = Capsule.getHalfHeight(), Radius = Capsule.getRadius();
    const btVector3 Offset = CapsuleAt.getOrigin() - BoxAt.getOrigin();
    // Along each of the box's axes: the capsule reaches its segment's spread and its radius
    // either side of its centre.
    for (int Face = 0; Face < 3; ++Face)
    {
        const btVector3 Normal = Basis.getColumn(Face);
        if (btFabs(Offset.dot(Normal)) - btFabs(Axis.dot(Normal)) * Length - Radius - Half[Face] > Band) return true;
    }
    // Along the capsule's axis: the box reaches each half size along it.
    const btScalar BoxReach = btFabs(Basis.getColumn(0).dot(Axis)) * Half[0] + btFabs(Basis.getColumn(1).dot(Axis)) * Half[1] +
                              btFabs(Basis.getColumn(2).dot(Axis)) * Half[2];
    return btFabs(Offset.dot(Axis)) - Length - Radius - BoxReach > Band;
}
} // namespace DuskPhysics
