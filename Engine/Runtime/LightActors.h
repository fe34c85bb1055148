#pragma once
// Lights a level places: "PointLight" shines all round, "SpotLight" in a cone along its
// rotation's forward axis. A lamp is seen only by what it lights: the renderer draws no body
// for it. The reflected properties are the light's settings, in the units of
// LightComponents.h:
//   Intensity          lumens (default 5000)
//   AttenuationRadius  world units, cm (default 1000)
//   LightColor         {"R", "G", "B", "A"}, 0-255 each (default white)
//   bCastShadows       whether its shadows are drawn (default off)
// and for spot lights
//   InnerConeAngle     degrees from the axis at full brightness (default 0)
//   OuterConeAngle     degrees from the axis where the light ends (default 44, at most 80)
// All editable anywhere and readable and writable from Blueprints.
#include "Runtime/Actor.h"
#include "Runtime/LightComponents.h"

class APointLight : public AActor
{
    DECLARE_CLASS(APointLight, AActor)
public:
    APointLight();
    explicit APointLight(const FObjectInitializer& ObjectInitializer);

    /// The light's root, giving the settings below.
    ULightComponent* LightComponent = nullptr;
    /// The reflected settings.
    FLightSettings Light;

    /// Settings out of range (a negative intensity, a colour channel past 255, ...).
    void CheckForErrors(TArray<FString>& OutProblems) const override;

protected:
    /// For the spot light: builds the given light component as the root.
    APointLight(const FObjectInitializer& ObjectInitializer, ULightComponent* (*MakeComponent)(APointLight&));
};

class ASpotLight : public APointLight
{
    DECLARE_CLASS(ASpotLight, APointLight)
public:
    ASpotLight();
    explicit ASpotLight(const FObjectInitializer& ObjectInitializer);
};
