// The scene's memos of recent sweeps: a sweep asked again finds its memo, a new one takes a
// free memo while there is one and else the least recently used, so that a caller standing
// still keeps its memo while others' sweeps come and go.
#include "Runtime/Physics/SweepMemo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
class SweepMemos : public testing::Test
{
protected:
    static FVector StartOf(int32 Sweep) { return FVector(float(Sweep), 2.f, 3.f); }
    FSweepMemo* Find(int32 Sweep)
    {
        return Memos.Find(StartOf(Sweep), StartOf(Sweep) - FVector(0, 0, 10), FRotator::ZeroRotator, ECC_Pawn, Shape, Params, Responses);
    }
    void Store(int32 Sweep)
    {
        FHitResult Hit(StartOf(Sweep), StartOf(Sweep) - FVector(0, 0, 10));
        Hit.Time = float(Sweep) / 100.f;
        Memos.Store(StartOf(Sweep), StartOf(Sweep) - FVector(0, 0, 10), FRotator::ZeroRotator, ECC_Pawn, Shape, Params, Responses, uint64(Sweep), true,
                    Hit);
    }
    /// Which of the sweeps First..Last have a memo, one letter each.
    std::string Kept(int32 First, int32 Last)
    {
        std::string Letters;
        for (int32 Sweep = First; Sweep <= Last; ++Sweep) Letters += Find(Sweep) ? 'y' : '-';
        return Letters;
    }

    FSweepMemos Memos;
    const FCollisionShape Shape = FCollisionShape::MakeCapsule(34.f, 88.f);
    FCollisionQueryParams Params;
    FCollisionResponseParams Responses;
};

TEST_F(SweepMemos, ASweepFindsItsOwnMemoAndNoOther)
{
    Store(1);
    Store(2);
    ASSERT_NE(Find(1), nullptr);
    EXPECT_EQ(Find(1)->Hit.Time, 0.01f);
    EXPECT_EQ(Find(2)->Hit.Time, 0.02f);
    EXPECT_EQ(Find(3), nullptr);
    // The same start with another end, rotation or shape is another sweep.
    EXPECT_EQ(Memos.Find(StartOf(1), StartOf(1), FRotator::ZeroRotator, ECC_Pawn, Shape, Params, Responses), nullptr);
    EXPECT_EQ(Memos.Find(StartOf(1), StartOf(1) - FVector(0, 0, 10), FRotator(0, 1, 0), ECC_Pawn, Shape, Params, Responses), nullptr);
    EXPECT_EQ(Memos.Find(StartOf(1), StartOf(1) - FVector(0, 0, 10), FRotator::ZeroRotator, ECC_Pawn, FCollisionShape::MakeSphere(5.f), Params, Responses),
              nullptr);
}

TEST_F(SweepMemos, TheLeastRecentlyUsedGivesWayWhenAllAreTaken)
{
    for (int32 Sweep = 0; Sweep < 16; ++Sweep) Store(Sweep);
    EXPECT_EQ(Kept(0, 15), std::string(16, 'y'));
    // Sweep 0 is used again (a caller standing still): 1 is now the least recently used.
    Memos.Touch(*Find(0));
    Store(16);
    EXPECT_EQ(Kept(0, 16), "y-yyyyyyyyyyyyyyy");
    Memos.Touch(*Find(2));
    Store(17);
    Store(18);
    EXPECT_EQ(Kept(0, 18), "y-y--yyyyyyyyyyyyyy");
}

TEST_F(SweepMemos, ADroppedMemoIsFilledBeforeAnyInUse)
{
    for (int32 Sweep = 0; Sweep < 16; ++Sweep) Store(Sweep);
    // Two answers no longer hold; the next two sweeps take their places, and every other
    // memo stays, the least recently used (0) too.
    Memos.Drop(*Find(5));
    Memos.Drop(*Find(9));
    EXPECT_EQ(Find(5), nullptr);
    Store(20);
    Store(21);
    EXPECT_EQ(Kept(0, 15), "yyyyy-yyy-yyyyyy");
    EXPECT_NE(Find(20), nullptr);
    EXPECT_NE(Find(21), nullptr);
    // Then the least recently used again.
    Store(22);
    EXPECT_EQ(Kept(0, 15), "-yyyy-yyy-yyyyyy");
    // Dropping the most recent and the least recent alike.
    Memos.Drop(*Find(22));
    Memos.Drop(*Find(1));
    Store(23);
    Store(24);
    Store(25);
    EXPECT_EQ(Kept(0, 15), "---yy-yyy-yyyyyy") << "the two dropped memos are filled first, then 2 gives way";
    EXPECT_EQ(Kept(22, 25), "-yyy");
}
// A start is worth keeping an answer for once it has been asked for before: the first ask
// of each start is only noted, the next ones say so, however many other starts come in
// between (a crowd's moving characters ask for a hundred new ones a frame); starts that
// differ in a single bit (0 and -0 too) are told apart.
TEST_F(SweepMemos, AStartIsWorthKeepingOnceAskedForBefore)
{
    const FVector Standing(120.f, -40.f, 90.f);
    EXPECT_FALSE(Memos.SeenBefore(Standing)) << "first ask";
    EXPECT_TRUE(Memos.SeenBefore(Standing)) << "second ask";
    EXPECT_TRUE(Memos.SeenBefore(Standing)) << "third ask";
    struct FCase
    {
        const char* Name;
        FVector Start;
    };
    const FCase Cases[] = {
        {"a hair along X", FVector(std::nextafter(120.f, 200.f), -40.f, 90.f)},
        {"a hair along Y", FVector(120.f, std::nextafter(-40.f, 0.f), 90.f)},
        {"a hair along Z", FVector(120.f, -40.f, std::nextafter(90.f, 0.f))},
        {"the origin", FVector(0.f, 0.f, 1.f)},
        {"the origin at -0", FVector(-0.f, 0.f, 1.f)},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_FALSE(Memos.SeenBefore(Case.Start)) << Case.Name << ", first ask";
        EXPECT_TRUE(Memos.SeenBefore(Case.Start)) << Case.Name << ", second ask";
    }
    // A frame of moving callers in between: each new start is new, and the standing one is
    // still known afterwards.
    int32 SeenAmongNew = 0;
    for (int32 Caller = 0; Caller < 120; ++Caller) SeenAmongNew += Memos.SeenBefore(FVector(float(Caller) * 3.1f, 500.f + float(Caller), 88.f)) ? 1 : 0;
    EXPECT_EQ(SeenAmongNew, 0);
    EXPECT_TRUE(Memos.SeenBefore(Standing)) << "after a frame of others";
}
} // namespace
