// The projectile in a small physics world with the project's collision settings: it
// launches along its spawn rotation, bounces off static walls and lives on, pushes a
// simulated crate with 100 times its velocity and is gone the same frame, ignores hits
// without another actor or on itself, and is gone 3 seconds after spawning. A headless
// level fires projectiles with the script's spawn step and a rotation.
#include "Player/DuskwardProjectile.h"

#include "Launch/DuskwardProcess.h"
#include "Assets/CollisionSettings.h"
#include "CoreUObject/PropertyAccess.h"
#include "Runtime/GameFramework/Character.h"
#include "Runtime/GameFramework/CharacterMovementComponent.h"
#include "Runtime/Physics/PhysicsActors.h"
#include "Runtime/PlaceableActors.h"
#include "Runtime/ProjectileMovementComponent.h"
#include "Runtime/ShapeComponents.h"
#include "Support/CaseName.h"
#include "Support/TempFolder.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>

namespace
{
using DuskTests::PrintTo;

class DuskwardProjectileTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The projectile's profile is content configuration: take the project's own.
        FLoadProblems Problems;
        FCollisionSettings::Load(FCollisionSettings::GetSettingsFile(), Problems);
        ASSERT_TRUE(Problems.IsEmpty()) << Problems.ToString();
    }

    ADuskwardProjectile* Fire(const FVector& From, const FRotator& Aim, FName Name = "P0")
    {
        if (!World->HasBegunPlay()) World.BeginPlay();
        return World.Spawn<ADuskwardProjectile>(From, Aim, Name);
    }
    APhysicsBox* SpawnCrate(const FVector& Location, float Mass, FName Name = "Crate") { return World.SpawnCrate(Location, {40, 40, 40}, Mass, Name); }

    FTestWorld World;
};

TEST_F(DuskwardProjectileTest, IsBuiltAsTheGameSetsItUp)
{
    FTestWorld Unstarted;
    auto* Projectile = Unstarted.Spawn<ADuskwardProjectile>();
    for (const ADuskwardProjectile* Object : {Projectile, Cast<ADuskwardProjectile>(ADuskwardProjectile::StaticClass()->GetDefaultObject())})
    {
        ASSERT_NE(Object, nullptr);
        const USphereComponent* Sphere = Object->CollisionComp;
        ASSERT_NE(Sphere, nullptr);
        EXPECT_EQ(Sphere->GetName(), "SphereComp");
        EXPECT_EQ(Object->GetRootComponent(), Sphere);
        EXPECT_EQ(Sphere->SphereRadius, 5.f);
        EXPECT_TRUE(Sphere->OnComponentHit.IsBound());
        EXPECT_FALSE(Sphere->CanBeWalkedOn());
        EXPECT_EQ(Sphere->CanCharacterStepUpOn, ECB_No);
        EXPECT_EQ(Sphere->BodyInstance.GetWalkableSlopeOverride().WalkableSlopeBehavior, WalkableSlope_Unwalkable);

        const UProjectileMovementComponent* Movement = Object->ProjectileMovement;
        ASSERT_NE(Movement, nullptr);
        EXPECT_EQ(Movement->GetName(), "ProjectileComp");
        EXPECT_EQ(Movement->UpdatedComponent, Sphere);
        EXPECT_EQ(Movement->InitialSpeed, 3000.f);
        EXPECT_EQ(Movement->MaxSpeed, 3000.f);
        EXPECT_TRUE(Movement->bRotationFollowsVelocity);
        EXPECT_TRUE(Movement->bShouldBounce);
        // The engine's own values are left alone.
        EXPECT_EQ(Movement->Bounciness, 0.6f);
        EXPECT_EQ(Movement->Friction, 0.2f);
        EXPECT_EQ(Movement->ProjectileGravityScale, 1.f);
        EXPECT_EQ(Object->InitialLifeSpan, 3.f);
    }
    // The class default was built at engine start, before this test program loaded the
    // project's profiles (the game loads them first); instances take the profile.
    EXPECT_EQ(Projectile->CollisionComp->BodyInstance.GetCollisionProfileName(), FName("Projectile"));
}

