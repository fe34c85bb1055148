// Line traces: the first blocking body along the segment, misses, actors and channels
// the query leaves out, and traces that start inside a solid, which are blocked where they
// start, on every shape the engine makes.
#include "Engine/Physics/PhysicsTestActors.h"
#include "Runtime/PlaceableActors.h"
#include "Support/CaseName.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

namespace
{
// Two walls stand across the X axis, and traces run out from the origin towards them. GoogleTest
// builds a new fixture for each test, so a test may destroy a wall or change its responses without
// disturbing the others.
class LineTraceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The second vector holds half extents: a centre at 500 less 10 puts the near face at X =
        // 490, and the far wall's at 990. Both walls span -200 to 200 in Y and Z, and the misses
        // below depend on that.
        NearWall = World.SpawnBox({500, 0, 0}, {10, 200, 200}, "NearWall");
        FarWall = World.SpawnBox({1000, 0, 0}, {10, 200, 200}, "FarWall");
        World.BeginPlay();
    }

    // Fixed to ECC_WorldStatic, so a test of another channel has to call LineTraceSingle itself.
    // Leaving Ignored null keeps both walls in the query.
    bool Trace(FHitResult& Hit, const FVector& Start, const FVector& End, const AActor* Ignored = nullptr)
    {
        FCollisionQueryParams Params(NAME_None, false, Ignored);
        return World->LineTraceSingle(Hit, Start, End, ECC_WorldStatic, Params);
    }

    FTestWorld World;
    AStaticBox* NearWall = nullptr;
    AStaticBox* FarWall = nullptr;
};

TEST_F(LineTraceTest, StopsAtTheFirstBlockingBox)
{
    FHitResult Hit;
    ASSERT_TRUE(Trace(Hit, {0, 0, 0}, {2000, 0, 0}));
    EXPECT_TRUE(Hit.bBlockingHit);
    EXPECT_EQ(Hit.GetActor(), NearWall);
    EXPECT_NEAR(Hit.ImpactPoint.X, 490.f, 0.5f);
    // Time is the fraction of the segment covered, not a distance: 490 / 2000 = 0.245.
    EXPECT_NEAR(Hit.Time, 490.f / 2000.f, 1e-3f);
    // The trace runs along +X, so the face it meets points back at the start, along -X.
    EXPECT_NEAR(Hit.ImpactNormal.X, -1.f, 1e-3f);
}

TEST_F(LineTraceTest, MissesWhenNothingIsInTheWay)
{
    FHitResult Hit;
    EXPECT_FALSE(Trace(Hit, {0, 0, 0}, {0, 2000, 0}));
    EXPECT_FALSE(Hit.bBlockingHit);
    EXPECT_FALSE(Trace(Hit, {0, 0, 0}, {400, 0, 0})) << "a segment that ends before the wall";
    // Z = 300 clears the tops of the walls, which end at Z = 200.
    EXPECT_FALSE(Trace(Hit, {0, 0, 300}, {2000, 0, 300})) << "a segment that passes over both walls";
}

TEST_F(LineTraceTest, IgnoredActorsDoNotBlock)
{
    FHitResult Hit;
    ASSERT_TRUE(Trace(Hit, {0, 0, 0}, {2000, 0, 0}, NearWall));
    // Both walls lie on the segment, so leaving one out must let the search go on to the next
    // instead of ending it.
    EXPECT_EQ(Hit.GetActor(), FarWall);
}

TEST_F(LineTraceTest, ChannelsTheBoxIgnoresPassThrough)
{
    // SetUp has already begun play, so the new response must reach a wall that is already in the
    // world.
    NearWall->Box->SetCollisionResponseToChannel(ECC_Visibility, ECR_Ignore);
    FHitResult Hit;
    FCollisionQueryParams Params;
    ASSERT_TRUE(World->LineTraceSingle(Hit, {0, 0, 0}, {2000, 0, 0}, ECC_Visibility, Params));
    EXPECT_EQ(Hit.GetActor(), FarWall);
}

TEST_F(LineTraceTest, DestroyedBoxesStopBlockingAtOnce)
{
    // No World.Step comes between this and the trace: the very next query must pass the wall by.
    NearWall->Destroy();
    FHitResult Hit;
    ASSERT_TRUE(Trace(Hit, {0, 0, 0}, {2000, 0, 0}));
    EXPECT_EQ(Hit.GetActor(), FarWall);
}

