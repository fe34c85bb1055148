#include "Runtime/Physics/ExactSweep.h"
#include "Runtime/Physics/ExactMatch.h"
#include "Runtime/Physics/RaySpans.h"
#include "Runtime/Physics/ShapePose.h"

#include <LinearMath/btTransformUtil.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace DuskPhysics
{
namespace
{
/// A shape as the general sweep sees it: every point within Radius of an axis-aligned box
/// of half size CoreHalf about the shape's centre (a point for a sphere, an upright segment
/// for a capsule, the box inside its margin).
struct FRoundedCore
{
    FVec CoreHalf;
    double Radius = 0;
};

std::optional<FRoundedCore> RoundedCoreOf(const btCollisionShape& Shape, const btMatrix3x3& Basis)
{
    switch (Shape.getShapeType())
    {
    case SPHERE_SHAPE_PROXYTYPE:
        return FRoundedCore{FVec{}, static_cast<const btSphereShape&>(Shape).getRadius()};
    case CAPSULE_SHAPE_PROXYTYPE:
    {
        const auto& Capsule = static_cast<const btCapsuleShape&>(Shape);
        if (!IsUpright(Capsule, Basis)) return std::nullopt;
        return FRoundedCore{FVec{0, 0, Capsule.getHalfHeight()}, Capsule.getRadius()};
    }
    case BOX_SHAPE_PROXYTYPE:
    {
        const auto& Box = static_cast<const btBoxShape&>(Shape);
        const btVector3 Core = Box.getHalfExtentsWithoutMargin();
        // A box smaller than its margin has no core of its own.
        if (!IsIdentity(Basis) || Core.x() < 0 || Core.y() < 0 || Core.z() < 0) return std::nullopt;
        return FRoundedCore{FVec{Core.x(), Core.y(), Core.z()}, Box.getMargin()};
    }
    default:
        return std::nullopt;
    }
}

FVec Of(const btVector3& V) { return {V.x(), V.y(), V.z()}; }

/// Where the point Rel (the cast's centre, relative to the target's) on the way from From
/// to its end, or from its start, meets the sum of the two shapes: within Radius of the box
/// of half size Half (an upright capsule when the box is a segment). Only where the ray is
/// inside is asked for (the normal is worked out from the point of contact).
std::optional<FSpan> SumSpan(const FVec& From, const FVec& Move, const FVec& Half, double Radius)
{
    if (Half.X == 0 && Half.Y == 0) return CapsuleReach(From, Move, 2, Radius, Half.Z);
    return RoundedBoxSpan(From, Move, Half, Radius);
}

/// The middle of where the ranges [LoA, HiA] and [LoB, HiB] overlap; the end of B nearest A
/// when they do not.
double NearestMiddle(double LoA, double HiA, double LoB, double HiB)
{
    const double Lo = std::max(LoA, LoB), Hi = std::min(HiA, HiB);
    if (Lo <= Hi) return 0.5 * (Lo + Hi);
    return HiA < LoB ? LoB : HiB;
}
/// The cast and the target of a sweep the closed forms cover: the target's rounded core,
/// the cast's (an upright segment of half height Reach, or a point), and the cast's start
/// and move relative to the target's centre.
struct FSweepPair
{
    FRoundedCore Moving, Target;
    FVec Centre, Start, Move;
    /// The target's core stretched by the cast's segment: the sum's core.
    FVec Half;
    double Radius = 0;
};

std::optional<FSweepPair> SweepPairOf(const FSweepCast& Cast, const btCollisionObject& Object)
{
    if (!Cast.bCovered) return std::nullopt;
    const btTransform& TargetTransform = Object.getWorldTransform();
    const std::optional<FRoundedCore> Target = RoundedCoreOf(*Object.getCollisionShape(), TargetTransform.getBasis());
    if (!Target) return std::nullopt;
    FSweepPair Pair{FRoundedCore{FVec{0, 0, Cast.CoreHalfZ}, Cast.Radius}, *Target, Of(TargetTransform.getOrigin()), {}, Cast.Move, Target->CoreHalf,
                    Cast.Radius + Target->Radius};
    Pair.Start = Sub(Cast.Start, Pair.Centre);
    Pair.Half.Z += Cast.CoreHalfZ;
    if (Pair.Radius <= 2 * SweepContactBand) return std::nullopt;
    return Pair;
}

/// Where the shapes are nearest with the cast's centre at At (relative to the target's):
/// the distance between their surfaces, the target's outward normal there (from the sum's
/// core towards the cast's centre) and the point of the target's surface; empty when the
/// cores are so close that the normal is not told by them.
struct FClosest
{
    double Distance;
    FVec Normal;
    FVec Point;
};

std::optional<FClosest> ClosestOf(const FSweepPair& Pair, const FVec& At, double MinCoreDistance)
{
    FVec Normal;
    for (int Axis = 0; Axis < 3; ++Axis) Normal[Axis] = At[Axis] - std::clamp(At[Axis], -Pair.Half[Axis], Pair.Half[Axis]);
    const double Size = std::sqrt(Dot(Normal, Normal));
    if (!(Size > MinCoreDistance)) return std::nullopt;
    for (int Axis = 0; Axis < 3; ++Axis) Normal[Axis] /= Size;
    // The nearest point of the target's core to the cast's segment, out by the target's
    // radius.
    const FVec& Core = Pair.Target.CoreHalf;
    const double Reach = Pair.Moving.CoreHalf.Z;
    const FVec Nearest{std::clamp(At.X, -Core.X, Core.X), std::clamp(At.Y, -Core.Y, Core.Y), NearestMiddle(At.Z - Reach, At.Z + Reach, -Core.Z, Core.Z)};
    const double Out = Pair.Target.Radius;
    return FClosest{Size - Pair.Radius, Normal,
                    FVec{Pair.Centre.X + Nearest.X + Normal.X * Out, Pair.Centre.Y + Nearest.Y + Normal.Y * Out, Pair.Centre.Z + Nearest.Z + Normal.Z * Out}};
}

btVector3 ToVector(const FVec& V) { return btVector3(btScalar(V.X), btScalar(V.Y), btScalar(V.Z)); }

/// Whether two bases have the very same nine numbers, bit for bit (SameBits of each row).
bool SameRows(const btMatrix3x3& A, const btMatrix3x3& B)
{
#if defined(__SSE2__)
    // The three numbers of each row compared as bits at once; the fourth lane is left out.
    __m128i Same = _mm_set1_epi32(-1);
    for (int Row = 0; Row < 3; ++Row)
        Same = _mm_and_si128(Same, _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(A[Row].m_floats)),
                                                   _mm_loadu_si128(reinterpret_cast<const __m128i*>(B[Row].m_floats))));
    return (_mm_movemask_ps(_mm_castsi128_ps(Same)) & 7) == 7;
#else
    return SameBits(A[0], B[0]) && SameBits(A[1], B[1]) && SameBits(A[2], B[2]);
#endif
}

} // namespace

