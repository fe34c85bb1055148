// The closed-form ray tests (boxes, turned or not, spheres, capsules in any pose) against
// Bullet's general ray cast with the engine's own rule for starts inside a solid, on
// generated rays. The reference is Bullet's GJK ray cast: it stops within a millimetre of
// the surface but rounds a box's edges by the box's collision margin (4 cm). (Bullet's
// default subsimplex cast is no reference: it stops a centimetre short and reports rays
// that pass a box well clear of it.) So, to that precision:
// - hit or miss alike, except for grazing rays, which pass within a millimetre of the
//   outline, or within 3 cm of a box's (the closed form's answer changes when the shape
//   grows or shrinks by that much);
// - where both hit, the contact within a millimetre along the surface normal, and the
//   normal within NormalTolerance where the ray meets the surface squarely enough; on boxes
//   only away from the rounded edges;
// - a start inside is found by both alike (Bullet's signed distance for the general form);
// - rays starting outside within StartBand of the surface are not compared: the cast's
//   first step there is inside its margin.
// Counters prove that every kind of case was met.
#include "Runtime/Physics/PointInShape.h"
#include "Runtime/Physics/RayTests.h"

#include <gtest/gtest.h>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>

#include <memory>
#include <random>

namespace
{
using namespace DuskPhysics;

constexpr btScalar StartBand = 0.05f;
constexpr btScalar NormalTolerance = 0.05f;
/// Incidence (cosine between ray and normal) below which normals are not compared.
constexpr btScalar SquareEnough = 0.3f;

enum class EKind
{
    Box,
    TurnedBox,
    Sphere,
    UprightCapsule,
    TiltedCapsule,
    Count
};

bool IsBox(EKind Kind) { return Kind == EKind::Box || Kind == EKind::TurnedBox; }
/// How near the outline the reference may answer hit or miss otherwise (metres).
btScalar PrecisionOf(EKind Kind) { return IsBox(Kind) ? 0.03f : 0.001f; }
constexpr unsigned int GjkCast = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
/// How far the GJK cast's contact may lie from the surface, along its normal.
constexpr btScalar ContactTolerance = 0.001f;
/// Where the GJK cast rounds a box: within its margin of an edge, and a little more.
constexpr btScalar RoundedEdgeBand = 0.04f + 0.01f;

/// One generated shape, with copies grown and shrunk by the reference's precision.
struct FSolid
{
    EKind Kind;
    btTransform Transform;
    std::unique_ptr<btConvexShape> Shape, Grown, Shrunk;
    btVector3 Half; // box half size, or (radius, radius, half height)
};

std::unique_ptr<btConvexShape> MakeOfKind(EKind Kind, const btVector3& Half, btScalar Change)
{
    switch (Kind)
    {
    case EKind::Box:
    case EKind::TurnedBox:
        return std::make_unique<btBoxShape>(Half + btVector3(Change, Change, Change));
    case EKind::Sphere:
        return std::make_unique<btSphereShape>(Half.x() + Change);
    default:
        return std::make_unique<btCapsuleShapeZ>(Half.x() + Change, 2.f * (Half.z() - Half.x()));
    }
}

FSolid MakeSolid(EKind Kind, std::mt19937& Random)
{
    std::uniform_real_distribution<float> Size(0.1f, 2.f), Angle(-3.14159f, 3.14159f), Place(-5.f, 5.f);
    FSolid Solid{Kind, btTransform::getIdentity(), nullptr, nullptr, nullptr, {}};
    Solid.Transform.setOrigin(btVector3(Place(Random), Place(Random), Place(Random)));
    if (Kind == EKind::Box || Kind == EKind::TurnedBox) Solid.Half = btVector3(Size(Random), Size(Random), Size(Random));
    else
    {
        const float Radius = 0.05f + Size(Random) * 0.5f;
        Solid.Half = btVector3(Radius, Radius, Kind == EKind::Sphere ? Radius : Radius + Size(Random));
    }
    if (Kind == EKind::TurnedBox || Kind == EKind::TiltedCapsule) Solid.Transform.getBasis().setEulerZYX(Angle(Random), Angle(Random), Angle(Random));
    else if (Kind == EKind::UprightCapsule) Solid.Transform.getBasis().setEulerZYX(0, 0, Angle(Random));
    Solid.Shape = MakeOfKind(Kind, Solid.Half, 0.f);
    Solid.Grown = MakeOfKind(Kind, Solid.Half, PrecisionOf(Kind));
    Solid.Shrunk = MakeOfKind(Kind, Solid.Half, -PrecisionOf(Kind));
    return Solid;
}

/// The general answer: Bullet's signed distance for a start inside, else its ray cast.
struct FAnswer
{
    bool bHit = false;
    bool bStartInside = false;
    btScalar Fraction = 1.f;
    btVector3 Normal;
};

FAnswer GeneralAnswer(unsigned int Flags, const btCollisionObject& Object, const btVector3& From, const btVector3& To)
{
    if (GeneralShapeContainsPoint(*Object.getCollisionShape(), Object.getWorldTransform(), From)) return {true, true, 0.f, {}};
    const std::optional<FRayHit> Hit = GeneralRayTest(Object, From, To, Flags);
    return Hit ? FAnswer{true, false, Hit->Fraction, Hit->Normal} : FAnswer{};
}

FAnswer ExactAnswer(const btCollisionShape& Shape, const btTransform& Transform, const btVector3& From, const btVector3& To)
{
    if (ShapeContainsPoint(Shape, Transform, From)) return {true, true, 0.f, {}};
    const std::optional<std::optional<FRayHit>> Hit = ExactRayTest(Shape, Transform, From, To);
    EXPECT_TRUE(Hit.has_value()) << "every shape the engine makes has a closed form";
    return Hit && *Hit ? FAnswer{true, false, (*Hit)->Fraction, (*Hit)->Normal} : FAnswer{};
}

/// How far a point lies from a box's nearest edge, in the box's frame (large off boxes).
btScalar DistanceFromBoxEdge(const FSolid& Solid, const btVector3& Point)
{
    if (Solid.Kind != EKind::Box && Solid.Kind != EKind::TurnedBox) return BT_LARGE_FLOAT;
    const btVector3 Local = Solid.Transform.invXform(Point);
    // Near an edge two of the three coordinates are near the faces.
    btScalar Gaps[3];
    for (int Axis = 0; Axis < 3; ++Axis) Gaps[Axis] = btFabs(Solid.Half[Axis] - btFabs(Local[Axis]));
    std::sort(Gaps, Gaps + 3);
    return Gaps[1];
}

struct FCounts
{
    int Hits = 0, Misses = 0, Grazing = 0, StartInside = 0, NearStart = 0, Edges = 0, Skew = 0;
};

TEST(RayTests, AgreeWithTheGeneralRayCast)
{
    std::mt19937 Random(20261231);
    std::uniform_real_distribution<float> Around(-1.f, 1.f), Unit(0.f, 1.f);
    FCounts Counts[int(EKind::Count)];
    for (int Kind = 0; Kind < int(EKind::Count); ++Kind)
        for (int Case = 0; Case < 4000; ++Case)
        {
            const FSolid Solid = MakeSolid(EKind(Kind), Random);
            btCollisionObject Object;
            Object.setCollisionShape(Solid.Shape.get());
            Object.setWorldTransform(Solid.Transform);
            const btVector3 Centre = Solid.Transform.getOrigin();
            const btScalar Reach = Solid.Half.length();
            // Starts anywhere near the solid (inside it too); ends aimed at a point of its
            // bounds, carried on past it or stopped short.
            const btVector3 From = Centre + btVector3(Around(Random), Around(Random), Around(Random)) * (Reach * 2.f);
            const btVector3 Aim = Centre + btVector3(Around(Random), Around(Random), Around(Random)) * Reach;
            const btVector3 To = From + (Aim - From) * (0.3f + 1.7f * Unit(Random));
            const btScalar Length = (To - From).length();

            const FAnswer Exact = ExactAnswer(*Solid.Shape, Solid.Transform, From, To);
            const FAnswer General = GeneralAnswer(GjkCast, Object, From, To);
            FCounts& Count = Counts[Kind];
            const std::string Where = "kind " + std::to_string(Kind) + " case " + std::to_string(Case);

            btGjkEpaSolver2::sResults Results;
            const btScalar StartDistance = btGjkEpaSolver2::SignedDistance(From, 0.f, Solid.Shape.get(), Solid.Transform, Results);
            if (Exact.bStartInside || General.bStartInside)
            {
                ++Count.StartInside;
                EXPECT_EQ(Exact.bStartInside, General.bStartInside) << Where;
                continue;
            }
            if (StartDistance < StartBand)
            {
                ++Count.NearStart;
                continue;
            }
            const bool bGrownHit = ExactRayTest(*Solid.Grown, Solid.Transform, From, To).value_or(std::nullopt).has_value();
            const bool bShrunkHit = ExactRayTest(*Solid.Shrunk, Solid.Transform, From, To).value_or(std::nullopt).has_value();
            if (bGrownHit != bShrunkHit)
            {
                ++Count.Grazing;
                continue;
            }
            ASSERT_EQ(Exact.bHit, General.bHit) << Where;
            if (!Exact.bHit)
            {
                ++Count.Misses;
                continue;
            }
            ++Count.Hits;
            const btVector3 Point = From.lerp(To, Exact.Fraction);
            if (DistanceFromBoxEdge(Solid, Point) < RoundedEdgeBand)
            {
                ++Count.Edges;
                continue;
            }
            const btScalar Incidence = btFabs((To - From).normalized().dot(Exact.Normal));
            EXPECT_LE(btFabs(Exact.Fraction - General.Fraction) * Length * Incidence, ContactTolerance) << Where;
            if (Incidence < SquareEnough)
            {
                ++Count.Skew;
                continue;
            }
            EXPECT_LT((Exact.Normal - General.Normal).length(), NormalTolerance) << Where;
        }
    for (int Kind = 0; Kind < int(EKind::Count); ++Kind)
    {
        const FCounts& Count = Counts[Kind];
        SCOPED_TRACE("kind " + std::to_string(Kind));
        EXPECT_GT(Count.Hits, 200);
        EXPECT_GT(Count.Misses, 200);
        EXPECT_GT(Count.Grazing, 0);
        EXPECT_GT(Count.StartInside, 20);
        EXPECT_GT(Count.NearStart, 0);
        EXPECT_GT(Count.Skew, 0);
        if (IsBox(EKind(Kind)))
        {
            EXPECT_GT(Count.Edges, 0);
        }
    }
}
} // namespace