/// The solid a trace starts near: a 100-unit cube (turned 45 degrees about the vertical, or
/// not), a sphere of radius 50, or a capsule of radius 50 and half height 100 (upright, or
/// lying along X).
enum class ESolid
{
    Box,
    TurnedBox,
    Sphere,
    Capsule,
    LyingCapsule,
};

struct FStartCase
{
    const char* Name;
    ESolid Solid;
    FVector Start, End;
    ECollisionChannel Channel = ECC_WorldStatic;
    /// The solid is on the query's ignore list.
    bool bIgnoreSolid = false;
    /// The solid ignores the trace's channel.
    bool bSolidIgnoresChannel = false;
    // These two have no default, and a row that stopped short of them would get false for both and
    // so quietly expect a miss. Rows are filled by position, so each must spell out the fields
    // before them too.
    bool bExpectHit;
    bool bExpectStartInside;
    /// Where along the trace the hit is (units), when there is one.
    float ExpectDistance = 0.f;
    friend void PrintTo(const FStartCase& Case, std::ostream* Out) { *Out << Case.Name; }
};

// The solid depends on the parameter, so the test body spawns it rather than SetUp, and calls
// BeginPlay only once size and responses are set.
class TraceStart : public testing::TestWithParam<FStartCase>
{
protected:
    // Places the solid at the origin, from which the rows' distances are worked out, and returns
    // the component that the hit is expected to name.
    UPrimitiveComponent* SpawnSolid(ESolid Solid)
    {
        switch (Solid)
        {
        case ESolid::Box:
            // Half extents of 100 put the faces at -100 and 100, so a start at X = -101 is one
            // unit outside.
            return World.SpawnBox({0, 0, 0}, {100, 100, 100}, "Solid")->Box;
        case ESolid::TurnedBox:
            // Turned by 45 degrees, the box has its faces 100 from the centre along the XY
            // diagonals and its upright edges about 141.4 out along X and Y.
            return World.SpawnBox({0, 0, 0}, {100, 100, 100}, "Solid", FRotator(0, 45, 0))->Box;
        case ESolid::Sphere:
        {
            auto* Ball = World.Spawn<ATestBall>({0, 0, 0}, FRotator::ZeroRotator, "Solid");
            Ball->Movement->ProjectileGravityScale = 0.f;
            Ball->Sphere->SetSphereRadius(50.f);
            return Ball->Sphere;
        }
        case ESolid::Capsule:
        case ESolid::LyingCapsule:
        {
            // A pitch of 90 degrees lays the capsule's long axis along X. It then reaches 100 each
            // way in X but only 50 in Z, so a start at Z = 60 is 10 above its side.
            auto* Body = World.Spawn<ATestPawnBody>({0, 0, 0}, Solid == ESolid::Capsule ? FRotator::ZeroRotator : FRotator(90, 0, 0), "Solid");
            Body->Capsule->SetCapsuleSize(50.f, 100.f);
            return Body->Capsule;
        }
        }
        return nullptr;
    }

    FTestWorld World;
};