FSweepCast SweepCastOf(const btConvexShape& Cast, const btTransform& From, const btTransform& To)
{
    FSweepCast Made;
    // The cast is a sphere or an upright segment (RoundedCoreOf's, read here straight from a
    // sphere or a capsule, the shapes every sweep casts): a box never moves this way here.
    double CoreHalfZ, Radius;
    switch (Cast.getShapeType())
    {
    case SPHERE_SHAPE_PROXYTYPE:
        CoreHalfZ = 0;
        Radius = static_cast<const btSphereShape&>(Cast).getRadius();
        break;
    case CAPSULE_SHAPE_PROXYTYPE:
    {
        const auto& Capsule = static_cast<const btCapsuleShape&>(Cast);
        if (!IsUpright(Capsule, From.getBasis())) return Made;
        CoreHalfZ = Capsule.getHalfHeight();
        Radius = Capsule.getRadius();
        break;
    }
    default:
    {
        const std::optional<FRoundedCore> Moving = RoundedCoreOf(Cast, From.getBasis());
        if (!Moving || Moving->CoreHalf.X != 0 || Moving->CoreHalf.Y != 0) return Made;
        CoreHalfZ = Moving->CoreHalf.Z;
        Radius = Moving->Radius;
    }
    }
    Made.Start = Of(From.getOrigin());
    Made.Move = Sub(Of(To.getOrigin()), Made.Start);
    if (!(Dot(Made.Move, Made.Move) > 0)) return Made;
    Made.CoreHalfZ = CoreHalfZ;
    Made.Radius = Radius;
    Made.bCovered = true;
    return Made;
}

