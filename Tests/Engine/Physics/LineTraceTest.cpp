// Line traces against static boxes: the first blocking body along the segment, misses,
// and actors the query leaves out.
#include "Runtime/PlaceableActors.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

namespace
{
class LineTraceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        NearWall = World.SpawnBox({500, 0, 0}, {10, 200, 200}, "NearWall");
        FarWall = World.SpawnBox({1000, 0, 0}, {10, 200, 200}, "FarWall");
        World.BeginPlay();
    }

    bool Trace(FHitResult& Hit, const FVector& Start, const FVector& End, const AActor* Ignored = nullptr)
    {
        FCollisionQueryParams Params(NAME_None, false, Ignored);
        return World->LineTraceSingle(Hit, Start, End, ECC_WorldStatic, Params);
    }

    FTestWorld World;
    AStaticBox* NearWall = nullptr;
    AStaticBox* FarWall = nullptr;
};

TEST_F(LineTraceTest, StopsAtTheFirstBlockingBox)
{
    FHitResult Hit;
    ASSERT_TRUE(Trace(Hit, {0, 0, 0}, {2000, 0, 0}));
    EXPECT_TRUE(Hit.bBlockingHit);
    EXPECT_EQ(Hit.GetActor(), NearWall);
    EXPECT_NEAR(Hit.ImpactPoint.X, 490.f, 0.5f);
    EXPECT_NEAR(Hit.Time, 490.f / 2000.f, 1e-3f);
    EXPECT_NEAR(Hit.ImpactNormal.X, -1.f, 1e-3f);
}

TEST_F(LineTraceTest, MissesWhenNothingIsInTheWay)
{
    FHitResult Hit;
    EXPECT_FALSE(Trace(Hit, {0, 0, 0}, {0, 2000, 0}));
    EXPECT_FALSE(Hit.bBlockingHit);
    EXPECT_FALSE(Trace(Hit, {0, 0, 0}, {400, 0, 0})) << "a segment that ends before the wall";
    EXPECT_FALSE(Trace(Hit, {0, 0, 300}, {2000, 0, 300})) << "a segment that passes over both walls";
}

TEST_F(LineTraceTest, IgnoredActorsDoNotBlock)
{
    FHitResult Hit;
    ASSERT_TRUE(Trace(Hit, {0, 0, 0}, {2000, 0, 0}, NearWall));
    EXPECT_EQ(Hit.GetActor(), FarWall);
}

TEST_F(LineTraceTest, ChannelsTheBoxIgnoresPassThrough)
{
    NearWall->Box->SetCollisionResponseToChannel(ECC_Visibility, ECR_Ignore);
    FHitResult Hit;
    FCollisionQueryParams Params;
    ASSERT_TRUE(World->LineTraceSingle(Hit, {0, 0, 0}, {2000, 0, 0}, ECC_Visibility, Params));
    EXPECT_EQ(Hit.GetActor(), FarWall);
}

TEST_F(LineTraceTest, DestroyedBoxesStopBlockingAtOnce)
{
    NearWall->Destroy();
    FHitResult Hit;
    ASSERT_TRUE(Trace(Hit, {0, 0, 0}, {2000, 0, 0}));
    EXPECT_EQ(Hit.GetActor(), FarWall);
}
} // namespace
