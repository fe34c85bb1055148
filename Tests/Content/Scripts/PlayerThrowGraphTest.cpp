// Throwing (PlayerThrow) in Levels/Content/Volumes.json: each press of "Throw" launches one
// projectile from ThrowOffset units ahead of the first-person camera, facing the view.
// ThrowOffset is 60 on the character Blueprint; Levels/Content/Overrides.json makes it 120.
#include "ContentGraphSession.h"

#include "Runtime/GameFramework/CameraComponent.h"
#include "Support/CaseName.h"

namespace
{
using DuskTests::PrintTo;

using S_ = FContentGraphSession;

// Finds projectiles by the exact name of their class. The world owns the actors, so take a new
// list after stepping far enough for a projectile to expire.
TArray<AActor*> Projectiles(const UWorld& World)
{
    TArray<AActor*> Found;
    for (AActor* Actor : World.GetActors())
        if (Actor->GetClass()->GetName() == "DuskwardProjectile") Found.Add(Actor);
    return Found;
}

struct FThrowCase
{
    const char* Name;
    float Yaw;
    float Pitch;
    const char* Level = "Volumes";
    // The distance the row expects, not a setting: the test never writes it to the player, so it
    // has to match what the level in the row provides.
    float ThrowOffset = 60.f;
};

class PlayerThrow : public testing::TestWithParam<FThrowCase>
{
};

TEST_P(PlayerThrow, LaunchesFromTheEyesAlongTheView)
{
    S_ S(GetParam().Level);
    ASSERT_TRUE(S.IsReady());
    // Aim takes yaw first, while FRotator below takes pitch first.
    S.Aim(GetParam().Yaw, GetParam().Pitch);
    S.Start();
    S.Step(30); // settle on the floor
    ASSERT_TRUE(Projectiles(S.World()).empty());

    S.Input("Throw", true);
    S.Step();
    const TArray<AActor*> Thrown = Projectiles(S.World());
    ASSERT_EQ(Thrown.Num(), 1);
    // The camera is read by property name after the throw frame, so the eye position belongs to
    // the same frame as the projectile being measured.
    auto* Camera = Cast<UCameraComponent>(*GetPropertyValueAs<UObject*>(S.Player(), "FirstPersonCameraComponent"));
    ASSERT_NE(Camera, nullptr);
    FVector Eye;
    FRotator View;
    Camera->GetCameraView(Eye, View);
    // Built from the row's angles and not from the camera's View, so a camera that ignored the aim
    // would fail as well. For Ahead it is (1, 0, 0), which puts the projectile 60 units along X
    // from the eye.
    const FVector Forward = FRotator(GetParam().Pitch, GetParam().Yaw, 0.f).Vector();
    const FVector Expected = Eye + Forward * GetParam().ThrowOffset;
    EXPECT_NEAR(FVector::Dist(Thrown[0]->GetActorLocation(), Expected), 0.f, 0.01f);
    EXPECT_NEAR(Thrown[0]->GetActorRotation().Yaw, GetParam().Yaw, 1e-3f);
    EXPECT_NEAR(Thrown[0]->GetActorRotation().Pitch, GetParam().Pitch, 1e-3f);

    S.Step(2);
    ASSERT_EQ(Projectiles(S.World()).Num(), 1);
    // The dot product of two unit vectors is the cosine of the angle between them; 0.99 allows
    // about 8 degrees.
    EXPECT_GT(Thrown[0]->GetVelocity().GetSafeNormal() | Forward, 0.99f) << "it flies the way the player looks";
}

INSTANTIATE_TEST_SUITE_P(Views, PlayerThrow,
                         testing::Values(FThrowCase{"Ahead", 0.f, 0.f}, FThrowCase{"TurnedAndRaised", 30.f, 10.f},
                                         FThrowCase{"BehindAndLowered", -135.f, -20.f},
                                         FThrowCase{"FartherAheadWhereTheLevelSaysSo", 0.f, 0.f, "Overrides", 120.f}),
                         FCaseName());

TEST(PlayerThrowPresses, OneProjectileForEachPressHoweverLongTheKeyIsHeld)
{
    S_ S("Volumes");
    ASSERT_TRUE(S.IsReady());
    S.Start();
    S.Input("Throw", true);
    S.Step(20);
    EXPECT_EQ(Projectiles(S.World()).Num(), 1);
    S.Input("Throw", false);
    // A frame has to run with the key up, so that the next key down counts as a new press.
    S.Step();
    S.Input("Throw", true);
    S.Step();
    EXPECT_EQ(Projectiles(S.World()).Num(), 2);
    // Three seconds at 60 frames per second, enough for both projectiles to expire.
    S.Step(3 * 60);
    EXPECT_TRUE(Projectiles(S.World()).empty()) << "their life span ends them";
}
} // namespace
