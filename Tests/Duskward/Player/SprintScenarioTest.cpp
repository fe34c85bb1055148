// A headless play of Levels/SprintCycle.json through the `duskward` program, driven only by
// its script's "input" steps: the player walks, holds "Sprint" until the charge runs out,
// walks through the exhaustion (still holding it, then not), and sprints again. The trace's
// samples must show the two gaits' speeds and the sprint cycle of the shipped character.
#include "Launch/DuskwardProcess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
struct FSample
{
    float Time;
    float Speed;
    float Z;
    // The charge and the two exhaustion values come from the trace's debug section, while
    // bTryingToSprint comes from the reflected properties.
    float SprintRem;
    bool bCanSprint;
    float ExhaustionEndTime;
    bool bTryingToSprint;
};

struct FScenario
{
    FProcessResult Run;
    std::vector<FSample> Samples;
    std::vector<FJson> Inputs;
    /// The reflected class of the player's pawn in every sample.
    std::vector<FString> PlayerClasses;
};

const FString SprintCycleLevel = SourceFile("Tests/Duskward/Player/Levels/SprintCycle.json");

// Runs the program on the first call and keeps the parsed result, so the tests that read it share
// one run and each can also be run alone.
const FScenario& Play()
{
    static const FScenario Scenario = [] {
        FScenario Result;
        // Consecutive samples lie 0.25 seconds apart, which is why a rate of one unit a second
        // appears below as 0.25 per sample.
        Result.Run = RunDuskward("run " + SprintCycleLevel + " --seconds 13 --sample 15 --trace -");
        for (const FJson& Event : ParseLines(Result.Run.Out))
        {
            if (Event["event"] == "input") Result.Inputs.push_back(Event);
            if (Event["event"] != "sample") continue;
            const FJson& Player = Event["actors"]["Player"];
            Result.PlayerClasses.push_back(Player["class"].get<FString>());
            const FJson& Velocity = Player["velocity"];
            // The values must stand in the order of FSample's fields. The speed leaves out the
            // vertical velocity, so a small drop or rise does not count as walking.
            Result.Samples.push_back({Event["time"].get<float>(), std::hypot(Velocity[0].get<float>(), Velocity[1].get<float>()),
                                      Player["location"][2].get<float>(), Player["debug"]["SprintRem"].get<float>(),
                                      Player["debug"]["CanSprint"].get<bool>(), Player["debug"]["ExhaustionEndTime"].get<float>(),
                                      Player["properties"]["TryingToSprint"].get<bool>()});
        }
        return Result;
    }();
    return Scenario;
}

// Returns copies of the samples in a half-open range: From is included and To is not.
std::vector<FSample> Between(float From, float To)
{
    std::vector<FSample> Found;
    for (const FSample& Sample : Play().Samples)
        if (Sample.Time >= From && Sample.Time < To) Found.push_back(Sample);
    return Found;
}

// The movement component's maximum; walking is PercentWalk (one half) of it.
constexpr float RunSpeed = 600.f;
constexpr float WalkSpeed = 300.f;

TEST(SprintScenario, PlaysTheWholeScriptThroughTheInputSteps)
{
    const FScenario& Scenario = Play();
    ASSERT_EQ(Scenario.Run.ExitCode, 0) << Scenario.Run.Err;
    // Has to be an ASSERT, because the lines below index up to the fourth input.
    ASSERT_EQ(Scenario.Inputs.size(), 4u);
    EXPECT_EQ(Scenario.Inputs[0]["input"], "MoveForward");
    EXPECT_EQ(Scenario.Inputs[0]["axis"], 1.0);
    EXPECT_EQ(Scenario.Inputs[1]["input"], "Sprint");
    EXPECT_EQ(Scenario.Inputs[1]["pressed"], true);
    EXPECT_EQ(Scenario.Inputs[2]["pressed"], false);
    EXPECT_EQ(Scenario.Inputs[3]["pressed"], true);
    ASSERT_GT(Scenario.Samples.size(), 40u);
    for (const FString& Class : Scenario.PlayerClasses) EXPECT_EQ(Class, "FirstPersonCharacter_C") << "the shipped character Blueprint";
    for (const FSample& Sample : Between(0.5f, 13.f)) EXPECT_NEAR(Sample.Z, 90.f, 1.f) << "walks on the floor at " << Sample.Time;
}

