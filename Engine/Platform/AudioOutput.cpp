/*
 * Mixes short clips into a stereo stream on SDL's audio thread. Open makes the clips and starts
 * the device; Play appends a voice that points into those clips; the device then pulls sound
 * through Callback, which hands the voices to MixVoices. Both threads use the voice list, so Play
 * changes it under the device lock, which SDL also holds around the callback. The clip list has no
 * such protection and must stay unchanged while the device is open.
 */
#include "Platform/AudioOutput.h"
#include "Platform/QuietStandardError.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace
{
// A crowd of sounds at once is noise, not information: the oldest give way.
constexpr int32 MaxVoices = 24;
} // namespace

std::unique_ptr<FAudioOutput> FAudioOutput::Open(FString& OutProblem)
{
    // SDL's own error text says what went wrong; ALSA's chatter is kept off the terminal.
    FQuietStandardError Quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        OutProblem = FString("no sound: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<FAudioOutput> Output(new FAudioOutput);
    // Play indexes Clips by the enum's value, so the order of All must match EGameSound.
    for (EGameSound Sound : FSoundSynth::All) Output->Clips.Add(FSoundSynth::Make(Sound));
    SDL_AudioSpec Wanted{};
    Wanted.freq = FSoundSynth::SampleRate;
    Wanted.format = AUDIO_F32SYS;
    Wanted.channels = 2;
    Wanted.samples = 1024;
    Wanted.callback = &FAudioOutput::Callback;
    Wanted.userdata = Output.get();
    Output->Device = SDL_OpenAudioDevice(nullptr, 0, &Wanted, nullptr, 0);
    if (Output->Device == 0)
    {
        OutProblem = FString("no sound: no audio device (") + SDL_GetError() + ")";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_PauseAudioDevice(Output->Device, 0);
    return Output;
}

FAudioOutput::~FAudioOutput()
{
    if (Device) SDL_CloseAudioDevice(Device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void FAudioOutput::PanGains(float Pan, float Volume, float& OutLeft, float& OutRight)
{
    const float Clamped = std::clamp(Pan, -1.f, 1.f);
    // Maps -1..1 to a quarter circle, so the squares of the gains add up to Volume squared: pan 0
    // gives pi/4 and about 0.707 of Volume on both sides.
    const float Angle = (Clamped + 1.f) * 0.25f * std::numbers::pi_v<float>;
    OutLeft = Volume * std::cos(Angle);
    OutRight = Volume * std::sin(Angle);
}

void FAudioOutput::Play(EGameSound Sound, float Pan, float Volume)
{
    if (!Device || bMutedFlag) return;
    FVoice Voice;
    Voice.Clip = &Clips[size_t(Sound)];
    PanGains(Pan, std::clamp(Volume, 0.f, 1.f), Voice.Left, Voice.Right);
    SDL_LockAudioDevice(Device);
    if (Voices.Num() >= MaxVoices) Voices.erase(Voices.begin());
    Voices.Add(Voice);
    SDL_UnlockAudioDevice(Device);
}

void FAudioOutput::MixVoices(TArray<FVoice>& Voices, float* Stereo, int32 Frames)
{
    for (FVoice& Voice : Voices)
    {
        // The end of a clip can be shorter than the buffer: 7680 samples at Position 7168 leave
        // 512 of 1024 frames to add.
        const size_t Count = std::min(size_t(Frames), Voice.Clip->size() - Voice.Position);
        for (size_t Frame = 0; Frame < Count; ++Frame)
        {
            const float Sample = (*Voice.Clip)[Voice.Position + Frame];
            Stereo[2 * Frame] += Sample * Voice.Left;
            Stereo[2 * Frame + 1] += Sample * Voice.Right;
        }
        Voice.Position += Count;
    }
    std::erase_if(Voices, [](const FVoice& Voice) { return Voice.Position >= Voice.Clip->size(); });
    // Several loud voices at once must not wrap around: a soft limit keeps them in range.
    for (int32 Index = 0; Index < 2 * Frames; ++Index) Stereo[Index] = std::tanh(Stereo[Index]);
}

void FAudioOutput::Callback(void* User, uint8_t* Stream, int Length)
{
    auto* Output = static_cast<FAudioOutput*>(User);
    // MixVoices adds to what the buffer holds, so it has to start as silence.
    std::memset(Stream, 0, size_t(Length));
    const int32 Frames = Length / int32(2 * sizeof(float));
    float* Stereo = reinterpret_cast<float*>(Stream);
    if (Output->bMutedFlag)
    {
        // Voices are dropped, not paused, so unmuting does not resume a half-played clip.
        Output->Voices.clear();
        return;
    }
    MixVoices(Output->Voices, Stereo, Frames);
}
