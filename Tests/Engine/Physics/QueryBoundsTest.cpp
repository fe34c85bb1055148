// The bounds a scene sweep works out for its cast over the whole move (SweptBounds) must be
// the bounds Bullet gives the shape at each end (getAabb) put together, bit for bit: the
// bodies a sweep looks at, and the region its memo watches, are told by them. Spheres,
// capsules along each axis and boxes, turned every way, at places near and far.
#include "Runtime/Physics/QueryBounds.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>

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
} // namespace
