// The overlap pass decides plain cases (a sphere or an upright capsule against an unrotated
// box, another sphere or capsule; two boxes plainly apart or deep in each other) from the
// shapes' distance and leaves the rest, and anything within a millimetre of touching, to the
// contact test. Its answer must be the
// contact test's: each case here puts a shape near a trigger box and compares the pass
// with the scene's own contact query at the same place.
#include "Engine/Physics/PhysicsTestActors.h"
#include "Runtime/Physics/PhysScene.h"
#include "Runtime/Physics/PlainOverlap.h"
#include "Support/CaseName.h"

#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <cmath>

namespace
{
using DuskTests::PrintTo;

struct FTriggerCase
{
    const char* Name;
    /// The probe: a 20 x 40 pawn capsule, or a 5-unit ball.
    bool bBall;
    FVector Location;
    FRotator Rotation;
    /// Yaw of the 100-unit trigger cube at the origin.
    float TriggerYaw;
    bool bExpectOverlap;
};

class TriggerOverlap : public testing::TestWithParam<FTriggerCase>
{
};

TEST_P(TriggerOverlap, PassAgreesWithTheContactTest)
{
    const FTriggerCase& Case = GetParam();
    FTestWorld World;
    auto* Trigger = World.SpawnBox<ATestTrigger>(FVector::ZeroVector, {100, 100, 100}, "Zone", FRotator(0.f, Case.TriggerYaw, 0.f));
    UPrimitiveComponent* Probe = nullptr;
    if (Case.bBall)
    {
        auto* Ball = World.Spawn<ATestBall>(Case.Location, Case.Rotation, "Ball");
        Ball->Movement->ProjectileGravityScale = 0.f;
        Probe = Ball->Sphere;
    }
    else Probe = World.Spawn<ATestPawnBody>(Case.Location, Case.Rotation, "Walker")->Capsule;
    World.Step();

    EXPECT_EQ(Probe->IsOverlappingComponent(Trigger->Box), Case.bExpectOverlap);
    FCollisionQueryParams Params;
    Params.AddIgnoredActor(Probe->GetOwner());
    const TArray<UPrimitiveComponent*> Touched = World->GetPhysicsScene().OverlapMulti(
        Probe->GetComponentLocation(), Probe->GetComponentRotation(), Probe->GetCollisionObjectType(), Probe->GetCollisionShape(), Params,
        FCollisionResponseParams::DefaultResponseParam);
    EXPECT_EQ(Touched.Contains(Trigger->Box), Probe->IsOverlappingComponent(Trigger->Box)) << "the contact test at the same place";
}

const FRotator Level = FRotator::ZeroRotator;

INSTANTIATE_TEST_SUITE_P(
    Cases, TriggerOverlap,
    testing::Values(
        FTriggerCase{"CapsuleInside", false, {0, 0, 0}, Level, 0, true},
        FTriggerCase{"CapsuleReachingIn", false, {115, 0, 0}, Level, 0, true},
        FTriggerCase{"CapsuleJustOutside", false, {125, 0, 0}, Level, 0, false},
        FTriggerCase{"CapsuleBelow", false, {0, 0, -150}, Level, 0, false},
        FTriggerCase{"CapsuleTipUnder", false, {0, 0, -135}, Level, 0, true},
        FTriggerCase{"CapsuleTurnedAboutTheVertical", false, {115, 20, 0}, FRotator(0, 60, 0), 0, true},
        FTriggerCase{"CapsuleNearACorner", false, {112, 112, 0}, Level, 0, true},
        FTriggerCase{"CapsuleOffACorner", false, {118, 118, 0}, Level, 0, false},
        // Box edges are rounded by the box's collision margin (4 units here): a capsule that
        // would clip the sharp corner stays clear of the rounded one.
        FTriggerCase{"CapsuleByTheRoundedCorner", false, {113.5f, 113.5f, 0}, Level, 0, false},
        // A millimetre band at contact is left to the contact test.
        FTriggerCase{"CapsuleAtContact", false, {120.02f, 0, 0}, Level, 0, false},
        // Shapes the pass does not work out itself.
        FTriggerCase{"CapsuleTilted", false, {125, 0, 0}, FRotator(60, 0, 0), 0, true},
        FTriggerCase{"TriggerTurned", false, {135, 0, 0}, Level, 45, true},
        FTriggerCase{"BallInside", true, {50, 50, 50}, Level, 0, true},
        FTriggerCase{"BallOutside", true, {106, 0, 0}, Level, 0, false},
        FTriggerCase{"BallReachingIn", true, {103, 0, 0}, Level, 0, true}),
    FCaseName());

struct FBoxCase
{
    const char* Name;
    /// A box of this half size, placed and turned so, near the trigger.
    FVector Location;
    FVector Extent;
    FRotator Rotation;
    /// Yaw of the 100-unit trigger cube at the origin.
    float TriggerYaw;
    bool bExpectOverlap;
};

class BoxNearTrigger : public testing::TestWithParam<FBoxCase>
{
};

TEST_P(BoxNearTrigger, PassAgreesWithTheContactTest)
{
    const FBoxCase& Case = GetParam();
    FTestWorld World;
    auto* Trigger = World.SpawnBox<ATestTrigger>(FVector::ZeroVector, {100, 100, 100}, "Zone", FRotator(0.f, Case.TriggerYaw, 0.f));
    UPrimitiveComponent* Probe = World.SpawnBox(Case.Location, Case.Extent, "Crate", Case.Rotation)->Box;
    World.Step();

    EXPECT_EQ(Trigger->Box->IsOverlappingComponent(Probe), Case.bExpectOverlap);
    FCollisionQueryParams Params;
    Params.AddIgnoredActor(Probe->GetOwner());
    const TArray<UPrimitiveComponent*> Touched = World->GetPhysicsScene().OverlapMulti(
        Probe->GetComponentLocation(), Probe->GetComponentRotation(), Probe->GetCollisionObjectType(), Probe->GetCollisionShape(), Params,
        FCollisionResponseParams::DefaultResponseParam);
    EXPECT_EQ(Touched.Contains(Trigger->Box), Trigger->Box->IsOverlappingComponent(Probe)) << "the contact test at the same place";
}

const FVector Crate{20, 20, 20};

INSTANTIATE_TEST_SUITE_P(
    Cases, BoxNearTrigger,
    testing::Values(
        // Decided by the pass: a centre deep inside, a face with room to spare.
        FBoxCase{"TurnedCrateInside", {50, 0, 0}, Crate, FRotator(10, 30, 5), 0, true},
        FBoxCase{"TurnedCrateWellClear", {160, 0, 0}, Crate, FRotator(0, 45, 0), 0, false},
        FBoxCase{"TurnedCrateClearOfAnEdgeByItsOwnFace", {125, 125, 0}, Crate, FRotator(0, 45, 0), 0, false},
        FBoxCase{"CrateInsideATurnedTrigger", {0, 0, 0}, Crate, FRotator::ZeroRotator, 30, true},
        FBoxCase{"LongCrateAcrossATurnedTrigger", {0, 0, 0}, {400, 10, 10}, FRotator(3, 0, 0), 30, true},
        FBoxCase{"TiltedCrateClearUnderTheZone", {0, 0, -125}, Crate, FRotator(1, 0, 0), 0, false},
        // Left to the contact test: reaching in, and tilted into a face.
        FBoxCase{"TurnedCrateReachingIn", {120, 0, 0}, Crate, FRotator(0, 45, 0), 0, true},
        FBoxCase{"TiltedCrateUnderTheFloorOfTheZone", {0, 0, -115}, Crate, FRotator(2, 0, 1), 0, true}),
    FCaseName());

/// Bullet's own contact test of two shapes, as the scene makes it: they touch where it
/// reports a contact at zero distance or deeper.
bool ContactTestTouches(btCollisionShape& ShapeA, const btTransform& TransformA, btCollisionShape& ShapeB, const btTransform& TransformB)
{
    btDefaultCollisionConfiguration Configuration;
    btCollisionDispatcher Dispatcher(&Configuration);
    btDbvtBroadphase Broadphase;
    btCollisionWorld World(&Dispatcher, &Broadphase, &Configuration);
    btCollisionObject A, B;
    A.setCollisionShape(&ShapeA);
    A.setWorldTransform(TransformA);
    B.setCollisionShape(&ShapeB);
    B.setWorldTransform(TransformB);
    struct FAnyContact final : btCollisionWorld::ContactResultCallback
    {
        bool bTouches = false;
        btScalar addSingleResult(btManifoldPoint& Point, const btCollisionObjectWrapper*, int, int, const btCollisionObjectWrapper*, int, int) override
        {
            if (Point.getDistance() <= 0.f) bTouches = true;
            return 0.f;
        }
    } Contact;
    World.contactPairTest(&A, &B, Contact);
    return Contact.bTouches;
}

// Boxes of many sizes, turned every way and placed from deep inside each other to well
// apart: wherever the pass decides a pair itself, Bullet's contact test says the same.
TEST(PlainBoxOverlap, AgreesWithTheContactTestWhereverItDecides)
{
    uint32 Seed = 2027u;
    const auto Uniform = [&Seed](float Low, float High) {
        Seed = Seed * 1664525u + 1013904223u;
        return Low + (High - Low) * float(Seed >> 8) / float(1u << 24);
    };
    const auto Turn = [&](bool bTurned) {
        if (!bTurned) return btMatrix3x3::getIdentity();
        btMatrix3x3 Basis;
        Basis.setEulerZYX(Uniform(-0.3f, 0.3f), Uniform(-0.3f, 0.3f), Uniform(-3.2f, 3.2f));
        return Basis;
    };
    int32 Decided[2] = {0, 0}, Undecided = 0;
    for (int32 Draw = 0; Draw < 3000; ++Draw)
    {
        // Sizes in metres, as the scene holds them: crates to rooms.
        btBoxShape BoxA(btVector3(Uniform(0.1f, 3.f), Uniform(0.1f, 3.f), Uniform(0.1f, 2.f)));
        btBoxShape BoxB(btVector3(Uniform(0.1f, 1.f), Uniform(0.1f, 1.f), Uniform(0.1f, 1.f)));
        const btTransform TransformA(Turn(Draw % 3 == 1), btVector3(Uniform(-1.f, 1.f), Uniform(-1.f, 1.f), Uniform(-1.f, 1.f)));
        const btVector3 Reach = BoxA.getHalfExtentsWithMargin() + BoxB.getHalfExtentsWithMargin();
        const btTransform TransformB(Turn(Draw % 3 != 2),
                                     TransformA.getOrigin() + btVector3(Uniform(-1.3f, 1.3f) * Reach.x(), Uniform(-1.3f, 1.3f) * Reach.y(), Uniform(-1.3f, 1.3f) * Reach.z()));
        const std::optional<bool> Plain = DuskPhysics::ShapesPlainlyTouch(BoxA, TransformA, BoxB, TransformB);
        if (!Plain)
        {
            ++Undecided;
            continue;
        }
        ++Decided[*Plain];
        ASSERT_EQ(*Plain, ContactTestTouches(BoxA, TransformA, BoxB, TransformB)) << "draw " << Draw;
    }
    // The draws must reach both answers, and leave some pairs to the contact test.
    EXPECT_GT(Decided[0], 100);
    EXPECT_GT(Decided[1], 100);
    EXPECT_GT(Undecided, 100);
}
} // namespace
