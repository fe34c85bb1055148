// The index of bodies by bounds against a plain scan of every body, on generated scenes:
// boxes of every size from a centimetre to a floor, moved a little (inside their leaves)
// and far (out of them), some removed and added again. Every body a query needs (bounds
// within the clearance of a box, or of a segment) must come back, in the order the bodies
// were added, and nothing comes back from further than a leaf can reach.
#include "Runtime/Physics/BodyIndex.h"
#include "Runtime/Physics/PhysicsBody.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>

namespace
{
using namespace DuskPhysics;

/// How far past the clearance a listed body may lie: a leaf is made LeafSlack wider than it
/// must be, and its body may drift up to LeafSlack inside it before it is moved.
constexpr btScalar Reach = FBodyIndex::LeafClearance + 2.f * FBodyIndex::LeafSlack + 1.e-4f;

class BodyIndex : public testing::Test
{
protected:
    btVector3 RandomPoint(btScalar Spread) { return btVector3(Coordinate(Random) * Spread, Coordinate(Random) * Spread, Coordinate(Random) * Spread); }

    void Place(FPhysicsBody& Body, const btVector3& Centre, const btVector3& Half)
    {
        Body.BoundsMin = Centre - Half;
        Body.BoundsMax = Centre + Half;
        Body.BoundsMaxGrown = GrowByClearance(Body.BoundsMax);
    }

    /// The bodies of Found that Keep accepts, in the same order.
    template <typename FKeep>
    static std::vector<FPhysicsBody*> Kept(std::vector<FPhysicsBody*> Found, const FKeep& Keep)
    {
        std::erase_if(Found, [&](const FPhysicsBody* Body) { return !Keep(*Body); });
        return Found;
    }

    btVector3 RandomHalf()
    {
        // Mostly crates and characters, some walls, now and then a floor.
        const int Kind = int(Random() % 10);
        if (Kind == 0) return btVector3(20.f, 20.f, 0.1f);
        if (Kind < 3) return btVector3(0.1f + Size(Random) * 3.f, 0.05f + Size(Random) * 0.1f, 1.5f);
        return btVector3(0.005f + Size(Random) * 0.5f, 0.005f + Size(Random) * 0.5f, 0.005f + Size(Random) * 0.9f);
    }

    void AddBodies(int32 Count)
    {
        for (int32 Made = 0; Made < Count; ++Made)
        {
            auto Body = std::make_unique<FPhysicsBody>();
            Body->Order = NextOrder++;
            Place(*Body, RandomPoint(15.f), RandomHalf());
            Index.Add(*Body);
            Bodies.push_back(std::move(Body));
        }
    }

    /// Moves every body: most by less than a leaf's slack, some across the scene.
    void MoveBodies()
    {
        for (auto& Body : Bodies)
        {
            const btVector3 Half = (Body->BoundsMax - Body->BoundsMin) * 0.5f;
            const btVector3 Centre = (Body->BoundsMax + Body->BoundsMin) * 0.5f;
            const btVector3 Step = Random() % 5 == 0 ? RandomPoint(15.f) - Centre : RandomPoint(0.04f);
            Place(*Body, Centre + Step, Half);
            Index.Update(*Body);
        }
    }

    /// Takes a fifth of the bodies out (they come back later with new places).
    void RemoveSome()
    {
        for (auto It = Bodies.begin(); It != Bodies.end();)
        {
            if (Random() % 5 != 0)
            {
                ++It;
                continue;
            }
            Index.Remove(**It);
            EXPECT_EQ((*It)->IndexLeaf, nullptr);
            It = Bodies.erase(It);
        }
    }

    /// What the index gave must be in order, hold every body Needed accepts, and only bodies
    /// Allowed accepts.
    template <typename FNeeded, typename FAllowed>
    void ExpectFound(const std::vector<FPhysicsBody*>& Found, const FNeeded& Needed, const FAllowed& Allowed, const std::string& Where)
    {
        EXPECT_TRUE(std::is_sorted(Found.begin(), Found.end(), [](const FPhysicsBody* A, const FPhysicsBody* B) { return A->Order < B->Order; })) << Where;
        for (const auto& Body : Bodies)
        {
            const bool bFound = std::find(Found.begin(), Found.end(), Body.get()) != Found.end();
            if (Needed(*Body))
            {
                EXPECT_TRUE(bFound) << Where << ": body " << Body->Order << " is needed and missing";
                ++NeededCount;
            }
            if (bFound)
            {
                EXPECT_TRUE(Allowed(*Body)) << Where << ": body " << Body->Order << " lies too far";
            }
        }
    }

