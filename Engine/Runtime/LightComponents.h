#pragma once
// Light components: the lights the window's renderer draws with. Headless runs draw nothing;
// lights change no game state and take no part in collision or ticking.
//
// Units, as the platform's lights use them:
// - Intensity: luminous power in lumens, as if the light shone all round (a spot light shows
//   the part of it inside its cone, so narrowing a cone keeps its brightness). A 100 W bulb
//   gives about 1700 lumens; the lit surface's illuminance falls with the square of distance.
// - AttenuationRadius: world units (cm); the light reaches no further, fading smoothly to
//   nothing at that distance.
// - LightColor: 8-bit sRGB channels, 0-255 each (alpha unused).
// - InnerConeAngle, OuterConeAngle: half angles of a spot light's cone in degrees, measured
//   from its forward axis; full brightness inside the inner angle, none past the outer.
#include "CoreUObject/ClassReflection.h"
#include "Runtime/SceneComponent.h"

/// A colour of four 8-bit channels (0-255), reflected as "R", "G", "B", "A".
struct FColor
{
    int32 R = 255;
    int32 G = 255;
    int32 B = 255;
    int32 A = 255;
};
UScriptStruct* StaticStruct_Color();
template <> struct TReflectedStruct<FColor>
{
    static UScriptStruct* Get() { return StaticStruct_Color(); }
};

/// What a light gives: shared by the light components and the placeable light actors.
struct FLightSettings
{
    float Intensity = 5000.f;
    FColor LightColor;
    float AttenuationRadius = 1000.f;
    /// Spot lights only.
    float InnerConeAngle = 0.f;
    float OuterConeAngle = 44.f;
    /// Whether the light's shadows are drawn (the renderer draws a spot light's).
    bool bCastShadows = false;
};

/// The problems a light's settings have, each as "Property: WHAT" (none for a sound light).
void CheckLightSettings(const FLightSettings& Settings, bool bSpot, TArray<FString>& OutProblems);

class ULightComponent : public USceneComponent
{
    DECLARE_CLASS(ULightComponent, USceneComponent)
public:
    ULightComponent();
    explicit ULightComponent(const FObjectInitializer& ObjectInitializer);

    /// The light's settings: its own, or those of the light actor it belongs to.
    FLightSettings& GetSettings() { return *Settings; }
    const FLightSettings& GetSettings() const { return *Settings; }
    /// Makes the component give Shared's settings (a light actor's reflected ones), which
    /// must live as long as the component.
    void UseSettings(FLightSettings& Shared) { Settings = &Shared; }

    /// Whether the light shines at all; a hidden light is not drawn.
    bool IsVisible() const { return bVisible; }
    void SetVisibility(bool bNewVisibility) { bVisible = bNewVisibility; }
    /// Whether the light is a cone (a spot light) rather than shining all round.
    virtual bool IsSpot() const { return false; }

private:
    FLightSettings OwnSettings;
    FLightSettings* Settings = &OwnSettings;
    bool bVisible = true;
};

/// A light that shines all round from a point.
class UPointLightComponent : public ULightComponent
{
    DECLARE_CLASS(UPointLightComponent, ULightComponent)
public:
    UPointLightComponent();
    explicit UPointLightComponent(const FObjectInitializer& ObjectInitializer);
};

/// A light that shines in a cone along its forward axis.
class USpotLightComponent : public UPointLightComponent
{
    DECLARE_CLASS(USpotLightComponent, UPointLightComponent)
public:
    USpotLightComponent();
    explicit USpotLightComponent(const FObjectInitializer& ObjectInitializer);
    bool IsSpot() const override { return true; }
};
