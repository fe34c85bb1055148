#include "Runtime/Physics/RayTests.h"
#include "Runtime/Physics/PointInShape.h"

#include <algorithm>
#include <cmath>

namespace DuskPhysics
{
namespace
{
/// Doubles for the closed forms: the roots and slabs of a ray a few metres long keep their
/// digits, and every answer is rounded to float once at the end.
struct FVec
{
    double X = 0, Y = 0, Z = 0;
    double& operator[](int Axis) { return Axis == 0 ? X : Axis == 1 ? Y : Z; }
    double operator[](int Axis) const { return Axis == 0 ? X : Axis == 1 ? Y : Z; }
};
FVec Of(const btVector3& V) { return {V.x(), V.y(), V.z()}; }
FVec Sub(const FVec& A, const FVec& B) { return {A.X - B.X, A.Y - B.Y, A.Z - B.Z}; }
double Dot(const FVec& A, const FVec& B) { return A.X * B.X + A.Y * B.Y + A.Z * B.Z; }
double Length(const FVec& V) { return std::sqrt(Dot(V, V)); }

/// The part of the ray [Enter, Leave] (fractions) inside a convex piece, and the normal
/// where it enters.
struct FSpan
{
    double Enter, Leave;
    FVec Normal;
};

/// Where the ray From + t * Move meets the sphere of Radius about Centre.
std::optional<FSpan> SphereSpan(const FVec& From, const FVec& Move, const FVec& Centre, double Radius)
{
    const FVec Offset = Sub(From, Centre);
    const double A = Dot(Move, Move), B = Dot(Offset, Move), C = Dot(Offset, Offset) - Radius * Radius;
    const double Discriminant = B * B - A * C;
    if (A <= 0 || Discriminant < 0) return std::nullopt;
    const double Root = std::sqrt(Discriminant);
    const double Enter = (-B - Root) / A, Leave = (-B + Root) / A;
    const FVec At{From.X + Move.X * std::max(Enter, 0.0), From.Y + Move.Y * std::max(Enter, 0.0), From.Z + Move.Z * std::max(Enter, 0.0)};
    return FSpan{Enter, Leave, Sub(At, Centre)};
}

/// Where the ray meets the box of half size Half about the origin (slabs).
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

/// Where the ray meets a capsule about the origin along Up: the cylinder between the two
/// sphere centres, and the two spheres; the capsule is convex, so the ray is inside it from
/// the first entry into any piece to the last exit.
std::optional<FSpan> CapsuleSpan(const FVec& From, const FVec& Move, int Up, double Radius, double HalfHeight)
{
    std::optional<FSpan> Best;
    auto Merge = [&Best](const std::optional<FSpan>& Piece) {
        if (!Piece || Piece->Enter > Piece->Leave) return;
        if (!Best) Best = Piece;
        else
        {
            if (Piece->Enter < Best->Enter)
            {
                Best->Enter = Piece->Enter;
                Best->Normal = Piece->Normal;
            }
            Best->Leave = std::max(Best->Leave, Piece->Leave);
        }
    };
    FVec Tip;
    Tip[Up] = HalfHeight;
    Merge(SphereSpan(From, Move, Tip, Radius));
    Tip[Up] = -HalfHeight;
    Merge(SphereSpan(From, Move, Tip, Radius));

    // The cylinder: the round wall across the axis, cut by the two planes through the tips'
    // centres. Across the cut the spheres are further out, so only the wall gives a normal.
    const int U = (Up + 1) % 3, V = (Up + 2) % 3;
    const double A = Move[U] * Move[U] + Move[V] * Move[V];
    const double B = From[U] * Move[U] + From[V] * Move[V];
    const double C = From[U] * From[U] + From[V] * From[V] - Radius * Radius;
    double Enter, Leave;
    if (A == 0)
    {
        if (C > 0) return Best;
        Enter = -INFINITY, Leave = INFINITY;
    }
    else
    {
        const double Discriminant = B * B - A * C;
        if (Discriminant < 0) return Best;
        const double Root = std::sqrt(Discriminant);
        Enter = (-B - Root) / A, Leave = (-B + Root) / A;
    }
    bool bWall = true;
    if (Move[Up] == 0)
    {
        if (std::fabs(From[Up]) > HalfHeight) return Best;
    }
    else
    {
        double Near = (-HalfHeight - From[Up]) / Move[Up], Far = (HalfHeight - From[Up]) / Move[Up];
        if (Near > Far) std::swap(Near, Far);
        if (Near > Enter) Enter = Near, bWall = false;
        Leave = std::min(Leave, Far);
    }
    const double At = std::max(Enter, 0.0);
    FVec Normal;
    Normal[U] = From[U] + Move[U] * At;
    Normal[V] = From[V] + Move[V] * At;
    if (!bWall) Normal[Up] = Move[Up] > 0 ? -1.0 : 1.0, Normal[U] = Normal[V] = 0;
    Merge(FSpan{Enter, Leave, Normal});
    return Best;
}

/// The hit a span gives: the ray must reach the solid within the segment and run through
/// more than InsideTolerance of it. A start just short of the surface meets it at once.
std::optional<FRayHit> HitOf(const std::optional<FSpan>& Span, double RayLength, const btTransform& Transform)
{
    if (!Span) return std::nullopt;
    const double Enter = std::max(Span->Enter, 0.0);
    if (Enter > 1.0 || (Span->Leave - Enter) * RayLength <= InsideTolerance) return std::nullopt;
    const double Size = Length(Span->Normal);
    if (!(Size > 0)) return std::nullopt;
    const btVector3 LocalNormal(btScalar(Span->Normal.X / Size), btScalar(Span->Normal.Y / Size), btScalar(Span->Normal.Z / Size));
    return FRayHit{btScalar(Enter), (Transform.getBasis() * LocalNormal).normalized()};
}
} // namespace

std::optional<std::optional<FRayHit>> ExactRayTest(const btCollisionShape& Shape, const btTransform& Transform, const btVector3& From, const btVector3& To)
{
    const int Type = Shape.getShapeType();
    if (Type != BOX_SHAPE_PROXYTYPE && Type != SPHERE_SHAPE_PROXYTYPE && Type != CAPSULE_SHAPE_PROXYTYPE) return std::nullopt;
    // In the shape's own frame, its centre at the origin.
    const FVec LocalFrom = Of(Transform.invXform(From));
    const FVec LocalMove = Sub(Of(Transform.invXform(To)), LocalFrom);
    const double RayLength = Length(LocalMove);
    if (!(RayLength > 0)) return std::optional<FRayHit>();
    switch (Type)
    {
    case BOX_SHAPE_PROXYTYPE:
        return HitOf(BoxSpan(LocalFrom, LocalMove, Of(static_cast<const btBoxShape&>(Shape).getHalfExtentsWithMargin())), RayLength, Transform);
    case SPHERE_SHAPE_PROXYTYPE:
        return HitOf(SphereSpan(LocalFrom, LocalMove, FVec{}, static_cast<const btSphereShape&>(Shape).getRadius()), RayLength, Transform);
    default:
    {
        const auto& Capsule = static_cast<const btCapsuleShape&>(Shape);
        return HitOf(CapsuleSpan(LocalFrom, LocalMove, Capsule.getUpAxis(), Capsule.getRadius(), Capsule.getHalfHeight()), RayLength, Transform);
    }
    }
}

std::optional<FRayHit> GeneralRayTest(const btCollisionObject& Object, const btVector3& From, const btVector3& To, unsigned int Flags)
{
    btCollisionWorld::ClosestRayResultCallback Callback(From, To);
    Callback.m_flags = Flags;
    btTransform FromTransform = btTransform::getIdentity(), ToTransform = btTransform::getIdentity();
    FromTransform.setOrigin(From);
    ToTransform.setOrigin(To);
    btCollisionWorld::rayTestSingle(FromTransform, ToTransform, const_cast<btCollisionObject*>(&Object), Object.getCollisionShape(),
                                    Object.getWorldTransform(), Callback);
    if (!Callback.hasHit()) return std::nullopt;
    return FRayHit{Callback.m_closestHitFraction, Callback.m_hitNormalWorld.normalized()};
}

std::optional<FRayHit> RayTest(const btCollisionObject& Object, const btVector3& From, const btVector3& To)
{
    if (std::optional<std::optional<FRayHit>> Exact = ExactRayTest(*Object.getCollisionShape(), Object.getWorldTransform(), From, To)) return *Exact;
    return GeneralRayTest(Object, From, To);
}
} // namespace DuskPhysics
