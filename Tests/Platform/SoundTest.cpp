// The synthesized sounds and the mixer: every clip is audible, bounded and the same each
// time; the mixer places voices left and right and lets finished ones go; the cues come from
// what the game does.
#include "Launch/PlayWindowCues.h"
#include "Platform/AudioOutput.h"
#include "Runtime/World.h"
#include "Support/CaseName.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>

namespace
{
using DuskTests::PrintTo;

struct FClipCase
{
    const char* Name;
    EGameSound Sound;
    float MinSeconds, MaxSeconds;
};
class SoundClips : public testing::TestWithParam<FClipCase>
{
};

TEST_P(SoundClips, AreAudibleBoundedAndRepeatable)
{
    const TArray<float> Clip = FSoundSynth::Make(GetParam().Sound);
    const float Seconds = float(Clip.size()) / float(FSoundSynth::SampleRate);
    EXPECT_GE(Seconds, GetParam().MinSeconds);
    EXPECT_LE(Seconds, GetParam().MaxSeconds);
    float Peak = 0.f;
    double Energy = 0.0;
    for (float Sample : Clip)
    {
        // std::fmax passes over a NaN and returns its other argument, so a broken sample would not
        // show in Peak; the test stops here instead.
        ASSERT_TRUE(std::isfinite(Sample));
        Peak = std::fmax(Peak, std::fabs(Sample));
        Energy += double(Sample) * Sample;
    }
    EXPECT_GT(Peak, 0.1f) << "too faint to hear";
    EXPECT_LE(Peak, 1.f) << "would clip";
    // The root mean square weighs the whole clip, which the peak does not: one spike of 0.5 among
    // 10000 samples of silence passes the peak check, yet gives 0.5 / 100 = 0.005 and fails here.
    EXPECT_GT(std::sqrt(Energy / double(Clip.size())), 0.01) << "mostly silence";
    // It fades out: the last hundredth of a second is near silence, so it never ends in a click.
    for (size_t Index = Clip.size() - FSoundSynth::SampleRate / 100; Index < Clip.size(); ++Index) EXPECT_LT(std::fabs(Clip[Index]), 0.05f);
    EXPECT_EQ(Clip, FSoundSynth::Make(GetParam().Sound));
}

INSTANTIATE_TEST_SUITE_P(Sounds, SoundClips,
                         testing::Values(FClipCase{"Footstep", EGameSound::Footstep, 0.05f, 0.4f},
                                         FClipCase{"SprintStep", EGameSound::SprintStep, 0.05f, 0.4f},
                                         FClipCase{"MonsterCry", EGameSound::MonsterCry, 0.5f, 2.f},
                                         FClipCase{"Hit", EGameSound::Hit, 0.2f, 1.f},
                                         FClipCase{"LightOn", EGameSound::LightOn, 0.03f, 0.3f},
                                         FClipCase{"LightOff", EGameSound::LightOff, 0.03f, 0.3f}),
                         FCaseName());

TEST(SoundMixer, PansVoicesAndDropsThemWhenTheyEnd)
{
    const TArray<float> Clip(100, 0.5f);
    TArray<FAudioOutput::FVoice> Voices;
    // The voice points at the clip and does not own it, so Clip has to outlive Voices. Playback
    // starts at sample 0, and PanGains fills in the two gains: far left at volume 1 gives 1 on the
    // left and 0 on the right.
    FAudioOutput::FVoice Left{&Clip, 0, 0.f, 0.f};
    FAudioOutput::PanGains(-1.f, 1.f, Left.Left, Left.Right);
    Voices.Add(Left);
    // Two floats a frame, left then right: 60 frames take 120 floats, and frame N has its right
    // sample at 2 * N + 1.
    TArray<float> Stereo(2 * 60, 0.f);
    FAudioOutput::MixVoices(Voices, Stereo.data(), 60);
    // The expected value is the tanh of the mixed sum, 0.5 times a gain of 1, or about 0.462; the
    // curve keeps loud sums within -1..1.
    EXPECT_NEAR(Stereo[0], std::tanh(0.5f), 1e-6f);
    EXPECT_NEAR(Stereo[1], 0.f, 1e-6f) << "a sound far left is silent on the right";
    ASSERT_EQ(Voices.size(), 1u);
    EXPECT_EQ(Voices[0].Position, 60u);

    // The second block starts at sample 60 of 100, so 40 samples are left: frames 0 to 39 sound,
    // the rest keep their zeros, and the voice leaves the list within this same call.
    TArray<float> Rest(2 * 60, 0.f);
    FAudioOutput::MixVoices(Voices, Rest.data(), 60);
    EXPECT_TRUE(Voices.empty()) << "the voice ended after its 100 samples";
    EXPECT_NEAR(Rest[2 * 39], std::tanh(0.5f), 1e-6f);
    EXPECT_EQ(Rest[2 * 40], 0.f) << "nothing after the clip's end";
}

TEST(SoundMixer, PanKeepsTheLoudnessWhereverTheSoundIs)
{
    for (float Pan : {-1.f, -0.4f, 0.f, 0.7f, 1.f})
    {
        float Left = 0.f, Right = 0.f;
        FAudioOutput::PanGains(Pan, 0.8f, Left, Right);
        // Equal power: the squares of the two gains add up to the square of the volume, 0.8 * 0.8
        // = 0.64, at each pan.
        EXPECT_NEAR(Left * Left + Right * Right, 0.64f, 1e-5f) << Pan;
        // In the middle the left gain may equal the right one but not fall below it, even by a
        // rounding step.
        EXPECT_EQ(Left >= Right, Pan <= 0.f) << Pan;
    }
}

struct FPlaceCase
{
    const char* Name;
    FVector Source;
    float ViewYaw;
    float MinPan, MaxPan;
};
class SoundPlace : public testing::TestWithParam<FPlaceCase>
{
};
TEST_P(SoundPlace, PansBySideOfTheView)
{
    float Pan = 0.f, Volume = 0.f;
    // The listener stays at the origin, and only the yaw of the view varies: at -90 it faces -Y,
    // so a source on +X is to its right. A source straight overhead is on neither side, and its
    // pan must be exactly 0.
    FPlayWindowCues::Place(GetParam().Source, FVector(0.f, 0.f, 0.f), FRotator(0.f, GetParam().ViewYaw, 0.f), Pan, Volume);
    EXPECT_GE(Pan, GetParam().MinPan);
    EXPECT_LE(Pan, GetParam().MaxPan);
    EXPECT_GT(Volume, 0.f);
}
// The engine's axes: X forward at yaw 0, Y to the right.
INSTANTIATE_TEST_SUITE_P(Sides, SoundPlace,
                         testing::Values(FPlaceCase{"Ahead", FVector(500.f, 0.f, 0.f), 0.f, -0.01f, 0.01f},
                                         FPlaceCase{"Right", FVector(0.f, 500.f, 0.f), 0.f, 0.99f, 1.f},
                                         FPlaceCase{"Left", FVector(0.f, -500.f, 0.f), 0.f, -1.f, -0.99f},
                                         FPlaceCase{"RightAfterTurningLeft", FVector(500.f, 0.f, 0.f), -90.f, 0.99f, 1.f},
                                         FPlaceCase{"Overhead", FVector(0.f, 0.f, 300.f), 0.f, 0.f, 0.f}),
                         FCaseName());

TEST(SoundPlace, AFarSoundIsFainter)
{
    float Pan = 0.f, Near = 0.f, Far = 0.f;
    FPlayWindowCues::Place(FVector(200.f, 0.f, 0.f), FVector(0.f, 0.f, 0.f), FRotator(), Pan, Near);
    FPlayWindowCues::Place(FVector(4000.f, 0.f, 0.f), FVector(0.f, 0.f, 0.f), FRotator(), Pan, Far);
    EXPECT_LT(Far, Near * 0.5f);
}

FJson StateEvent(const char* Actor, const char* State)
{
    FJson Event = FJson::object();
    Event["event"] = "state";
    Event["actor"] = Actor;
    Event["state"] = State;
    return Event;
}

TEST(SoundCues, AMonsterCriesWhenAChaseStartsAndNotWhenItGoesOn)
{
    FPlayWindowSettings Settings;
    // Only the run is listed as a chase state, yet going from it to the wait must not end the
    // chase, while going to Wander does.
    Settings.ChaseStates = {"Agro::Run to Player"};
    FPlayWindowCues Cues(Settings);
    // Nothing takes the cries between the steps, so the count is a running total over both
    // monsters.
    const auto CriesAfter = [&](const char* Actor, const char* State) {
        Cues.OnEvent(StateEvent(Actor, State));
        return Cues.PendingCryCount();
    };
    EXPECT_EQ(CriesAfter("M0", "Wander"), 0);
    EXPECT_EQ(CriesAfter("M0", "Agro::Run to Player"), 1) << "the chase starts";
    EXPECT_EQ(CriesAfter("M0", "Agro::Wait to Hit Player"), 1);
    EXPECT_EQ(CriesAfter("M0", "Agro::Run to Player"), 1) << "still the same chase";
    EXPECT_EQ(CriesAfter("M1", "Agro::Run to Player"), 2) << "a monster first seen chasing cries too";
    EXPECT_EQ(CriesAfter("M0", "Wander"), 2);
    EXPECT_EQ(CriesAfter("M0", "Agro::Run to Player"), 3) << "a new chase";
}
} // namespace

