#pragma once
// APostProcessVolume: post-process settings for the view inside its box, or everywhere when
// unbound. Headless runs render nothing; the settings are still kept, written and traced,
// and a renderer reads them through EncompassesPoint and Settings.
#include "CoreUObject/ClassReflection.h"
#include "Runtime/Actor.h"
#include "Runtime/ShapeComponents.h"

/// The post-process settings a volume carries. Each setting takes effect only while its
/// override switch is on; otherwise the view keeps the engine's value.
struct FPostProcessSettings
{
    bool bOverride_VignetteIntensity = false;
    /// Darkening of the screen's edges: 0 none, 1 strong.
    float VignetteIntensity = 0.4f;
};

/// The reflected form of FPostProcessSettings ("bOverride_VignetteIntensity", "VignetteIntensity").
UScriptStruct* StaticStruct_PostProcessSettings();
template <> struct TReflectedStruct<FPostProcessSettings>
{
    static UScriptStruct* Get() { return StaticStruct_PostProcessSettings(); }
};

class APostProcessVolume : public AActor
{
    DECLARE_CLASS(APostProcessVolume, AActor)
public:
    APostProcessVolume();
    explicit APostProcessVolume(const FObjectInitializer& ObjectInitializer);

    /// The volume's extent; it blocks and overlaps nothing. Levels size it with "extent".
    UBoxComponent* Box = nullptr;
    /// Editable anywhere, Blueprint read/write.
    FPostProcessSettings Settings;
    /// When set the settings apply everywhere, whatever the box. Editable anywhere.
    bool bUnbound = false;

    /// Whether a view at Point (world units) is inside the volume.
    bool EncompassesPoint(const FVector& Point) const;
};
