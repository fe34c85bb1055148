// The player's lamp as it is seen: a spot light carried on the first-person camera, shining
// while the player is Firing, with the reach (LightRange) and half angle (LightConeAngle) of
// the light that hurts monsters (MonsterLightPain), so what looks lit is what is lit. It
// casts shadows. As the charge runs low it fades: at full strength while LightRem is at least
// LampFadeCharge seconds, then dimming in proportion to what is left, out at 0. Only the
// window draws it; it changes nothing in the game. Its brightness and fade are the graph's
// own, not Blueprint variables, so that traces (which list every variable) stay as they were.
#include "GraphSupport.h"

#include "Assets/ContentGraphRegistry.h"
#include "Core/Math.h"
#include "Runtime/GameFramework/CameraComponent.h"
#include "Runtime/LightComponents.h"

#include <memory>

namespace
{
using namespace DuskwardGraphs;

/// Held a little right of and below the eye, as a hand holds a torch, so that the shadows it
/// casts can be seen beside what casts them.
const FVector LampOffset(0.f, 18.f, -14.f);
/// The inner, full-strength part of the cone, as a share of its half angle.
constexpr float InnerConeShare = 0.7f;
/// A strong torch: 10,000 lumens in a narrow cone lights a wall 10 m off without blinding close up.
constexpr float LampIntensity = 10000.f;
/// Seconds of charge below which the lamp dims in proportion.
constexpr float LampFadeCharge = 15.f;
/// A warm white: a torch's incandescent bulb.
const FColor LampColor{255, 236, 204, 255};

class FPlayerLampGraph : public FActorGraph
{
public:
    void ReceiveBeginPlay(AActor& Self) override
    {
        FString Problem;
        UCameraComponent* Camera = FindFirstPersonCamera(Self);
        const bool bBound = Firing.Bind(Self, "Firing", true, Problem) && LightRem.Bind(Self, "LightRem", false, Problem) &&
                            LightRange.Bind(Self, "LightRange", false, Problem) &&
                            LightConeAngle.Bind(Self, "LightConeAngle", false, Problem);
        if (bBound && !Camera) Problem = Self.GetName() + " has no first-person camera";
        if (!bBound || !Camera) return ReportDisabledGraph("PlayerLamp", Self, Problem);
        Lamp = Self.CreateDefaultSubobject<USpotLightComponent>("PlayerLamp");
        Lamp->AttachTo(Camera);
        Lamp->RelativeLocation = LampOffset;
        FLightSettings& Settings = Lamp->GetSettings();
        Settings.LightColor = LampColor;
        Settings.bCastShadows = true;
        Follow(Self);
    }
    void ReceiveTick(AActor& Self, float DeltaSeconds) override
    {
        (void)DeltaSeconds;
        if (Lamp) Follow(Self);
    }

private:
    void Follow(const AActor& Self)
    {
        FLightSettings& Settings = Lamp->GetSettings();
        Settings.AttenuationRadius = LightRange.GetFloat(Self);
        Settings.OuterConeAngle = LightConeAngle.GetFloat(Self);
        Settings.InnerConeAngle = Settings.OuterConeAngle * InnerConeShare;
        const float Strength = FMath::Clamp(LightRem.GetFloat(Self) / LampFadeCharge, 0.f, 1.f);
        Settings.Intensity = LampIntensity * Strength;
        Lamp->SetVisibility(Firing.GetBool(Self) && Settings.Intensity > 0.f);
    }

    USpotLightComponent* Lamp = nullptr;
    FActorVariable Firing;
    FActorVariable LightRem;
    FActorVariable LightRange;
    FActorVariable LightConeAngle;
};

const FContentGraphRegistrant RegisterPlayerLamp("PlayerLamp", [] { return std::make_unique<FPlayerLampGraph>(); });
} // namespace
