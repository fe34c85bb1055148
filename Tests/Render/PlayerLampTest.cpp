// The player's lamp (the PlayerLamp content graph) as the renderer gathers it: a shadow-casting
// spot light from the camera while Firing, with the reach and cone of the light that hurts
// monsters, fading over the last LampFadeCharge seconds of charge.
#include "Render/RenderScene.h"
#include "Support/CaseName.h"
#include "Support/TempFolder.h"

#include "Assets/LoadProblems.h"
#include "CoreUObject/PropertyAccess.h"
#include "Launch/GameSession.h"
#include "Runtime/World.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using DuskTests::PrintTo;

class FIgnoreEvents : public FSessionListener
{
public:
    void OnEvent(const FJson& Event) override { (void)Event; }
};

/// The shipped lamp's brightness and fade (the PlayerLamp graph's own values).
constexpr float LampIntensity = 10000.f;
constexpr float LampFadeCharge = 15.f;

struct FLampPlay
{
    std::unique_ptr<FGameSession> Session;
    FIgnoreEvents Listener;

    FLampPlay(const FString& Level, const FString& Script)
    {
        FSessionOptions Options;
        Options.LevelFile = Level;
        Options.ScriptFile = Script;
        FLoadProblems Problems;
        Session = FGameSession::Load(Options, Problems);
        EXPECT_NE(Session, nullptr) << Problems.ToString();
        if (Session)
        {
            EXPECT_TRUE(Session->Start());
        }
    }
    void Step(int32 Frames)
    {
        for (int32 I = 0; I < Frames; ++I) ASSERT_TRUE(Session->RunFrame(Listener));
    }
    FRenderScene Gather() const
    {
        const FWorldPose Pose = FWorldPose::Capture(Session->GetWorld());
        return FRenderScene::Gather(Session->GetWorld(), Pose, Pose, 1.f, MakePlayerView(Session->GetWorld(), Pose, Pose, 1.f));
    }
    float PlayerFloat(const char* Name) const
    {
        const TResult<float> Value = GetPropertyValueAs<float>(Session->GetPlayerPawn(), Name);
        EXPECT_TRUE(Value) << Name;
        return Value ? *Value : -1.f;
    }
};

/// The gathered lights that shine from where the eye is (the lamp is held just beside it).
TArray<FSceneLight> LightsAtTheEye(const FRenderScene& Scene, const FRenderView& View)
{
    TArray<FSceneLight> Found;
    for (const FSceneLight& Light : Scene.Lights)
        if (FVector::Dist(Light.Location, View.Location) < 40.f) Found.Add(Light);
    return Found;
}

struct FLampCase
{
    const char* Name;
    /// Script steps (inside a JSON array), played for 12 frames.
    const char* Steps;
    bool bShines;
    /// The lamp's intensity as a share of LampIntensity, when it shines.
    float Strength;
};

class PlayerLamp : public testing::TestWithParam<FLampCase>
{
};

TEST_P(PlayerLamp, ShinesFromTheEyeWhileFiringAndFadesWithTheCharge)
{
    const FLampCase& Case = GetParam();
    FTempFolder Folder("dusk-lamp");
    FLampPlay Play(FString(DUSKWARD_SOURCE_DIR) + "/Tests/Levels/Render/Wall.json", Folder.Write("steps.json", "[" + FString(Case.Steps) + "]"));
    ASSERT_NE(Play.Session, nullptr);
    Play.Step(12);
    const FWorldPose Pose = FWorldPose::Capture(Play.Session->GetWorld());
    const FRenderView View = MakePlayerView(Play.Session->GetWorld(), Pose, Pose, 1.f);
    const TArray<FSceneLight> Lamps = LightsAtTheEye(Play.Gather(), View);
    if (!Case.bShines)
    {
        EXPECT_TRUE(Lamps.empty());
        return;
    }
    ASSERT_EQ(Lamps.Num(), 1);
    const FSceneLight& Lamp = Lamps[0];
    EXPECT_TRUE(Lamp.bSpot);
    EXPECT_TRUE(Lamp.bCastShadows);
    EXPECT_TRUE(Lamp.bOnViewCamera) << "it shines from the eye, so the picture shows its beam";
    EXPECT_FLOAT_EQ(Lamp.Radius, Play.PlayerFloat("LightRange"));
    EXPECT_FLOAT_EQ(Lamp.OuterConeDegrees, Play.PlayerFloat("LightConeAngle"));
    EXPECT_GT((Lamp.Direction | View.Rotation.Vector()), 0.999f) << "it points where the view looks";
    // Radiance is colour times candela; the lamp's colour has a full red channel. The lamp
    // follows the charge as it was when the graph ticked: within a frame's drain.
    const float Candela = LampIntensity / (4.f * FMath::Pi);
    EXPECT_NEAR(Lamp.Radiance.X, Candela * Case.Strength, Candela / (60.f * LampFadeCharge) * 1.01f);
}

// 12 frames of Firing take 0.2 s of charge.
INSTANTIATE_TEST_SUITE_P(
    Charge, PlayerLamp,
    testing::Values(FLampCase{"NotFiring", "", false, 0.f}, FLampCase{"FullCharge", R"({"at": 0, "input": "Light", "pressed": true})", true, 1.f},
                    FLampCase{"AboveTheFadeCharge",
                              R"({"at": 0, "actor": "Player", "set": "LightRem", "value": 20}, {"at": 0, "input": "Light", "pressed": true})", true, 1.f},
                    FLampCase{"HalfTheFadeCharge",
                              R"({"at": 0, "actor": "Player", "set": "LightRem", "value": 7.7}, {"at": 0, "input": "Light", "pressed": true})", true,
                              7.5f / LampFadeCharge},
                    FLampCase{"FiringWithTheChargeSpent",
                              R"({"at": 0, "actor": "Player", "set": "LightRem", "value": -1}, {"at": 0, "actor": "Player", "set": "Firing", "value": true})",
                              false, 0.f},
                    FLampCase{"Released", R"({"at": 0, "input": "Light", "pressed": true}, {"at": 0.1, "input": "Light", "pressed": false})", false, 0.f}),
    FCaseName());

TEST(PlayerLamp, FollowsTheViewAsItTurns)
{
    FTempFolder Folder("dusk-lamp");
    FLampPlay Play(FString(DUSKWARD_SOURCE_DIR) + "/Tests/Levels/Render/Wall.json",
                   Folder.Write("steps.json", R"([{"at": 0, "input": "Light", "pressed": true}, {"at": 0, "input": "Turn", "axis": 4}])"));
    ASSERT_NE(Play.Session, nullptr);
    Play.Step(15);
    const FWorldPose Pose = FWorldPose::Capture(Play.Session->GetWorld());
    const FRenderView View = MakePlayerView(Play.Session->GetWorld(), Pose, Pose, 1.f);
    ASSERT_GT(View.Rotation.Yaw, 30.f) << "the view turned";
    const TArray<FSceneLight> Lamps = LightsAtTheEye(Play.Gather(), View);
    ASSERT_EQ(Lamps.Num(), 1);
    EXPECT_GT((Lamps[0].Direction | View.Rotation.Vector()), 0.999f);
}

} // namespace