std::optional<std::optional<FSweepHit>> BandSweep(const btConvexShape& Cast, const btTransform& From, const btTransform& To,
                                                  const btCollisionObject& Object)
{
    FSweepCast Prepared = SweepCastOf(Cast, From, To);
    return BandSweep(Prepared, Cast, From, To, Object);
}

const btVector3& FTurnMemo::Of(const btMatrix3x3& Basis)
{
    // Keyed by three numbers that tell most bases apart (a turn about the vertical alone is
    // told by the first two); the entry is taken only for the very same nine.
    uint32 Bits[3];
    std::memcpy(&Bits[0], &Basis[0][0], sizeof(uint32));
    std::memcpy(&Bits[1], &Basis[0][1], sizeof(uint32));
    std::memcpy(&Bits[2], &Basis[2][0], sizeof(uint32));
    const uint32 Hash = ((Bits[0] * 0x9e3779b1u) ^ Bits[1]) * 0x85ebca6bu ^ Bits[2] * 0xc2b2ae35u;
    FEntry& Entry = Entries[(Hash >> 16) % Size];
    if (Entry.bValid && SameRows(Entry.Basis, Basis)) return Entry.Angular;
    // Read as the general sweep reads it, from two poses of this basis.
    const btTransform Pose(Basis);
    btVector3 Linear;
    btTransformUtil::calculateVelocity(Pose, Pose, btScalar(1), Linear, Entry.Angular);
    Entry.Basis = Basis;
    Entry.bValid = true;
    return Entry.Angular;
}

