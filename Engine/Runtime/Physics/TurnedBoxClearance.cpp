#include "Runtime/Physics/TurnedBoxClearance.h"
#include "Runtime/Physics/RaySpans.h"

#include <algorithm>
#include <cmath>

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

bool SweepClearOfBox(const FSweepCast& Cast, const btMatrix3x3& CastBasis, const btCollisionObject& Object, FTurnMemo& Turns, double Band)
{
    const btCollisionShape& Shape = *Object.getCollisionShape();
    if (!Cast.bCovered || Shape.getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
    const btVector3 Half = static_cast<const btBoxShape&>(Shape).getHalfExtentsWithMargin();
    const btTransform& At = Object.getWorldTransform();
    const btMatrix3x3& Basis = At.getBasis();
    const FVec Centre{At.getOrigin().x(), At.getOrigin().y(), At.getOrigin().z()};
    const FVec Start = Sub(Cast.Start, Centre);
    const FVec Axes[3] = {{Basis[0][0], Basis[1][0], Basis[2][0]}, {Basis[0][1], Basis[1][1], Basis[2][1]}, {Basis[0][2], Basis[1][2], Basis[2][2]}};
    // Along the line Normal, of length Size, the gap between the two (times Size): the
    // cast's centre covers an interval over the sweep and reaches its segment's spread and
    // its radius either side; the box reaches each of its half sizes times the share of its
    // edge along the line.
    auto GapAlong = [&](const FVec& Normal, double Size) {
        const double From = Dot(Start, Normal), To = From + Dot(Cast.Move, Normal);
        const double CastReach = Cast.CoreHalfZ * std::fabs(Normal.Z) + Cast.Radius * Size;
        const double BoxReach = Half.x() * std::fabs(Dot(Axes[0], Normal)) + Half.y() * std::fabs(Dot(Axes[1], Normal)) + Half.z() * std::fabs(Dot(Axes[2], Normal));
        return std::max(std::min(From, To), -std::max(From, To)) - CastReach - BoxReach;
    };
    double Gap = GapAlong(FVec{0, 0, 1}, 1);
    for (const FVec& Axis : Axes)
    {
        const double Size = std::sqrt(Dot(Axis, Axis));
        if (Size > 0) Gap = std::max(Gap, GapAlong(Axis, Size) / Size);
    }
    // Passing beside the box: the level line across the move.
    const double Across = std::sqrt(Cast.Move.X * Cast.Move.X + Cast.Move.Y * Cast.Move.Y);
    if (Across > 0) Gap = std::max(Gap, GapAlong(FVec{-Cast.Move.Y, Cast.Move.X, 0}, Across) / Across);
    if (!(Gap > Band)) return false;
    // The general sweep turns each shape about its centre by the turn it reads from its
    // poses (the rounding of none, for a shape that keeps its basis), a little more at each
    // step: no point moves further than the turn times its reach from the centre (twice
    // that is allowed, for a basis a little off a true rotation, which stretches what it
    // turns a little).
    const double CastTurn = Turns.Of(CastBasis).length();
    const double BoxTurn = Turns.Of(Basis).length();
    return Gap > Band + 2 * (CastTurn * (Cast.CoreHalfZ + Cast.Radius) + BoxTurn * double(Half.length()));
}
} // namespace DuskPhysics
