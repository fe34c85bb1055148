#pragma once
// Closed-form sweeps: a sphere or an upright capsule, moved without turning, against an
// unrotated box, an upright capsule or a sphere, the shapes characters and projectiles
// sweep and meet. Bullet's general sweep (conservative advancement over GJK distances)
// sees each shape as a core (a point, an upright segment, the box inside its margin)
// grown by a radius (the sphere's or capsule's radius, the box's margin). Moving one such
// shape against another is moving the cast's centre against their sum: every point within
// the two radii of the box (or upright segment) made by stretching the target's core by the
// cast's segment. So the sweep is a ray test against a rounded box or a capsule.
#include "Runtime/Physics/RaySpans.h"
#include "Runtime/Physics/ShapePose.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <optional>

namespace DuskPhysics
{
struct FSweepHit
{
    /// Fraction of the way from the sweep's start to its end where the shapes first touch.
    btScalar Fraction = 1.f;
    /// The target's outward normal at the contact, unit length.
    btVector3 Normal;
    /// The contact on the target's surface; where the shapes touch along a line or a patch
    /// (side by side), the middle of it.
    btVector3 Point;
};

/// Within this distance (metres) of touching, at the start, at the end or anywhere along a
/// sweep that only grazes the target, the general sweep's own tolerances decide (it reports
/// contact within a millimetre), so the closed form leaves such sweeps to it.
inline constexpr btScalar SweepContactBand = 0.002f;

/// What the closed forms need of the moving shape and its move, worked out once for a scene
/// sweep and used for every body it is tested against.
struct FSweepCast
{
    /// Whether the closed forms cover the cast: a sphere, or a capsule standing upright, that
    /// moves.
    bool bCovered = false;
    /// The cast's core (a point, or an upright segment of this half height) and radius.
    double CoreHalfZ = 0, Radius = 0;
    /// The cast's centre at the start, and its move, in world space.
    FVec Start, Move;
    /// The velocities and the reach of the turn the general sweep reads from the cast's two
    /// poses (BandSweep), worked out when first needed.
    bool bMotion = false;
    btVector3 Linear, Angular;
    btScalar Turning = 0;
};

/// The turn Bullet's general sweep reads from two poses of a shape with one and the same
/// basis (calculateVelocity's angular velocity: the rounding of no turn at all), remembered
/// by the basis's exact bits: characters keep their facing over many sweeps, and working the
/// reading out again takes a matrix inverse, a quaternion and an arc cosine.
class FTurnMemo
{
public:
    const btVector3& Of(const btMatrix3x3& Basis);

private:
    struct FEntry
    {
        bool bValid = false;
        btMatrix3x3 Basis;
        btVector3 Angular;
    };
    static constexpr int Size = 256;
    FEntry Entries[Size];
};

FSweepCast SweepCastOf(const btConvexShape& Cast, const btTransform& From, const btTransform& To);

/// Where Cast, moved from From to To (the same rotation at both ends), first touches
/// Object's shape. Empty in the outer optional when the shapes or poses have no closed form
/// here, or the sweep lies within SweepContactBand of touching where the general sweep
/// must decide; an empty inner one is a miss.
std::optional<std::optional<FSweepHit>> ExactSweep(const btConvexShape& Cast, const btTransform& From, const btTransform& To,
                                                   const btCollisionObject& Object);
/// The same, with the cast worked out beforehand (SweepCastOf of the same cast and poses).
/// bNotPassedWide says PassesWideOfUpright(Cast, Object) was asked and gave false, so that
/// its test, ExactSweep's first for a sphere or a capsule, is not made again (the answer is
/// the same).
std::optional<std::optional<FSweepHit>> ExactSweep(const FSweepCast& Cast, const btCollisionObject& Object, bool bNotPassedWide = false);
/// An upright capsule lies inside the upright cylinder of its radius: whether a sweep of
/// the point Start (relative to the axis) by Move keeps further than the band from that
/// cylinder of Radius, seen from above (then it misses).
inline bool KeepsClearOfAxis(const FVec& Start, const FVec& Move, double Radius)
{
    const double Band = SweepContactBand;
    const double Across = Move.X * Move.X + Move.Y * Move.Y;
    const double Nearest = Across > 0 ? std::clamp(-(Start.X * Move.X + Start.Y * Move.Y) / Across, 0.0, 1.0) : 0.0;
    const double X = Start.X + Move.X * Nearest, Y = Start.Y + Move.Y * Nearest;
    return X * X + Y * Y > (Radius + Band) * (Radius + Band);
}
/// Whether ExactSweep would call the sweep a miss at its first and cheapest test: Object is
/// a sphere or an upright capsule, and the cast keeps clear of its cylinder, seen from
/// above. False says nothing.
/// Told in line, for every body near a sweep: most bodies near a character in a crowd are
/// passed by.
inline bool PassesWideOfUpright(const FSweepCast& Cast, const btCollisionObject& Object)
{
    // As ExactSweep comes to its first test for these targets (RoundedCoreOf, the radius).
    if (!Cast.bCovered) return false;
    const btCollisionShape& Shape = *Object.getCollisionShape();
    double TargetRadius;
    switch (Shape.getShapeType())
    {
    case SPHERE_SHAPE_PROXYTYPE:
        TargetRadius = static_cast<const btSphereShape&>(Shape).getRadius();
        break;
    case CAPSULE_SHAPE_PROXYTYPE:
    {
        const auto& Capsule = static_cast<const btCapsuleShape&>(Shape);
        if (!IsUpright(Capsule, Object.getWorldTransform().getBasis())) return false;
        TargetRadius = Capsule.getRadius();
        break;
    }
    default:
        return false;
    }
    const double Radius = Cast.Radius + TargetRadius;
    if (Radius <= 2 * SweepContactBand) return false;
    return KeepsClearOfAxis(Sub(Cast.Start, FVec{Object.getWorldTransform().getOrigin().x(), Object.getWorldTransform().getOrigin().y(), Object.getWorldTransform().getOrigin().z()}), Cast.Move, Radius);
}

/// The same sweep as the general sweep answers it where it starts, grazes or ends within
/// SweepContactBand of touching (the cases ExactSweep leaves): Bullet's conservative
/// advancement, step by step, over the closed-form distance of the two shapes instead of
/// GJK's. It advances by the distance over the closing speed (with the general sweep's
/// allowance for the turn it reads from the two poses) until the shapes are within a
/// millimetre, reports a hit there (at the start when they begin that close and close in)
/// and a miss when the shapes part or the end is passed. Empty in the outer optional for
/// the shapes and poses ExactSweep leaves to the general sweep, and where the two cores
/// come within a couple of millimetres of each other (the general sweep then measures the
/// shapes' overlap another way).
std::optional<std::optional<FSweepHit>> BandSweep(const btConvexShape& Cast, const btTransform& From, const btTransform& To,
                                                  const btCollisionObject& Object);
/// The same, with the cast worked out beforehand (SweepCastOf of Shape moved from From to To);
/// the cast's velocities are kept in it for the next body, and the turns read from poses
/// that keep their basis are taken from Turns (when given).
std::optional<std::optional<FSweepHit>> BandSweep(FSweepCast& Cast, const btConvexShape& Shape, const btTransform& From, const btTransform& To,
                                                  const btCollisionObject& Object, FTurnMemo* Turns = nullptr);
} // namespace DuskPhysics
