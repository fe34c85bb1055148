// The ray spans' first tests against the spans themselves: a start StartsInsideUprightCapsule
// calls inside must be one every span CapsuleSpan gives from it holds (Enter <= 0 <= Leave),
// for any move, since ExactSweep hands such sweeps to the band sweep without working the
// spans out. Starts are drawn about the capsule's surface (a few ulps to a few millimetres
// either side, on the wall, about the rims and on the round ends), with moves of every
// kind: any way, level (no vertical part), straight up or down, along one axis, and moves
// of a micrometre to tens of metres.
#include "Runtime/Physics/RaySpans.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>

namespace
{
using namespace DuskPhysics;

FVec Scaled(const FVec& V, double By) { return {V.X * By, V.Y * By, V.Z * By}; }

TEST(RaySpans, AStartInsideAnUprightCapsuleBeginsEverySpanAtOrBeforeIt)
{
    std::mt19937 Random(5527);
    std::uniform_real_distribution<double> Unit(0.0, 1.0), Signed(-1.0, 1.0);
    int Inside = 0, InsideAtTheSurface = 0, Outside = 0, OnTheEnds = 0;
    for (int Case = 0; Case < 40000; ++Case)
    {
        const double Radius = 0.05 + Unit(Random), HalfHeight = Case % 9 == 0 ? 0.0 : Unit(Random);
        // How far off the surface: a few ulps, a micrometre, a few millimetres, either side.
        const int Offness = Case % 4;
        const double Off = Offness == 0 ? Signed(Random) * 1.e-15 : Offness == 1 ? Signed(Random) * 1.e-6 : Offness == 2 ? Signed(Random) * 3.e-3 : 0.0;
        const double Angle = Unit(Random) * 6.283185307179586;
        FVec From;
        if (Case % 3 == 0)
        {
            // About a round end (or the rim where it meets the wall).
            const double Up = Case % 6 == 0 ? Unit(Random) : 0.0;
            const double Across = std::sqrt(1.0 - Up * Up);
            const double Side = Signed(Random) < 0 ? -1.0 : 1.0;
            From = {std::cos(Angle) * Across * (Radius + Off), std::sin(Angle) * Across * (Radius + Off), Side * (HalfHeight + Up * (Radius + Off))};
            ++OnTheEnds;
        }
        else
        {
            // About the wall, at any height along it, now and then exactly at a rim's height.
            const double Z = Case % 5 == 0 ? (Signed(Random) < 0 ? -HalfHeight : HalfHeight) : Signed(Random) * HalfHeight;
            From = {std::cos(Angle) * (Radius + Off), std::sin(Angle) * (Radius + Off), Z};
        }
        FVec Move{Signed(Random), Signed(Random), Signed(Random)};
        switch (Case % 5)
        {
        case 1: Move.Z = 0; break;
        case 2: Move.X = Move.Y = 0; break;
        case 3: Move = {Case % 2 ? Move.X : 0.0, Case % 2 ? 0.0 : Move.Y, 0.0}; break;
        default: break;
        }
        Move = Scaled(Move, std::pow(10.0, Signed(Random) * 6.0 - 1.0));
        const std::string Where = "case " + std::to_string(Case);
        if (!StartsInsideUprightCapsule(From, Radius, HalfHeight))
        {
            ++Outside;
            continue;
        }
        ++Inside;
        if (std::fabs(Off) < 1.e-5) ++InsideAtTheSurface;
        const std::optional<FSpan> Span = CapsuleSpan(From, Move, 2, Radius, HalfHeight);
        ASSERT_TRUE(Span.has_value()) << Where;
        EXPECT_LE(Span->Enter, 0.0) << Where;
        EXPECT_GE(Span->Leave, 0.0) << Where;
    }
    // Starts of each kind were met: inside, a hair inside, outside, about the ends.
    EXPECT_GT(Inside, 5000);
    EXPECT_GT(InsideAtTheSurface, 2000);
    EXPECT_GT(Outside, 5000);
    EXPECT_GT(OnTheEnds, 5000);
}

// Just outside, the first test says nothing: a start a hair beyond the wall, moving away,
// has no span that holds it, so calling it inside would hand a plain miss to the band sweep.
TEST(RaySpans, AStartJustOutsideAnUprightCapsuleIsNotCalledInside)
{
    struct FCase
    {
        const char* Name;
        FVec From;
        double Radius, HalfHeight;
    };
    const FCase Cases[] = {
        {"beyond the wall", {0.5 + 1.e-12, 0.0, 0.2}, 0.5, 0.4},
        {"beyond the wall on a slant", {0.3, 0.4 + 1.e-12, -0.3}, 0.5, 0.4},
        {"beyond the wall at the top rim's height", {0.0, -0.5 - 1.e-12, 0.4}, 0.5, 0.4},
        {"on the wall", {0.5, 0.0, 0.0}, 0.5, 0.4},
    };
    for (const FCase& Case : Cases) EXPECT_FALSE(StartsInsideUprightCapsule(Case.From, Case.Radius, Case.HalfHeight)) << Case.Name;
}

// Where the ray is inside a capsule, without the normal (CapsuleReach), is CapsuleSpan's
// entry and exit bit for bit, or nothing where it gives nothing: capsules up each axis, of no
// height or tall, rays through, past, grazing, starting inside, standing still, level and
// along the axis. Both kinds of answer were met, and entries through the wall and the ends.
TEST(RaySpans, TheReachOfACapsuleIsItsSpanWithoutTheNormal)
{
    std::mt19937 Random(8231);
    std::uniform_real_distribution<double> Unit(0.0, 1.0), Signed(-1.0, 1.0);
    int Spans = 0, None = 0, ThroughTheEnds = 0, ThroughTheWall = 0;
    for (int Case = 0; Case < 30000; ++Case)
    {
        const int Up = Case % 3;
        const double Radius = 0.02 + Unit(Random), HalfHeight = Case % 7 == 0 ? 0.0 : Unit(Random) * 1.5;
        FVec From{Signed(Random) * 3.0, Signed(Random) * 3.0, Signed(Random) * 3.0};
        FVec Move{Signed(Random) * 6.0, Signed(Random) * 6.0, Signed(Random) * 6.0};
        switch (Case % 6)
        {
        case 1: Move[Up] = 0; break;
        case 2: Move[(Up + 1) % 3] = Move[(Up + 2) % 3] = 0; break;
        case 3: Move = {}; break;
        case 4: From = Scaled(From, 0.1); break;
        default: break;
        }
        const std::optional<FSpan> Span = CapsuleSpan(From, Move, Up, Radius, HalfHeight);
        const std::optional<FSpan> Reach = CapsuleReach(From, Move, Up, Radius, HalfHeight);
        const std::string Where = "case " + std::to_string(Case);
        ASSERT_EQ(Span.has_value(), Reach.has_value()) << Where;
        if (!Span)
        {
            ++None;
            continue;
        }
        ++Spans;
        EXPECT_EQ(std::memcmp(&Span->Enter, &Reach->Enter, sizeof(double)), 0) << Where;
        EXPECT_EQ(std::memcmp(&Span->Leave, &Reach->Leave, sizeof(double)), 0) << Where;
        if (Span->Enter > 0 && Span->Enter < 1)
            ++(std::fabs(From[Up] + Move[Up] * Span->Enter) > HalfHeight + 1.e-9 ? ThroughTheEnds : ThroughTheWall);
    }
    EXPECT_GT(Spans, 5000);
    EXPECT_GT(None, 5000);
    EXPECT_GT(ThroughTheEnds, 100);
    EXPECT_GT(ThroughTheWall, 100);
}
} // namespace
