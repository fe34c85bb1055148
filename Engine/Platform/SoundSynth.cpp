/*
 * Computes the game's sound clips sample by sample. Make picks a recipe: Thump for steps and
 * blows, Cry for the monster, Click for the light. A recipe starts from a silent buffer of the
 * wanted length and fills it with a waveform times an envelope times a gain, with time taken from
 * the sample index. No state outlives a call.
 */
#include "Platform/SoundSynth.h"

#include <cmath>
#include <cstdint>
#include <numbers>

namespace
{
constexpr float Tau = 2.f * std::numbers::pi_v<float>;

/// A small fixed-seed noise source (xorshift), so the clips never depend on the C library.
class FNoise
{
public:
    // The seed must not be 0: a State of 0 stays 0 under the shifts in Next.
    explicit FNoise(uint32_t Seed) : State(Seed) {}
    float Next()
    {
        State ^= State << 13;
        State ^= State >> 17;
        State ^= State << 5;
        return float(State) / 2147483648.f - 1.f;
    }

private:
    uint32_t State;
};

TArray<float> Silence(float Seconds) { return TArray<float>(size_t(Seconds * float(FSoundSynth::SampleRate)), 0.f); }

/// Noise through a one-pole low-pass (Brightness 0..1) under a fast-attack, exponential-decay
/// envelope, plus a low sine thump: a footstep or a blow.
TArray<float> Thump(float Seconds, float Brightness, float ThumpHz, float Decay, float Gain, uint32_t Seed)
{
    TArray<float> Out = Silence(Seconds);
    FNoise Noise(Seed);
    float Filtered = 0.f;
    for (int32 Index = 0; Index < Out.Num(); ++Index)
    {
        const float T = float(Index) / float(FSoundSynth::SampleRate);
        const float Envelope = std::fmin(1.f, T / 0.004f) * std::exp(-T * Decay);
        // Moves Filtered a fraction of the way to the new noise value: 1 would pass the noise
        // unchanged, smaller values dull it.
        Filtered += Brightness * (Noise.Next() - Filtered);
        const float Body = std::sin(Tau * ThumpHz * T) * std::exp(-T * Decay * 0.6f);
        // The weights sum to 1.3, so a sample stays within 1.3 times Gain: 0.91 for the loudest
        // recipe, Hit at 0.7.
        Out[size_t(Index)] = Gain * Envelope * (0.6f * Filtered + 0.7f * Body);
    }
    return Out;
}

TArray<float> Cry()
{
    TArray<float> Out = Silence(1.1f);
    FNoise Noise(7);
    float Phase = 0.f;
    for (int32 Index = 0; Index < Out.Num(); ++Index)
    {
        const float T = float(Index) / float(FSoundSynth::SampleRate);
        // Falls from 420 Hz to 180 Hz with a wobble, a raw sawtooth roughened by noise.
        const float Pitch = 420.f - 240.f * (T / 1.1f) + 18.f * std::sin(Tau * 7.f * T);
        // The pitch changes over time, so the phase is summed step by step, in cycles; sampling
        // the wave at Pitch times T would sound a different frequency.
        Phase += Pitch / float(FSoundSynth::SampleRate);
        Phase -= std::floor(Phase);
        const float Saw = 2.f * Phase - 1.f;
        // Fades in over 0.08 s and out over the last 0.3 s, so the cry ends near 0.
        const float Envelope = std::fmin(1.f, T / 0.08f) * std::fmin(1.f, (1.1f - T) / 0.3f);
        Out[size_t(Index)] = 0.45f * Envelope * (0.8f * Saw + 0.2f * Noise.Next());
    }
    return Out;
}

TArray<float> Click(bool bRising)
{
    TArray<float> Out = Silence(0.09f);
    float Phase = 0.f;
    for (int32 Index = 0; Index < Out.Num(); ++Index)
    {
        const float T = float(Index) / float(FSoundSynth::SampleRate);
        const float Progress = T / 0.09f;
        const float Pitch = bRising ? 900.f + 900.f * Progress : 1800.f - 900.f * Progress;
        Phase += Pitch / float(FSoundSynth::SampleRate);
        const float Envelope = std::fmin(1.f, T / 0.002f) * std::exp(-T * 45.f);
        Out[size_t(Index)] = 0.35f * Envelope * std::sin(Tau * Phase);
    }
    return Out;
}
} // namespace

TArray<float> FSoundSynth::Make(EGameSound Sound)
{
    switch (Sound)
    {
    case EGameSound::Footstep: return Thump(0.16f, 0.25f, 70.f, 38.f, 0.35f, 11);
    case EGameSound::SprintStep: return Thump(0.14f, 0.5f, 85.f, 42.f, 0.5f, 23);
    case EGameSound::MonsterCry: return Cry();
    case EGameSound::Hit: return Thump(0.45f, 0.7f, 55.f, 9.f, 0.7f, 31);
    case EGameSound::LightOn: return Click(true);
    case EGameSound::LightOff: return Click(false);
    }
    // Reached only for a value outside the enum's names; the clip is then empty.
    return {};
}
