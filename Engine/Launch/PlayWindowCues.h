#pragma once
// FPlayWindowCues: what the window plays as sound, read off the game as it runs: footsteps
// while the player walks and runs, a monster's cry as it starts a chase, the player's hits,
// the light switching on and off. Each cue has a place in the world, which sets its pan
// (left or right of the view) and its loudness (fainter with distance).
#include "Launch/GameSession.h"
#include "Launch/PlayWindowSettings.h"
#include "Platform/SoundSynth.h"

struct FSoundCue
{
    EGameSound Sound;
    FVector Location;
};

class FPlayWindowCues : public FSessionListener
{
public:
    explicit FPlayWindowCues(const FPlayWindowSettings& InSettings) : Settings(InSettings) {}

    /// Behaviour states: a monster that enters a chase state from another kind of state cries.
    void OnEvent(const FJson& Event) override;
    /// Looks at the world after a frame of DeltaSeconds: footsteps, hits, the light.
    void Observe(const FGameSession& Session, float DeltaSeconds);
    /// The cues since the last call.
    TArray<FSoundCue> TakeCues();
    /// Monsters whose cry waits for the next Observe.
    int32 PendingCryCount() const { return PendingCries.Num(); }
    /// Forgets what it saw (a restarted play).
    void Reset();

    /// Horizontal speed above which steps sound as running (the character walks at half its
    /// top speed).
    static constexpr float RunningSpeed = 450.f;
    /// Units walked and run per footstep.
    static constexpr float WalkStride = 120.f;
    static constexpr float RunStride = 170.f;

    /// Pan (-1 left .. 1 right) and volume (0..1) of a sound at Source heard from a view.
    static void Place(const FVector& Source, const FVector& ViewLocation, const FRotator& ViewRotation, float& OutPan, float& OutVolume);

private:
    const FPlayWindowSettings& Settings;
    TMap<FString, FString> LastStates;
    /// Monsters that started a chase this frame, by trace name.
    TArray<FString> PendingCries;
    TArray<FSoundCue> Cues;
    float Walked = 0.f;
    std::optional<float> LastHealth;
    std::optional<bool> LastLightOn;
};
