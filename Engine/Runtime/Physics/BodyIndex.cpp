#include "Runtime/Physics/BodyIndex.h"
#include "Runtime/Physics/PhysicsBody.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using namespace DuskPhysics;

namespace
{
constexpr btScalar LeafClearance = FBodyIndex::LeafClearance;
constexpr btScalar LeafSlack = FBodyIndex::LeafSlack;

/// Every body the index finds.
constexpr auto KeepAll = [](const FPhysicsBody&) { return true; };

btDbvtVolume Grown(const FPhysicsBody& Body, btScalar By)
{
    const btVector3 Growth(By, By, By);
    return btDbvtVolume::FromMM(Body.BoundsMin - Growth, Body.BoundsMax + Growth);
}

/// Whether a leaf meets the box Min-Max: Intersect(Leaf, btDbvtVolume::FromMM(Min, Max)).
bool LeafMeets(const btDbvtVolume& Leaf, const btVector3& Min, const btVector3& Max) { return BoundsMeet(Leaf.Mins(), Leaf.Maxs(), Min, Max); }

void SortByOrder(std::vector<FPhysicsBody*>& Bodies)
{
    // A query finds a handful of bodies: sorted in place one by one.
    if (Bodies.size() > 24)
    {
        std::sort(Bodies.begin(), Bodies.end(), [](const FPhysicsBody* A, const FPhysicsBody* B) { return A->Order < B->Order; });
        return;
    }
    for (size_t Index = 1; Index < Bodies.size(); ++Index)
    {
        FPhysicsBody* const Body = Bodies[Index];
        size_t Place = Index;
        for (; Place > 0 && Bodies[Place - 1]->Order > Body->Order; --Place) Bodies[Place] = Bodies[Place - 1];
        Bodies[Place] = Body;
    }
}
} // namespace

bool FBodyIndex::ColumnsOf(const btVector3& Min, const btVector3& Max, int32 (&OutColumns)[4])
{
    // Far-out or broken coordinates land in the outermost columns (and in the wide list,
    // whose leaf test decides as the tree's would).
    constexpr btScalar Limit = 1.e6f;
#if defined(__SSE2__)
    // The four at once (a query asks for its columns every time): held to the outermost
    // columns, where the maximum gives its second operand, -Limit, for a broken coordinate,
    // then rounded down (a conversion rounds towards zero).
    const __m128 Cells = _mm_mul_ps(_mm_setr_ps(Min.x(), Min.y(), Max.x(), Max.y()), _mm_set1_ps(btScalar(1) / ColumnSize));
    const __m128 Held = _mm_min_ps(_mm_max_ps(Cells, _mm_set1_ps(-Limit)), _mm_set1_ps(Limit));
    const __m128i Whole = _mm_cvttps_epi32(Held);
    const __m128i Above = _mm_castps_si128(_mm_cmpgt_ps(_mm_cvtepi32_ps(Whole), Held));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(OutColumns), _mm_add_epi32(Whole, Above));
#else
    auto Column = [](btScalar Coordinate) {
        const btScalar Cell = Coordinate * (btScalar(1) / ColumnSize);
        if (!(btFabs(Cell) <= Limit)) return Cell > 0 ? int32(Limit) : int32(-Limit);
        // Rounded down: a conversion rounds towards zero.
        const int32 Whole = int32(Cell);
        return btScalar(Whole) > Cell ? Whole - 1 : Whole;
    };
    OutColumns[0] = Column(Min.x());
    OutColumns[1] = Column(Min.y());
    OutColumns[2] = Column(Max.x());
    OutColumns[3] = Column(Max.y());
#endif
    const int64 Count = (int64(OutColumns[2]) - OutColumns[0] + 1) * (int64(OutColumns[3]) - OutColumns[1] + 1);
    return Count > 0 && Count <= MaxColumns;
}

std::vector<FPhysicsBody*>& FBodyIndex::ListOf(int32 X, int32 Y) const
{
    const uint32 Hash = uint32(X) * 73856093u ^ uint32(Y) * 19349663u;
    return ColumnLists[Hash & (ListCount - 1)];
}