TEST_P(TraceStart, BlocksWhereTheTraceStartsInsideTheSolid)
{
    const FStartCase& Case = GetParam();
    UPrimitiveComponent* Solid = SpawnSolid(Case.Solid);
    ASSERT_NE(Solid, nullptr);
    if (Case.bSolidIgnoresChannel) Solid->SetCollisionResponseToChannel(Case.Channel, ECR_Ignore);
    World.BeginPlay();

    // The query ignores actors, not components, hence the owner.
    FCollisionQueryParams Params(NAME_None, false, Case.bIgnoreSolid ? Solid->GetOwner() : nullptr);
    FHitResult Hit;
    const bool bHit = World->LineTraceSingle(Hit, Case.Start, Case.End, Case.Channel, Params);
    ASSERT_EQ(bHit, Case.bExpectHit);
    // This and the next check come before the early return, so a miss must also leave both flags
    // false.
    EXPECT_EQ(Hit.bBlockingHit, Case.bExpectHit);
    EXPECT_EQ(Hit.bStartPenetrating, Case.bExpectStartInside);
    if (!Case.bExpectHit) return;
    EXPECT_EQ(Hit.GetComponent(), Solid);
    EXPECT_EQ(Hit.GetActor(), Solid->GetOwner());
    EXPECT_NEAR(Hit.Distance, Case.ExpectDistance, 0.05f);
    const float Length = (Case.End - Case.Start).Size();
    // A trace of no length would divide by zero here, so its expected time is 0. Otherwise it is a
    // fraction: BoxJustOutside meets the face after 1 of 501 units, about 0.002.
    EXPECT_NEAR(Hit.Time, Length > 0.f ? Case.ExpectDistance / Length : 0.f, 1e-4f);
    if (Case.bExpectStartInside)
    {
        // Compared exactly, unlike the distance above: a trace starting inside must report its own
        // start, not a point computed close to it.
        EXPECT_EQ(Hit.Distance, 0.f);
        EXPECT_EQ(Hit.Location, Case.Start);
        EXPECT_EQ(Hit.ImpactPoint, Case.Start);
        // Opposite unit vectors add up to zero. For the row of no length GetSafeNormal gives a
        // zero vector, so there the normal itself must be zero.
        EXPECT_NEAR((Hit.ImpactNormal + (Case.End - Case.Start).GetSafeNormal()).Size(), 0.f, 1e-4f) << "the normal faces back along the trace";
    }
    // Bites only for rows that start inside: their hit blocks, yet must not count as a valid
    // blocking hit.
    EXPECT_FALSE(Hit.IsValidBlockingHit() && Case.bExpectStartInside);
}

// Multiplying X and Y by D makes the number in front the distance from the centre along the
// diagonal: (-101 * D, -101 * D) lies 101 out, one unit off the turned box's face.
const float D = 0.70710678f; // cos 45 degrees