std::optional<std::optional<FSweepHit>> BandSweep(FSweepCast& Cast, const btConvexShape& Shape, const btTransform& From, const btTransform& To,
                                                  const btCollisionObject& Object, FTurnMemo* Turns)
{
    const std::optional<FSweepPair> Pair = SweepPairOf(Cast, Object);
    if (!Pair) return std::nullopt;
    // Bullet's general sweep stops advancing within this distance, and tries this many steps.
    constexpr btScalar StopDistance = 0.001f;
    constexpr int MaxSteps = 64;
    // Cores nearer than this: the general sweep's GJK may hand the pair to its penetration
    // solver.
    constexpr double MinCoreDistance = 2 * SweepContactBand;

    // The velocities as the general sweep reads them from the two poses of each shape, the
    // rounding of an unchanged turn included, and the reach of that turn (nothing when the
    // turn reads as none: the shape's reach is not asked for then).
    // The turn depends on the two bases alone (and is the same for any two poses of one).
    const bool bSameBasis = SameRows(From.getBasis(), To.getBasis());
    if (!Cast.bMotion)
    {
        if (Turns && bSameBasis)
        {
            Cast.Linear = (To.getOrigin() - From.getOrigin()) / btScalar(1);
            Cast.Angular = Turns->Of(From.getBasis());
        }
        else btTransformUtil::calculateVelocity(From, To, btScalar(1), Cast.Linear, Cast.Angular);
        const btScalar Spin = Cast.Angular.length();
        Cast.Turning = Spin == btScalar(0) ? Spin : Spin * Shape.getAngularMotionDisc();
        Cast.bMotion = true;
    }
    const btVector3& LinearA = Cast.Linear;
    btScalar Turning = Cast.Turning;
    btVector3 LinearB, AngularB;
    const btTransform& TargetTransform = Object.getWorldTransform();
    // An unrotated target reads as still exactly; a turned one may not.
    if (!IsIdentity(TargetTransform.getBasis()))
    {
        if (Turns)
        {
            LinearB = (TargetTransform.getOrigin() - TargetTransform.getOrigin()) / btScalar(1);
            AngularB = Turns->Of(TargetTransform.getBasis());
        }
        else btTransformUtil::calculateVelocity(TargetTransform, TargetTransform, btScalar(1), LinearB, AngularB);
        const btScalar Spin = AngularB.length();
        if (Spin != btScalar(0)) Turning += Spin * Object.getCollisionShape()->getAngularMotionDisc();
    }
    else LinearB.setZero();
    const btVector3 Closing = LinearB - LinearA;
    if (Closing.length() + Turning == btScalar(0)) return std::optional<FSweepHit>();

    btScalar Lambda = 0, LastLambda = 0;
    std::optional<FClosest> Near = ClosestOf(*Pair, Pair->Start, MinCoreDistance);
    if (!Near) return std::nullopt;
    btScalar Distance = btScalar(Near->Distance);
    if (Closing.dot(ToVector(Near->Normal)) + Turning <= SIMD_EPSILON) return std::optional<FSweepHit>();
    for (int Step = 0; Distance > StopDistance; ++Step)
    {
        const btScalar Speed = Closing.dot(ToVector(Near->Normal)) + Turning;
        // Parting, or sliding past without closing in: the shapes never meet.
        if (Speed <= SIMD_EPSILON) return std::optional<FSweepHit>();
        Lambda += Distance / Speed;
        if (Lambda > btScalar(1) || Lambda < btScalar(0) || Lambda <= LastLambda) return std::optional<FSweepHit>();
        LastLambda = Lambda;
        const btVector3 At = From.getOrigin() + LinearA * Lambda;
        Near = ClosestOf(*Pair, Sub(Of(At), Pair->Centre), MinCoreDistance);
        if (!Near) return std::nullopt;
        Distance = btScalar(Near->Distance);
        if (Step + 1 > MaxSteps) return std::optional<FSweepHit>();
    }
    FSweepHit Hit;
    Hit.Fraction = Lambda;
    Hit.Normal = ToVector(Near->Normal);
    Hit.Point = ToVector(Near->Point);
    return Hit;
}

std::optional<std::optional<FSweepHit>> ExactSweep(const btConvexShape& Cast, const btTransform& From, const btTransform& To,
                                                   const btCollisionObject& Object)
{
    return ExactSweep(SweepCastOf(Cast, From, To), Object);
}

