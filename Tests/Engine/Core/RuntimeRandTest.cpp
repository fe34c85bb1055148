// The C runtime's rand as the game platform computes it: state = state x 214013 + 2531011
// (mod 2^32), value = (state >> 16) & 0x7FFF, from state 1 when never seeded, one stream
// per world.
#include "Core/RuntimeRand.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

namespace
{
struct FDraw
{
    uint32 StateAfter;
    int32 Value;
};

// Worked out from the formula, one line per draw from state 1:
//   1 x 214013 + 2531011 = 2745024, and 2745024 >> 16 = 41 (41 x 65536 = 2686976);
//   2745024 x 214013 + 2531011 = 587473569123 = 136 x 2^32 + 3357800067, >> 16 = 51235,
//   and 51235 & 0x7FFF = 18467; and so on.
constexpr FDraw FirstDrawsFromStateOne[] = {
    {2745024u, 41},     {3357800067u, 18467}, {415139642u, 6334},   {3884216597u, 26500}, {3403800452u, 19169},
    {1030492215u, 15724}, {752224798u, 11478}, {1924036713u, 29358}, {1766988168u, 26962}, {3750785579u, 24464},
};
} // namespace

TEST(RuntimeRand, AnUnseededStreamGivesThePlatformsFirstValues)
{
    FRuntimeRand Rand;
    EXPECT_EQ(Rand.GetState(), 1u);
    for (const FDraw& Draw : FirstDrawsFromStateOne)
    {
        SCOPED_TRACE(Draw.Value);
        EXPECT_EQ(Rand.Rand(), Draw.Value);
        EXPECT_EQ(Rand.GetState(), Draw.StateAfter);
    }
}

TEST(RuntimeRand, ValuesKeepFifteenBitsWhenTheStateWrapsAround)
{
    struct FCase
    {
        uint32 Seed;
        int32 Value;
    };
    // Bit 31 of the new state is set in each of these; the value drops it.
    //   0xFFFFFFFF: (2^32 - 1) x 214013 + 2531011 = 2316998 (mod 2^32), >> 16 = 35.
    //   0x80000000: 2^31 x 214013 = 2^31 (mod 2^32), + 2531011 = 2150014659, >> 16 = 32806 -> 38.
    //   2: 428026 + 2531011 = 2959037, >> 16 = 45.
    const FCase Cases[] = {{0xFFFFFFFFu, 35}, {0x80000000u, 38}, {2u, 45}, {1u, 41}, {0u, 38}};
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Seed);
        FRuntimeRand Rand;
        Rand.Seed(Case.Seed);
        const int32 Value = Rand.Rand();
        EXPECT_EQ(Value, Case.Value);
        EXPECT_GE(Value, 0);
        EXPECT_LE(Value, FRuntimeRand::MaxValue);
    }
}

TEST(RuntimeRand, EachWorldHasItsOwnStreamFromStateOne)
{
    FTestWorld First;
    First->GetRuntimeRand().Rand();
    First->GetRuntimeRand().Rand();
    FTestWorld Second;
    EXPECT_EQ(Second->GetRuntimeRand().Rand(), 41) << "a new world starts unseeded, whatever another drew";
    EXPECT_EQ(First->GetRuntimeRand().Rand(), 6334) << "and drawing from it leaves the first world's stream alone";
}