// After the channel, a row gives: solid ignored, solid ignores the channel, hit expected, start
// inside expected, distance. A start exactly on a surface is not inside: heading in it hits at
// distance 0, heading out it misses. Slanted distances follow from geometry: the sphere row at
// (45, 45, 0) starts 63.64 from the centre, less the radius of 50, so 13.64.
INSTANTIATE_TEST_SUITE_P(
    Cases, TraceStart,
    testing::Values(
        // Starting inside, on the surface and just outside each shape, heading in.
        FStartCase{"BoxInside", ESolid::Box, {-50, 0, 0}, {-400, 0, 0}, ECC_WorldStatic, false, false, true, true},
        FStartCase{"BoxInsideHeadingIn", ESolid::Box, {-50, 0, 0}, {400, 0, 0}, ECC_WorldStatic, false, false, true, true},
        FStartCase{"BoxOnTheSurface", ESolid::Box, {-100, 0, 0}, {400, 0, 0}, ECC_WorldStatic, false, false, true, false, 0.f},
        FStartCase{"BoxJustOutside", ESolid::Box, {-101, 0, 0}, {400, 0, 0}, ECC_WorldStatic, false, false, true, false, 1.f},
        FStartCase{"BoxOnTheSurfaceHeadingOut", ESolid::Box, {-100, 0, 0}, {-400, 0, 0}, ECC_WorldStatic, false, false, false, false},
        FStartCase{"BoxInsideNearACorner", ESolid::Box, {99, 99, 99}, {400, 400, 400}, ECC_WorldStatic, false, false, true, true},
        FStartCase{"TurnedBoxInside", ESolid::TurnedBox, {-50 * D, -50 * D, 0}, {-400 * D, -400 * D, 0}, ECC_WorldStatic, false, false, true, true},
        FStartCase{"TurnedBoxOnTheSurface", ESolid::TurnedBox, {-100 * D, -100 * D, 0}, {400 * D, 400 * D, 0}, ECC_WorldStatic, false, false, true, false, 0.f},
        FStartCase{"TurnedBoxJustOutside", ESolid::TurnedBox, {-101 * D, -101 * D, 0}, {400 * D, 400 * D, 0}, ECC_WorldStatic, false, false, true, false, 1.f},
        // Inside the turned box's bounds but outside the box itself, by its corner.
        FStartCase{"TurnedBoxBesideACorner", ESolid::TurnedBox, {100, 100, 0}, {-100, -100, 0}, ECC_WorldStatic, false, false, true, false, 141.421356f - 100.f},
        FStartCase{"SphereInside", ESolid::Sphere, {0, 20, 20}, {0, 400, 400}, ECC_WorldStatic, false, false, true, true},
        FStartCase{"SphereOnTheSurface", ESolid::Sphere, {0, 0, 50}, {0, 0, -400}, ECC_WorldStatic, false, false, true, false, 0.f},
        FStartCase{"SphereJustOutside", ESolid::Sphere, {0, 0, 51}, {0, 0, -400}, ECC_WorldStatic, false, false, true, false, 1.f},
        FStartCase{"SphereInItsBoundsOutsideIt", ESolid::Sphere, {45, 45, 0}, {-400, -400, 0}, ECC_WorldStatic, false, false, true, false, (45.f * 1.41421356f - 50.f)},
        FStartCase{"CapsuleInsideTheCylinder", ESolid::Capsule, {0, 0, 40}, {400, 0, 40}, ECC_WorldStatic, false, false, true, true},
        FStartCase{"CapsuleInsideAHemisphere", ESolid::Capsule, {0, 0, -80}, {0, 0, -400}, ECC_WorldStatic, false, false, true, true},
        FStartCase{"CapsuleOnTheSurface", ESolid::Capsule, {-50, 0, 0}, {400, 0, 0}, ECC_WorldStatic, false, false, true, false, 0.f},
        FStartCase{"CapsuleJustOutside", ESolid::Capsule, {-51, 0, 0}, {400, 0, 0}, ECC_WorldStatic, false, false, true, false, 1.f},
        FStartCase{"CapsuleTipJustOutside", ESolid::Capsule, {0, 0, -101}, {0, 0, 400}, ECC_WorldStatic, false, false, true, false, 1.f},
        FStartCase{"LyingCapsuleInside", ESolid::LyingCapsule, {80, 0, 0}, {80, 0, 400}, ECC_WorldStatic, false, false, true, true},
        FStartCase{"LyingCapsuleAboveItsSide", ESolid::LyingCapsule, {0, 0, 60}, {0, 0, -400}, ECC_WorldStatic, false, false, true, false, 10.f},
        // What the query leaves out stays out, inside or not.
        FStartCase{"IgnoredBoxInside", ESolid::Box, {-50, 0, 0}, {400, 0, 0}, ECC_WorldStatic, true, false, false, false},
        FStartCase{"IgnoredCapsuleInside", ESolid::Capsule, {0, 0, 0}, {400, 0, 0}, ECC_WorldStatic, true, false, false, false},
        FStartCase{"BoxIgnoringTheChannelInside", ESolid::Box, {-50, 0, 0}, {400, 0, 0}, ECC_Visibility, false, true, false, false},
        // A pawn's capsule lets visibility traces through (its profile), from inside too.
        FStartCase{"PawnCapsuleInsideOnVisibility", ESolid::Capsule, {0, 0, 0}, {400, 0, 0}, ECC_Visibility, false, false, false, false},
        // A trace of no length inside a solid starts, and so is blocked, inside it.
        FStartCase{"BoxInsideNoLength", ESolid::Box, {10, 0, 0}, {10, 0, 0}, ECC_WorldStatic, false, false, true, true}),
    FCaseName());

TEST(TraceStartOverlapping, TheFirstSolidAddedAnswersWhereTwoHoldTheStart)
{
    FTestWorld World;
    AStaticBox* First = World.SpawnBox({0, 0, 0}, {100, 100, 100}, "First");
    World.SpawnBox({50, 0, 0}, {100, 100, 100}, "Second");
    World.BeginPlay();
    FHitResult Hit;
    // X = 60 lies in both boxes, First spanning -100 to 100 and Second -50 to 150. Both hold the
    // start at distance 0, so only the order of spawning can decide between them.
    ASSERT_TRUE(World->LineTraceSingle(Hit, {60, 0, 0}, {400, 0, 0}, ECC_WorldStatic, FCollisionQueryParams()));
    EXPECT_TRUE(Hit.bStartPenetrating);
    EXPECT_EQ(Hit.GetActor(), First);
}

TEST(TraceStartTrigger, AVolumeThatOnlyOverlapsDoesNotBlockFromInside)
{
    FTestWorld World;
    World.SpawnBox<ATestTrigger>({0, 0, 0}, {100, 100, 100}, "Zone");
    World.BeginPlay();
    FHitResult Hit;
    // The start is the centre of the zone, so a hit here would mean that an overlap response had
    // been taken for a block.
    EXPECT_FALSE(World->LineTraceSingle(Hit, {0, 0, 0}, {400, 0, 0}, ECC_WorldStatic, FCollisionQueryParams()));
}
} // namespace
