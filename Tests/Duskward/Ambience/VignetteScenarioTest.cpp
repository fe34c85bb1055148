// A headless play of Levels/VignetteUnderAttack.json through the `duskward` program: a
// monster in contact hits the player twice (100, 80, 60 health) and then lets go; the
// player is the game's own character class, whose health does not regenerate. Every
// frame's trace sample must show the volume's vignette steady while the player has 67 or
// more health and pulsing with amplitude 0.05 and period 2 pi seconds below that.
#include "Ambience/PostProcessingManager.h"
#include "Launch/DuskwardProcess.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <map>
#include <numbers>

namespace
{
struct FSample
{
    int64 Frame;
    float Time;
    float Health;
    float Intensity;
};

struct FPlay
{
    FProcessResult Run;
    std::vector<FSample> Samples;
};

FPlay PlayUnderAttack(double Seconds)
{
    FPlay Play;
    Play.Run = RunDuskward("run " + SourceFile("Tests/Duskward/Ambience/Levels/VignetteUnderAttack.json") + " --seconds " + std::to_string(Seconds) +
                           " --trace - --sample 1");
    for (const FJson& Event : ParseLines(Play.Run.Out))
    {
        if (Event["event"] != "sample") continue;
        const FJson& Actors = Event["actors"];
        // Numbers in the trace read back as the very same 32-bit values.
        Play.Samples.push_back({Event["frame"].get<int64>(), Event["time"].get<float>(), Actors["Player"]["properties"]["Health"].get<float>(),
                                Actors["Volume"]["properties"]["VignetteIntensity"].get<float>()});
    }
    return Play;
}

TEST(VignetteScenario, SteadyAboveSixtySevenHealthAndPulsingBelowIt)
{
    const FPlay Play = PlayUnderAttack(14.0);
    ASSERT_EQ(Play.Run.ExitCode, 0) << Play.Run.Err;
    ASSERT_EQ(Play.Samples.size(), 14u * 60u) << "one sample a frame";

    // The health the samples go through, in order: two hits and nothing else.
    std::vector<float> Phases;
    for (const FSample& Sample : Play.Samples)
        if (Phases.empty() || Phases.back() != Sample.Health) Phases.push_back(Sample.Health);
    ASSERT_EQ(Phases, (std::vector<float>{100.f, 80.f, 60.f}));

    std::map<float, std::vector<const FSample*>> ByHealth;
    for (const FSample& Sample : Play.Samples)
    {
        // The manager reads the health after the monster's hit in the same frame.
        EXPECT_EQ(std::bit_cast<uint32>(Sample.Intensity), std::bit_cast<uint32>(APostProcessingManager::ComputeVignetteIntensity(Sample.Health, Sample.Time)))
            << "frame " << Sample.Frame;
        ByHealth[Sample.Health].push_back(&Sample);
    }

    // Steady at and above 67: one value for the whole stretch.
    for (const float Health : {100.f, 80.f})
        for (const FSample* Sample : ByHealth[Health])
            EXPECT_EQ(Sample->Intensity, ByHealth[Health].front()->Intensity) << "health " << Health << ", frame " << Sample->Frame;
    EXPECT_EQ(ByHealth[100.f].front()->Intensity, 0.f);
    EXPECT_NEAR(ByHealth[80.f].front()->Intensity, 0.06f, 1e-7f);

    // Below 67: 0.12 + 0.05 sin t for over eleven seconds, more than one whole period.
    const std::vector<const FSample*>& Low = ByHealth[60.f];
    ASSERT_GT(Low.back()->Time - Low.front()->Time, 2.f * std::numbers::pi_v<float>);
    float Lowest = 1.f, Highest = -1.f;
    for (const FSample* Sample : Low)
    {
        Lowest = std::min(Lowest, Sample->Intensity);
        Highest = std::max(Highest, Sample->Intensity);
    }
    EXPECT_NEAR(Highest, 0.17f, 1e-4f);
    EXPECT_NEAR(Lowest, 0.07f, 1e-4f);
    // 377 frames are 6.2833 s, a whisker over 2 pi: the value comes back; half as many
    // frames later it sits on the other side of 0.12.
    for (size_t Index = 0; Index + 377 < Low.size(); Index += 50)
    {
        EXPECT_NEAR(Low[Index + 377]->Intensity, Low[Index]->Intensity, 2e-5f) << "frame " << Low[Index]->Frame;
        EXPECT_NEAR(Low[Index + 188]->Intensity - 0.12f, -(Low[Index]->Intensity - 0.12f), 5e-4f) << "frame " << Low[Index]->Frame;
    }
}
} // namespace
