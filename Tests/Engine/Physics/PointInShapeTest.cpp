// Whether a point lies inside a solid (boxes, turned or not, spheres, capsules in any pose)
// worked out exactly, against Bullet's signed distance, on generated points. They must agree
// except within a millimetre of the surface, where the signed distance's own precision
// decides, and within 3 cm of a box's, whose edges the signed distance rounds by the box's
// 4 cm collision margin; counters prove that points inside and outside were met. A point on the surface,
// or within the inside tolerance of it, is outside (the table below).
#include "Runtime/Physics/PointInShape.h"

#include <gtest/gtest.h>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <memory>
#include <random>

namespace
{
using namespace DuskPhysics;

constexpr btScalar SurfaceBand = 1e-3f;
constexpr btScalar BoxSurfaceBand = 0.03f;

std::unique_ptr<btConvexShape> MakeSolid(int Kind, std::mt19937& Random, btTransform& Transform)
{
    std::uniform_real_distribution<float> Size(0.1f, 2.f), Angle(-3.14159f, 3.14159f), Place(-5.f, 5.f);
    Transform.setIdentity();
    Transform.setOrigin(btVector3(Place(Random), Place(Random), Place(Random)));
    if (Kind % 2 == 1) Transform.getBasis().setEulerZYX(Angle(Random), Angle(Random), Angle(Random));
    switch (Kind)
    {
    case 0:
    case 1:
        return std::make_unique<btBoxShape>(btVector3(Size(Random), Size(Random), Size(Random)));
    case 2:
        return std::make_unique<btSphereShape>(Size(Random));
    default:
    {
        const float Radius = Size(Random) * 0.5f;
        return std::make_unique<btCapsuleShapeZ>(Radius, Size(Random));
    }
    }
}

TEST(PointInShape, AgreesWithTheSignedDistance)
{
    std::mt19937 Random(1231);
    std::uniform_real_distribution<float> Around(-1.2f, 1.2f);
    const char* const Kinds[] = {"box", "turned box", "sphere", "capsule", "turned capsule"};
    for (int Kind = 0; Kind < 5; ++Kind)
    {
        int Inside = 0, Outside = 0;
        for (int Case = 0; Case < 3000; ++Case)
        {
            btTransform Transform;
            const std::unique_ptr<btConvexShape> Shape = MakeSolid(Kind, Random, Transform);
            btVector3 Min, Max;
            Shape->getAabb(Transform, Min, Max);
            const btVector3 Centre = (Min + Max) * 0.5f, Half = (Max - Min) * 0.5f;
            const btVector3 Point = Centre + btVector3(Around(Random) * Half.x(), Around(Random) * Half.y(), Around(Random) * Half.z());
            btGjkEpaSolver2::sResults Results;
            const btScalar Distance = btGjkEpaSolver2::SignedDistance(Point, 0.f, Shape.get(), Transform, Results);
            const bool bInside = ShapeContainsPoint(*Shape, Transform, Point);
            if (btFabs(Distance) < (Kind < 2 ? BoxSurfaceBand : SurfaceBand)) continue;
            EXPECT_EQ(bInside, Distance < 0.f) << Kinds[Kind] << " case " << Case << " distance " << Distance;
            EXPECT_EQ(bInside, GeneralShapeContainsPoint(*Shape, Transform, Point)) << Kinds[Kind] << " case " << Case;
            ++(bInside ? Inside : Outside);
        }
        EXPECT_GT(Inside, 100) << Kinds[Kind];
        EXPECT_GT(Outside, 100) << Kinds[Kind];
    }
}

struct FSurfaceCase
{
    const char* Name;
    std::shared_ptr<btConvexShape> Shape;
    btVector3 Point;
    bool bExpectInside;
    friend void PrintTo(const FSurfaceCase& Case, std::ostream* Out) { *Out << Case.Name; }
};

class PointOnTheSurface : public testing::TestWithParam<FSurfaceCase>
{
};

TEST_P(PointOnTheSurface, IsInsideOnlyBeyondTheTolerance)
{
    const FSurfaceCase& Case = GetParam();
    btTransform Transform;
    Transform.setIdentity();
    Transform.setOrigin(btVector3(1, 2, 3));
    EXPECT_EQ(ShapeContainsPoint(*Case.Shape, Transform, Transform(Case.Point)), Case.bExpectInside);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PointOnTheSurface,
    testing::Values(FSurfaceCase{"BoxFace", std::make_shared<btBoxShape>(btVector3(1, 1, 1)), {1, 0, 0}, false},
                    FSurfaceCase{"BoxJustInsideAFace", std::make_shared<btBoxShape>(btVector3(1, 1, 1)), {1 - 2 * InsideTolerance, 0, 0}, true},
                    FSurfaceCase{"BoxCorner", std::make_shared<btBoxShape>(btVector3(1, 1, 1)), {1, 1, 1}, false},
                    // Inside the box's collision margin is still inside the box.
                    FSurfaceCase{"BoxWithinItsMargin", std::make_shared<btBoxShape>(btVector3(1, 1, 1)), {0.99f, 0.99f, 0.99f}, true},
                    FSurfaceCase{"SpherePole", std::make_shared<btSphereShape>(1.f), {0, 0, 1}, false},
                    FSurfaceCase{"SphereJustInside", std::make_shared<btSphereShape>(1.f), {0, 0, 1 - 2 * InsideTolerance}, true},
                    FSurfaceCase{"CapsuleTip", std::make_shared<btCapsuleShapeZ>(0.5f, 2.f), {0, 0, 1.5f}, false},
                    FSurfaceCase{"CapsuleSide", std::make_shared<btCapsuleShapeZ>(0.5f, 2.f), {0.5f, 0, 0.9f}, false},
                    FSurfaceCase{"CapsuleJustInsideItsSide", std::make_shared<btCapsuleShapeZ>(0.5f, 2.f), {0.5f - 2 * InsideTolerance, 0, 0.9f}, true}),
    [](const testing::TestParamInfo<FSurfaceCase>& Info) { return std::string(Info.param.Name); });
} // namespace
