// The nearest-point grid gives exactly the plain scan's answer: the least single-precision
// distance, and the lowest number among equal distances, for sets that make ties and
// rounding likely, degenerate sets, far-away and non-finite positions.
#include "Navigation/NavPointGrid.h"
#include "Shared/NavGraphGenerator.h"
#include "Support/CaseName.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using DuskTests::PrintTo;

// The rule as the planner's algorithm states it, over the entries in number order.
int32 PlainNearest(const TArray<FNavPointGrid::FEntry>& Entries, const FVector& Position)
{
    // The list must hold at least one entry, because the first is read before the loop. The loop
    // then visits it again, which changes nothing: a distance is not less than itself.
    int32 Best = 0;
    float BestDistance = FVector::Dist(Entries[0].Location, Position);
    for (int32 Index = 0; Index < Entries.Num(); ++Index)
    {
        const float Distance = FVector::Dist(Entries[Index].Location, Position);
        // The strict comparison keeps the earlier entry on a tie, and so the lowest number. It
        // also settles NaN: a NaN distance never replaces the best, but if entry 0 gives NaN, no
        // later distance compares less and entry 0 stays the answer.
        if (Distance < BestDistance)
        {
            BestDistance = Distance;
            Best = Index;
        }
    }
    // The result is the entry's number, not its place in the list. With the numbering used below,
    // index 2 answers 7.
    return Entries[Best].Number;
}

struct FPointSetCase
{
    const char* Name;
    TArray<FVector> (*Make)(FNavRandom& Random);
};

TArray<FVector> Scattered(FNavRandom& Random)
{
    TArray<FVector> Points;
    for (int32 Index = 0; Index < 400; ++Index) Points.Add({Random.Range(-5000, 5000), Random.Range(-5000, 5000), Random.Range(0, 300)});
    return Points;
}
// Even spacing makes exact ties: (50, 0, 0) is 50 from both (0, 0, 0) and (100, 0, 0), and the
// first of them must win.
TArray<FVector> Lattice(FNavRandom&)
{
    TArray<FVector> Points;
    for (int32 Y = 0; Y < 20; ++Y)
        for (int32 X = 0; X < 20; ++X) Points.Add({X * 100.f, Y * 100.f, 0.f});
    return Points;
}
TArray<FVector> WithDuplicates(FNavRandom& Random)
{
    TArray<FVector> Points = Scattered(Random);
    // The range grows with the list, so a copy can itself be copied. Each copy has a higher number
    // than its source and must lose the tie to it.
    for (int32 Index = 0; Index < 100; ++Index) Points.Add(Points[Random.Below(Points.Num())]);
    return Points;
}
TArray<FVector> OnALine(FNavRandom& Random)
{
    TArray<FVector> Points;
    // Rounding to multiples of 50 makes repeated positions likely: a draw of 1234 becomes 1250. Y
    // and Z are constant, so the set has no extent on two axes.
    for (int32 Index = 0; Index < 200; ++Index) Points.Add({std::round(Random.Range(0, 20000) / 50.f) * 50.f, 300.f, 10.f});
    return Points;
}
TArray<FVector> StackedAtOneSpot(FNavRandom& Random)
{
    TArray<FVector> Points;
    // Fifty points share two positions that differ only in height, so X and Y cannot tell them
    // apart.
    for (int32 Index = 0; Index < 50; ++Index) Points.Add({7.f, -3.f, Random.Range(0, 1) < 0.5f ? 0.f : 200.f});
    return Points;
}
TArray<FVector> FarApartClusters(FNavRandom& Random)
{
    TArray<FVector> Points;
    for (int32 Index = 0; Index < 300; ++Index)
    {
        // Three clusters stand around 0, 1e6 and 2e6 on both X and Y, with wide empty space
        // between them. A float near 2e6 moves in steps of 0.125, so positions there are already
        // rounded.
        const float Offset = (Index % 3) * 1.0e6f;
        Points.Add({Offset + Random.Range(0, 10), Offset + Random.Range(0, 10), Random.Range(0, 10)});
    }
    return Points;
}
TArray<FVector> Single(FNavRandom&) { return {{1, 2, 3}}; }

class NavPointGridTest : public testing::TestWithParam<FPointSetCase>
{
};

