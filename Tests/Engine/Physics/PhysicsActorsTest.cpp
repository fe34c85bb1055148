// Crates (simulated boxes) fall, rest and take impulses; trigger boxes and post-process
// volumes block nothing; a post-process volume's settings are reflected by name.
#include "Engine/Physics/PhysicsTestActors.h"
#include "Runtime/Physics/PhysScene.h"
#include "Runtime/Physics/PhysicsActors.h"
#include "Runtime/PlaceableActors.h"
#include "Runtime/PostProcessVolume.h"
#include "CoreUObject/PropertyAccess.h"

#include <gtest/gtest.h>

namespace
{
// The floor's top face is at Z 0 (centre -10, half height 10), so a crate of half height 50 comes
// to rest with its centre at 50. It starts at 200, which leaves 150 units to fall. Under a gravity
// of 980 it is still in the air after 0.3 s, at about 294 units/s, and the further 3 s are ample
// for landing and settling.
TEST(PhysicsBox, FallsAndComesToRestOnTheFloor)
{
    FTestWorld World;
    World.SpawnBox({0, 0, -10}, {1000, 1000, 10}, "Floor");
    APhysicsBox* Crate = World.SpawnCrate({0, 0, 200}, {50, 50, 50});
    EXPECT_TRUE(Crate->Box->IsSimulatingPhysics());
    World.Simulate(0.3f);
    EXPECT_LT(Crate->GetVelocity().Z, -100.f) << "falling";
    World.Simulate(3.f);
    EXPECT_NEAR(Crate->GetActorLocation().Z, 50.f, 1.5f);
    EXPECT_LT(Crate->GetVelocity().Size(), 1.f);
}

// The optional third argument of SpawnCrate sets the mass outright; without it the mass follows
// from the size. Half extents of 50 units make a cube 100 units, or one metre, on a side. The
// second crate stands 500 units off, so the two never overlap.
TEST(PhysicsBox, MassIsSetOrDerivedFromTheVolume)
{
    FTestWorld World;
    EXPECT_FLOAT_EQ(World.SpawnCrate({0, 0, 0}, {50, 50, 50}, 20.f)->Box->GetMass(), 20.f);
    // A one-metre cube of light wood: 500 kg.
    EXPECT_NEAR(World.SpawnCrate({500, 0, 0}, {50, 50, 50})->Box->GetMass(), 500.f, 0.5f);
}

struct FImpulseCase
{
    FVector Impulse;   ///< kg * units / s
    FVector Offset;    ///< where, from the centre
    // GoogleTest finds this friend by argument-dependent lookup and prints the case as text when
    // it fails, not as raw bytes.
    friend void PrintTo(const FImpulseCase& Case, std::ostream* Out) { *Out << "impulse " << Case.Impulse.ToString() << " at " << Case.Offset.ToString(); }
};

class PhysicsBoxImpulse : public testing::TestWithParam<FImpulseCase>
{
};

// The change of velocity is impulse / mass wherever it is applied; off centre it also spins.
TEST_P(PhysicsBoxImpulse, ChangesTheVelocityByImpulseOverMass)
{
    FTestWorld World;
    APhysicsBox* Crate = World.SpawnCrate({0, 0, 0}, {50, 50, 50}, 500.f);
    World.BeginPlay();
    // No step runs between the impulse and the reads below, so gravity cannot add to the velocity.
    // The first case gives 300000 / 500 = 600 units/s along X. The second pushes the same amount
    // at a point on the crate's -X face and must give the same linear velocity.
    Crate->Box->AddImpulseAtLocation(GetParam().Impulse, Crate->GetActorLocation() + GetParam().Offset);
    const FVector Expected = GetParam().Impulse / 500.f;
    EXPECT_NEAR(Crate->GetVelocity().X, Expected.X, 0.01f);
    EXPECT_NEAR(Crate->GetVelocity().Y, Expected.Y, 0.01f);
    EXPECT_NEAR(Crate->GetVelocity().Z, Expected.Z, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Cases, PhysicsBoxImpulse,
                         testing::Values(FImpulseCase{{300000, 0, 0}, {0, 0, 0}}, FImpulseCase{{300000, 0, 0}, {-50, 20, 30}},
                                         FImpulseCase{{0, -1000, 500}, {0, 0, 0}}));

TEST(PhysicsBox, StaticAndQueryOnlyBodiesTakeNoImpulse)
{
    FTestWorld World;
    AStaticBox* Wall = World.SpawnBox({0, 0, 0}, {10, 10, 10});
    auto* Trigger = World.Spawn<ATriggerBox>({100, 0, 0});
    World.BeginPlay();
    EXPECT_FALSE(Wall->Box->IsSimulatingPhysics());
    EXPECT_FALSE(Trigger->Box->IsSimulatingPhysics());
    Wall->Box->AddImpulseAtLocation({1000, 0, 0}, {0, 0, 0});
    // The step gives a wrongly accepted impulse the chance to move the wall, so that the exact
    // location check below means something.
    World.Step();
    EXPECT_TRUE(Wall->GetVelocity().IsZero());
    EXPECT_EQ(Wall->GetActorLocation(), FVector::ZeroVector);
}

// The wall's near face is at X 290, so the crate's centre can get no further than 240; the check
// allows one unit more. At 500 units/s it arrives after about 0.48 s. Unhindered it would have
// covered 750 units in the 1.5 s and be well past the wall.
TEST(PhysicsBox, AMovingCrateIsStoppedByAWall)
{
    FTestWorld World;
    World.SpawnBox({300, 0, 0}, {10, 500, 500}, "Wall");
    APhysicsBox* Crate = World.SpawnCrate({0, 0, 0}, {50, 50, 50}, 100.f);
    World.BeginPlay();
    // The upward 490 units/s cancels a gravity of 980 after half a second, about 122 units up, so
    // the crate meets the wall near the top of its arc and well inside the wall's height.
    Crate->Box->SetPhysicsLinearVelocity({500, 0, 980.f * 0.5f}); // ignores the fall for the half second
    World.Simulate(1.5f);
    EXPECT_LT(Crate->GetActorLocation().X, 290.f - 50.f + 1.f);
}

// The trigger (X 250 to 350) and the volume (X 550 to 650) both lie across the path along X, ahead
// of the wall's face at 990. A query that reports the wall has therefore passed through both. The
// crate waits above the path at Z 500 and is let go only after the queries.
TEST(RegionActors, TriggerBoxesAndPostProcessVolumesBlockNothing)
{
    FTestWorld World;
    World.SpawnBox<ATriggerBox>({300, 0, 0}, {50, 200, 200});
    World.SpawnBox<APostProcessVolume>({600, 0, 0}, {50, 200, 200});
    AStaticBox* Wall = World.SpawnBox({1000, 0, 0}, {10, 200, 200}, "Wall");
    APhysicsBox* Crate = World.SpawnCrate({300, 0, 500}, {20, 20, 20});
    World.BeginPlay();

    for (const ECollisionChannel Channel : {ECC_WorldStatic, ECC_WorldDynamic, ECC_Pawn, ECC_Visibility, ECC_PhysicsBody})
    {
        FHitResult Hit;
        ASSERT_TRUE(World->LineTraceSingle(Hit, {0, 0, 0}, {2000, 0, 0}, Channel, FCollisionQueryParams()));
        EXPECT_EQ(Hit.GetActor(), Wall) << GetCollisionChannelName(Channel);
    }
    FHitResult Hit;
    ASSERT_TRUE(World->SweepSingle(Hit, {0, 0, 0}, {2000, 0, 0}, FRotator::ZeroRotator, ECC_Pawn, FCollisionShape::MakeCapsule(20, 40),
                                   FCollisionQueryParams()));
    EXPECT_EQ(Hit.GetActor(), Wall);

    // There is no floor here. Had the trigger blocked, the crate would have come to rest on its
    // top face with its centre at Z 220, so a height below zero shows that it went through.
    World.Simulate(1.5f);
    EXPECT_LT(Crate->GetActorLocation().Z, 0.f) << "the crate fell through the trigger";
}

TEST(PostProcessVolume, EncompassesItsBoxOrEverywhereWhenUnbound)
{
    FTestWorld World;
    auto* Volume = World.SpawnBox<APostProcessVolume>({100, 0, 0}, {50, 10, 10}, NAME_None, {0, 90, 0});
    EXPECT_TRUE(Volume->EncompassesPoint({100, 0, 0}));
    EXPECT_TRUE(Volume->EncompassesPoint({100, 45, 0})) << "the long axis turned onto Y";
    // This point is 45 units along the short axis, whose half extent is 10. It would count as
    // inside if the volume's rotation were ignored.
    EXPECT_FALSE(Volume->EncompassesPoint({145, 0, 0}));
    EXPECT_FALSE(Volume->EncompassesPoint({100, 0, 20}));
    Volume->bUnbound = true;
    EXPECT_TRUE(Volume->EncompassesPoint({-5000, 300, 20}));
}

TEST(PostProcessVolume, SettingsAreReflectedByName)
{
    UClass* Class = FindClassByPath("/Script/Engine.PostProcessVolume");
    ASSERT_EQ(Class, APostProcessVolume::StaticClass());
    auto* SettingsProperty = dynamic_cast<UStructProperty*>(Class->FindPropertyByName("Settings"));
    ASSERT_NE(SettingsProperty, nullptr);
    EXPECT_EQ(SettingsProperty->GetStruct(), StaticStruct_PostProcessSettings());
    EXPECT_TRUE(SettingsProperty->HasAllPropertyFlags(CPF_Edit | CPF_BlueprintVisible));
    ASSERT_NE(dynamic_cast<UBoolProperty*>(Class->FindPropertyByName("bUnbound")), nullptr);

    FTestWorld World;
    auto* Volume = World.Spawn<APostProcessVolume>();
    EXPECT_FALSE(Volume->Settings.bOverride_VignetteIntensity);
    EXPECT_FLOAT_EQ(Volume->Settings.VignetteIntensity, 0.4f);
    // Differs from the default of 0.4, so the read by name below can only give 0.25 if it reaches
    // this volume's own settings.
    Volume->Settings.VignetteIntensity = 0.25f;

    // What the level loader and the trace do: reach the members inside the struct by name.
    void* Settings = SettingsProperty->ContainerPtrToValuePtr(Volume);
    // The inner properties belong to the struct, so they are given the address of Settings inside
    // the volume, not the address of the volume itself.
    UScriptStruct* Struct = SettingsProperty->GetStruct();
    ASSERT_TRUE(WriteProperty(Struct->FindPropertyByName("bOverride_VignetteIntensity"), Settings, FPropertyValue(true)));
    TResult<FPropertyValue> Intensity = ReadProperty(Struct->FindPropertyByName("VignetteIntensity"), Settings);
    ASSERT_TRUE(Intensity);
    EXPECT_EQ(std::get<float>(*Intensity), 0.25f);
    EXPECT_TRUE(Volume->Settings.bOverride_VignetteIntensity);
    // The property holds a float and the value offered is a bool: the write must report failure
    // and not convert it.
    EXPECT_FALSE(WriteProperty(Struct->FindPropertyByName("VignetteIntensity"), Settings, FPropertyValue(true))) << "kinds are checked";
}
} // namespace