TEST_F(DuskwardProjectileTest, TheProjectileProfileBlocksTheWorldAndPassesPawns)
{
    auto* Projectile = World.Spawn<ADuskwardProjectile>();
    const USphereComponent* Sphere = Projectile->CollisionComp;
    EXPECT_EQ(Sphere->GetCollisionObjectType(), ECC_WorldDynamic);
    EXPECT_EQ(Sphere->GetCollisionEnabled(), ECollisionEnabled::QueryOnly) << "it pushes by impulse, never by contact";
    for (const ECollisionChannel Channel : {ECC_WorldStatic, ECC_WorldDynamic, ECC_PhysicsBody})
        EXPECT_EQ(Sphere->GetCollisionResponseToChannel(Channel), ECR_Block) << GetCollisionChannelName(Channel);
    for (const ECollisionChannel Channel : {ECC_Pawn, ECC_Visibility, ECC_Camera})
        EXPECT_EQ(Sphere->GetCollisionResponseToChannel(Channel), ECR_Ignore) << GetCollisionChannelName(Channel);
}

TEST_F(DuskwardProjectileTest, LaunchesAlongItsSpawnRotationAtFullSpeed)
{
    ADuskwardProjectile* Projectile = Fire({0, 0, 100}, {10, -90, 0});
    const FVector Expected = FRotator(10, -90, 0).Vector() * 3000.f;
    EXPECT_NEAR((Projectile->GetVelocity() - Expected).Size(), 0.f, 0.01f);
    World.Step(10);
    EXPECT_NEAR(Projectile->GetActorLocation().Y, -3000.f * FMath::Cos(FMath::DegreesToRadians(10.f)) * World->GetTimeSeconds(), 0.5f);
    EXPECT_NEAR(Projectile->GetActorRotation().Yaw, -90.f, 0.01f) << "turned along its velocity";
}

TEST_F(DuskwardProjectileTest, BouncesOffAStaticWallAndLivesOn)
{
    AStaticBox* Wall = World.SpawnBox({600, 0, 0}, {20, 500, 500}, "Wall");
    ADuskwardProjectile* Projectile = Fire({0, 0, 0}, FRotator::ZeroRotator);
    const TWeakObjectPtr<ADuskwardProjectile> Weak(Projectile);

    World.Simulate(0.5f);
    ASSERT_TRUE(Weak.IsValid());
    EXPECT_LT(Projectile->GetVelocity().X, -1000.f) << "it came back off the wall";
    EXPECT_LT(Projectile->GetActorLocation().X, 575.f);
    EXPECT_EQ(Wall->GetActorLocation(), FVector(600, 0, 0));
    World.Simulate(2.f);
    EXPECT_TRUE(Weak.IsValid()) << "still flying 2.5 seconds after launch";
}

TEST_F(DuskwardProjectileTest, PushesASimulatedCrateAndIsGoneTheSameFrame)
{
    // Crate face at x = 460, the projectile's centre meets it at 455: during frame 9 at 50
    // units a frame. A 1000 kg crate gains impulse / mass = 100 x 3000 / 1000 = 300 units
    // per second along the flight.
    APhysicsBox* Crate = SpawnCrate({500, 0, 0}, 1000.f);
    ADuskwardProjectile* Projectile = Fire({0, 0, 0}, FRotator::ZeroRotator);
    const TWeakObjectPtr<ADuskwardProjectile> Weak(Projectile);

    World.Step(9);
    ASSERT_TRUE(Weak.IsValid());
    const FVector CrateBefore = Crate->GetVelocity();
    const FVector Flight = Projectile->GetVelocity();
    EXPECT_NEAR(Flight.Size(), 3000.f, 0.01f) << "still at full speed: the speed limit holds it there";

    World.Step();
    EXPECT_FALSE(Weak.IsValid()) << "gone the same frame it hit";
    EXPECT_EQ(World->FindActorByName("P0"), nullptr);
    const FVector Gained = Crate->GetVelocity() - CrateBefore;
    // Gravity acts on the crate only along Z during the frame; along the flight the gain is
    // the impulse alone, wherever on the crate it was applied.
    EXPECT_NEAR(Gained.X, 100.f * Flight.X / 1000.f, 0.5f);
    EXPECT_NEAR(Gained.Y, 0.f, 0.01f);
    EXPECT_GT(Gained.X, 299.f);
}

// Where the push acts: at the projectile's own location, so a shot off the crate's centre
// line turns the crate about its vertical axis (an impulse at the centre, or one that
// ignored the location, would not), and a shot on the other side turns it the other way.
struct FOffCentreCase
{
    const char* Name;
    float OffsetY;   ///< the shot's distance from the crate's centre line
    int32 YawSign;   ///< -1, 0 or +1: which way the crate turns
};

class DuskwardProjectilePushPoint : public DuskwardProjectileTest, public testing::WithParamInterface<FOffCentreCase>
{
};