std::optional<std::optional<FSweepHit>> ExactSweep(const FSweepCast& Cast, const btCollisionObject& Object, bool bNotPassedWide)
{
    if (!Cast.bCovered) return std::nullopt;
    const btTransform& TargetTransform = Object.getWorldTransform();
    const std::optional<FRoundedCore> Target = RoundedCoreOf(*Object.getCollisionShape(), TargetTransform.getBasis());
    if (!Target) return std::nullopt;

    const FVec Centre = Of(TargetTransform.getOrigin());
    const FVec Start = Sub(Cast.Start, Centre);
    const FVec& Move = Cast.Move;
    FVec Half = Target->CoreHalf;
    Half.Z += Cast.CoreHalfZ;
    const double Radius = Cast.Radius + Target->Radius;
    const double Band = SweepContactBand;
    if (Radius <= 2 * Band) return std::nullopt;

    // A sweep that keeps clear of an upright capsule's cylinder misses (told first: it costs
    // less than the slabs below, and most bodies near a character are other characters).
    // PassesWideOfUpright makes this very test of a sphere or an upright capsule, so its
    // false answer stands for this one (not for a box, which it does not test).
    const int TargetType = Object.getCollisionShape()->getShapeType();
    const bool bToldNotWide = bNotPassedWide && (TargetType == SPHERE_SHAPE_PROXYTYPE || TargetType == CAPSULE_SHAPE_PROXYTYPE);
    if (!bToldNotWide && Half.X == 0 && Half.Y == 0 && KeepsClearOfAxis(Start, Move, Radius)) return std::optional<FSweepHit>();
    // Starting inside the band about an upright capsule (characters pressed together in a
    // crowd) is told by the start alone: the spans below would begin at or before it, and
    // leave the sweep to the general one.
    if (Half.X == 0 && Half.Y == 0 && StartsInsideUprightCapsule(Start, Radius + Band, Half.Z)) return std::nullopt;
    // The sum lies inside the box it reaches to along each axis: a sweep that never comes
    // within the band of that box is a plain miss, told by its slabs alone.
    FVec BandBox = Half;
    for (int Axis = 0; Axis < 3; ++Axis) BandBox[Axis] += Radius + Band;
    const std::optional<FSpan> Bounds = BoxSpan(Start, Move, BandBox);
    if (!Bounds || Bounds->Enter > 1 || Bounds->Leave < 0) return std::optional<FSweepHit>();
    // Never within the band of touching over the whole sweep: a plain miss.
    const std::optional<FSpan> Outer = SumSpan(Start, Move, Half, Radius + Band);
    if (!Outer || Outer->Enter > 1 || Outer->Leave < 0) return std::optional<FSweepHit>();
    // Starting within the band (or inside), grazing, or reaching the target only about
    // the end: the general sweep decides.
    if (!(Outer->Enter > 0)) return std::nullopt;
    const std::optional<FSpan> Inner = SumSpan(Start, Move, Half, Radius - Band);
    if (!Inner || Inner->Enter > 1) return std::nullopt;
    const std::optional<FSpan> Touch = SumSpan(Start, Move, Half, Radius);
    if (!Touch) return std::nullopt;

    const double Fraction = std::clamp(Touch->Enter, 0.0, 1.0);
    const FVec At{Start.X + Move.X * Fraction, Start.Y + Move.Y * Fraction, Start.Z + Move.Z * Fraction};
    // The normal points from the sum's core (the nearest point of the stretched box) to
    // the cast's centre.
    FVec Normal;
    for (int Axis = 0; Axis < 3; ++Axis) Normal[Axis] = At[Axis] - std::clamp(At[Axis], -Half[Axis], Half[Axis]);
    const double Size = std::sqrt(Dot(Normal, Normal));
    if (!(Size > 0)) return std::nullopt;
    for (int Axis = 0; Axis < 3; ++Axis) Normal[Axis] /= Size;
    // The contact: the nearest point of the target's core to the cast's segment, out by the
    // target's radius.
    const FVec& Core = Target->CoreHalf;
    const double Reach = Cast.CoreHalfZ;
    const FVec Nearest{std::clamp(At.X, -Core.X, Core.X), std::clamp(At.Y, -Core.Y, Core.Y), NearestMiddle(At.Z - Reach, At.Z + Reach, -Core.Z, Core.Z)};
    FSweepHit Hit;
    Hit.Fraction = btScalar(Fraction);
    Hit.Normal = btVector3(btScalar(Normal.X), btScalar(Normal.Y), btScalar(Normal.Z));
    Hit.Point = btVector3(btScalar(Centre.X + Nearest.X + Normal.X * Target->Radius), btScalar(Centre.Y + Nearest.Y + Normal.Y * Target->Radius),
                          btScalar(Centre.Z + Nearest.Z + Normal.Z * Target->Radius));
    return Hit;
}
} // namespace DuskPhysics
