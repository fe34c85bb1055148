#include "Ambience/PostProcessingManager.h"

#include "DuskwardModule.h"
#include "Player/DuskwardCharacter.h"
#include "Runtime/GameFramework/GameplayStatics.h"
#include "Runtime/PostProcessVolume.h"
#include "Runtime/World.h"

#include <cmath>
#include <limits>

IMPLEMENT_REFLECTED_CLASS(APostProcessingManager, DuskwardPackage)
{
    Desc.ClassFlags = DuskwardExportedClassFlags;
    REFLECT_PROPERTY(PPVol, CPF_EditAnywhere | CPF_BlueprintReadWrite | CPF_PlainData);
}

namespace
{
/// The vignette is nil at this many points of health and above.
constexpr int64 FullHealthPoints = 100;
/// Each point of health below full adds this fraction of the darkening.
constexpr float FractionPerPoint = 0.01f;
/// Intensity at 0 health before the pulse: the darkest the health alone makes it.
constexpr float DarkeningAtNoHealth = 0.3f;
/// Above this intensity (compared in double precision) the vignette pulses.
constexpr double PulseThreshold = 0.1;
/// Height of the pulse: the sine of the game time, scaled by this in double precision.
constexpr double PulseAmplitude = 0.05;

/// Whole points of health, truncated toward zero. Values no 32-bit integer holds cannot
/// come from play; they saturate (and NaN counts as 0) instead of being undefined.
int64 WholePoints(float Health)
{
    if (std::isnan(Health)) return 0;
    constexpr float Lowest = -2147483648.f; // -2^31, exact in a float
    if (Health < Lowest) return std::numeric_limits<int32>::min();
    if (Health >= -Lowest) return std::numeric_limits<int32>::max();
    return static_cast<int32>(Health);
}
} // namespace

APostProcessingManager::APostProcessingManager() { PrimaryActorTick.bCanEverTick = true; }

void APostProcessingManager::BeginPlay()
{
    Super::BeginPlay();
    Player = Cast<ADuskwardCharacter>(UGameplayStatics::GetPlayerCharacter(this, 0));
}

void APostProcessingManager::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    const ADuskwardCharacter* Character = Player.Get();
    if (!PPVol || !Character) return;
    PPVol->Settings.VignetteIntensity = ComputeVignetteIntensity(Character->Health, UGameplayStatics::GetTimeSeconds(this));
}

void APostProcessingManager::CheckForWarnings(TArray<FString>& OutProblems) const
{
    Super::CheckForWarnings(OutProblems);
    if (!PPVol) OutProblems.Add("PPVol is not set: the manager has no volume, so no vignette shows");
    else if (!PPVol->Settings.bOverride_VignetteIntensity)
        OutProblems.Add("the volume \"" + PPVol->GetName() + "\" has bOverride_VignetteIntensity off: its vignette does not show");
}

float APostProcessingManager::ComputeVignetteIntensity(float Health, float GameTimeSeconds)
{
    // 64-bit so that even a saturated count leaves 100 - h defined; in play it is tiny.
    const int64 PointsBelowFull = FullHealthPoints - WholePoints(Health);
    float Intensity = static_cast<float>(PointsBelowFull);
    Intensity = Intensity * FractionPerPoint;
    Intensity = Intensity * DarkeningAtNoHealth;
    if (static_cast<double>(Intensity) > PulseThreshold)
    {
        const float Pulse = std::sin(GameTimeSeconds);
        Intensity = static_cast<float>(static_cast<double>(Pulse) * PulseAmplitude + static_cast<double>(Intensity));
    }
    return Intensity;
}