TEST(SprintScenario, WalksAtHalfTheMaximumBeforeSprinting)
{
    // Sprint goes down at about 2 seconds, so this window holds only steady walking with an
    // untouched charge.
    const std::vector<FSample> Walk = Between(1.f, 2.f);
    ASSERT_FALSE(Walk.empty());
    for (const FSample& Sample : Walk)
    {
        EXPECT_NEAR(Sample.Speed, WalkSpeed, 0.01f * WalkSpeed) << "at " << Sample.Time;
        EXPECT_FALSE(Sample.bTryingToSprint);
        EXPECT_FLOAT_EQ(Sample.SprintRem, 5.f) << "full charge from the start of play";
    }
}

TEST(SprintScenario, RunsNearTheMaximumWhileTheChargeDrains)
{
    // Sprinting lasts from about 2 to 7 seconds. The window leaves half a second for the speed to
    // rise and closes before the charge is spent.
    const std::vector<FSample> Run = Between(2.5f, 6.9f);
    ASSERT_GT(Run.size(), 10u);
    for (size_t Index = 0; Index < Run.size(); ++Index)
    {
        SCOPED_TRACE(Run[Index].Time);
        EXPECT_NEAR(Run[Index].Speed, RunSpeed, 0.01f * RunSpeed);
        EXPECT_TRUE(Run[Index].bCanSprint);
        if (Index > 0)
        {
            EXPECT_NEAR(Run[Index - 1].SprintRem - Run[Index].SprintRem, 0.25f, 1e-3f) << "one unit a second";
        }
    }
}

TEST(SprintScenario, AnEmptyChargeForcesWalkingUntilTheExhaustionEnds)
{
    // Points into the samples kept by Play, which live until the program ends, so it stays valid
    // after the loop.
    const FSample* First = nullptr;
    for (const FSample& Sample : Play().Samples)
        if (!Sample.bCanSprint && !First) First = &Sample;
    ASSERT_NE(First, nullptr) << "the charge ran out";
    // A five-second charge, started at 2 s, is spent at 7 s; the exhaustion lasts 3 s.
    const float EndTime = First->ExhaustionEndTime;
    EXPECT_NEAR(EndTime, 10.f, 0.05f);
    // The end time minus the 3 second penalty is the moment the exhaustion began, about 7 seconds,
    // and the first sample to show it must be later.
    EXPECT_GT(First->Time, EndTime - 3.f);
    // The window goes on past the end of the exhaustion at about 10 seconds. From there to 11 the
    // character may sprint again but walks, because Sprint is no longer held.
    for (const FSample& Sample : Between(7.25f, 11.f))
    {
        SCOPED_TRACE(Sample.Time);
        EXPECT_NEAR(Sample.Speed, WalkSpeed, 0.01f * WalkSpeed) << "walks, held Sprint or not";
        EXPECT_EQ(Sample.bCanSprint, Sample.Time > EndTime) << "strictly after the end";
        EXPECT_EQ(Sample.ExhaustionEndTime, EndTime);
    }
    // Stops at the end of the exhaustion, so each pair compared lies inside it. The difference is
    // the later sample minus the earlier one, the reverse of the drain check.
    const std::vector<FSample> Exhausted = Between(7.25f, EndTime);
    for (size_t Index = 1; Index < Exhausted.size(); ++Index)
        EXPECT_NEAR(Exhausted[Index].SprintRem - Exhausted[Index - 1].SprintRem, 0.25f, 1e-3f) << "regenerates while exhausted";
}

TEST(SprintScenario, SprintsAgainOnceRecovered)
{
    const std::vector<FSample> Again = Between(11.25f, 13.f);
    ASSERT_GT(Again.size(), 4u);
    // About four seconds of recovery, from 7 to 11, give back about 4 units at one a second. The
    // new sprint has taken a little by the first sample, so the value falls between 3 and 5.
    EXPECT_GT(Again.front().SprintRem, 3.f) << "recovered charge, not a full one";
    EXPECT_LT(Again.front().SprintRem, 5.f);
    for (size_t Index = 0; Index < Again.size(); ++Index)
    {
        SCOPED_TRACE(Again[Index].Time);
        EXPECT_NEAR(Again[Index].Speed, RunSpeed, 0.01f * RunSpeed);
        EXPECT_TRUE(Again[Index].bCanSprint);
        if (Index > 0)
        {
            // Only the direction is checked here; RunsNearTheMaximumWhileTheChargeDrains measures
            // the rate.
            EXPECT_LT(Again[Index].SprintRem, Again[Index - 1].SprintRem);
        }
    }
}

TEST(SprintScenario, TheSameScriptGivesTheSameTrace)
{
    // Starts a second process instead of using the kept result. The whole output text is compared,
    // so any difference in a number, an event or their order fails.
    const FProcessResult Again = RunDuskward("run " + SprintCycleLevel + " --seconds 13 --sample 15 --trace -");
    EXPECT_EQ(Again.Out, Play().Run.Out);
}
} // namespace