namespace
{
/// A play headless with the window's cues listening, as the window runs them; which sounds came.
struct FCuePlayCase
{
    const char* Name;
    const char* Level;
    /// A script of steps, or empty for none.
    const char* Script;
    int32 Frames;
    // A sound in neither list is not judged: the sprinting case, for one, says nothing about plain
    // footsteps.
    TArray<EGameSound> Heard;
    TArray<EGameSound> NotHeard;
};

class SoundCuesInPlay : public testing::TestWithParam<FCuePlayCase>
{
};

TEST_P(SoundCuesInPlay, FollowWhatTheGameDoes)
{
    const FCuePlayCase& Case = GetParam();
    FTempFolder Folder("duskward-cues");
    // Fixes what std::rand gives, before anything is loaded, so that a play drawing on it goes the
    // same way each run.
    std::srand(1);
    FSessionOptions Options;
    Options.LevelFile = FString(DUSKWARD_SOURCE_DIR) + "/" + Case.Level;
    Options.bPlayCompanionScript = false;
    if (*Case.Script) Options.ScriptFile = Folder.Write("play.script.json", Case.Script);
    FLoadProblems Problems;
    const FPlayWindowSettings Settings = FPlayWindowSettings::Load(Problems);
    std::unique_ptr<FGameSession> Session = FGameSession::Load(Options, Problems);
    // The settings and the session report into the same Problems, so trouble with either stops the
    // test here, before a null session could be used.
    ASSERT_TRUE(Session && Problems.IsEmpty()) << Problems.ToString();
    ASSERT_TRUE(Session->Start());
    FPlayWindowCues Cues(Settings);
    std::set<EGameSound> Sounds;
    for (int32 Frame = 0; Frame < Case.Frames && !Session->HasEnded(); ++Frame)
    {
        ASSERT_TRUE(Session->RunFrame(Cues));
        // The order matters: RunFrame is given Cues as its listener, Observe then looks at the
        // session as that frame left it, and TakeCues collects what has come up so far. The set
        // keeps which sounds came, not how often.
        Cues.Observe(*Session, Session->GetWorld().GetDeltaSeconds());
        for (const FSoundCue& Cue : Cues.TakeCues()) Sounds.insert(Cue.Sound);
    }
    for (EGameSound Sound : Case.Heard) EXPECT_TRUE(Sounds.count(Sound)) << "not heard: sound " << int(Sound);
    for (EGameSound Sound : Case.NotHeard) EXPECT_FALSE(Sounds.count(Sound)) << "heard: sound " << int(Sound);
}

const char* const Walk = R"([{"at": 0.1, "input": "MoveForward", "axis": 1}])";
const char* const Run = R"([{"at": 0.1, "input": "MoveForward", "axis": 1}, {"at": 0.1, "input": "Sprint", "pressed": true}])";
// At 60 frames a second the release at 0.6 falls near frame 36, so the 60 frames of its case take
// in both clicks.
const char* const LightOnAndOff = R"([{"at": 0.2, "input": "Light", "pressed": true}, {"at": 0.6, "input": "Light", "pressed": false}])";

INSTANTIATE_TEST_SUITE_P(
    Plays, SoundCuesInPlay,
    testing::Values(
        FCuePlayCase{"StandingStillIsQuiet", "Content/Maps/Default.json", "", 120, {}, {EGameSound::Footstep, EGameSound::SprintStep, EGameSound::Hit, EGameSound::LightOn}},
        FCuePlayCase{"WalkingSoundsSteps", "Content/Maps/Default.json", Walk, 120, {EGameSound::Footstep}, {EGameSound::SprintStep}},
        FCuePlayCase{"SprintingSoundsRunningSteps", "Content/Maps/Default.json", Run, 120, {EGameSound::SprintStep}, {}},
        FCuePlayCase{"TheLightClicksOnAndOff", "Content/Maps/Default.json", LightOnAndOff, 60, {EGameSound::LightOn, EGameSound::LightOff}, {}},
        FCuePlayCase{"AMonsterCriesAndHits", "Tests/Levels/Content/PlayerDies.json", "", 400, {EGameSound::MonsterCry, EGameSound::Hit}, {}}),
    FCaseName());
} // namespace
