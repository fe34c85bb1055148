#pragma once
// The game's sounds, synthesized when the window starts so that no sample files ship:
// short mono clips at FSoundSynth::SampleRate, samples from -1 to 1. Each is made from a
// fixed seed, so the same sound is the same every time.
#include "Core/CoreMinimal.h"

enum class EGameSound : uint8
{
    /// A soft step on concrete.
    Footstep,
    /// A harder, brighter step while running.
    SprintStep,
    /// A monster's cry as it starts a chase: a falling, wavering howl.
    MonsterCry,
    /// The player being hit: a low thud under a burst of noise.
    Hit,
    /// The light clicking on (rising) and off (falling).
    LightOn,
    LightOff,
};

namespace FSoundSynth
{
constexpr int32 SampleRate = 48000;
/// Every sound in the order of EGameSound.
constexpr EGameSound All[] = {EGameSound::Footstep, EGameSound::SprintStep, EGameSound::MonsterCry,
                              EGameSound::Hit, EGameSound::LightOn, EGameSound::LightOff};
TArray<float> Make(EGameSound Sound);
} // namespace FSoundSynth