    void ExpectQueriesAgreeWithTheScan(const std::string& Stage)
    {
        std::vector<FPhysicsBody*> Found;
        for (int32 Query = 0; Query < 200; ++Query)
        {
            const std::string Where = Stage + ", query " + std::to_string(Query);
            const btVector3 Min = RandomPoint(16.f);
            // Points, character-sized boxes and boxes a room wide.
            const btScalar Size = Query % 3 == 0 ? 0.f : Query % 3 == 1 ? 0.5f : 6.f;
            const btVector3 Max = Min + btVector3(Size, Size * 0.5f, Size * 0.3f);
            for (const btScalar Clearance : {0.f, QueryClearance, FBodyIndex::LeafClearance})
            {
                Index.Near(Min, Max, Clearance, Found);
                ExpectFound(
                    Found, [&](const FPhysicsBody& Body) { return BoundsOverlap(Min, Max, Body.BoundsMin, Body.BoundsMax, Clearance); },
                    [&](const FPhysicsBody& Body) { return BoundsOverlap(Min, Max, Body.BoundsMin, Body.BoundsMax, Reach); }, Where + " (box)");
            }
            // The bodies holding a point: those of Near about it, kept by their own bounds.
            std::vector<FPhysicsBody*> Holding, AboutPoint;
            Index.Holding(Min, Holding);
            Index.Near(Min, Min, 0.f, AboutPoint);
            EXPECT_EQ(Holding, Kept(AboutPoint, [&](const FPhysicsBody& Body) { return BoundsOverlap(Min, Min, Body.BoundsMin, Body.BoundsMax, 0.f); }))
                << Where << " (point)";
            // The bodies within the query clearance: those of Near, kept by their own bounds.
            std::vector<FPhysicsBody*> Within;
            Index.NearWithin(Min, Max, GrowByClearance(Max), Within);
            EXPECT_EQ(Within, Kept(Found, [&](const FPhysicsBody& Body) { return BoundsOverlap(Min, Max, Body.BoundsMin, Body.BoundsMax, QueryClearance); }))
                << Where << " (box within)";
            std::vector<FPhysicsBody*> Bounded;
            Index.NearBounds(Min, Max, 2.f * QueryClearance, Bounded);
            EXPECT_EQ(Bounded, Kept(Found, [&](const FPhysicsBody& Body) { return BoundsOverlap(Min, Max, Body.BoundsMin, Body.BoundsMax, 2.f * QueryClearance); }))
                << Where << " (box within twice the clearance)";
            // Segments of every length and slant, some along an axis.
            const btVector3 From = RandomPoint(16.f);
            btVector3 To = Query % 4 == 0 ? From + btVector3(0.f, 0.f, -2.f) : From + RandomPoint(Query % 2 ? 1.f : 20.f);
            Index.AlongSegment(From, To, Found);
            ExpectFound(
                Found, [&](const FPhysicsBody& Body) { return SegmentNearBounds(From, To, Body.BoundsMin, Body.BoundsMax, QueryClearance); },
                [&](const FPhysicsBody& Body) { return SegmentNearBounds(From, To, Body.BoundsMin, Body.BoundsMax, Reach); }, Where + " (segment)");
            Index.AlongSegmentWithin(From, To, Within);
            EXPECT_EQ(Within, Kept(Found, [&](const FPhysicsBody& Body) { return SegmentNearBounds(From, To, Body.BoundsMin, Body.BoundsMax, QueryClearance); }))
                << Where << " (segment within)";
        }
    }

    std::mt19937 Random{20261231};
    std::uniform_real_distribution<btScalar> Coordinate{-1.f, 1.f};
    std::uniform_real_distribution<btScalar> Size{0.f, 1.f};
    std::vector<std::unique_ptr<FPhysicsBody>> Bodies;
    uint64 NextOrder = 0;
    FBodyIndex Index;
    int32 NeededCount = 0;


