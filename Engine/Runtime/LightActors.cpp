/*
 * Publishes the light settings as reflected properties and builds each light actor around one
 * light component. The actor owns the FLightSettings and the component is pointed at that same
 * struct, so a value set on the actor is what the component gives, with nothing to copy across.
 * Both classes share one constructor path and differ in the component they ask for.
 */
#include "Runtime/LightActors.h"
#include "CoreUObject/ClassReflection.h"
#include "CoreUObject/ObjectInitializer.h"

namespace
{
constexpr uint64 LightFlags = CPF_Edit | CPF_BlueprintVisible | CPF_PlainData;
}

IMPLEMENT_REFLECTED_CLASS(APointLight, EnginePackage)
{
    Desc.ConfigName = "Engine";
    Desc.ClassFlags = CLASS_Native;
    Desc.Property<&APointLight::Light, &FLightSettings::Intensity>("Intensity", LightFlags);
    Desc.Property<&APointLight::Light, &FLightSettings::LightColor>("LightColor", CPF_Edit | CPF_BlueprintVisible);
    Desc.Property<&APointLight::Light, &FLightSettings::AttenuationRadius>("AttenuationRadius", LightFlags);
    Desc.Property<&APointLight::Light, &FLightSettings::bCastShadows>("bCastShadows", LightFlags);
}
IMPLEMENT_REFLECTED_CLASS(ASpotLight, EnginePackage)
{
    Desc.ConfigName = "Engine";
    Desc.ClassFlags = CLASS_Native;
    // The cone angles are added to the settings APointLight registers, on the same inherited Light
    // member.
    Desc.Property<&ASpotLight::Light, &FLightSettings::InnerConeAngle>("InnerConeAngle", LightFlags);
    Desc.Property<&ASpotLight::Light, &FLightSettings::OuterConeAngle>("OuterConeAngle", LightFlags);
}

APointLight::APointLight() : APointLight(FObjectInitializer::Get()) {}
APointLight::APointLight(const FObjectInitializer& ObjectInitializer)
    : APointLight(ObjectInitializer, [](APointLight& Self) -> ULightComponent* {
          return Self.CreateDefaultSubobject<UPointLightComponent>("LightComponent0");
      })
{
}
// The maker is passed in as a function because a virtual call made here would not reach
// ASpotLight, whose part is not constructed yet.
APointLight::APointLight(const FObjectInitializer& ObjectInitializer, ULightComponent* (*MakeComponent)(APointLight&))
    : AActor(ObjectInitializer)
{
    LightComponent = MakeComponent(*this);
    LightComponent->UseSettings(Light);
    RootComponent = LightComponent;
}

void APointLight::CheckForErrors(TArray<FString>& OutProblems) const
{
    Super::CheckForErrors(OutProblems);
    // The component's kind decides whether the cone angles are checked, so this one override
    // serves both actors.
    CheckLightSettings(Light, LightComponent->IsSpot(), OutProblems);
}

ASpotLight::ASpotLight() : ASpotLight(FObjectInitializer::Get()) {}
ASpotLight::ASpotLight(const FObjectInitializer& ObjectInitializer)
    : APointLight(ObjectInitializer, [](APointLight& Self) -> ULightComponent* {
          return Self.CreateDefaultSubobject<USpotLightComponent>("LightComponent0");
      })
{
}

static const TClassQueue<APointLight, ASpotLight> QueuedClasses;