TEST_P(NavPointGridTest, AgreesWithThePlainScan)
{
    // The fixed seed makes a failure repeatable. The points and the queries draw from the same
    // stream, so an extra draw in a generator also shifts that case's random queries.
    FNavRandom Random(0x5eed);
    const TArray<FVector> Locations = GetParam().Make(Random);
    TArray<FNavPointGrid::FEntry> Entries;
    // Numbers with gaps, as dead points leave them.
    for (int32 Index = 0; Index < Locations.Num(); ++Index) Entries.Add({Locations[Index], 3 * Index + 1});
    FNavPointGrid Grid;
    Grid.Build(Entries);

    TArray<FVector> Queries;
    for (const FVector& Location : Locations) Queries.Add(Location);
    // Midpoints of consecutive points lie about equally far from both, where rounding or tie order
    // decides. A set of one point adds none.
    for (int32 Index = 0; Index + 1 < Locations.Num(); ++Index) Queries.Add((Locations[Index] + Locations[Index + 1]) * 0.5f);
    for (int32 Index = 0; Index < 2000; ++Index)
    {
        // Every tenth query, 200 of the 2000, may lie as far out as 1e7. Floats there are about 1
        // apart, so different points can round to the same distance.
        const float Spread = Index % 10 == 0 ? 1.0e7f : 8000.f;
        Queries.Add({Random.Range(-Spread, Spread), Random.Range(-Spread, Spread), Random.Range(-500, 500)});
    }
    for (const FVector& Query : Queries) ASSERT_EQ(Grid.FindNearest(Query), PlainNearest(Entries, Query)) << Query.ToString();
}

INSTANTIATE_TEST_SUITE_P(Sets, NavPointGridTest,
                         testing::Values(FPointSetCase{"Scattered", &Scattered}, FPointSetCase{"Lattice", &Lattice},
                                         FPointSetCase{"WithDuplicates", &WithDuplicates}, FPointSetCase{"OnALine", &OnALine},
                                         FPointSetCase{"StackedAtOneSpot", &StackedAtOneSpot},
                                         FPointSetCase{"FarApartClusters", &FarApartClusters}, FPointSetCase{"Single", &Single}),
                         FCaseName());

TEST(NavPointGrid, NonFiniteValuesFollowThePlainScan)
{
    const float Inf = std::numeric_limits<float>::infinity();
    const float NaN = std::numeric_limits<float>::quiet_NaN();
    const TArray<FNavPointGrid::FEntry> Finite = {{{0, 0, 0}, 4}, {{100, 0, 0}, 5}, {{-100, 0, 0}, 6}};
    // The infinite entry comes first on purpose. A query at +infinity gives Inf - Inf, a NaN, for
    // it and the plain scan stays on number 0; a query at 95 gives infinity, and number 1 wins at
    // distance 5.
    const TArray<FNavPointGrid::FEntry> WithInfinite = {{{Inf, 0, 0}, 0}, {{100, 0, 0}, 1}, {{-100, 0, 0}, 2}};
    const TArray<FNavPointGrid::FEntry> WithNaN = {{{0, 0, 0}, 0}, {{NaN, 0, 0}, 1}, {{90, 0, 0}, 2}};
    const TArray<FVector> Queries = {{NaN, 0, 0}, {Inf, 0, 0}, {-Inf, 5, 0}, {95, 0, 0}, {-60, 1, 0}};
    for (const auto* Entries : {&Finite, &WithInfinite, &WithNaN})
    {
        FNavPointGrid Grid;
        Grid.Build(*Entries);
        for (const FVector& Query : Queries) EXPECT_EQ(Grid.FindNearest(Query), PlainNearest(*Entries, Query)) << Query.ToString();
    }
}

// The plain scan cannot serve as the reference here, since it needs an entry. A grid must answer
// NoNavNode both before its first Build and after Reset.
TEST(NavPointGrid, AnEmptyGridFindsNothing)
{
    FNavPointGrid Grid;
    EXPECT_EQ(Grid.FindNearest({0, 0, 0}), NoNavNode);
    Grid.Build({{{1, 1, 1}, 9}});
    EXPECT_EQ(Grid.FindNearest({0, 0, 0}), 9);
    Grid.Reset();
    EXPECT_EQ(Grid.FindNearest({0, 0, 0}), NoNavNode);
}
} // namespace
