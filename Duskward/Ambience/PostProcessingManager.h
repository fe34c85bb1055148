#pragma once
// APostProcessingManager: ties the screen's vignette to the player's health. Every frame it
// writes the vignette intensity of the post-process volume PPVol from the player's health:
// 0.003 for each whole point below 100, and from 34 points below on a slow pulse of
// amplitude 0.05 and period 2 pi seconds of game time on top.
#include "Runtime/Actor.h"

class ADuskwardCharacter;
class APostProcessVolume;

class APostProcessingManager : public AActor
{
    DECLARE_CLASS(APostProcessingManager, AActor)
public:
    APostProcessingManager();

    /// The volume whose vignette intensity the manager writes; set on the placed instance
    /// (editable anywhere, Blueprint read/write). Without one the manager does nothing.
    APostProcessVolume* PPVol;

private:
    /// The player's character, looked up once at start of play. Held weakly: once the
    /// character is gone the manager leaves the volume as it last wrote it.
    TWeakObjectPtr<ADuskwardCharacter> Player;

public:
    /// Start of play: finds the player's character (player 0).
    void BeginPlay() override;
    /// Rewrites the volume's vignette intensity from the player's health.
    void Tick(float DeltaSeconds) override;
    /// A level check: no volume, or a volume whose vignette override is off, shows nothing.
    void CheckForWarnings(TArray<FString>& OutProblems) const override;

    /// The intensity for a health value at a game time (seconds), in the arithmetic the
    /// game fixes: whole points (truncated toward zero), two single-precision products,
    /// a strict test against 0.1 in double precision, the single-precision sine widened
    /// to double, scaled and added in double, and the sum rounded to single precision.
    static float ComputeVignetteIntensity(float Health, float GameTimeSeconds);
};