TEST_P(DuskwardProjectilePushPoint, TheImpulseActsWhereTheProjectileIs)
{
    const FOffCentreCase Case = GetParam();
    APhysicsBox* Crate = SpawnCrate({500, 0, 0}, 1000.f);
    ADuskwardProjectile* Projectile = Fire({0, Case.OffsetY, 0}, FRotator::ZeroRotator);
    const TWeakObjectPtr<ADuskwardProjectile> Weak(Projectile);
    World.Step(10);
    ASSERT_FALSE(Weak.IsValid()) << "it struck the crate";
    World.Step(6);
    const float Yaw = Crate->GetActorRotation().Yaw;
    // 3000 kg m/s at 0.3 m on a 1000 kg crate of 0.8 m sides spins it at about 8 rad/s.
    if (Case.YawSign == 0) EXPECT_NEAR(Yaw, 0.f, 0.01f);
    else EXPECT_GT(Yaw * float(Case.YawSign), 10.f) << Yaw;
    EXPECT_NEAR(Crate->GetVelocity().X, 300.f, 1.f) << "the same push along the flight wherever it lands";
}

// A push along +X on the +Y side swings that side forward: the crate's X axis turns away
// from +Y, a negative yaw.
INSTANTIATE_TEST_SUITE_P(Cases, DuskwardProjectilePushPoint,
                         testing::Values(FOffCentreCase{"OnTheCentreLine", 0.f, 0}, FOffCentreCase{"RightOfCentre", 30.f, -1},
                                         FOffCentreCase{"LeftOfCentre", -30.f, +1}),
                         FCaseName());

struct FHitCase
{
    const char* Name;
    enum EOther { NoActor, Itself, Crate } Other;
    enum EComp { NoComp, CrateBody, WallBody } Comp;
    bool bPushes;
};

class DuskwardProjectileOnHit : public DuskwardProjectileTest, public testing::WithParamInterface<FHitCase>
{
};

// The handler called by name with each kind of parameters: only another actor with a
// simulated component is pushed, and only then does the projectile go.
TEST_P(DuskwardProjectileOnHit, PushesOnlyASimulatedComponentOfAnotherActor)
{
    const FHitCase Case = GetParam();
    APhysicsBox* Crate = SpawnCrate({0, 0, 500}, 100.f);
    AStaticBox* Wall = World.SpawnBox({0, 500, 0}, {10, 10, 10}, "Wall");
    ADuskwardProjectile* Projectile = Fire({0, 0, 0}, FRotator::ZeroRotator);
    const TWeakObjectPtr<ADuskwardProjectile> Weak(Projectile);

    AActor* const Others[] = {nullptr, Projectile, Crate};
    UPrimitiveComponent* const Comps[] = {nullptr, Crate->Box, Wall->Box};
    TResult<FFunctionCall> Call = FFunctionCall::Prepare(Projectile, "OnHit");
    ASSERT_TRUE(Call) << Call.GetError();
    ASSERT_TRUE(Call->SetParam("OtherActor", FPropertyValue(static_cast<UObject*>(Others[Case.Other]))));
    ASSERT_TRUE(Call->SetParam("OtherComp", FPropertyValue(static_cast<UObject*>(Comps[Case.Comp]))));
    Call->Invoke();

    EXPECT_EQ(Crate->GetVelocity().X > 1000.f, Case.bPushes) << "100 x 3000 / 100 kg = 3000 units per second";
    EXPECT_EQ(Projectile->IsPendingKill(), Case.bPushes);
    World.Step();
    EXPECT_EQ(Weak.IsValid(), !Case.bPushes);
}

INSTANTIATE_TEST_SUITE_P(Cases, DuskwardProjectileOnHit,
                         testing::Values(FHitCase{"NoActor", FHitCase::NoActor, FHitCase::CrateBody, false},
                                         FHitCase{"Itself", FHitCase::Itself, FHitCase::CrateBody, false},
                                         FHitCase{"NoComponent", FHitCase::Crate, FHitCase::NoComp, false},
                                         FHitCase{"StaticComponent", FHitCase::Crate, FHitCase::WallBody, false},
                                         FHitCase{"SimulatedComponent", FHitCase::Crate, FHitCase::CrateBody, true}),
                         FCaseName());

