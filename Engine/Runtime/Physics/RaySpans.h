#pragma once
// Where a ray runs through the convex solids the closed-form queries are made of: spheres,
// boxes, capsules and rounded boxes (every point within a radius of a box). Worked out in
// doubles: the roots and slabs of a ray a few metres long keep their digits, and callers
// round each answer to float once at the end. The ray is From + t * Move; spans are in t.
#include <cmath>
#include <optional>

namespace DuskPhysics
{
struct FVec
{
    double X = 0, Y = 0, Z = 0;
    double& operator[](int Axis) { return Axis == 0 ? X : Axis == 1 ? Y : Z; }
    double operator[](int Axis) const { return Axis == 0 ? X : Axis == 1 ? Y : Z; }
};
inline FVec Sub(const FVec& A, const FVec& B) { return {A.X - B.X, A.Y - B.Y, A.Z - B.Z}; }
inline double Dot(const FVec& A, const FVec& B) { return A.X * B.X + A.Y * B.Y + A.Z * B.Z; }

/// The part of the ray [Enter, Leave] inside a convex solid, and the solid's outward normal
/// (not unit length) where the ray enters it, or where it starts when it starts inside.
struct FSpan
{
    double Enter, Leave;
    FVec Normal;
};

/// The sphere of Radius about Centre.
std::optional<FSpan> SphereSpan(const FVec& From, const FVec& Move, const FVec& Centre, double Radius);
/// The box of half size Half about the origin.
std::optional<FSpan> BoxSpan(const FVec& From, const FVec& Move, const FVec& Half);
/// The capsule about the origin along axis Up: every point within Radius of the segment
/// from -HalfHeight to HalfHeight along Up.
std::optional<FSpan> CapsuleSpan(const FVec& From, const FVec& Move, int Up, double Radius, double HalfHeight);
/// CapsuleSpan's Enter and Leave alone, bit for bit (the normal is left zero), for callers
/// that want only where the ray is inside (the closed-form sweeps test three such spans).
std::optional<FSpan> CapsuleReach(const FVec& From, const FVec& Move, int Up, double Radius, double HalfHeight);
/// Whether From lies inside the upright capsule about the origin (every point within Radius
/// of the segment from -HalfHeight to HalfHeight along Z), told by the very sum CapsuleSpan
/// starts its wall from: then the span CapsuleSpan(From, Move, 2, Radius, HalfHeight) gives,
/// whatever the move, begins at or before 0 and ends at or after it. False says nothing (about
/// the round ends, or the surface): a cheap first test for a sweep that starts inside.
inline bool StartsInsideUprightCapsule(const FVec& From, double Radius, double HalfHeight)
{
    return From.X * From.X + From.Y * From.Y - Radius * Radius < 0 && std::fabs(From.Z) <= HalfHeight;
}
/// The rounded box about the origin: every point within Radius of the box of half size Half.
std::optional<FSpan> RoundedBoxSpan(const FVec& From, const FVec& Move, const FVec& Half, double Radius);
} // namespace DuskPhysics
