#include "Runtime/Physics/RaySpans.h"

#include <algorithm>
#include <cmath>

namespace DuskPhysics
{
namespace
{
/// Joins the span of one convex piece into the span of a convex union of pieces: the ray
/// is inside the union from the first entry into any piece to the last exit from any.
void Merge(std::optional<FSpan>& Best, const std::optional<FSpan>& Piece)
{
    if (!Piece || Piece->Enter > Piece->Leave) return;
    if (!Best)
    {
        Best = Piece;
        return;
    }
    if (Piece->Enter < Best->Enter)
    {
        Best->Enter = Piece->Enter;
        Best->Normal = Piece->Normal;
    }
    Best->Leave = std::max(Best->Leave, Piece->Leave);
}

/// Where the ray enters and leaves the sphere of Radius about Centre; false when it misses.
bool SphereCrossing(const FVec& From, const FVec& Move, const FVec& Centre, double Radius, double& Enter, double& Leave)
{
    const FVec Offset = Sub(From, Centre);
    const double A = Dot(Move, Move), B = Dot(Offset, Move), C = Dot(Offset, Offset) - Radius * Radius;
    const double Discriminant = B * B - A * C;
    if (A <= 0 || Discriminant < 0) return false;
    const double Root = std::sqrt(Discriminant);
    Enter = (-B - Root) / A, Leave = (-B + Root) / A;
    return true;
}

/// Merge's join, piece by piece, of the spans of a convex union, keeping the normal of the
/// first entry only when bNormal (NormalOf is asked only then, and only for a new first
/// entry).
template <bool bNormal> struct TUnionSpan
{
    bool bAny = false;
    double Enter = 0, Leave = 0;
    FVec Normal;

    template <typename FNormalOf> void Join(double PieceEnter, double PieceLeave, const FNormalOf& NormalOf)
    {
        if (PieceEnter > PieceLeave) return;
        if (!bAny || PieceEnter < Enter)
        {
            Enter = PieceEnter;
            if constexpr (bNormal) Normal = NormalOf();
        }
        Leave = bAny ? std::max(Leave, PieceLeave) : PieceLeave;
        bAny = true;
    }
    std::optional<FSpan> Get() const
    {
        if (!bAny) return std::nullopt;
        return FSpan{Enter, Leave, Normal};
    }
};

/// CapsuleSpan, and with bNormal false its span alone (CapsuleReach): the cylinder between
/// the two sphere centres, and the two spheres; the capsule is convex, so the ray is inside
/// it from the first entry into any piece to the last exit.
template <bool bNormal> std::optional<FSpan> CapsuleSpanOf(const FVec& From, const FVec& Move, int Up, double Radius, double HalfHeight)
{
    TUnionSpan<bNormal> Union;
    for (const double TipAt : {HalfHeight, -HalfHeight})
    {
        FVec Tip;
        Tip[Up] = TipAt;
        double Enter, Leave;
        if (!SphereCrossing(From, Move, Tip, Radius, Enter, Leave)) continue;
        Union.Join(Enter, Leave, [&] {
            const FVec At{From.X + Move.X * std::max(Enter, 0.0), From.Y + Move.Y * std::max(Enter, 0.0), From.Z + Move.Z * std::max(Enter, 0.0)};
            return Sub(At, Tip);
        });
    }

    // The cylinder: the round wall across the axis, cut by the two planes through the tips'
    // centres. Across the cut the spheres are further out, so only the wall gives a normal.
    const int U = (Up + 1) % 3, V = (Up + 2) % 3;
    const double A = Move[U] * Move[U] + Move[V] * Move[V];
    const double B = From[U] * Move[U] + From[V] * Move[V];
    const double C = From[U] * From[U] + From[V] * From[V] - Radius * Radius;
    double Enter, Leave;
    if (A == 0)
    {
        if (C > 0) return Union.Get();
        Enter = -INFINITY, Leave = INFINITY;
    }
    else
    {
        const double Discriminant = B * B - A * C;
        if (Discriminant < 0) return Union.Get();
        const double Root = std::sqrt(Discriminant);
        Enter = (-B - Root) / A, Leave = (-B + Root) / A;
    }
    bool bWall = true;
    if (Move[Up] == 0)
    {
        if (std::fabs(From[Up]) > HalfHeight) return Union.Get();
    }
    else
    {
        double Near = (-HalfHeight - From[Up]) / Move[Up], Far = (HalfHeight - From[Up]) / Move[Up];
        if (Near > Far) std::swap(Near, Far);
        if (Near > Enter) Enter = Near, bWall = false;
        Leave = std::min(Leave, Far);
    }
    Union.Join(Enter, Leave, [&] {
        const double At = std::max(Enter, 0.0);
        FVec Normal;
        Normal[U] = From[U] + Move[U] * At;
        Normal[V] = From[V] + Move[V] * At;
        if (!bWall) Normal[Up] = Move[Up] > 0 ? -1.0 : 1.0, Normal[U] = Normal[V] = 0;
        return Normal;
    });
    return Union.Get();
}
} // namespace

std::optional<FSpan> SphereSpan(const FVec& From, const FVec& Move, const FVec& Centre, double Radius)
{
    double Enter, Leave;
    if (!SphereCrossing(From, Move, Centre, Radius, Enter, Leave)) return std::nullopt;
    const FVec At{From.X + Move.X * std::max(Enter, 0.0), From.Y + Move.Y * std::max(Enter, 0.0), From.Z + Move.Z * std::max(Enter, 0.0)};
    return FSpan{Enter, Leave, Sub(At, Centre)};
}

// Slabs: the ray enters through the face it moves against last.
std::optional<FSpan> BoxSpan(const FVec& From, const FVec& Move, const FVec& Half)
{
    double Enter = -INFINITY, Leave = INFINITY;
    FVec Normal;
    for (int Axis = 0; Axis < 3; ++Axis)
    {
        if (Move[Axis] == 0)
        {
            if (std::fabs(From[Axis]) > Half[Axis]) return std::nullopt;
            continue;
        }
        double Near = (-Half[Axis] - From[Axis]) / Move[Axis], Far = (Half[Axis] - From[Axis]) / Move[Axis];
        // Entering through the face the ray moves against.
        const double Side = Move[Axis] > 0 ? -1.0 : 1.0;
        if (Near > Far) std::swap(Near, Far);
        if (Near > Enter)
        {
            Enter = Near;
            Normal = {};
            Normal[Axis] = Side;
        }
        Leave = std::min(Leave, Far);
    }
    if (Enter > Leave) return std::nullopt;
    return FSpan{Enter, Leave, Normal};
}

std::optional<FSpan> CapsuleSpan(const FVec& From, const FVec& Move, int Up, double Radius, double HalfHeight)
{
    return CapsuleSpanOf<true>(From, Move, Up, Radius, HalfHeight);
}

std::optional<FSpan> CapsuleReach(const FVec& From, const FVec& Move, int Up, double Radius, double HalfHeight)
{
    return CapsuleSpanOf<false>(From, Move, Up, Radius, HalfHeight);
}

std::optional<FSpan> RoundedBoxSpan(const FVec& From, const FVec& Move, const FVec& Half, double Radius)
{
    // Nothing reaches further than the box grown by the radius: most rays miss that.
    FVec Outer = Half;
    for (int Axis = 0; Axis < 3; ++Axis) Outer[Axis] += Radius;
    if (!BoxSpan(From, Move, Outer)) return std::nullopt;
    // The rounded box is the union of the box grown along each axis alone (the faces) and
    // the capsules along its twelve edges (the rounded edges and corners). The normal is
    // worked out below from where the ray enters, so the edges' own are not asked for.
    std::optional<FSpan> Best;
    for (int Axis = 0; Axis < 3; ++Axis)
    {
        FVec Slab = Half;
        Slab[Axis] += Radius;
        Merge(Best, BoxSpan(From, Move, Slab));
        const int U = (Axis + 1) % 3, V = (Axis + 2) % 3;
        for (const double SideU : {-1.0, 1.0})
            for (const double SideV : {-1.0, 1.0})
            {
                FVec Edge;
                Edge[U] = SideU * Half[U];
                Edge[V] = SideV * Half[V];
                Merge(Best, CapsuleReach(Sub(From, Edge), Move, Axis, Radius, Half[Axis]));
            }
    }
    if (!Best) return Best;
    // The outward normal where the ray enters: from the nearest point of the box.
    const double At = std::max(Best->Enter, 0.0);
    for (int Axis = 0; Axis < 3; ++Axis)
    {
        const double Point = From[Axis] + Move[Axis] * At;
        Best->Normal[Axis] = Point - std::clamp(Point, -Half[Axis], Half[Axis]);
    }
    return Best;
}
} // namespace DuskPhysics