TEST_F(DuskwardProjectileTest, AnUntouchedProjectileIsGoneThreeSecondsAfterSpawning)
{
    World.BeginPlay();
    World.Simulate(1.f);
    ADuskwardProjectile* Projectile = Fire({0, 0, 10000}, {90, 0, 0}); // straight up, into nothing
    const TWeakObjectPtr<ADuskwardProjectile> Weak(Projectile);
    const double SpawnTime = World->GetTimeSecondsDouble();

    while (World->GetTimeSecondsDouble() + World->GetDeltaSeconds() < SpawnTime + 3.0 - 1e-6)
    {
        World.Step();
        ASSERT_TRUE(Weak.IsValid()) << "at " << World->GetTimeSeconds();
    }
    World.Step();
    EXPECT_FALSE(Weak.IsValid()) << "at " << World->GetTimeSeconds();
}

TEST_F(DuskwardProjectileTest, FliesThroughCharactersCapsules)
{
    // The profile ignores pawns: a shot never strikes its shooter or anyone else's capsule.
    World.Spawn<ACharacter>({300, 0, 0}, FRotator::ZeroRotator, "Someone");
    ADuskwardProjectile* Projectile = Fire({0, 0, 0}, FRotator::ZeroRotator);
    World.Simulate(0.3f);
    EXPECT_GT(Projectile->GetActorLocation().X, 600.f);
    EXPECT_GT(Projectile->GetVelocity().X, 2900.f);
}

// Characters and a projectile lying on the floor. The shipped profile lets pawns through;
// here the sphere is made to block them, so that only its walkability keeps a character off.
struct FStandCase
{
    const char* Name;
    bool bAsBuilt; ///< false: the sphere's walkability is put back to the engine's defaults
};

class DuskwardProjectileUnderfoot : public DuskwardProjectileTest, public testing::WithParamInterface<FStandCase>
{
protected:
    void SetUp() override
    {
        Floor = World.SpawnBox({0, 0, -10}, {2000, 2000, 10}, "Floor");
        Projectile = World.Spawn<ADuskwardProjectile>({0, 0, 5}, FRotator::ZeroRotator, "Lying");
        Projectile->ProjectileMovement->StopSimulating();
        Projectile->InitialLifeSpan = 0.f; // it stays for the whole test
        Projectile->CollisionComp->SetCollisionResponseToChannel(ECC_Pawn, ECR_Block);
        if (!GetParam().bAsBuilt)
        {
            Projectile->CollisionComp->SetWalkableSlopeOverride(FWalkableSlopeOverride());
            Projectile->CollisionComp->CanCharacterStepUpOn = ECB_Yes;
        }
    }
    /// Height of a character's centre standing on the floor.
    static constexpr float StandingZ = ACharacter::DefaultCapsuleHalfHeight + UCharacterMovementComponent::FloorGap;

    AStaticBox* Floor = nullptr;
    ADuskwardProjectile* Projectile = nullptr;
};

// Dropped slightly off its top, a character lands on a surface tilted some 15 degrees: a
// walkable slope, were the sphere not unwalkable.
TEST_P(DuskwardProjectileUnderfoot, ACharacterCannotStandOnIt)
{
    auto* Character = World.Spawn<ACharacter>({12, 0, StandingZ + 30}, FRotator::ZeroRotator, "Someone");
    World.Simulate(2.f);
    const UCharacterMovementComponent* Movement = Character->GetCharacterMovement();
    ASSERT_TRUE(Movement->IsMovingOnGround());
    if (GetParam().bAsBuilt)
    {
        EXPECT_EQ(Movement->GetCurrentFloor().HitResult.GetActor(), Floor) << "it slid off onto the floor";
        EXPECT_NEAR(Character->GetActorLocation().Z, StandingZ, 1.f);
    }
    else
    {
        EXPECT_EQ(Movement->GetCurrentFloor().HitResult.GetActor(), Projectile) << "a walkable sphere holds it up";
        EXPECT_GT(Character->GetActorLocation().Z, StandingZ + 3.f);
    }
}

TEST_P(DuskwardProjectileUnderfoot, ACharacterCannotStepUpOntoIt)
{
    auto* Character = World.Spawn<ACharacter>({-150, 0, StandingZ}, FRotator::ZeroRotator, "Someone");
    World.Step(10);
    float Highest = Character->GetActorLocation().Z;
    for (int32 Frame = 0; Frame < 60; ++Frame)
    {
        Character->AddMovementInput({1, 0, 0}, 1.f);
        World.Step();
        Highest = FMath::Max(Highest, Character->GetActorLocation().Z);
    }
    if (GetParam().bAsBuilt) EXPECT_LT(Highest, StandingZ + 0.5f) << "never lifted onto the sphere";
    else EXPECT_GT(Highest, StandingZ + 3.f) << "steps up onto a sphere it may stand on";
}

