/*
 * Describes FColor to the reflection system, checks light settings and registers the three light
 * component classes. CheckLightSettings takes a bare FLightSettings, so the same rules serve
 * whoever holds the settings, a component or an actor. It only reports: no value is clamped or
 * changed.
 */
#include "Runtime/LightComponents.h"
#include "CoreUObject/ClassReflection.h"
#include "CoreUObject/ObjectInitializer.h"

UScriptStruct* StaticStruct_Color()
{
    // Built by the first call and kept for the life of the program, so every caller gets the same
    // pointer.
    static UScriptStruct* Struct = [] {
        auto* Built = new UScriptStruct("Color", "FColor", sizeof(FColor));
        constexpr uint64 Flags = CPF_Edit | CPF_BlueprintVisible | CPF_PlainData;
        FPropertyListBuilder(sizeof(FColor))
            .Int("R", MEMBER_OFFSET(FColor, R), Flags)
            .Int("G", MEMBER_OFFSET(FColor, G), Flags)
            .Int("B", MEMBER_OFFSET(FColor, B), Flags)
            .Int("A", MEMBER_OFFSET(FColor, A), Flags)
            .CreateIn(Built);
        // Linked after the four properties are in place, since linking works over the finished
        // property list.
        Built->StaticLink();
        return Built;
    }();
    return Struct;
}

void CheckLightSettings(const FLightSettings& Settings, bool bSpot, TArray<FString>& OutProblems)
{
    if (Settings.Intensity < 0.f) OutProblems.Add("Intensity: a light cannot give less than 0 lumens");
    if (Settings.AttenuationRadius <= 0.f) OutProblems.Add("AttenuationRadius: the light must reach further than 0 units");
    const FColor& Color = Settings.LightColor;
    // Each bad channel gets its own message: R = 300 and G = -1 add two, while 0 and 255 both
    // pass.
    for (const auto& [Channel, Value] : {std::pair{"R", Color.R}, {"G", Color.G}, {"B", Color.B}, {"A", Color.A}})
        if (Value < 0 || Value > 255) OutProblems.Add(FString("LightColor.") + Channel + ": a channel runs from 0 to 255");
    // Cone angles mean nothing for an all-round light, so they are not looked at.
    if (!bSpot) return;
    if (Settings.OuterConeAngle <= 0.f || Settings.OuterConeAngle > 80.f)
        OutProblems.Add("OuterConeAngle: the cone's half angle must be more than 0 and at most 80 degrees");
    // Compared with the outer angle as given, even if that was just reported: outer 90 with inner
    // 85 adds only the outer message, outer 44 with inner 50 only this one.
    if (Settings.InnerConeAngle < 0.f || Settings.InnerConeAngle > Settings.OuterConeAngle)
        OutProblems.Add("InnerConeAngle: the inner half angle runs from 0 to the outer one");
}

IMPLEMENT_REFLECTED_CLASS(ULightComponent, EnginePackage)
{
    Desc.ConfigName = "Engine";
    Desc.ClassFlags = CLASS_Native;
}
IMPLEMENT_REFLECTED_CLASS(UPointLightComponent, EnginePackage)
{
    Desc.ConfigName = "Engine";
    Desc.ClassFlags = CLASS_Native;
}
IMPLEMENT_REFLECTED_CLASS(USpotLightComponent, EnginePackage)
{
    Desc.ConfigName = "Engine";
    Desc.ClassFlags = CLASS_Native;
}

ULightComponent::ULightComponent() : ULightComponent(FObjectInitializer::Get()) {}
ULightComponent::ULightComponent(const FObjectInitializer& ObjectInitializer) : USceneComponent(ObjectInitializer) {}

UPointLightComponent::UPointLightComponent() : UPointLightComponent(FObjectInitializer::Get()) {}
UPointLightComponent::UPointLightComponent(const FObjectInitializer& ObjectInitializer) : ULightComponent(ObjectInitializer) {}

USpotLightComponent::USpotLightComponent() : USpotLightComponent(FObjectInitializer::Get()) {}
USpotLightComponent::USpotLightComponent(const FObjectInitializer& ObjectInitializer) : UPointLightComponent(ObjectInitializer) {}

static const TClassQueue<ULightComponent, UPointLightComponent, USpotLightComponent> QueuedClasses;
