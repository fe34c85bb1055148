// The scene's contact tests go through one kept convex algorithm instead of Bullet's
// btCollisionWorld::contactPairTest, which makes and frees an algorithm and a manifold for
// every pair. Its points must be contactPairTest's bit for bit, in the same order: each
// generated case puts a box, a sphere or a capsule (on any axis, upright, turned about the
// vertical or tilted) about touching distance from another, from well inside it to a little
// way off, and compares the points both keep. Pairs the tester does not cover (two spheres)
// go to contactPairTest itself and are compared the same way. Counters prove that
// every pair of kinds was met touching, pressed in and clear.
#include "Runtime/Physics/ContactPairTester.h"
#include "Runtime/Physics/QueryCallbacks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
using namespace DuskPhysics;

enum EKind
{
    Box,
    Sphere,
    Capsule,
    KindCount
};
const char* const KindNames[] = {"box", "sphere", "capsule"};
const int KindTypes[] = {BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE};

struct FShapeMaker
{
    std::mt19937& Random;
    std::uniform_real_distribution<float> Unit{0.f, 1.f};

    /// A shape of the kind, about character or crate sized (metres), and the radius of a
    /// sphere that holds it.
    std::unique_ptr<btConvexShape> Make(EKind Kind, btScalar& OutReach)
    {
        switch (Kind)
        {
        case Box:
        {
            const btVector3 Half(0.05f + Unit(Random) * 0.6f, 0.05f + Unit(Random) * 0.6f, 0.05f + Unit(Random) * 0.6f);
            auto Made = std::make_unique<btBoxShape>(Half);
            // Now and then a box with a margin of its own.
            if (Random() % 4 == 0) Made->setMargin(0.01f);
            OutReach = Half.length();
            return Made;
        }
        case Sphere:
        {
            const btScalar Radius = 0.02f + Unit(Random) * 0.5f;
            OutReach = Radius;
            return std::make_unique<btSphereShape>(Radius);
        }
        default:
        {
            const btScalar Radius = 0.1f + Unit(Random) * 0.3f, Height = Unit(Random) * 1.2f;
            OutReach = Radius + Height / 2.f;
            // Capsules up each axis; the characters' stand up Z.
            switch (Random() % 4)
            {
            case 0: return std::make_unique<btCapsuleShape>(Radius, Height);
            case 1: return std::make_unique<btCapsuleShapeX>(Radius, Height);
            default: return std::make_unique<btCapsuleShapeZ>(Radius, Height);
            }
        }
        }
    }

    /// Unturned, turned about the vertical, or turned any way.
    btMatrix3x3 Basis()
    {
        btMatrix3x3 Basis;
        switch (Random() % 3)
        {
        case 0: Basis.setIdentity(); break;
        case 1: Basis.setEulerZYX(0.f, 0.f, Unit(Random) * 6.f); break;
        default: Basis.setEulerZYX(Unit(Random) * 6.f, Unit(Random) * 6.f, Unit(Random) * 6.f);
        }
        return Basis;
    }
};

bool SameBits(const std::vector<FContactCollector::FContact>& A, const std::vector<FContactCollector::FContact>& B)
{
    if (A.size() != B.size()) return false;
    for (size_t Index = 0; Index < A.size(); ++Index)
        if (std::memcmp(A[Index].PushDirection.m_floats, B[Index].PushDirection.m_floats, 3 * sizeof(btScalar)) != 0 ||
            std::memcmp(&A[Index].Depth, &B[Index].Depth, sizeof(btScalar)) != 0)
            return false;
    return true;
}

// A plain Bullet collision world, and the tester set up on its configuration, dispatcher and
// dispatch settings as the scene sets up its own.
struct FBulletScene
{
    btDefaultCollisionConfiguration Configuration;
    btCollisionDispatcher Dispatcher{&Configuration};
    btDbvtBroadphase Broadphase;
    btCollisionWorld World{&Dispatcher, &Broadphase, &Configuration};
    FContactPairTester Tester{Configuration, Dispatcher, World.getDispatchInfo()};
};

