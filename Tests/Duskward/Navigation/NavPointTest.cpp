// Navigation points: the tag every point carries exactly once, and the two operations the
// planner calls. (Their reflection is the class contract, Classes.golden.json.)
#include "CoreUObject/Field.h"
#include "CoreUObject/PropertyAccess.h"
#include "Navigation/NavPoint.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// Counts the matches because ActorHasTag alone would not show a tag that was added twice.
int32 CountTag(const AActor& Actor, FName Tag) { return static_cast<int32>(std::count(Actor.Tags.begin(), Actor.Tags.end(), Tag)); }

TEST(NavPoint, EveryPointCarriesTheTagOnceAndStartsWithoutLinks)
{
    // The class default object is checked as well as a spawned point, so a tag gained a second
    // time on the way from one to the other would show as a count of 2.
    auto* Defaults = static_cast<ANavPoint*>(ANavPoint::StaticClass()->GetDefaultObject());
    ASSERT_NE(Defaults, nullptr);
    EXPECT_EQ(CountTag(*Defaults, "ANavPoint"), 1);
    EXPECT_TRUE(Defaults->Neighbors.empty());

    FTestWorld World;
    auto* Point = World.Spawn<ANavPoint>({10, 20, 30});
    EXPECT_EQ(CountTag(*Point, "ANavPoint"), 1);
    EXPECT_TRUE(Point->ActorHasTag("ANavPoint"));
    EXPECT_TRUE(Point->Neighbors.empty());
    ASSERT_NE(Point->GetRootComponent(), nullptr);
    EXPECT_EQ(Point->GetRootComponent()->GetName(), "SceneComp");
    EXPECT_EQ(Point->GetActorLocation(), FVector(10, 20, 30));
}

TEST(NavPoint, LevelsAndBlueprintsSetLinksByName)
{
    FTestWorld World;
    auto* A = World.Spawn<ANavPoint>();
    auto* B = World.Spawn<ANavPoint>();
    auto* C = World.Spawn<ANavPoint>();
    // The value is written as plain UObject pointers, yet must arrive as navigation points in the
    // same order, with the null entry kept in its place.
    ASSERT_TRUE(SetPropertyValue(A, "Neighbors", TArray<UObject*>{C, nullptr, B}));
    EXPECT_EQ(A->Neighbors, (TArray<ANavPoint*>{C, nullptr, B}));
    EXPECT_FALSE(SetPropertyValue(A, "Neighbors", TArray<UObject*>{World.SpawnBox({}, {1, 1, 1})}))
        << "only navigation points can be listed";
    // A refused write must leave the earlier list whole, neither emptied nor partly replaced.
    EXPECT_EQ(A->Neighbors, (TArray<ANavPoint*>{C, nullptr, B}));
}

TEST(NavPoint, GetNeighborsIsACopyInListOrder)
{
    FTestWorld World;
    auto* A = World.Spawn<ANavPoint>();
    auto* B = World.Spawn<ANavPoint>();
    auto* C = World.Spawn<ANavPoint>();
    // C is listed twice so that a result which sorted the links or dropped repeats would fail.
    A->Neighbors = {C, B, C};
    TArray<ANavPoint*> Copy = A->GetNeighbors();
    EXPECT_EQ(Copy, (TArray<ANavPoint*>{C, B, C}));
    // Emptying the returned array must not reach the point's own list, which still holds three
    // entries.
    Copy.Reset();
    EXPECT_EQ(A->Neighbors.Num(), 3);
}

TEST(NavPoint, DistanceToPointIsTheSinglePrecisionDistanceBothWays)
{
    struct FCase
    {
        FVector A;
        FVector B;
        float Expected;
    };
    const FCase Cases[] = {
        {{0, 0, 0}, {300, 400, 0}, 500.f},
        {{1, 2, 3}, {1, 2, 3}, 0.f},
        {{-100, 0, 0}, {100, 0, 0}, 200.f},
        {{0, 0, 0}, {0, 0, -70}, 70.f},
        // Not representable exactly: the value is FVector::Dist's float, not a double's.
        {{0.1f, 0.2f, 0.3f}, {1000.7f, -3.3f, 12.9f}, FVector::Dist({0.1f, 0.2f, 0.3f}, {1000.7f, -3.3f, 12.9f})},
    };
    FTestWorld World;
    for (const FCase& Case : Cases)
    {
        auto* A = World.Spawn<ANavPoint>(Case.A);
        auto* B = World.Spawn<ANavPoint>(Case.B);
        // The comparison is exact, without a tolerance. The first case gives the root of 90000 +
        // 160000, which is 500, and swapping the two points must give the very same float.
        EXPECT_EQ(A->DistanceToPoint(B), Case.Expected);
        EXPECT_EQ(B->DistanceToPoint(A), Case.Expected);
    }
}

// Planners read the points again when their world's graph changed; each world counts its
// own changes, so two worlds in one process (two levels, two tests) never meet.
TEST(NavPoint, AChangeOfTheGraphCountsInItsOwnWorldAlone)
{
    struct FChange
    {
        const char* Name;
        std::function<void(ANavPoint& Point, ANavPoint& Other)> Make;
    };
    // The third change edits the list directly, so it has to call NoteGraphChanged itself; the
    // others must be counted without such a call from the test. A failed ASSERT inside a lambda
    // leaves only that lambda, and the checks below still run.
    const FChange Changes[] = {
        {"a move", [](ANavPoint& Point, ANavPoint&) { Point.SetActorLocation({100, 0, 0}); }},
        {"links written by name", [](ANavPoint& Point, ANavPoint& Other) { ASSERT_TRUE(SetPropertyValue(&Point, "Neighbors", TArray<UObject*>{&Other})); }},
        {"links changed natively and reported", [](ANavPoint& Point, ANavPoint&) { Point.Neighbors.clear(); Point.NoteGraphChanged(); }},
        {"a point leaving play", [](ANavPoint& Point, ANavPoint&) { Point.Destroy(); }},
    };
    for (const FChange& Change : Changes)
    {
        // Both worlds are new for each change, so a moved or destroyed point never carries over to
        // the next one.
        FTestWorld Here;
        FTestWorld There;
        ANavPoint* Point = Here.Spawn<ANavPoint>();
        ANavPoint* Other = Here.Spawn<ANavPoint>({500, 0, 0});
        // The second world holds a point of its own, so it has a graph whose count could wrongly
        // move.
        There.Spawn<ANavPoint>();
        Here->BeginPlay();
        There->BeginPlay();
        // The counts are read after BeginPlay, so whatever spawning and starting play add is
        // already in the baseline.
        const uint64 HereBefore = ANavPoint::GetGraphChanges(Here.Get());
        const uint64 ThereBefore = ANavPoint::GetGraphChanges(There.Get());

        Change.Make(*Point, *Other);
        // Both worlds tick before the comparison. This takes in a change that is only counted
        // during a tick, and shows that a tick alone does not raise the count of the untouched
        // world.
        Here->Tick();
        There->Tick();
        // Only growth is required, not a step of one: a single change may be counted more than
        // once.
        EXPECT_GT(ANavPoint::GetGraphChanges(Here.Get()), HereBefore) << Change.Name;
        EXPECT_EQ(ANavPoint::GetGraphChanges(There.Get()), ThereBefore) << Change.Name << " in another world";
    }
}
} // namespace