    /// Bodies come, move and go; every stage is checked against the plain scan.
    void Exercise(int32 Count)
    {
        std::vector<FPhysicsBody*> Found;
        Index.Near(btVector3(0, 0, 0), btVector3(1, 1, 1), QueryClearance, Found);
        EXPECT_TRUE(Found.empty()) << "an empty index lists nothing";

        AddBodies(Count);
        ExpectQueriesAgreeWithTheScan("as added");
        for (int32 Round = 0; Round < 4; ++Round)
        {
            MoveBodies();
            ExpectQueriesAgreeWithTheScan("moved, round " + std::to_string(Round));
        }
        RemoveSome();
        AddBodies(Count / 5);
        MoveBodies();
        ExpectQueriesAgreeWithTheScan("after removals");
        // The queries met bodies they must find, not only empty space.
        EXPECT_GT(NeededCount, 3 * Count);
    }
};

TEST_F(BodyIndex, FindsWhatAScanOfEveryBodyFindsAsBodiesComeMoveAndGo) { Exercise(300); }

TEST_F(BodyIndex, ASceneOfAFewBodiesGivesTheSameAnswersLeafByLeaf)
{
    // Few enough bodies that segments, and boxes the grid does not take (far out, wide),
    // test each leaf instead of walking the tree.
    static_assert(30 + 30 / 5 <= FBodyIndex::ScanLimit);
    Exercise(30);
}

TEST_F(BodyIndex, BodiesFarOutAndAcrossColumnEdgesAreFound)
{
    // More bodies than are searched leaf by leaf, so that queries the grid does not take
    // walk the tree; box queries look in the grid of columns: bodies straddling a column's edge on either side of zero, and bodies
    // further out than the grid reaches (they share its outermost columns).
    AddBodies(int32(FBodyIndex::ScanLimit) + 10);
    const btScalar Edge = FBodyIndex::ColumnSize;
    const btVector3 Places[] = {{Edge, 0.f, 0.f}, {-Edge, -Edge, 0.f}, {0.f, 0.f, 0.f}, {4.e6f, 0.f, 0.f}, {-4.e6f, 3.e6f, 1.f}, {1.e10f, -1.e10f, 0.f}};
    std::vector<FPhysicsBody*> Found;
    for (const btVector3& Place : Places)
    {
        auto Body = std::make_unique<FPhysicsBody>();
        Body->Order = NextOrder++;
        this->Place(*Body, Place, btVector3(0.01f, 0.01f, 0.01f));
        Index.Add(*Body);
        for (const btScalar Side : {-1.f, 1.f})
        {
            // A point just beyond the body's bounds, but within the clearance, across the edge.
            const btVector3 Point = Place + btVector3(Side * (0.01f + QueryClearance * 0.5f), 0.f, 0.f);
            Index.Near(Point, Point, QueryClearance, Found);
            EXPECT_NE(std::find(Found.begin(), Found.end(), Body.get()), Found.end()) << "body at " << Place.x() << ", " << Place.y() << " side " << Side;
        }
        Bodies.push_back(std::move(Body));
    }
    ExpectQueriesAgreeWithTheScan("with far bodies");
}

TEST_F(BodyIndex, ABodyListedTwiceInOneColumnListIsFoundOnce)
{
    // Columns share lists by a hash of their place: find two columns a body can span whose
    // lists are one (the index's hash), and span them with a body between two others in
    // the same columns, one added before and one after. Queries in one column, in both, and
    // across the span find each body once, in order, as the body moves and goes.
    AddBodies(int32(FBodyIndex::ScanLimit) + 10);
    auto ListOf = [](int32 X, int32 Y) { return (uint32(X) * 73856093u ^ uint32(Y) * 19349663u) & 4095u; };
    int32 X = 0, Y = 0, DX = 0, DY = 0;
    bool bFound = false;
    for (int32 AtX = -60; AtX < 60 && !bFound; ++AtX)
        for (int32 AtY = -60; AtY < 60 && !bFound; ++AtY)
            for (int32 StepX = 0; StepX < 7 && !bFound; ++StepX)
                for (int32 StepY = 0; StepY < 7 && !bFound; ++StepY)
                    if ((StepX || StepY) && ListOf(AtX, AtY) == ListOf(AtX + StepX, AtY + StepY))
                        X = AtX, Y = AtY, DX = StepX, DY = StepY, bFound = true;
    ASSERT_TRUE(bFound);
    const btScalar Column = FBodyIndex::ColumnSize;
    // The body reaches from inside column X, Y to inside column X + DX, Y + DY.
    const btVector3 Low(X * Column + 0.4f * Column, Y * Column + 0.4f * Column, -1.f);
    const btVector3 High((X + DX) * Column + 0.6f * Column, (Y + DY) * Column + 0.6f * Column, 1.f);
    std::vector<std::unique_ptr<FPhysicsBody>> Made;
    for (int32 Which = 0; Which < 3; ++Which)
    {
        auto Body = std::make_unique<FPhysicsBody>();
        Body->Order = NextOrder++;
        Place(*Body, (Low + High) * 0.5f, (High - Low) * 0.5f);
        Index.Add(*Body);
        Made.push_back(std::move(Body));
    }
    const std::vector<FPhysicsBody*> All{Made[0].get(), Made[1].get(), Made[2].get()};
    auto ExpectEach = [&](const btVector3& Min, const btVector3& Max, const std::vector<FPhysicsBody*>& Expected, const std::string& Where) {
        std::vector<FPhysicsBody*> Found;
        Index.NearWithin(Min, Max, GrowByClearance(Max), Found);
        std::vector<FPhysicsBody*> Ours;
        for (FPhysicsBody* Body : Found)
            if (std::find(All.begin(), All.end(), Body) != All.end()) Ours.push_back(Body);
        EXPECT_EQ(Ours, Expected) << Where;
        EXPECT_TRUE(std::adjacent_find(Found.begin(), Found.end(), [](const FPhysicsBody* A, const FPhysicsBody* B) { return A->Order >= B->Order; }) ==
                    Found.end())
            << Where << ": bodies out of order or twice";
        Index.Holding(Min, Found);
        EXPECT_EQ(std::adjacent_find(Found.begin(), Found.end()), Found.end()) << Where << " (point)";
    };
    const btVector3 InFirst(X * Column + 0.5f * Column, Y * Column + 0.5f * Column, 0.f);
    const btVector3 InLast((X + DX) * Column + 0.5f * Column, (Y + DY) * Column + 0.5f * Column, 0.f);
    const btVector3 Small(0.1f, 0.1f, 0.1f);
    for (int32 Round = 0; Round < 3; ++Round)
    {
        const std::string Where = "round " + std::to_string(Round);
        std::vector<FPhysicsBody*> Expected;
        for (FPhysicsBody* Body : All)
            if (Body->IndexLeaf) Expected.push_back(Body);
        ExpectEach(InFirst, InFirst + Small, Expected, Where + ", first column");
        ExpectEach(InLast, InLast + Small, Expected, Where + ", last column");
        ExpectEach(InFirst, InLast, Expected, Where + ", across");
        ExpectEach(InFirst - btVector3(Column, Column, 0.f), InFirst - btVector3(Column, Column, 0.f) + Small, {}, Where + ", beside");
        if (Round == 0)
        {
            // The middle body moves by a column and back: out of its lists and into them again.
            const btVector3 Half = (High - Low) * 0.5f;
            Place(*Made[1], (Low + High) * 0.5f + btVector3(Column, 0.f, 0.f), Half);
            Index.Update(*Made[1]);
            Place(*Made[1], (Low + High) * 0.5f, Half);
            Index.Update(*Made[1]);
        }
        else if (Round == 1) Index.Remove(*Made[1]);
    }
    for (auto& Body : Made)
        if (Body->IndexLeaf) Index.Remove(*Body);
}

TEST_F(BodyIndex, ABodyTouchingAQueryOnlyAtTheClearanceIsFound)
{
    // Bounds a hair under the clearance away, along each axis and each side: where the body
    // was made, and after it drifted towards the edge of its leaf (still inside it, its
    // clearance no longer).
    constexpr btScalar Drift = FBodyIndex::LeafSlack + 1.5f * QueryClearance;
    std::vector<FPhysicsBody*> Found;
    for (const btScalar Shift : {0.f, Drift})
        for (int Axis = 0; Axis < 3; ++Axis)
            for (const btScalar Side : {-1.f, 1.f})
            {
                const std::string Where = "shift " + std::to_string(Shift) + " axis " + std::to_string(Axis) + " side " + std::to_string(Side);
                FPhysicsBody Body;
                Body.Order = 1;
                Place(Body, btVector3(0, 0, 0), btVector3(0.5f, 0.5f, 0.5f));
                Index.Add(Body);
                btVector3 Centre(0, 0, 0);
                Centre[Axis] = Side * Shift;
                Place(Body, Centre, btVector3(0.5f, 0.5f, 0.5f));
                Index.Update(Body);

                btVector3 Point(0, 0, 0);
                Point[Axis] = Side * (Shift + 0.5f + QueryClearance * 0.99f);
                Index.Near(Point, Point, QueryClearance, Found);
                EXPECT_EQ(Found.size(), 1u) << Where;
                btVector3 Across = Point, Back = Point;
                Across[(Axis + 1) % 3] = 3.f;
                Back[(Axis + 1) % 3] = -3.f;
                Index.AlongSegment(Across, Back, Found);
                EXPECT_EQ(Found.size(), 1u) << "segment past it, " << Where;

                Index.Remove(Body);
                Index.Near(Centre, Centre, 0.f, Found);
                EXPECT_TRUE(Found.empty()) << "a removed body is gone, " << Where;
            }
}

TEST_F(BodyIndex, SegmentsFindTheLeavesTheTreeFinds)
{
    // Traces look in the columns under the segment instead of walking the tree: they must
    // find exactly the bodies whose leaves the tree walk accepts (the leaf meets the
    // segment's bounds and the slab test passes), whatever columns the segment crosses:
    // along and across column edges, through corners, straight down, short and long, and
    // far out (those walk the tree).
    AddBodies(int32(FBodyIndex::ScanLimit) + 150);
    const btScalar Edge = FBodyIndex::ColumnSize;
    for (int32 Body = 0; Body < 40; ++Body)
    {
        // Small bodies right at column edges and corners.
        auto Made = std::make_unique<FPhysicsBody>();
        Made->Order = NextOrder++;
        const btVector3 Corner(Edge * btScalar(int32(Random() % 9) - 4), Edge * btScalar(int32(Random() % 9) - 4), Coordinate(Random));
        Place(*Made, Corner + RandomPoint(0.02f), btVector3(0.005f, 0.005f, 0.005f) + RandomPoint(0.004f).absolute());
        Index.Add(*Made);
        Bodies.push_back(std::move(Made));
    }
    std::vector<FPhysicsBody*> Found;
    int32 Listed = 0, Holding = 0;
    for (int32 Query = 0; Query < 600; ++Query)
    {
        btVector3 From, To;
        const btScalar Line = Edge * btScalar(int32(Random() % 9) - 4);
        switch (Query % 6)
        {
        case 0: From = btVector3(Line, Coordinate(Random) * 9.f, 0.f), To = btVector3(Line, Coordinate(Random) * 9.f, Coordinate(Random)); break;
        case 1: From = btVector3(Coordinate(Random) * 9.f, Line, 0.f), To = btVector3(Coordinate(Random) * 9.f, Line + 1.e-6f, 0.5f); break;
        case 2: From = btVector3(Line, Line, 0.f), To = btVector3(-Line + Edge, Line - Edge * 3.f, 0.f); break;
        case 3: From = RandomPoint(9.f), To = From - btVector3(0.f, 0.f, 3.f); break;
        case 4: From = RandomPoint(9.f), To = From + RandomPoint(Query % 4 ? 0.05f : 300.f); break;
        default: From = btVector3(2.e4f, Coordinate(Random), 0.f), To = RandomPoint(9.f); break;
        }
        Index.AlongSegment(From, To, Found);
        btVector3 Min = From, Max = From;
        Min.setMin(To);
        Max.setMax(To);
        const btDbvtVolume Bounds = btDbvtVolume::FromMM(Min, Max);
        std::vector<FPhysicsBody*> Expected;
        for (const auto& Body : Bodies)
        {
            const btDbvtVolume& Leaf = Body->IndexLeaf->volume;
            if (Intersect(Leaf, Bounds) && SegmentNearBounds(From, To, Leaf.Mins(), Leaf.Maxs(), 0.f)) Expected.push_back(Body.get());
        }
        EXPECT_EQ(Found, Expected) << "query " << Query;
        Listed += int32(Expected.size());

        // A trace looks for what holds its start among the bodies it passes near: every
        // body whose bounds hold the start of a segment is among them, a segment starting
        // inside a body or not, short or long, near or far out.
        const FPhysicsBody& Inside = *Bodies[Random() % Bodies.size()];
        const btVector3 Start = Query % 2 ? From : Inside.BoundsMin + (Inside.BoundsMax - Inside.BoundsMin) * Size(Random);
        const btVector3 End = Query % 3 == 0 ? Start : Start + RandomPoint(Query % 4 ? 2.f : 300.f);
        Index.AlongSegmentWithin(Start, End, Found);
        for (const auto& Body : Bodies)
            if (BoundsOverlap(Start, Start, Body->BoundsMin, Body->BoundsMax, 0.f))
            {
                ++Holding;
                EXPECT_NE(std::find(Found.begin(), Found.end(), Body.get()), Found.end()) << "query " << Query << ": body " << Body->Order << " holds the start";
            }
    }
    EXPECT_GT(Listed, 200);
    EXPECT_GT(Holding, 300);
}
// The columns a box reaches into, all four worked out at once, against the plain rule for one
// coordinate at a time (its column rounded down, held within a million columns of the origin,
// a NaN in the lowest): coordinates about column edges on both sides of zero, a hair either
// side, negative zero, far out, infinite and NaN.
TEST(BodyIndexColumns, EachCoordinateIsRoundedDownToItsColumnAndHeldWithinTheGrid)
{
    auto PlainColumn = [](btScalar Coordinate) {
        const double Cell = double(Coordinate) / double(FBodyIndex::ColumnSize);
        if (std::isnan(Cell)) return int32(-1000000);
        return int32(std::clamp(std::floor(Cell), -1.e6, 1.e6));
    };
    std::mt19937 Random(2603);
    std::uniform_real_distribution<btScalar> Signed(-1.f, 1.f);
    std::vector<btScalar> Coordinates = {0.f, -0.f, 2.f, -2.f, 1.9999999f, -1.9999999f, 2.0000002f, -2.0000002f, 1.e-30f, -1.e-30f, 2.e6f, -2.e6f,
                                         2.0000002e6f, -2.0000002e6f, 1.e10f, -1.e10f, INFINITY, -INFINITY, NAN};
    for (int Made = 0; Made < 400; ++Made)
    {
        const btScalar Edge = FBodyIndex::ColumnSize * btScalar(int(Random() % 2001) - 1000);
        Coordinates.push_back(Edge);
        Coordinates.push_back(std::nextafter(Edge, -INFINITY));
        Coordinates.push_back(std::nextafter(Edge, INFINITY));
        Coordinates.push_back(Signed(Random) * std::pow(10.f, Signed(Random) * 8.f));
    }
    std::uniform_real_distribution<btScalar> Extent(0.f, 6.f);
    int Wide = 0, Taken = 0;
    for (size_t Index = 0; Index < Coordinates.size(); ++Index)
    {
        // A box of a few metres from each coordinate (from a broken one, broken too), and one
        // between it and another coordinate.
        const btScalar Other = Coordinates[(Index * 7 + 3) % Coordinates.size()];
        const btVector3 Min(Coordinates[Index], Index % 2 ? Coordinates[Index] : Other, 0.f);
        const btVector3 Max = Index % 3 ? Min + btVector3(Extent(Random), Extent(Random), 1.f) : btVector3(Other, Coordinates[Index], 1.f);
        int32 Columns[4];
        const bool bTaken = FBodyIndex::ColumnsOf(Min, Max, Columns);
        const int32 Expected[4] = {PlainColumn(Min.x()), PlainColumn(Min.y()), PlainColumn(Max.x()), PlainColumn(Max.y())};
        for (int Corner = 0; Corner < 4; ++Corner) EXPECT_EQ(Columns[Corner], Expected[Corner]) << "coordinate " << Index << ", corner " << Corner;
        const int64 Count = (int64(Expected[2]) - Expected[0] + 1) * (int64(Expected[3]) - Expected[1] + 1);
        EXPECT_EQ(bTaken, Count > 0 && Count <= FBodyIndex::MaxColumns) << "coordinate " << Index;
        ++(bTaken ? Taken : Wide);
    }
    // Boxes of a few columns, taken, and wide or broken ones, left to the wide list, were met.
    EXPECT_GT(Taken, 20);
    EXPECT_GT(Wide, 100);
}
} // namespace
