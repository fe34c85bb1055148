// The scene's sweeps of upright capsules, as characters move, against what characters meet:
// wall faces, crate edges and corners, other characters, several bodies at once. The scene
// works them out in closed form; the same sweep with the capsule tilted a hundredth of a
// degree off the vertical never takes a shortcut and goes to Bullet's general sweep. Both
// must meet the same body at the same place: the general sweep stops within a millimetre
// (0.1 unit) of contact, so the distance covered along the sweep agrees to within that,
// over the cosine of the approach, and the normals agree.
#include "PhysicsTestActors.h"
#include "Runtime/PlaceableActors.h"
#include "Support/CaseName.h"

#include <gtest/gtest.h>

namespace
{
constexpr float Radius = 34.f;
constexpr float HalfHeight = 88.f;
/// The general sweep's stopping distance, in units.
constexpr float GeneralStop = 0.1f;

struct FSweepCase
{
    const char* Name;
    FVector Start, End;
    /// The actor met first, or none for a miss.
    const char* Expected;
    friend void PrintTo(const FSweepCase& Case, std::ostream* Out) { *Out << Case.Name; }
};

class SweepShortcut : public testing::TestWithParam<FSweepCase>
{
protected:
    void SetUp() override
    {
        World.SpawnBox({0, 0, -10}, {2000, 2000, 10}, "Floor");
        World.SpawnBox({500, 0, 150}, {10, 300, 150}, "Wall");
        World.SpawnBox({0, 400, 40}, {40, 40, 40}, "Crate");
        auto* Other = World.Spawn<ATestPawnBody>({-400, 0, 90}, FRotator::ZeroRotator, "Other");
        Other->Capsule->SetCapsuleSize(Radius, HalfHeight);
        World.BeginPlay();
    }

    bool Sweep(FHitResult& Hit, const FRotator& Rotation) const
    {
        const FSweepCase& Case = GetParam();
        return World->SweepSingle(Hit, Case.Start, Case.End, Rotation, ECC_Pawn, FCollisionShape::MakeCapsule(Radius, HalfHeight), FCollisionQueryParams());
    }

    FTestWorld World;
};

TEST_P(SweepShortcut, MeetsWhatTheGeneralSweepMeets)
{
    const FSweepCase& Case = GetParam();
    FHitResult Hit, General;
    const bool bHit = Sweep(Hit, FRotator::ZeroRotator);
    const bool bGeneralHit = Sweep(General, FRotator(0.01f, 0.f, 0.f));
    ASSERT_EQ(bHit, bGeneralHit);
    ASSERT_EQ(bHit, Case.Expected != nullptr);
    if (!bHit) return;
    ASSERT_NE(Hit.GetActor(), nullptr);
    EXPECT_EQ(Hit.GetActor()->GetName(), Case.Expected);
    EXPECT_EQ(General.GetActor(), Hit.GetActor());
    EXPECT_FALSE(Hit.bStartPenetrating);
    const FVector Move = Case.End - Case.Start;
    const float Closing = -(Hit.Normal | Move.GetSafeNormal());
    ASSERT_GT(Closing, 0.1f) << "the cases meet their target squarely enough to compare";
    // The general sweep stops at or a little before the contact.
    EXPECT_NEAR(Hit.Time * Move.Size(), General.Time * Move.Size(), GeneralStop / Closing + 0.01f);
    EXPECT_LT((Hit.Normal - General.Normal).Size(), 0.02f / Closing);
    EXPECT_LT((Hit.ImpactNormal - General.ImpactNormal).Size(), 0.02f / Closing);
    EXPECT_NEAR(Hit.Location.X, Case.Start.X + Move.X * Hit.Time, 1.e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SweepShortcut,
    testing::Values(
        // Walking: the capsule's bottom 2 units over the floor.
        FSweepCase{"IntoAWallFace", {300, 0, 90}, {480, 0, 90}, "Wall"},
        FSweepCase{"IntoAWallSlantwise", {300, -100, 90}, {520, 60, 90}, "Wall"},
        FSweepCase{"IntoACrateCorner", {-150, 250, 90}, {0, 400, 90}, "Crate"},
        FSweepCase{"IntoACrateSide", {0, 250, 90}, {0, 330, 90}, "Crate"},
        FSweepCase{"IntoAnotherCharacter", {-200, 10, 90}, {-350, 20, 90}, "Other"},
        FSweepCase{"GlancingAnotherCharacter", {-200, 50, 90}, {-400, 62, 90}, "Other"},
        FSweepCase{"CrateBeforeTheWall", {-300, 300, 90}, {700, 500, 90}, "Crate"},
        FSweepCase{"PastEverything", {200, -200, 90}, {200, 200, 90}, nullptr},
        // Dropping down beside and onto a crate's top edge, and onto the floor beside bodies.
        FSweepCase{"OntoACrateEdge", {60, 400, 250}, {60, 400, 150}, "Crate"},
        FSweepCase{"OntoACrateCorner", {60, 450, 250}, {60, 450, 150}, "Crate"},
        FSweepCase{"OntoTheFloorBesideTheWall", {455, 0, 120}, {455, 0, 60}, "Floor"},
        // Jumping up into nothing, and falling slantwise into the wall.
        FSweepCase{"UpIntoTheAir", {0, 0, 100}, {0, 0, 300}, nullptr},
        FSweepCase{"FallingIntoTheWall", {420, 100, 300}, {520, 100, 200}, "Wall"}),
    FCaseName());
} // namespace
