#pragma once
// Bounds tests that let queries leave bodies out before Bullet's narrow phase. All bounds
// are in metres, axis-aligned, as Bullet's getAabb gives them.
#include <btBulletCollisionCommon.h>

#include <algorithm>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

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

/// Whether the boxes MinA-MaxA and MinB-MaxB meet (touching counts), by comparisons that are
/// false for a NaN, as Bullet's Intersect of two volumes makes them: bounds with a NaN meet
/// nothing. The six comparisons at once where they can be (the index and the broadphase ask
/// it of every body near a query or a move); the fourth lane of each vector is left out.
inline bool BoundsMeet(const btVector3& MinA, const btVector3& MaxA, const btVector3& MinB, const btVector3& MaxB)
{
#if defined(__SSE__)
    const __m128 Meets = _mm_and_ps(_mm_cmple_ps(_mm_loadu_ps(MinA.m_floats), _mm_loadu_ps(MaxB.m_floats)),
                                    _mm_cmple_ps(_mm_loadu_ps(MinB.m_floats), _mm_loadu_ps(MaxA.m_floats)));
    return (_mm_movemask_ps(Meets) & 7) == 7;
#else
    return MinA.x() <= MaxB.x() && MinB.x() <= MaxA.x() && MinA.y() <= MaxB.y() && MinB.y() <= MaxA.y() && MinA.z() <= MaxB.z() &&
           MinB.z() <= MaxA.z();
#endif
}

/// The maximum corner grown by the query clearance, as BoundsOverlap grows it.
inline btVector3 GrowByClearance(const btVector3& Max) { return Max + btVector3(QueryClearance, QueryClearance, QueryClearance); }

/// BoundsOverlap with QueryClearance, both maxima grown beforehand (the same sums, so the
/// same answer), for queries that test every body.
inline bool GrownBoundsOverlap(const btVector3& MinA, const btVector3& GrownMaxA, const btVector3& MinB, const btVector3& GrownMaxB)
{
#if defined(__SSE__)
    // The six comparisons at once (every query tests every body near it this way): the
    // fourth lane of each vector is left out of the answer, whatever it holds.
    const __m128 Apart = _mm_or_ps(_mm_cmpgt_ps(_mm_loadu_ps(MinA.m_floats), _mm_loadu_ps(GrownMaxB.m_floats)),
                                   _mm_cmpgt_ps(_mm_loadu_ps(MinB.m_floats), _mm_loadu_ps(GrownMaxA.m_floats)));
    return (_mm_movemask_ps(Apart) & 7) == 0;
#else
    return !(MinA.x() > GrownMaxB.x() || MinB.x() > GrownMaxA.x() || MinA.y() > GrownMaxB.y() || MinB.y() > GrownMaxA.y() || MinA.z() > GrownMaxB.z() ||
             MinB.z() > GrownMaxA.z());
#endif
}

/// The half size of the bounds Bullet gives a sphere, a capsule or a box turned by Basis
/// (getAabb puts them about the shape's centre, less and plus this), worked out with
/// Bullet's own sums but without a call through the shape's table of functions, which
/// costs more than the sums: queries ask for the bounds of a character's capsule several
/// times a step. False, giving nothing, for other shapes.
inline bool CentredExtentOf(const btCollisionShape& Shape, const btMatrix3x3& Basis, btVector3& OutExtent)
{
    switch (Shape.getShapeType())
    {
    case SPHERE_SHAPE_PROXYTYPE:
    {
        // The sphere's margin is its radius.
        const btScalar Radius = static_cast<const btSphereShape&>(Shape).getRadius();
        OutExtent.setValue(Radius, Radius, Radius);
        return true;
    }
    case CAPSULE_SHAPE_PROXYTYPE:
    {
        const auto& Capsule = static_cast<const btCapsuleShape&>(Shape);
        const btScalar Radius = Capsule.getRadius();
        btVector3 Half(Radius, Radius, Radius);
        Half[Capsule.getUpAxis()] = Radius + Capsule.getHalfHeight();
        const btMatrix3x3 Turned = Basis.absolute();
        OutExtent = Half.dot3(Turned[0], Turned[1], Turned[2]);
        return true;
    }
    case BOX_SHAPE_PROXYTYPE:
    {
        // btTransformAabb's sums: the half extents inside the margin, grown by it, turned.
        const auto& Box = static_cast<const btBoxShape&>(Shape);
        const btScalar Margin = Box.btConvexInternalShape::getMargin();
        const btVector3 Half = Box.getHalfExtentsWithoutMargin() + btVector3(Margin, Margin, Margin);
        const btMatrix3x3 Turned = Basis.absolute();
        OutExtent = Half.dot3(Turned[0], Turned[1], Turned[2]);
        return true;
    }
    default:
        return false;
    }
}

