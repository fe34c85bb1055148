// The sight tests the content graphs share, with what they remember from one frame to the
// next: the cone test's cosine and the clear line's list of actors left out. Each is checked
// against its plain form (IsWithinCone, a query made afresh) on the same arguments.
#include "../../../Content/Scripts/GraphSupport.h"

#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>

namespace
{
using namespace DuskwardGraphs;

TEST(GraphCone, AgreesWithThePlainConeTestAsTheAngleChangesAndRepeats)
{
    // Angles repeat in runs (a Blueprint's number read every frame) and change between runs,
    // to values whose bits differ but whose cosines may not (0 and -0, 360 and 0), and to a NaN.
    const float Angles[] = {60.f, 60.f, 20.f, 0.f, -0.f, 90.f, 180.f, 360.f, -45.f, 1e-30f, std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::infinity(), 60.f, 59.99999f};
    std::mt19937 Random(7);
    std::uniform_real_distribution<float> Coordinate(-2000.f, 2000.f);
    std::uniform_real_distribution<float> Unit(-1.f, 1.f);
    FConeTest Cone;
    int32 Inside = 0, Outside = 0;
    for (int32 Round = 0; Round < 400; ++Round)
        for (const float Angle : Angles)
        {
            const FVector Origin(Coordinate(Random), Coordinate(Random), 100.f);
            const FVector Forward = FVector(Unit(Random), Unit(Random), Unit(Random) * 0.2f).GetSafeNormal();
            // Every fourth target sits on the origin itself, which counts as inside.
            const FVector Target = Round % 4 == 0 ? Origin : FVector(Coordinate(Random), Coordinate(Random), Coordinate(Random) * 0.1f);
            const float Range = Round % 3 == 0 ? 1500.f : 3000.f;
            const bool bPlain = IsWithinCone(Origin, Forward, Target, Range, Angle);
            ASSERT_EQ(Cone.IsWithin(Origin, Forward, Target, Range, Angle), bPlain) << "round " << Round << ", angle " << Angle;
            (bPlain ? Inside : Outside) += 1;
        }
    EXPECT_GT(Inside, 100) << "targets inside a cone were met";
    EXPECT_GT(Outside, 100) << "targets outside were met";
}

/// The same float, NaNs alike when both are NaN (of any payload).
bool SameFloat(float A, float B) { return std::bit_cast<uint32>(A) == std::bit_cast<uint32>(B) || (std::isnan(A) && std::isnan(B)); }

TEST(GraphForward, IsTheRotationsVectorBitForBit)
{
    // Pitches of +0 and -0 (the shortcut) among others, yaws of every size and sign.
    const float Pitches[] = {0.f, -0.f, 1e-30f, -1e-30f, 10.f, -89.9f, 90.f, 180.f, 360.f, std::numeric_limits<float>::quiet_NaN()};
    std::mt19937 Random(11);
    std::uniform_real_distribution<float> Yaw(-720.f, 720.f);
    int32 WithoutPitch = 0;
    for (int32 Round = 0; Round < 500; ++Round)
        for (const float Pitch : Pitches)
        {
            float Turn = Yaw(Random);
            if (Round == 0) Turn = -0.f;
            if (Round == 1) Turn = 0.f;
            if (Round == 2) Turn = 1e6f;
            if (Round == 3) Turn = std::numeric_limits<float>::infinity();
            const FRotator Rotation(Pitch, Turn, Yaw(Random));
            const FVector Expected = Rotation.Vector();
            const FVector Got = ForwardOf(Rotation);
            ASSERT_TRUE(SameFloat(Got.X, Expected.X) && SameFloat(Got.Y, Expected.Y) && SameFloat(Got.Z, Expected.Z))
                << "pitch " << Pitch << ", yaw " << Turn << ": " << Got.ToString() << " against " << Expected.ToString();
            WithoutPitch += Pitch == 0.f;
        }
    EXPECT_GT(WithoutPitch, 0) << "rotations without pitch were met";
    EXPECT_TRUE(std::signbit(ForwardOf(FRotator(-0.f, 30.f, 0.f)).Z)) << "a pitch of -0 faces along -0";
}

/// Two thin walls across the X axis at x 100 and 200, which a line from x 0 to x 400 meets,
/// and a box off to the side that it does not.
class GraphClearLine : public testing::Test
{
protected:
    FTestWorld W;
    AStaticBox* First = W.SpawnBox({100.f, 0.f, 100.f}, {5.f, 200.f, 200.f}, "First");
    AStaticBox* Second = W.SpawnBox({200.f, 0.f, 100.f}, {5.f, 200.f, 200.f}, "Second");
    AStaticBox* Aside = W.SpawnBox({200.f, 1000.f, 100.f}, {5.f, 200.f, 200.f}, "Aside");
};

TEST_F(GraphClearLine, LeavesOutTheActorsOfEachCallAsAQueryMadeAfresh)
{
    W.BeginPlay();
    const FVector From(0.f, 0.f, 100.f), To(400.f, 0.f, 100.f);
    const AActor* A = First;
    const AActor* B = Second;
    const AActor* C = Aside;
    // Pairs in turn, repeated and changed: both walls left out (clear), one of them with none
    // or the box aside (blocked), swapped, the same actor twice, none at all.
    const std::pair<const AActor*, const AActor*> Pairs[] = {
        {A, B}, {A, B}, {A, nullptr}, {A, B}, {A, C}, {B, A}, {B, C}, {nullptr, nullptr}, {A, B}, {nullptr, B},
        {nullptr, A}, {B, A}, {A, A}, {C, C}, {A, B}, {C, B}, {C, A}, {B, A}, {B, B}, {nullptr, nullptr},
    };
    FClearLineQuery Kept;
    int32 Clear = 0, Blocked = 0;
    for (const auto& [One, Other] : Pairs)
    {
        FClearLineQuery Fresh;
        const bool bExpected = Fresh.HasClearLine(*W, From, To, One, Other);
        EXPECT_EQ(Kept.HasClearLine(*W, From, To, One, Other), bExpected)
            << (One ? One->GetName() : "none") << " and " << (Other ? Other->GetName() : "none");
        (bExpected ? Clear : Blocked) += 1;
    }
    EXPECT_GT(Clear, 0) << "the line was clear with both walls left out";
    EXPECT_GT(Blocked, 0) << "and blocked with either wall in it";

    // With the second wall gone, leaving out the first is enough.
    W->DestroyActor(Second);
    W.Step();
    EXPECT_TRUE(Kept.HasClearLine(*W, From, To, A, nullptr));
    EXPECT_FALSE(Kept.HasClearLine(*W, From, To, C, nullptr));
}
} // namespace