void FBodyIndex::AddToGrid(FPhysicsBody& Body)
{
    // Lists are kept in the order the bodies were added, so that what a query finds in one
    // column comes out in order and sorting it costs next to nothing. A body added (as a
    // level's are) comes last; one moved into a column goes in its place.
    auto InsertInOrder = [&Body](std::vector<FPhysicsBody*>& List) {
        auto Place = List.end();
        while (Place != List.begin() && (*(Place - 1))->Order > Body.Order) --Place;
        List.insert(Place, &Body);
    };
    const btDbvtVolume& Volume = Body.IndexLeaf->volume;
    Body.bIndexWide = !ColumnsOf(Volume.Mins(), Volume.Maxs(), Body.IndexColumns);
    if (Body.bIndexWide)
    {
        InsertInOrder(Wide);
        return;
    }
    for (int32 X = Body.IndexColumns[0]; X <= Body.IndexColumns[2]; ++X)
        for (int32 Y = Body.IndexColumns[1]; Y <= Body.IndexColumns[3]; ++Y) InsertInOrder(ListOf(X, Y));
}

void FBodyIndex::RemoveFromGrid(FPhysicsBody& Body)
{
    auto Drop = [&Body](std::vector<FPhysicsBody*>& List) {
        // Once per column: a list shared by two of the body's columns holds it twice.
        const auto It = std::find(List.begin(), List.end(), &Body);
        btAssert(It != List.end());
        List.erase(It);
    };
    if (Body.bIndexWide)
    {
        Wide.erase(std::find(Wide.begin(), Wide.end(), &Body));
        return;
    }
    for (int32 X = Body.IndexColumns[0]; X <= Body.IndexColumns[2]; ++X)
        for (int32 Y = Body.IndexColumns[1]; Y <= Body.IndexColumns[3]; ++Y) Drop(ListOf(X, Y));
}

void FBodyIndex::Add(FPhysicsBody& Body)
{
    Body.IndexLeaf = Tree.insert(Grown(Body, LeafClearance + LeafSlack), &Body);
    AddToGrid(Body);
    // Bodies are added in their order, so the list stays sorted.
    btAssert(Listed.empty() || Listed.back()->Order < Body.Order);
    Listed.push_back(&Body);
    // Leaves added one after another, as a level's are, make a deep tree; it is rebalanced
    // whenever the count has doubled, from 1,024 on, so that adding stays quick.
    if (Listed.size() >= NextRebalance)
    {
        Tree.optimizeTopDown();
        NextRebalance *= 2;
    }
}

void FBodyIndex::Update(FPhysicsBody& Body)
{
    if (!Body.IndexLeaf) return;
    if (Body.IndexLeaf->volume.Contain(Grown(Body, LeafClearance))) return;
    btDbvtVolume Volume = Grown(Body, LeafClearance + LeafSlack);
    int32 Columns[4];
    const bool bWide = !ColumnsOf(Volume.Mins(), Volume.Maxs(), Columns);
    const bool bSameColumns = bWide == Body.bIndexWide && (bWide || std::equal(Columns, Columns + 4, Body.IndexColumns));
    if (!bSameColumns) RemoveFromGrid(Body);
    Tree.update(Body.IndexLeaf, Volume);
    if (!bSameColumns) AddToGrid(Body);
}

void FBodyIndex::Remove(FPhysicsBody& Body)
{
    if (!Body.IndexLeaf) return;
    RemoveFromGrid(Body);
    Tree.remove(Body.IndexLeaf);
    Body.IndexLeaf = nullptr;
    // Searched from the end: a world goes away in reverse order of adding.
    Listed.erase(std::next(std::find(Listed.rbegin(), Listed.rend(), &Body)).base());
}

uint32 FBodyIndex::NextQueryMark() const
{
    if (++QueryMark == 0)
    {
        // The count came round: forget the old marks.
        for (FPhysicsBody* Body : Listed) Body->IndexMark = 0;
        QueryMark = 1;
    }
    return QueryMark;
}

template <typename FEnter, typename FKeep>
void FBodyIndex::Collect(const FEnter& Enter, const FKeep& Keep, std::vector<FPhysicsBody*>& Out) const
{
    Out.clear();
    if (Listed.size() <= ScanLimit)
    {
        // The leaves the walk would reach are exactly those Enter accepts.
        for (FPhysicsBody* Body : Listed)
            if (Enter(Body->IndexLeaf->volume) && Keep(*Body)) Out.push_back(Body);
        return;
    }
    if (!Tree.m_root) return;
    Stack.clear();
    Stack.push_back(Tree.m_root);
    while (!Stack.empty())
    {
        const btDbvtNode* Node = Stack.back();
        Stack.pop_back();
        if (!Enter(Node->volume)) continue;
        if (Node->isleaf())
        {
            FPhysicsBody* Body = static_cast<FPhysicsBody*>(Node->data);
            if (Keep(*Body)) Out.push_back(Body);
        }
        else
        {
            Stack.push_back(Node->childs[0]);
            Stack.push_back(Node->childs[1]);
        }
    }
    SortByOrder(Out);
}

