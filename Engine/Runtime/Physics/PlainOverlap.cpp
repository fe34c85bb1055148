#include "Runtime/Physics/PlainOverlap.h"
#include "Runtime/Physics/ShapePose.h"

#include <algorithm>

namespace DuskPhysics
{
namespace
{
/// A shape as Bullet's contact tests see it: every point within Radius of a core that is an
/// axis-aligned box (a point for a sphere, an upright segment for a capsule, the inner box
/// inside a box's margin).
struct FRoundedBox
{
    btVector3 Centre, CoreHalf;
    btScalar Radius = 0.f;
};

constexpr btScalar UndecidedBand = 0.001f;

/// Two boxes of which at least one is turned. They are apart where a face of either leaves
/// the other wholly on its outer side, with room to spare (the whole boxes, margins included,
/// hold both the contact tests' rounded boxes and the sharp ones). They touch where the
/// centre of one lies inside the other's core, the box within its margin, with room to spare:
/// that point is then deep inside both. Anything else is left to the contact test.
std::optional<bool> TurnedBoxesTouch(const btBoxShape& BoxA, const btTransform& TransformA, const btBoxShape& BoxB, const btTransform& TransformB)
{
    const btVector3 HalfA = BoxA.getHalfExtentsWithMargin();
    const btVector3 HalfB = BoxB.getHalfExtentsWithMargin();
    // B in A's frame: Turn[Row][Column] is A's axis Row against B's axis Column.
    const btMatrix3x3 Turn = TransformA.getBasis().transposeTimes(TransformB.getBasis());
    const btMatrix3x3 Reach = Turn.absolute();
    const btVector3 CentreB = TransformA.invXform(TransformB.getOrigin());
    // A's centre in B's frame.
    const btVector3 CentreA = -(Turn.transpose() * CentreB);
    for (int Axis = 0; Axis < 3; ++Axis)
    {
        if (btFabs(CentreB[Axis]) - HalfA[Axis] - Reach[Axis].dot(HalfB) > UndecidedBand) return false;
        const btVector3 ReachOfA(Reach[0][Axis], Reach[1][Axis], Reach[2][Axis]);
        if (btFabs(CentreA[Axis]) - HalfB[Axis] - ReachOfA.dot(HalfA) > UndecidedBand) return false;
    }
    const auto Inside = [](const btVector3& Centre, const btVector3& Core) {
        for (int Axis = 0; Axis < 3; ++Axis)
            if (btFabs(Centre[Axis]) >= Core[Axis] - UndecidedBand) return false;
        return true;
    };
    if (Inside(CentreB, BoxA.getHalfExtentsWithoutMargin()) || Inside(CentreA, BoxB.getHalfExtentsWithoutMargin())) return true;
    return std::nullopt;
}

std::optional<FRoundedBox> RoundedBoxOf(const btCollisionShape& Shape, const btTransform& Transform)
{
    const btMatrix3x3& Basis = Transform.getBasis();
    switch (Shape.getShapeType())
    {
    case SPHERE_SHAPE_PROXYTYPE:
        return FRoundedBox{Transform.getOrigin(), btVector3(0, 0, 0), static_cast<const btSphereShape&>(Shape).getRadius()};
    case CAPSULE_SHAPE_PROXYTYPE:
    {
        const auto& Capsule = static_cast<const btCapsuleShape&>(Shape);
        // Upright only: a turn about the vertical leaves the segment where it is.
        if (!IsUpright(Capsule, Basis)) return std::nullopt;
        return FRoundedBox{Transform.getOrigin(), btVector3(0, 0, Capsule.getHalfHeight()), Capsule.getRadius()};
    }
    case BOX_SHAPE_PROXYTYPE:
    {
        if (!IsIdentity(Basis)) return std::nullopt;
        const auto& Box = static_cast<const btBoxShape&>(Shape);
        return FRoundedBox{Transform.getOrigin(), Box.getHalfExtentsWithoutMargin(), Box.getMargin()};
    }
    default:
        return std::nullopt;
    }
}
} // namespace

std::optional<bool> ShapesPlainlyTouch(const btCollisionShape& ShapeA, const btTransform& TransformA, const btCollisionShape& ShapeB,
                                       const btTransform& TransformB)
{
    return FPlainProbe(ShapeA, TransformA).Touches(ShapeB, TransformB);
}

FPlainForm FPlainForm::Of(const btCollisionShape& Shape, const btTransform& Transform)
{
    FPlainForm Form;
    Form.Shape = &Shape;
    Form.Transform = &Transform;
    Form.bBox = Shape.getShapeType() == BOX_SHAPE_PROXYTYPE;
    Form.bTurnedBox = Form.bBox && !IsIdentity(Transform.getBasis());
    if (const std::optional<FRoundedBox> Rounded = RoundedBoxOf(Shape, Transform))
    {
        Form.bRounded = true;
        Form.Centre = Rounded->Centre;
        Form.CoreHalf = Rounded->CoreHalf;
        Form.Radius = Rounded->Radius;
    }
    return Form;
}

std::optional<bool> FormsPlainlyTouch(const FPlainForm& A, const FPlainForm& B)
{
    if (A.bBox && B.bBox && (A.bTurnedBox || B.bTurnedBox))
        return TurnedBoxesTouch(static_cast<const btBoxShape&>(*A.Shape), *A.Transform, static_cast<const btBoxShape&>(*B.Shape), *B.Transform);
    if (!A.bRounded || !B.bRounded) return std::nullopt;
    btScalar DistanceSquared = 0.f;
    for (int Axis = 0; Axis < 3; ++Axis)
    {
        const btScalar Apart = btFabs(A.Centre[Axis] - B.Centre[Axis]) - A.CoreHalf[Axis] - B.CoreHalf[Axis];
        if (Apart > 0.f) DistanceSquared += Apart * Apart;
    }
    const btScalar Gap = btSqrt(DistanceSquared) - A.Radius - B.Radius;
    if (Gap < -UndecidedBand) return true;
    if (Gap > UndecidedBand) return false;
    return std::nullopt;
}

FPlainProbe::FPlainProbe(const btCollisionShape& InShape, const btTransform& InTransform) : Form(FPlainForm::Of(InShape, InTransform)) {}

std::optional<bool> FPlainProbe::Touches(const btCollisionShape& Other, const btTransform& OtherTransform) const
{
    return FormsPlainlyTouch(Form, FPlainForm::Of(Other, OtherTransform));
}
} // namespace DuskPhysics
