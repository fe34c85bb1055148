#pragma once
// Bounds tests that let queries leave bodies out before Bullet's narrow phase. All bounds
// are in metres, axis-aligned, as Bullet's getAabb gives them.
#include <btBulletCollisionCommon.h>

#include <algorithm>

namespace DuskPhysics
{
/// Bodies whose bounds lie further than this (metres) from what a query tests are left out
/// before the narrow phase. Sweeps and traces report a hit only within a millimetre of
/// contact and contact tests only at contact, so none of these bodies could be reported.
inline constexpr btScalar QueryClearance = 0.005f;

inline bool BoundsOverlap(const btVector3& MinA, const btVector3& MaxA, const btVector3& MinB, const btVector3& MaxB, btScalar Clearance)
{
    for (int Axis = 0; Axis < 3; ++Axis)
        if (MinA[Axis] > MaxB[Axis] + Clearance || MinB[Axis] > MaxA[Axis] + Clearance) return false;
    return true;
}

/// The maximum corner grown by the query clearance, as BoundsOverlap grows it.
inline btVector3 GrowByClearance(const btVector3& Max) { return Max + btVector3(QueryClearance, QueryClearance, QueryClearance); }

/// BoundsOverlap with QueryClearance, both maxima grown beforehand (the same sums, so the
/// same answer), for queries that test every body.
inline bool GrownBoundsOverlap(const btVector3& MinA, const btVector3& GrownMaxA, const btVector3& MinB, const btVector3& GrownMaxB)
{
    return !(MinA.x() > GrownMaxB.x() || MinB.x() > GrownMaxA.x() || MinA.y() > GrownMaxB.y() || MinB.y() > GrownMaxA.y() || MinA.z() > GrownMaxB.z() ||
             MinB.z() > GrownMaxA.z());
}

/// The bounds of Shape, turned by Basis, over a move from From to To: its bounds (getAabb) at
/// both ends together. A sphere's, capsule's or box's bounds are its centre less and plus an
/// extent told by the turn alone, so the extent is asked for once, with the shape at the
/// origin, and placed at both ends just as getAabb places it.
inline void SweptBounds(const btConvexShape& Shape, const btMatrix3x3& Basis, const btVector3& From, const btVector3& To, btVector3& OutMin,
                        btVector3& OutMax)
{
    const int Type = Shape.getShapeType();
    if (Type == SPHERE_SHAPE_PROXYTYPE || Type == CAPSULE_SHAPE_PROXYTYPE || Type == BOX_SHAPE_PROXYTYPE)
    {
        btVector3 Less, Extent;
        Shape.getAabb(btTransform(Basis, btVector3(0, 0, 0)), Less, Extent);
        OutMin = From - Extent;
        OutMax = From + Extent;
        OutMin.setMin(To - Extent);
        OutMax.setMax(To + Extent);
        return;
    }
    btVector3 EndMin, EndMax;
    Shape.getAabb(btTransform(Basis, From), OutMin, OutMax);
    Shape.getAabb(btTransform(Basis, To), EndMin, EndMax);
    OutMin.setMin(EndMin);
    OutMax.setMax(EndMax);
}

/// Whether the segment From-To passes within Clearance of the box Min-Max (slab test).
inline bool SegmentNearBounds(const btVector3& From, const btVector3& To, const btVector3& Min, const btVector3& Max, btScalar Clearance)
{
    btScalar Enter = 0.f, Leave = 1.f;
    for (int Axis = 0; Axis < 3; ++Axis)
    {
        const btScalar Lo = Min[Axis] - Clearance, Hi = Max[Axis] + Clearance;
        const btScalar Start = From[Axis], Move = To[Axis] - From[Axis];
        if (btFabs(Move) < btScalar(1e-12))
        {
            if (Start < Lo || Start > Hi) return false;
            continue;
        }
        btScalar T0 = (Lo - Start) / Move, T1 = (Hi - Start) / Move;
        if (T0 > T1) std::swap(T0, T1);
        Enter = std::max(Enter, T0);
        Leave = std::min(Leave, T1);
        if (Enter > Leave) return false;
    }
    return true;
}
} // namespace DuskPhysics
