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

#include <vector>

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

/// The scene the cases sweep through: a floor, a wall, a crate and another character.
class SweepScene : public testing::Test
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

    bool Sweep(FHitResult& Hit, const FVector& Start, const FVector& End, const FRotator& Rotation, const FCollisionQueryParams& Params = {}) const
    {
        return World->SweepSingle(Hit, Start, End, Rotation, ECC_Pawn, FCollisionShape::MakeCapsule(Radius, HalfHeight), Params);
    }

    FTestWorld World;
};

class SweepShortcut : public SweepScene, public testing::WithParamInterface<FSweepCase>
{
protected:
    bool Sweep(FHitResult& Hit, const FRotator& Rotation) const { return SweepScene::Sweep(Hit, GetParam().Start, GetParam().End, Rotation); }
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

// Actors a sweep leaves out are passed through wherever they stand in the list (the first is
// the one that sweeps, as a character's own sweeps list it, and is told apart before anything
// else), and the sweep meets what lies beyond, as the general sweep does.
TEST_F(SweepScene, PassesThroughTheActorsItLeavesOut)
{
    struct FIgnoringCase
    {
        const char* Name;
        FVector Start, End;
        std::vector<const char*> LeftOut;
        const char* Expected;
    };
    const FIgnoringCase Cases[] = {
        {"the wall left out", {300, 0, 90}, {480, 0, 90}, {"Wall"}, nullptr},
        {"the other character left out", {-200, 10, 90}, {-350, 20, 90}, {"Other"}, nullptr},
        {"the other character left out second", {-200, 10, 90}, {-350, 20, 90}, {"Wall", "Other"}, nullptr},
        {"the crate left out, the other character met", {-200, 10, 90}, {-350, 20, 90}, {"Crate"}, "Other"},
        {"the crate left out, the wall met", {-150, 250, 90}, {480, 100, 90}, {"Crate", "Floor"}, "Wall"},
        {"the floor left out, the crate met", {60, 400, 250}, {60, 400, 150}, {"Floor"}, "Crate"},
        {"the floor and the crate left out", {60, 400, 250}, {60, 400, 10}, {"Floor", "Crate"}, nullptr},
    };
    for (const FIgnoringCase& Case : Cases)
    {
        FCollisionQueryParams Params;
        for (const char* Name : Case.LeftOut)
        {
            const AActor* Actor = World->FindActorByName(FName(Name));
            ASSERT_NE(Actor, nullptr) << Case.Name << ": " << Name;
            Params.AddIgnoredActor(Actor);
        }
        FHitResult Hit, General;
        const bool bHit = Sweep(Hit, Case.Start, Case.End, FRotator::ZeroRotator, Params);
        const bool bGeneralHit = Sweep(General, Case.Start, Case.End, FRotator(0.01f, 0.f, 0.f), Params);
        EXPECT_EQ(bHit, bGeneralHit) << Case.Name;
        ASSERT_EQ(bHit, Case.Expected != nullptr) << Case.Name;
        if (!bHit) continue;
        ASSERT_NE(Hit.GetActor(), nullptr) << Case.Name;
        EXPECT_EQ(Hit.GetActor()->GetName(), Case.Expected) << Case.Name;
        EXPECT_EQ(General.GetActor(), Hit.GetActor()) << Case.Name;
    }
}
} // namespace