INSTANTIATE_TEST_SUITE_P(Walkability, DuskwardProjectileUnderfoot,
                         testing::Values(FStandCase{"AsBuilt", true}, FStandCase{"WalkableControl", false}),
                         FCaseName());

// A level fires two projectiles with the "spawn" step: the rotation aims them. The trace
// shows one pushing the crate and vanishing, the other bouncing off the wall and flying
// until its 3 seconds are up.
constexpr const char* LaunchLevel = R"({
  "actors": [
    { "class": "/Script/Engine.StaticBox", "name": "Floor", "location": [0, 0, -10], "extent": [3000, 3000, 10] },
    { "class": "/Script/Engine.PhysicsBox", "name": "Crate", "location": [600, 0, 40], "extent": [40, 40, 40], "mass": 200 },
    { "class": "/Script/Engine.StaticBox", "name": "Wall", "location": [0, 600, 200], "extent": [400, 10, 200] }
  ],
  "script": [
    { "at": 0.5, "spawn": "/Script/Duskward.DuskwardProjectile", "name": "AtCrate", "location": [0, 0, 40], "rotation": [0, 0, 0] },
    { "at": 0.5, "spawn": "/Script/Duskward.DuskwardProjectile", "name": "AtWall", "location": [0, 0, 300], "rotation": [0, 90, 0] }
  ]
})";

struct FTracedActor
{
    float Time;
    FVector Location;
    FVector Velocity;
};

TEST(DuskwardProjectileLevel, TheSpawnStepLaunchesAlongItsRotation)
{
    const FTempFolder Folder("duskward-projectile");
    const FString LevelFile = Folder.Write("DuskwardProjectileLaunch.json", LaunchLevel);
    const FProcessResult Run = RunDuskward("run " + ShellQuote(LevelFile) + " --seconds 5 --trace - --sample 1");
    ASSERT_EQ(Run.ExitCode, 0) << Run.Err;
    std::map<std::string, std::vector<FTracedActor>> Traced;
    std::vector<FJson> Spawns;
    for (const FJson& Event : ParseLines(Run.Out))
    {
        if (Event["event"] == "spawn") Spawns.push_back(Event);
        if (Event["event"] != "sample") continue;
        for (const auto& [Name, Actor] : Event["actors"].items())
            Traced[Name].push_back({Event["time"].get<float>(), TraceVector(Actor["location"]), TraceVector(Actor["velocity"])});
    }
    ASSERT_EQ(Spawns.size(), 2u);
    EXPECT_EQ(Spawns[0]["actor"], "AtCrate");
    EXPECT_EQ(Spawns[0]["class"], "DuskwardProjectile");

    // At crate: 3000 along +X from its first sample; gone once it reaches the crate's face
    // (555 units, twelve frames), and the 200 kg crate moves off at about 300000 / 200.
    const std::vector<FTracedActor>& AtCrate = Traced["AtCrate"];
    ASSERT_FALSE(AtCrate.empty());
    EXPECT_NEAR(AtCrate.front().Velocity.X, 3000.f, 1.f);
    EXPECT_NEAR(AtCrate.front().Time, 0.5f, 0.02f);
    EXPECT_LE(AtCrate.size(), 12u);
    EXPECT_LT(AtCrate.back().Location.X, 560.f);
    const std::vector<FTracedActor>& Crate = Traced["Crate"];
    float Fastest = 0.f;
    for (const FTracedActor& Sample : Crate) Fastest = FMath::Max(Fastest, Sample.Velocity.X);
    EXPECT_GT(Fastest, 1300.f);
    EXPECT_GT(Crate.back().Location.X, 700.f) << "pushed away";

    // At wall: +Y first, -Y after the bounce, alive until 3 seconds after its launch.
    const std::vector<FTracedActor>& AtWall = Traced["AtWall"];
    ASSERT_FALSE(AtWall.empty());
    EXPECT_NEAR(AtWall.front().Velocity.Y, 3000.f, 1.f);
    EXPECT_NEAR(AtWall.front().Velocity.X, 0.f, 0.01f);
    EXPECT_LT(AtWall.back().Velocity.Y, -100.f) << "came back off the wall";
    for (const FTracedActor& Sample : AtWall) EXPECT_LT(Sample.Location.Y, 585.f) << "never through the wall";
    EXPECT_NEAR(AtWall.back().Time, 3.5f, 0.02f);
}
} // namespace