void FBodyIndex::Near(const btVector3& Min, const btVector3& Max, btScalar Clearance, std::vector<FPhysicsBody*>& Out) const
{
    // A leaf holds its body's bounds grown by LeafClearance, so a box within Clearance of
    // the bounds meets the leaf itself: the tree is searched with the box as it is.
    btAssert(Clearance <= LeafClearance);
    (void)Clearance;
    NearIf(Min, Max, KeepAll, Out);
}

void FBodyIndex::NearWithin(const btVector3& Min, const btVector3& Max, const btVector3& GrownMax, std::vector<FPhysicsBody*>& Out) const
{
    NearIf(Min, Max, [&](const FPhysicsBody& Body) { return GrownBoundsOverlap(Min, GrownMax, Body.BoundsMin, Body.BoundsMaxGrown); }, Out);
}

void FBodyIndex::NearBounds(const btVector3& Min, const btVector3& Max, btScalar Clearance, std::vector<FPhysicsBody*>& Out) const
{
    btAssert(Clearance <= LeafClearance);
    NearIf(Min, Max, [&](const FPhysicsBody& Body) { return BoundsOverlap(Min, Max, Body.BoundsMin, Body.BoundsMax, Clearance); }, Out);
}

void FBodyIndex::Holding(const btVector3& Point, std::vector<FPhysicsBody*>& Out) const
{
    NearIf(Point, Point, [&](const FPhysicsBody& Body) { return BoundsOverlap(Point, Point, Body.BoundsMin, Body.BoundsMax, 0.f); }, Out);
}

template <typename FKeep>
void FBodyIndex::NearIf(const btVector3& Min, const btVector3& Max, const FKeep& Keep, std::vector<FPhysicsBody*>& Out) const
{
    const btDbvtVolume Query = btDbvtVolume::FromMM(Min, Max);
    int32 Columns[4];
    if (!ColumnsOf(Min, Max, Columns))
    {
        Collect([&Query](const btDbvtVolume& Volume) { return Intersect(Volume, Query); }, Keep, Out);
        return;
    }
    // A leaf that meets the box reaches into one of its columns at least.
    Out.clear();
    if (Columns[0] == Columns[2] && Columns[1] == Columns[3])
    {
        // A box within one column (most of a crowd's sweeps): the wide leaves and the one list
        // hold each body once, but for a body listed twice in the list (two of its columns
        // share it), and the list is in order, so the copies lie side by side: no marks.
        for (FPhysicsBody* Body : Wide)
            if (Keep(*Body) && LeafMeets(Body->IndexLeaf->volume, Min, Max)) Out.push_back(Body);
        const size_t FromWide = Out.size();
        const FPhysicsBody* Last = nullptr;
        for (FPhysicsBody* Body : ListOf(Columns[0], Columns[1]))
        {
            if (Body == Last) continue;
            Last = Body;
            if (Keep(*Body) && LeafMeets(Body->IndexLeaf->volume, Min, Max)) Out.push_back(Body);
        }
        // Both parts are in order; a wide leaf added after a body of the column puts them out.
        if (FromWide > 0 && FromWide < Out.size() && Out[FromWide - 1]->Order > Out[FromWide]->Order) SortByOrder(Out);
        return;
    }
    const uint32 Mark = NextQueryMark();
    // The lists are in order: what they give is often in order already, and then not sorted.
    bool bInOrder = true;
    auto Visit = [&](FPhysicsBody* Body) {
        if (Body->IndexMark == Mark) return;
        Body->IndexMark = Mark;
        // Keep is told first: it reads the body's own bounds, and leaves out nearly every
        // body whose leaf misses the box (NearWithin's and Holding's keep fewer than the
        // leaves), so the leaf is seldom read.
        if (!Keep(*Body) || !LeafMeets(Body->IndexLeaf->volume, Min, Max)) return;
        if (!Out.empty() && Out.back()->Order > Body->Order) bInOrder = false;
        Out.push_back(Body);
    };
    for (FPhysicsBody* Body : Wide) Visit(Body);
    for (int32 X = Columns[0]; X <= Columns[2]; ++X)
        for (int32 Y = Columns[1]; Y <= Columns[3]; ++Y)
            for (FPhysicsBody* Body : ListOf(X, Y)) Visit(Body);
    if (!bInOrder) SortByOrder(Out);
}

void FBodyIndex::AlongSegment(const btVector3& From, const btVector3& To, std::vector<FPhysicsBody*>& Out) const
{
    AlongSegmentIf(From, To, KeepAll, Out);
}

