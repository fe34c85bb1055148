#pragma once
// FAudioOutput: the window's sound through SDL's audio: the synthesized clips, played as
// voices mixed into one stereo stream, each placed left or right by its pan. Without an
// audio device it opens nothing and every call is ignored; muting keeps the device open.
#include "Platform/SoundSynth.h"

#include <atomic>
#include <memory>
#include <cstdint>

class FAudioOutput
{
public:
    /// Opens the default device; OutProblem says why there is no sound when it cannot.
    static std::unique_ptr<FAudioOutput> Open(FString& OutProblem);
    ~FAudioOutput();
    FAudioOutput(const FAudioOutput&) = delete;
    FAudioOutput& operator=(const FAudioOutput&) = delete;

    /// Starts a sound. Pan -1 is all left, 1 all right; Volume 0..1.
    void Play(EGameSound Sound, float Pan, float Volume);
    void SetMuted(bool bMuted) { bMutedFlag = bMuted; }
    bool IsMuted() const { return bMutedFlag; }

    /// Adds the voices into Stereo (interleaved left, right), advancing them; voices that
    /// end are dropped. The device's callback calls it; tests call it directly.
    struct FVoice
    {
        const TArray<float>* Clip = nullptr;
        size_t Position = 0;
        float Left = 0.f, Right = 0.f;
    };
    static void MixVoices(TArray<FVoice>& Voices, float* Stereo, int32 Frames);
    /// Equal-power gains for a pan from -1 (left) to 1 (right).
    static void PanGains(float Pan, float Volume, float& OutLeft, float& OutRight);

private:
    FAudioOutput() = default;
    static void Callback(void* User, uint8_t* Stream, int Length);

    uint32_t Device = 0;
    TArray<TArray<float>> Clips;
    TArray<FVoice> Voices;
    std::atomic<bool> bMutedFlag{false};
};
