#include "Runtime/LightActors.h"
#include "CoreUObject/ObjectInitializer.h"

namespace
{
constexpr uint64 LightFlags = CPF_Edit | CPF_BlueprintVisible | CPF_PlainData;
}

IMPLEMENT_ENGINE_CLASS(APointLight, "PointLight", "Engine", WithInitializer, CLASS_Native,
    Desc.Properties
        .Float("Intensity", MEMBER_OFFSET(APointLight, Light.Intensity), LightFlags)
        .Struct("LightColor", MEMBER_OFFSET(APointLight, Light.LightColor), CPF_Edit | CPF_BlueprintVisible, &StaticStruct_Color)
        .Float("AttenuationRadius", MEMBER_OFFSET(APointLight, Light.AttenuationRadius), LightFlags)
        .Bool("bCastShadows", BOOL_SETTER(APointLight, Light.bCastShadows), LightFlags);)
IMPLEMENT_ENGINE_CLASS(ASpotLight, "SpotLight", "Engine", WithInitializer, CLASS_Native,
    Desc.Properties
        .Float("InnerConeAngle", MEMBER_OFFSET(ASpotLight, Light.InnerConeAngle), LightFlags)
        .Float("OuterConeAngle", MEMBER_OFFSET(ASpotLight, Light.OuterConeAngle), LightFlags);)

APointLight::APointLight() : APointLight(FObjectInitializer::Get()) {}
APointLight::APointLight(const FObjectInitializer& ObjectInitializer)
    : APointLight(ObjectInitializer, [](APointLight& Self) -> ULightComponent* {
          return Self.CreateDefaultSubobject<UPointLightComponent>("LightComponent0");
      })
{
}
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
    CheckLightSettings(Light, LightComponent->IsSpot(), OutProblems);
}

ASpotLight::ASpotLight() : ASpotLight(FObjectInitializer::Get()) {}
ASpotLight::ASpotLight(const FObjectInitializer& ObjectInitializer)
    : APointLight(ObjectInitializer, [](APointLight& Self) -> ULightComponent* {
          return Self.CreateDefaultSubobject<USpotLightComponent>("LightComponent0");
      })
{
}