void FBodyIndex::AlongSegmentWithin(const btVector3& From, const btVector3& To, std::vector<FPhysicsBody*>& Out) const
{
    AlongSegmentIf(From, To, [&](const FPhysicsBody& Body) { return SegmentNearBounds(From, To, Body.BoundsMin, Body.BoundsMax, QueryClearance); }, Out);
}

template <typename FKeep>
void FBodyIndex::AlongSegmentIf(const btVector3& From, const btVector3& To, const FKeep& Keep, std::vector<FPhysicsBody*>& Out) const
{
    // Leaves reach a query clearance further than the bodies need: the slab test on them
    // keeps every body the segment passes within the clearance of, rounding and all.
    // The segment's own bounds first: comparisons alone leave out most of a long trace's
    // leaves before any slab is worked out.
    btVector3 Min = From, Max = From;
    Min.setMin(To);
    Max.setMax(To);
    const btDbvtVolume Bounds = btDbvtVolume::FromMM(Min, Max);
    auto Enter = [&](const btDbvtVolume& Volume) { return Intersect(Volume, Bounds) && SegmentNearBounds(From, To, Volume.Mins(), Volume.Maxs(), 0.f); };
    // In a scene of a few bodies, testing each leaf costs less than walking the columns.
    if (Listed.size() <= ScanLimit || !SegmentInGrid(From, To, Bounds, Keep, Out)) Collect(Enter, Keep, Out);
}

template <typename FKeep>
bool FBodyIndex::SegmentInGrid(const btVector3& From, const btVector3& To, const btDbvtVolume& Bounds, const FKeep& Keep,
                               std::vector<FPhysicsBody*>& Out) const
{
    // The columns the segment passes over, seen from above, row by row, each widened by a
    // margin: a leaf the slab test lets through holds a point within far less than the margin
    // of the segment (the test's rounding, for segments this near the origin), and the leaf
    // is listed in that point's column. Segments far out, or over very many columns, walk
    // the tree instead.
    constexpr double Reach = 1.e4;
    constexpr double Margin = 0.05 / ColumnSize;
    constexpr double MaxSpan = 96;
    for (int Axis = 0; Axis < 2; ++Axis)
        if (!(btFabs(From[Axis]) <= Reach && btFabs(To[Axis]) <= Reach)) return false;
    const double U0 = From.x() / ColumnSize, V0 = From.y() / ColumnSize;
    const double DU = To.x() / ColumnSize - U0, DV = To.y() / ColumnSize - V0;
    if (std::fabs(DU) > MaxSpan || std::fabs(DV) > MaxSpan) return false;

    Out.clear();
    const uint32 Mark = NextQueryMark();
    auto Visit = [&](FPhysicsBody* Body) {
        if (Body->IndexMark == Mark) return;
        Body->IndexMark = Mark;
        // The tree's test of the leaf (its bounds, then its slabs), with Keep's told before
        // the slabs: Keep leaves out most of what a long trace's bounds take in.
        const btDbvtVolume& Leaf = Body->IndexLeaf->volume;
        if (LeafMeets(Leaf, Bounds.Mins(), Bounds.Maxs()) && Keep(*Body) && SegmentNearBounds(From, To, Leaf.Mins(), Leaf.Maxs(), 0.f)) Out.push_back(Body);
    };
    for (FPhysicsBody* Body : Wide) Visit(Body);
    const int32 FirstRow = int32(std::floor(std::min(V0, V0 + DV) - Margin)), LastRow = int32(std::floor(std::max(V0, V0 + DV) + Margin));
    for (int32 Row = FirstRow; Row <= LastRow; ++Row)
    {
        // The part of the segment over the row and its margin.
        double Low = 0, High = 1;
        if (DV != 0)
        {
            double A = (Row - Margin - V0) / DV, B = (Row + 1 + Margin - V0) / DV;
            if (A > B) std::swap(A, B);
            Low = std::max(Low, A);
            High = std::min(High, B);
            if (Low > High) continue;
        }
        const double UA = U0 + DU * Low, UB = U0 + DU * High;
        const int32 FirstColumn = int32(std::floor(std::min(UA, UB) - Margin)), LastColumn = int32(std::floor(std::max(UA, UB) + Margin));
        for (int32 Column = FirstColumn; Column <= LastColumn; ++Column)
            for (FPhysicsBody* Body : ListOf(Column, Row)) Visit(Body);
    }
    SortByOrder(Out);
    return true;
}