/// The shape's bounds placed by Transform, bit for bit as its getAabb gives them.
inline void BoundsOf(const btCollisionShape& Shape, const btTransform& Transform, btVector3& OutMin, btVector3& OutMax)
{
    btVector3 Extent;
    if (!CentredExtentOf(Shape, Transform.getBasis(), Extent))
    {
        Shape.getAabb(Transform, OutMin, OutMax);
        return;
    }
    OutMin = Transform.getOrigin() - Extent;
    OutMax = Transform.getOrigin() + Extent;
}

/// The bounds of Shape, turned by Basis, over a move from From to To: its bounds (getAabb) at
/// both ends together. A sphere's, capsule's or box's bounds are its centre less and plus an
/// extent told by the turn alone, so the extent is worked out once and placed at both ends
/// just as getAabb places it.
inline void SweptBounds(const btConvexShape& Shape, const btMatrix3x3& Basis, const btVector3& From, const btVector3& To, btVector3& OutMin,
                        btVector3& OutMax)
{
    btVector3 Extent;
    if (CentredExtentOf(Shape, Basis, Extent))
    {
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
#if defined(__SSE__)
    // The three slabs at once (a trace tests every body near its segment this way): the
    // same sums and divisions, lane by lane, the fourth lane left out. A lane along which
    // the segment does not move tests its start alone; the others join in the order of the
    // axes, as below, where the entry only grows and the exit only shrinks (a NaN leaves
    // either as it was), so asking once at the end answers as asking after each axis.
    const __m128 Start = _mm_loadu_ps(From.m_floats);
    const __m128 Growth = _mm_set1_ps(Clearance);
    const __m128 Lo = _mm_sub_ps(_mm_loadu_ps(Min.m_floats), Growth), Hi = _mm_add_ps(_mm_loadu_ps(Max.m_floats), Growth);
    const __m128 Move = _mm_sub_ps(_mm_loadu_ps(To.m_floats), Start);
    const __m128 Still = _mm_cmplt_ps(_mm_andnot_ps(_mm_set1_ps(-0.f), Move), _mm_set1_ps(btScalar(1e-12)));
    const __m128 Outside = _mm_or_ps(_mm_cmplt_ps(Start, Lo), _mm_cmpgt_ps(Start, Hi));
    const int StillMask = _mm_movemask_ps(Still);
    if (_mm_movemask_ps(_mm_and_ps(Still, Outside)) & 7) return false;
    const __m128 T0 = _mm_div_ps(_mm_sub_ps(Lo, Start), Move), T1 = _mm_div_ps(_mm_sub_ps(Hi, Start), Move);
    // The nearer and the further of each pair, as a swap when T0 > T1 gives them.
    alignas(16) btScalar Near[4], Far[4];
    _mm_store_ps(Near, _mm_min_ps(T1, T0));
    _mm_store_ps(Far, _mm_max_ps(T0, T1));
    btScalar Enter = 0.f, Leave = 1.f;
    for (int Axis = 0; Axis < 3; ++Axis)
    {
        if (StillMask & (1 << Axis)) continue;
        Enter = std::max(Enter, Near[Axis]);
        Leave = std::min(Leave, Far[Axis]);
    }
    return !(Enter > Leave);
#else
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
#endif
}
} // namespace DuskPhysics
