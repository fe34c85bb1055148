// The overlap pass decides plain cases (a sphere or an upright capsule against an unrotated
// box, another sphere or capsule) from the shapes' distance and leaves the rest, and
// anything within a millimetre of touching, to the contact test. Its answer must be the
// contact test's: each case here puts a shape near a trigger box and compares the pass
// with the scene's own contact query at the same place.
#include "Engine/Physics/PhysicsTestActors.h"
#include "Runtime/Physics/PhysScene.h"
#include "Support/CaseName.h"

#include <gtest/gtest.h>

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
} // namespace