TEST(ContactPairTester, GivesBulletsContactPairTestPointsBitForBit)
{
    FBulletScene Scene;
    btCollisionWorld& World = Scene.World;
    FContactPairTester& Tester = Scene.Tester;

    // Each pair of these kinds is covered but for two spheres, which have an algorithm of
    // their own.
    for (int A = 0; A < KindCount; ++A)
        for (int B = 0; B < KindCount; ++B)
            EXPECT_EQ(Tester.Covers(KindTypes[A], KindTypes[B]), A != Sphere || B != Sphere) << KindNames[A] << " against " << KindNames[B];

    std::mt19937 Random(1312);
    FShapeMaker Maker{Random};
    std::uniform_real_distribution<float> Unit(0.f, 1.f), Signed(-1.f, 1.f);
    FCollisionQueryParams Params;
    const FQueryFilter Filter{ECC_Pawn, Params, FCollisionResponseParams::DefaultResponseParam};
    int32 Met[KindCount][KindCount][2] = {};
    for (int32 Case = 0; Case < 20000; ++Case)
    {
        const EKind KindA = EKind(Case % KindCount), KindB = EKind(Case / KindCount % KindCount);
        btScalar ReachA = 0.f, ReachB = 0.f;
        const std::unique_ptr<btConvexShape> ShapeA = Maker.Make(KindA, ReachA), ShapeB = Maker.Make(KindB, ReachB);
        btCollisionObject Probe, Object;
        Probe.setCollisionShape(ShapeA.get());
        Object.setCollisionShape(ShapeB.get());
        Object.setWorldTransform(btTransform(Maker.Basis(), btVector3(Signed(Random), Signed(Random), Signed(Random))));
        // From the far side of the other's centre to a little past where their bounding
        // spheres meet; now and then both at one place, or side by side in line.
        btVector3 Direction(Signed(Random), Signed(Random), Signed(Random) * 0.5f);
        if (Case % 50 == 0) Direction.setZero();
        else if (Case % 50 == 1) Direction.setValue(0.f, 0.f, 1.f);
        const btScalar Distance = (ReachA + ReachB) * (Unit(Random) * 1.3f - 0.1f);
        const btVector3 Offset = Direction.fuzzyZero() ? btVector3(0, 0, 0) : Direction.normalized() * Distance;
        const btMatrix3x3 BasisA = Case % 50 < 2 ? Object.getWorldTransform().getBasis() : Maker.Basis();
        Probe.setWorldTransform(btTransform(BasisA, Object.getWorldTransform().getOrigin() + Offset));

        FContactCollector Expected(&Probe, Filter, false), Found(&Probe, Filter, false);
        World.contactPairTest(&Probe, &Object, Expected);
        const btScalar Threshold = Tester.PairBreakingThreshold(FContactPairTester::ShapeBreakingThreshold(*ShapeA),
                                                                FContactPairTester::ShapeBreakingThreshold(*ShapeB));
        Tester.Test(World, Probe, Object, Threshold, Found);
        ASSERT_TRUE(SameBits(Found.Contacts, Expected.Contacts)) << "case " << Case << ": " << KindNames[KindA] << " against " << KindNames[KindB];
        const bool bPressed = !Expected.Contacts.empty() && Expected.Contacts[0].Depth > 0.f;
        ++Met[KindA][KindB][bPressed ? 1 : 0];
    }
    for (int A = 0; A < KindCount; ++A)
        for (int B = 0; B < KindCount; ++B)
            for (int Pressed = 0; Pressed < 2; ++Pressed)
                EXPECT_GT(Met[A][B][Pressed], 50) << KindNames[A] << " against " << KindNames[B] << (Pressed ? ", pressed in" : ", clear or touching");
}

TEST(ContactPairTester, PairThresholdIsTheDispatchersForANewManifold)
{
    FBulletScene Scene;
    btCollisionDispatcher& Dispatcher = Scene.Dispatcher;
    FContactPairTester& Tester = Scene.Tester;
    btBoxShape Crate(btVector3(0.4f, 0.4f, 0.4f));
    btCapsuleShapeZ Character(0.34f, 1.08f);
    btSphereShape Ball(0.05f);
    btCollisionObject A, B;
    for (btConvexShape* First : {static_cast<btConvexShape*>(&Crate), static_cast<btConvexShape*>(&Character), static_cast<btConvexShape*>(&Ball)})
        for (btConvexShape* Second : {static_cast<btConvexShape*>(&Crate), static_cast<btConvexShape*>(&Character), static_cast<btConvexShape*>(&Ball)})
            for (const bool bRelative : {true, false})
            {
                Dispatcher.setDispatcherFlags(bRelative ? btCollisionDispatcher::CD_USE_RELATIVE_CONTACT_BREAKING_THRESHOLD : 0);
                A.setCollisionShape(First);
                B.setCollisionShape(Second);
                btPersistentManifold* Made = Dispatcher.getNewManifold(&A, &B);
                EXPECT_EQ(Tester.PairBreakingThreshold(FContactPairTester::ShapeBreakingThreshold(*First), FContactPairTester::ShapeBreakingThreshold(*Second)),
                          Made->getContactBreakingThreshold())
                    << First->getName() << " and " << Second->getName() << (bRelative ? ", relative" : ", fixed");
                Dispatcher.releaseManifold(Made);
            }
}
} // namespace
