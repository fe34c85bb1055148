// The scene's cache of rotation bases against ToBulletBasis itself: every answer, from the
// cache or worked out, is the very basis ToBulletBasis gives, however the rotations are
// asked for (again and again, more than the cache holds, several falling into one set,
// 0 and -0), and whether it is a turn about the vertical alone (worked out without the
// pitch's and roll's sines) or not.
#include "Runtime/Physics/BasisCache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace
{
bool SameBasis(const btMatrix3x3& A, const btMatrix3x3& B)
{
    for (int32 Row = 0; Row < 3; ++Row)
        if (std::memcmp(A[Row].m_floats, B[Row].m_floats, 3 * sizeof(btScalar)) != 0) return false;
    return true;
}

/// Rotations of every kind the scene is asked for: yaws of turning characters, level and
/// tilted ones, whole-degree ones, and both zeros.
std::vector<FRotator> MakeRotations(int32 Count)
{
    std::mt19937 Random(7);
    std::uniform_real_distribution<float> Angle(-180.f, 180.f);
    std::vector<FRotator> Rotations = {FRotator(0.f, 0.f, 0.f), FRotator(-0.f, -0.f, -0.f), FRotator(0.f, -0.f, 0.f), FRotator(0.f, 90.f, 0.f)};
    while (static_cast<int32>(Rotations.size()) < Count)
    {
        switch (Rotations.size() % 3)
        {
        case 0: Rotations.push_back(FRotator(0.f, Angle(Random), 0.f)); break;
        case 1: Rotations.push_back(FRotator(Angle(Random), Angle(Random), Angle(Random))); break;
        default: Rotations.push_back(FRotator(0.f, static_cast<float>(static_cast<int32>(Angle(Random))), 0.f)); break;
        }
    }
    return Rotations;
}
} // namespace

TEST(BasisCache, GivesTheBasisToBulletBasisGivesHoweverItIsAsked)
{
    const std::vector<FRotator> Rotations = MakeRotations(2000);
    // Orders of asking: each rotation several times running; all of them round and round
    // (far more than the cache holds); a handful that stay among many passing through; and
    // random picks.
    std::vector<int32> Order;
    for (int32 Index = 0; Index < 300; ++Index)
        for (int32 Repeat = 0; Repeat < 3; ++Repeat) Order.push_back(Index);
    for (int32 Round = 0; Round < 3; ++Round)
        for (int32 Index = 0; Index < static_cast<int32>(Rotations.size()); ++Index) Order.push_back(Index);
    for (int32 Index = 0; Index < 2000; ++Index)
    {
        Order.push_back(Index % 5);
        Order.push_back(Index);
    }
    std::mt19937 Random(11);
    std::uniform_int_distribution<int32> Pick(0, static_cast<int32>(Rotations.size()) - 1);
    for (int32 Index = 0; Index < 5000; ++Index) Order.push_back(Pick(Random));

    FBasisCache Cache;
    for (const int32 Index : Order)
        ASSERT_TRUE(SameBasis(Cache.Get(Rotations[Index]), DuskPhysics::ToBulletBasis(Rotations[Index])))
            << "rotation " << Rotations[Index].ToString();
}

TEST(BasisCache, RotationsSharingASetPushEachOtherOutAndComeBackRight)
{
    // Three rotations kept in one set (it holds two), asked for in turns: each answer is
    // still the right basis, whichever of them was pushed out.
    std::vector<FRotator> SameSet;
    const FRotator First(0.f, 1.f, 0.f);
    SameSet.push_back(First);
    for (float Yaw = 1.f; SameSet.size() < 3 && Yaw < 100000.f; Yaw += 0.25f)
        if (const FRotator Rotation(0.f, Yaw, 0.f); Yaw != 1.f && FBasisCache::SetOf(Rotation) == FBasisCache::SetOf(First)) SameSet.push_back(Rotation);
    ASSERT_EQ(SameSet.size(), 3u) << "three yaws found for one set";

    FBasisCache Cache;
    const int32 Turns[] = {0, 1, 0, 2, 0, 1, 2, 2, 1, 0};
    for (const int32 Turn : Turns)
        EXPECT_TRUE(SameBasis(Cache.Get(SameSet[Turn]), DuskPhysics::ToBulletBasis(SameSet[Turn]))) << SameSet[Turn].ToString();
    // 0 and -0 are different rotations to the cache, each with its own basis.
    EXPECT_TRUE(SameBasis(Cache.Get(FRotator(0.f, -0.f, 0.f)), DuskPhysics::ToBulletBasis(FRotator(0.f, -0.f, 0.f))));
    EXPECT_TRUE(SameBasis(Cache.Get(FRotator(0.f, 0.f, 0.f)), DuskPhysics::ToBulletBasis(FRotator(0.f, 0.f, 0.f))));
}

TEST(BasisCache, TurnsAboutTheVerticalGiveToBulletBasisBitForBit)
{
    // Yaws whose sines and cosines are exact or signed zeros, beyond a whole turn, tiny,
    // huge and not a number; with pitch and roll +0 (the short form) and with a -0 or a
    // tiny pitch or roll beside them (the general form).
    const float Yaws[] = {0.f, -0.f, 90.f, -90.f, 180.f, -180.f, 270.f, 360.f, 720.f, 45.f, 1.e-40f, -1.e-40f, 1.e6f, -3.5e7f, 33.3333f,
                          std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()};
    const float Others[][2] = {{0.f, 0.f}, {-0.f, 0.f}, {0.f, -0.f}, {-0.f, -0.f}, {1.e-40f, 0.f}, {0.f, 1.e-40f}};
    for (const float Yaw : Yaws)
        for (const auto& [Pitch, Roll] : Others)
        {
            const FRotator Rotation(Pitch, Yaw, Roll);
            FBasisCache Cache;
            // Worked out, then found.
            EXPECT_TRUE(SameBasis(Cache.Get(Rotation), DuskPhysics::ToBulletBasis(Rotation))) << Rotation.ToString();
            EXPECT_TRUE(SameBasis(Cache.Get(Rotation), DuskPhysics::ToBulletBasis(Rotation))) << Rotation.ToString();
            EXPECT_EQ(FBasisCache::IsYawOnly(Rotation), Pitch == 0.f && Roll == 0.f && !std::signbit(Pitch) && !std::signbit(Roll)) << Rotation.ToString();
        }
}
