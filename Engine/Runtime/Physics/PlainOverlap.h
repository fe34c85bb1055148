#pragma once
// Overlap tests decided by distance: a sphere or an upright capsule against another or
// against an unrotated box touches or not as plainly as the distance between them says,
// away from the band where Bullet's own contact tolerances decide. Two boxes, turned or
// not, are decided where they plainly lie apart or deep in each other.
#include <btBulletCollisionCommon.h>

#include <optional>

namespace DuskPhysics
{
/// Whether two shapes touch (come within zero distance), where that is plain from their
/// distance: a sphere or an upright capsule against another or against an unrotated box;
/// two boxes. Empty when the shapes are of other kinds or lie within a millimetre of
/// touching (for turned boxes: neither a millimetre apart along a face of either, nor the
/// centre of one inside the other), where the contact test itself must decide.
std::optional<bool> ShapesPlainlyTouch(const btCollisionShape& ShapeA, const btTransform& TransformA, const btCollisionShape& ShapeB,
                                       const btTransform& TransformB);

/// What the plain tests need to know about one shape in one place, worked out once: the
/// overlap pass keeps it for each body it meets while the bodies stay where they are.
/// Shape and Transform must outlive it and keep their values while it is used.
struct FPlainForm
{
    const btCollisionShape* Shape = nullptr;
    const btTransform* Transform = nullptr;
    bool bBox = false, bTurnedBox = false;
    /// The shape as a rounded box (see PlainOverlap.cpp), when it is one.
    bool bRounded = false;
    btVector3 Centre, CoreHalf;
    btScalar Radius = 0.f;

    static FPlainForm Of(const btCollisionShape& Shape, const btTransform& Transform);
};

/// ShapesPlainlyTouch of two shapes whose forms are known.
std::optional<bool> FormsPlainlyTouch(const FPlainForm& A, const FPlainForm& B);

/// One shape in one place tested against many others (the overlap pass's probe): the answers
/// of ShapesPlainlyTouch, with the probe's own part worked out once. Shape and Transform must
/// outlive it.
class FPlainProbe
{
public:
    FPlainProbe(const btCollisionShape& InShape, const btTransform& InTransform);
    std::optional<bool> Touches(const btCollisionShape& Other, const btTransform& OtherTransform) const;
    /// The same answer, for another shape whose form is known.
    std::optional<bool> Touches(const FPlainForm& Other) const { return FormsPlainlyTouch(Form, Other); }

private:
    FPlainForm Form;
};
} // namespace DuskPhysics
