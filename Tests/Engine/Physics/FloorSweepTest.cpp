// Capsules swept straight down onto boxes, as characters look for their floor. The scene
// works the common case (an upright capsule over the flat top of an unrotated box, nothing
// else near) out directly; everything else goes to the general sweep. Both must give the
// same floor: these tests compare each answer with the geometry and with the general sweep
// of a capsule moved a hair off the vertical, which never takes the shortcut.
#include "Runtime/PlaceableActors.h"
#include "Support/CaseName.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using DuskTests::PrintTo;

constexpr float Radius = 30.f;
constexpr float HalfHeight = 90.f;

struct FFloorSweepCase
{
    const char* Name;
    /// Where the capsule's axis stands, and how far its bottom starts above the floor (top at Z = 0).
    float X, Y, Gap;
    /// How far down the sweep goes.
    float Length;
    FRotator Rotation;
    /// Yaw of the floor box about its centre.
    float FloorYaw = 0.f;
    /// A wall beside the capsule, a third of a unit off its side: near enough for the sweep's
    /// bounds to reach it, too far to be touched.
    bool bWallBeside = false;
    /// Whether the sweep meets the floor; then at which fraction of its length.
    bool bExpectHit = true;
    float ExpectedTime = 0.f;
    bool bExpectStartPenetrating = false;
};

class FloorSweep : public testing::TestWithParam<FFloorSweepCase>
{
protected:
    void SetUp() override
    {
        const FFloorSweepCase& Case = GetParam();
        Floor = World.SpawnBox({0, 0, -10}, {1000, 1000, 10}, "Floor", FRotator(0.f, Case.FloorYaw, 0.f));
        if (Case.bWallBeside) World.SpawnBox({Case.X + Radius + 0.3f + 5.f, Case.Y, 150}, {5, 200, 150}, "Wall");
        World.BeginPlay();
    }

    /// The capsule swept from its start down by Length; Drift moves the end off the vertical.
    bool SweepDown(FHitResult& Hit, float Drift = 0.f) const
    {
        const FFloorSweepCase& Case = GetParam();
        const FVector Start(Case.X, Case.Y, Case.Gap + HalfHeight);
        const FVector End(Case.X + Drift, Case.Y, Start.Z - Case.Length);
        return World->SweepSingle(Hit, Start, End, Case.Rotation, ECC_Pawn, FCollisionShape::MakeCapsule(Radius, HalfHeight), FCollisionQueryParams());
    }

    FTestWorld World;
    AStaticBox* Floor = nullptr;
};

TEST_P(FloorSweep, MeetsTheFloorWhereTheGeometrySays)
{
    const FFloorSweepCase& Case = GetParam();
    FHitResult Hit;
    const bool bHit = SweepDown(Hit);
    ASSERT_EQ(bHit, Case.bExpectHit);
    if (!bHit) return;
    EXPECT_EQ(Hit.GetActor(), Floor);
    EXPECT_EQ(Hit.bStartPenetrating, Case.bExpectStartPenetrating);
    EXPECT_NEAR(Hit.Time, Case.ExpectedTime, 1.e-4f);
    if (Case.bExpectStartPenetrating) return;
    EXPECT_NEAR(Hit.ImpactPoint.Z, 0.f, 0.05f);
    EXPECT_NEAR(Hit.ImpactNormal.Z, 1.f, 1.e-3f);
    EXPECT_NEAR(Hit.Location.Z, Case.Gap + HalfHeight - Case.Length * Hit.Time, 1.e-3f);
}

TEST_P(FloorSweep, AgreesWithTheGeneralSweep)
{
    FHitResult Hit, General;
    const bool bHit = SweepDown(Hit);
    // A thousandth of a unit sideways over the whole sweep changes nothing a floor search reads.
    const bool bGeneralHit = SweepDown(General, 1.e-3f);
    ASSERT_EQ(bHit, bGeneralHit);
    if (!bHit) return;
    EXPECT_EQ(Hit.GetActor(), General.GetActor());
    EXPECT_EQ(Hit.bStartPenetrating, General.bStartPenetrating);
    EXPECT_NEAR(Hit.Time, General.Time, 1.e-5f);
    EXPECT_NEAR(Hit.ImpactPoint.X, General.ImpactPoint.X, 0.05f);
    EXPECT_NEAR(Hit.ImpactPoint.Y, General.ImpactPoint.Y, 0.05f);
    EXPECT_NEAR(Hit.ImpactPoint.Z, General.ImpactPoint.Z, 1.e-3f);
    EXPECT_NEAR(Hit.ImpactNormal.X, General.ImpactNormal.X, 1.e-3f);
    EXPECT_NEAR(Hit.ImpactNormal.Y, General.ImpactNormal.Y, 1.e-3f);
    EXPECT_NEAR(Hit.ImpactNormal.Z, General.ImpactNormal.Z, 1.e-3f);
}

TEST_P(FloorSweep, RepeatedGivesTheSameAnswer)
{
    FHitResult First, Again;
    const bool bFirst = SweepDown(First);
    ASSERT_EQ(SweepDown(Again), bFirst);
    EXPECT_EQ(First.Time, Again.Time);
    EXPECT_EQ(First.ImpactPoint, Again.ImpactPoint);
    EXPECT_EQ(First.ImpactNormal, Again.ImpactNormal);
}

const FRotator Upright = FRotator::ZeroRotator;

INSTANTIATE_TEST_SUITE_P(
    Cases, FloorSweep,
    testing::Values(
        // Standing on the floor, as a walking character does every frame.
        FFloorSweepCase{"StandingGap", 0, 0, 2, 48, Upright, 0, false, true, 2.f / 48.f},
        FFloorSweepCase{"FarFromTheCentre", 812.5f, -640.25f, 2, 48, Upright, 0, false, true, 2.f / 48.f},
        FFloorSweepCase{"TurnedAboutTheVertical", 100, 200, 2, 48, FRotator(0, 137, 0), 0, false, true, 2.f / 48.f},
        FFloorSweepCase{"HalfwayDown", -300, 450, 24, 48, Upright, 0, false, true, 0.5f},
        FFloorSweepCase{"JustAboveTheEnd", 0, 0, 47.5f, 48, Upright, 0, false, true, 47.5f / 48.f},
        // The floor out of reach, or no floor under the capsule at all.
        FFloorSweepCase{"BelowTheSweep", 0, 0, 60, 48, Upright, 0, false, false},
        FFloorSweepCase{"BesideTheFloor", 1100, 0, 2, 48, Upright, 0, false, false},
        // Touching at the start: the general sweep decides and reports it.
        FFloorSweepCase{"StartsTouching", 0, 0, 0.05f, 48, Upright, 0, false, true, 0.f, true},
        // The capsule reaching past the edge of the top: the general sweep decides; the
        // bottom still lands on the flat top.
        FFloorSweepCase{"ReachingPastTheEdge", 990, 0, 2, 48, Upright, 0, false, true, 2.f / 48.f},
        // Cases the shortcut leaves to the general sweep.
        FFloorSweepCase{"TiltedCapsule", 0, 0, 2, 48, FRotator(30, 0, 0), 0, false, true,
                        (2.f + (HalfHeight - Radius) * (1.f - std::cos(30.f * 3.14159265f / 180.f))) / 48.f},
        FFloorSweepCase{"TurnedFloor", 100, -50, 2, 48, Upright, 30, false, true, 2.f / 48.f},
        FFloorSweepCase{"WallBeside", 0, 0, 2, 48, Upright, 0, true, true, 2.f / 48.f}),
    FCaseName());
} // namespace
