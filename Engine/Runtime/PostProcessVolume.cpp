/*
 * Describes the vignette settings and the volume class to the reflection system, and answers
 * whether a point lies in a volume's region. The struct descriptor is built on first request and
 * shared from then on. The constructor makes the box the root component, so placing or turning the
 * actor places or turns the region that EncompassesPoint tests.
 */
#include "Runtime/PostProcessVolume.h"
#include "CoreUObject/ClassReflection.h"
#include "CoreUObject/ObjectInitializer.h"

UScriptStruct* StaticStruct_PostProcessSettings()
{
    static UScriptStruct* Struct = [] {
        auto* Built = new UScriptStruct("PostProcessSettings", "FPostProcessSettings", sizeof(FPostProcessSettings));
        constexpr uint64 Flags = CPF_Edit | CPF_BlueprintVisible | CPF_PlainData;
        FPropertyListBuilder(sizeof(FPostProcessSettings))
            .Bool("bOverride_VignetteIntensity", BOOL_SETTER(FPostProcessSettings, bOverride_VignetteIntensity), Flags)
            .Float("VignetteIntensity", MEMBER_OFFSET(FPostProcessSettings, VignetteIntensity), Flags)
            .CreateIn(Built);
        Built->StaticLink();
        return Built;
    }();
    return Struct;
}

IMPLEMENT_REFLECTED_CLASS(APostProcessVolume, EnginePackage)
{
    Desc.ConfigName = "Engine";
    Desc.ClassFlags = CLASS_Native;
    REFLECT_PROPERTY(Settings, CPF_Edit | CPF_BlueprintVisible);
    REFLECT_PROPERTY(bUnbound, CPF_Edit | CPF_BlueprintVisible | CPF_PlainData);
}

APostProcessVolume::APostProcessVolume() : APostProcessVolume(FObjectInitializer::Get()) {}
APostProcessVolume::APostProcessVolume(const FObjectInitializer& ObjectInitializer) : AActor(ObjectInitializer)
{
    Box = CreateDefaultSubobject<UBoxComponent>("Box");
    // The volume only describes a region: characters, traces and projectiles pass through it.
    Box->BodyInstance.SetCollisionProfileName("NoCollision");
    RootComponent = Box;
}

bool APostProcessVolume::EncompassesPoint(const FVector& Point) const
{
    if (bUnbound) return true;
    // Undoing the box's rotation reduces the test to one comparison per axis. With an unrotated
    // box at X = 100 and Extent.X = 50, a point at X = 150 gives Local.X = 50 and still counts as
    // inside.
    const FVector Local = Box->GetComponentRotation().UnrotateVector(Point - Box->GetComponentLocation());
    const FVector& Extent = Box->BoxExtent;
    return FMath::Abs(Local.X) <= Extent.X && FMath::Abs(Local.Y) <= Extent.Y && FMath::Abs(Local.Z) <= Extent.Z;
}

static const TClassQueue<APostProcessVolume> QueuedClasses;
