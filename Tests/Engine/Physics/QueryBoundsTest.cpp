// The bounds a scene sweep works out for its cast over the whole move (SweptBounds) must be
// the bounds Bullet gives the shape at each end (getAabb) put together, bit for bit: the
// bodies a sweep looks at, and the region its memo watches, are told by them. Spheres,
// capsules along each axis and boxes, turned every way, at places near and far. The bounds
// the queries work out for a shape placed once (BoundsOf, without a call through the shape's
// table) must be getAabb's too, for scaled shapes, boxes with their own margin and shapes
// given back to getAabb.
#include "Runtime/Physics/QueryBounds.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <utility>

namespace
{
using namespace DuskPhysics;

bool SameBits(const btVector3& A, const btVector3& B) { return std::memcmp(A.m_floats, B.m_floats, 3 * sizeof(btScalar)) == 0; }

TEST(SweptBounds, AreBothEndsBoundsTogether)
{
    std::mt19937 Random(5501);
    std::uniform_real_distribution<btScalar> Unit(0.f, 1.f), Signed(-1.f, 1.f);
    for (int Case = 0; Case < 4000; ++Case)
    {
        std::unique_ptr<btConvexShape> Shape;
        switch (Case % 6)
        {
        case 0: Shape = std::make_unique<btSphereShape>(0.01f + Unit(Random)); break;
        case 1: Shape = std::make_unique<btCapsuleShapeZ>(0.01f + Unit(Random), Unit(Random) * 2.f); break;
        case 2: Shape = std::make_unique<btCapsuleShapeX>(0.01f + Unit(Random), Unit(Random) * 2.f); break;
        case 3: Shape = std::make_unique<btBoxShape>(btVector3(0.01f + Unit(Random), 0.01f + Unit(Random), 0.01f + Unit(Random))); break;
        case 4: Shape = std::make_unique<btBoxShape>(btVector3(0.02f, 0.01f, 3.f)); break;
        default:
        {
            // A shape whose bounds are not a centre and an extent: the general way.
            const btVector3 Points[] = {{0.f, 0.f, 0.f}, {1.f, 0.2f, 0.f}, {0.f, 0.5f, 0.3f}, {0.1f, 0.f, 0.9f}};
            Shape = std::make_unique<btConvexHullShape>(&Points[0].x(), 4, int(sizeof(btVector3)));
        }
        }
        btMatrix3x3 Basis;
        if (Case % 4 == 0) Basis.setIdentity();
        else if (Case % 4 == 1) Basis.setEulerZYX(0.f, 0.f, Signed(Random) * 3.14159f);
        else Basis.setEulerZYX(Signed(Random) * 3.14159f, Signed(Random) * 3.14159f, Signed(Random) * 3.14159f);
        const btScalar Spread = Case % 3 == 0 ? 1.e5f : 20.f;
        const btVector3 From(Signed(Random) * Spread, Signed(Random) * Spread, Signed(Random) * Spread);
        const btVector3 To = Case % 7 == 0 ? From : From + btVector3(Signed(Random), Signed(Random), Signed(Random)) * (Case % 2 ? 0.05f : 5.f);

        btVector3 Min, Max, EndMin, EndMax, SweptMin, SweptMax;
        Shape->getAabb(btTransform(Basis, From), Min, Max);
        Shape->getAabb(btTransform(Basis, To), EndMin, EndMax);
        Min.setMin(EndMin);
        Max.setMax(EndMax);
        SweptBounds(*Shape, Basis, From, To, SweptMin, SweptMax);
        EXPECT_TRUE(SameBits(SweptMin, Min) && SameBits(SweptMax, Max)) << "case " << Case;
    }
}

TEST(BoundsOf, IsGetAabbBitForBit)
{
    std::mt19937 Random(7702);
    std::uniform_real_distribution<btScalar> Unit(0.f, 1.f), Signed(-1.f, 1.f);
    using FMake = std::unique_ptr<btCollisionShape> (*)(btScalar, btScalar);
    const std::pair<const char*, FMake> Shapes[] = {
        {"sphere", [](btScalar A, btScalar) -> std::unique_ptr<btCollisionShape> { return std::make_unique<btSphereShape>(0.01f + A); }},
        {"scaled sphere",
         [](btScalar A, btScalar) -> std::unique_ptr<btCollisionShape> {
             auto Shape = std::make_unique<btSphereShape>(0.01f + A);
             Shape->setLocalScaling(btVector3(1.7f, 1.7f, 1.7f));
             return Shape;
         }},
        {"capsule z", [](btScalar A, btScalar B) -> std::unique_ptr<btCollisionShape> { return std::make_unique<btCapsuleShapeZ>(0.01f + A, 2.f * B); }},
        {"capsule y", [](btScalar A, btScalar B) -> std::unique_ptr<btCollisionShape> { return std::make_unique<btCapsuleShape>(0.01f + A, 2.f * B); }},
        {"capsule x", [](btScalar A, btScalar B) -> std::unique_ptr<btCollisionShape> { return std::make_unique<btCapsuleShapeX>(0.01f + A, 2.f * B); }},
        {"scaled capsule",
         [](btScalar A, btScalar B) -> std::unique_ptr<btCollisionShape> {
             auto Shape = std::make_unique<btCapsuleShapeZ>(0.01f + A, 2.f * B);
             Shape->setLocalScaling(btVector3(0.6f, 0.6f, 1.3f));
             return Shape;
         }},
        {"box", [](btScalar A, btScalar B) -> std::unique_ptr<btCollisionShape> { return std::make_unique<btBoxShape>(btVector3(0.01f + A, 0.02f + B, 0.5f)); }},
        {"box with margin",
         [](btScalar A, btScalar B) -> std::unique_ptr<btCollisionShape> {
             auto Shape = std::make_unique<btBoxShape>(btVector3(0.3f + A, 0.3f + B, 0.4f));
             Shape->setMargin(0.1f * A);
             return Shape;
         }},
        {"thin box", [](btScalar, btScalar) -> std::unique_ptr<btCollisionShape> { return std::make_unique<btBoxShape>(btVector3(0.02f, 0.01f, 3.f)); }},
        {"cylinder (getAabb)",
         [](btScalar A, btScalar B) -> std::unique_ptr<btCollisionShape> { return std::make_unique<btCylinderShapeZ>(btVector3(0.1f + A, 0.1f + A, 0.1f + B)); }},
    };
    for (const auto& [Name, Make] : Shapes)
        for (int Case = 0; Case < 600; ++Case)
        {
            const std::unique_ptr<btCollisionShape> Shape = Make(Unit(Random), Unit(Random));
            btMatrix3x3 Basis;
            if (Case % 4 == 0) Basis.setIdentity();
            else if (Case % 4 == 1) Basis.setEulerZYX(0.f, 0.f, Signed(Random) * 3.14159f);
            else Basis.setEulerZYX(Signed(Random) * 3.14159f, Signed(Random) * 3.14159f, Signed(Random) * 3.14159f);
            const btScalar Spread = Case % 3 == 0 ? 1.e5f : 20.f;
            const btTransform Pose(Basis, btVector3(Signed(Random) * Spread, Signed(Random) * Spread, Signed(Random) * Spread));
            btVector3 Min, Max, OwnMin, OwnMax;
            Shape->getAabb(Pose, Min, Max);
            BoundsOf(*Shape, Pose, OwnMin, OwnMax);
            EXPECT_TRUE(SameBits(OwnMin, Min) && SameBits(OwnMax, Max)) << Name << ", case " << Case;
        }
}
// The bounds test made with both maxima grown beforehand answers as BoundsOverlap with the
// query clearance, for bounds apart, touching, a hair inside or outside the clearance along
// each axis and side, and for broken numbers (NaN, infinities, -0), whatever the unused
// fourth number of each vector holds. On the same bounds, BoundsMeet answers as Bullet's
// Intersect of the two volumes.
TEST(GrownBoundsOverlap, AnswersAsBoundsOverlapWithTheClearance)
{
    std::mt19937 Random(4417);
    std::uniform_real_distribution<btScalar> Signed(-1.f, 1.f), Unit(0.f, 1.f);
    const btScalar Odd[] = {0.f, -0.f, std::numeric_limits<btScalar>::quiet_NaN(), std::numeric_limits<btScalar>::infinity(),
                            -std::numeric_limits<btScalar>::infinity()};
    int Overlapping = 0, Apart = 0;
    for (int Case = 0; Case < 20000; ++Case)
    {
        btVector3 MinA(Signed(Random), Signed(Random), Signed(Random));
        btVector3 MaxA = MinA + btVector3(Unit(Random), Unit(Random), Unit(Random));
        btVector3 MinB(Signed(Random), Signed(Random), Signed(Random));
        btVector3 MaxB = MinB + btVector3(Unit(Random), Unit(Random), Unit(Random));
        const int Axis = Case % 3;
        switch (Case % 5)
        {
        case 0:
        {
            // B begins just about where A's grown maximum ends (or A where B's does).
            const btScalar Gap = QueryClearance + btScalar(int(Random() % 5) - 2) * 1.e-7f;
            const btScalar Size = MaxB[Axis] - MinB[Axis];
            if (Case % 2) MinB[Axis] = MaxA[Axis] + Gap, MaxB[Axis] = MinB[Axis] + Size;
            else MaxB[Axis] = MinA[Axis] - Gap, MinB[Axis] = MaxB[Axis] - Size;
            break;
        }
        case 1: MinB[Axis] = MaxA[Axis]; break;
        case 2: (Case % 2 ? MinA : MaxB)[Axis] = Odd[Random() % 5]; break;
        default: break;
        }
        // What the fourth numbers hold never counts.
        MinA.m_floats[3] = Odd[Random() % 5];
        MaxA.m_floats[3] = Signed(Random);
        MinB.m_floats[3] = Odd[Random() % 5];
        MaxB.m_floats[3] = Signed(Random) * 1.e30f;
        btVector3 GrownA = GrowByClearance(MaxA), GrownB = GrowByClearance(MaxB);
        GrownA.m_floats[3] = Odd[Random() % 5];
        GrownB.m_floats[3] = -Odd[Random() % 5];
        const bool bExpected = BoundsOverlap(MinA, MaxA, MinB, MaxB, QueryClearance);
        EXPECT_EQ(GrownBoundsOverlap(MinA, GrownA, MinB, GrownB), bExpected) << "case " << Case;
        EXPECT_EQ(GrownBoundsOverlap(MinB, GrownB, MinA, GrownA), bExpected) << "case " << Case << ", the other way";
        EXPECT_EQ(BoundsMeet(MinA, MaxA, MinB, MaxB), Intersect(btDbvtVolume::FromMM(MinA, MaxA), btDbvtVolume::FromMM(MinB, MaxB))) << "case " << Case;
        (bExpected ? Overlapping : Apart)++;
    }
    // Both answers were met often.
    EXPECT_GT(Overlapping, 1000);
    EXPECT_GT(Apart, 2000);
}

/// The slab test as written plainly, axis by axis, returning as soon as the segment is
/// found outside: the reference the scene's test is checked against.
bool PlainSegmentNearBounds(const btVector3& From, const btVector3& To, const btVector3& Min, const btVector3& Max, btScalar Clearance)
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

// The slab test answers as the plain one for segments through, past and about boxes:
// grazing a face or an edge within the clearance or just beyond it, along an axis or still
// along one (a move under the cut-off or none), reaching the box only at an end, of any
// length, and with broken numbers (NaN, infinities, -0), whatever the unused fourth number
// of each vector holds.
TEST(SegmentNearBounds, AnswersAsThePlainSlabTest)
{
    std::mt19937 Random(6113);
    std::uniform_real_distribution<btScalar> Signed(-1.f, 1.f), Unit(0.f, 1.f);
    const btScalar Odd[] = {0.f, -0.f, std::numeric_limits<btScalar>::quiet_NaN(), std::numeric_limits<btScalar>::infinity(),
                            -std::numeric_limits<btScalar>::infinity(), 1.e-13f};
    int Near = 0, Apart = 0, StillAlongOne = 0;
    for (int Case = 0; Case < 40000; ++Case)
    {
        const btVector3 Min(Signed(Random) * 2.f, Signed(Random) * 2.f, Signed(Random) * 2.f);
        const btVector3 Max = Min + btVector3(Unit(Random), Unit(Random), Unit(Random)) * (Case % 5 == 0 ? 0.f : 1.5f);
        btVector3 From(Signed(Random) * 4.f, Signed(Random) * 4.f, Signed(Random) * 4.f);
        btVector3 To = Case % 3 == 0 ? (Min + Max) * 0.5f + btVector3(Signed(Random), Signed(Random), Signed(Random)) * 1.2f
                                     : From + btVector3(Signed(Random), Signed(Random), Signed(Random)) * 6.f;
        const int Axis = Case % 3;
        switch (Case % 7)
        {
        case 1: To[Axis] = From[Axis]; break;
        case 2: To[Axis] = From[Axis] + Signed(Random) * 1.e-12f; break;
        case 3:
        {
            // Grazing the box's face, a hair either side of the clearance.
            const btScalar Off = QueryClearance + btScalar(int(Random() % 5) - 2) * 1.e-7f;
            From[Axis] = To[Axis] = (Case % 2 ? Max[Axis] + Off : Min[Axis] - Off);
            break;
        }
        case 4: (Case % 2 ? From : To)[Axis] = Odd[Random() % 6]; break;
        default: break;
        }
        btVector3 OwnFrom = From, OwnTo = To, OwnMin = Min, OwnMax = Max;
        OwnFrom.m_floats[3] = Odd[Random() % 6];
        OwnTo.m_floats[3] = Signed(Random) * 1.e30f;
        OwnMin.m_floats[3] = Odd[Random() % 6];
        OwnMax.m_floats[3] = -Odd[Random() % 6];
        for (const btScalar Clearance : {0.f, QueryClearance})
        {
            const bool bExpected = PlainSegmentNearBounds(From, To, Min, Max, Clearance);
            EXPECT_EQ(SegmentNearBounds(OwnFrom, OwnTo, OwnMin, OwnMax, Clearance), bExpected) << "case " << Case << ", clearance " << Clearance;
            (bExpected ? Near : Apart)++;
        }
        if (btFabs(To[Axis] - From[Axis]) < btScalar(1e-12)) ++StillAlongOne;
    }
    EXPECT_GT(Near, 1500);
    EXPECT_GT(Apart, 5000);
    EXPECT_GT(StillAlongOne, 5000);
}
} // namespace
