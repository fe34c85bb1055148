#pragma once
// FNavSearchState: the bookkeeping of one A* search over an FNavGraph: cost so far,
// distance from the goal point, came-from and open/closed state per point number, in one
// flat array of records that is reused by the next search (a stamp tells this search's
// entries from older ones), and the open list as a 4-ary heap. Each record also holds its
// point's location, so reaching a point for the first time reads one cache line.
//
// The open list reproduces the plain rule exactly: the point with the lowest estimate is
// expanded, and among equal estimates the one that entered the open list first. The heap
// is keyed by (estimate, order of entry); a point whose estimate drops keeps its order of
// entry, as a point keeps its place in the plain list. Superseded heap entries are left in
// place and skipped when they surface.
//
// The small operations are defined here so that the search loop inlines them; opening and
// relaxing a point, and pushing a key, are inlined even where the compiler would call them
// (about 3 % of a search, and 2 % more for the push).
#include "Core/CoreMinimal.h"
#include "Navigation/NavNode.h"

#include <bit>
#include <limits>
#include <new>
#include <vector>

/// Hands out memory aligned to a cache line (for the open list's heap).
template <typename T> struct FAlignedAllocator
{
    using value_type = T;
    FAlignedAllocator() = default;
    template <typename U> FAlignedAllocator(const FAlignedAllocator<U>&) {}
    T* allocate(size_t Count) { return static_cast<T*>(::operator new(Count * sizeof(T), std::align_val_t(64))); }
    void deallocate(T* Memory, size_t) { ::operator delete(Memory, std::align_val_t(64)); }
    template <typename U> bool operator==(const FAlignedAllocator<U>&) const { return true; }
};

class FNavSearchState
{
public:
    /// Takes the locations of the graph's points, by number; every record starts unseen.
    /// Called whenever the graph is built anew.
    void Bind(const TArray<FVector>& Locations);

    /// Starts a search towards the goal point's location: every point unseen, the open list
    /// empty.
    void Begin(const FVector& InGoalLocation);

    bool IsOpen(int32 Node) const { return Records[Node].Stamp == OpenStamp; }
    bool IsClosed(int32 Node) const { return Records[Node].Stamp == ClosedStamp; }
    /// Cost so far of an open point.
    float GetCost(int32 Node) const { return Records[Node].Cost; }
    /// The predecessor on the point's best known route; NoNavNode for none.
    int32 GetCameFrom(int32 Node) const { return IsSeen(Records[Node]) ? Records[Node].CameFrom : NoNavNode; }
    /// Whether the point stands exactly at the goal point's location.
    bool IsAtGoal(int32 Node) const { return Records[Node].Location == GoalLocation; }

    /// Appends an unseen point to the open list. Its estimate is Cost + the straight-line
    /// distance between the goal point's location and its own.
    [[gnu::always_inline]] void Open(int32 Node, float Cost, int32 CameFrom)
    {
        FRecord& Record = Records[Node];
        Record.Stamp = OpenStamp;
        Record.EntryOrder = NumEntered;
        Record.CameFrom = CameFrom;
        Record.Cost = Cost;
        Record.Heuristic = FVector::Dist(GoalLocation, Record.Location);
        // A point enters the open list at most once a search: the array holds one per point.
        EntryNodes[NumEntered++] = Node;
        ++NumOpen;
        Push(MakeKey(Cost + Record.Heuristic, Record.EntryOrder));
    }

    /// One neighbour of the point being expanded, reached at cost Tentative:
    /// a closed point is left alone; an open one takes the route only if it is strictly
    /// shorter (keeping its place in the open list); an unseen one is opened.
    [[gnu::always_inline]] void Relax(int32 Node, float Tentative, int32 CameFrom)
    {
        FRecord& Record = Records[Node];
        if (IsSeen(Record))
        {
            // A closed point's cost is minus infinity, so this also leaves closed points alone.
            if (!(Record.Cost > Tentative)) return;
            const float OldEstimate = Record.Cost + Record.Heuristic;
            Record.CameFrom = CameFrom;
            Record.Cost = Tentative;
            const float Estimate = Tentative + Record.Heuristic;
            // A lower cost never raises the estimate; when rounding leaves it unchanged
            // the key already in the heap is still right.
            if (Estimate == OldEstimate) return;
            Push(MakeKey(Estimate, Record.EntryOrder));
        }
        else
        {
            Open(Node, Tentative, CameFrom);
        }
    }

    bool HasOpen() const { return NumOpen > 0; }

    /// The open point to expand next. The open list must not be empty.
    int32 PeekLowest()
    {
        if (bTopClosed)
        {
            bTopClosed = false;
            PopTop();
        }
        // Keys of closed points, or keys a later improvement replaced, are stale: an open
        // point's one live key holds its current estimate.
        for (;;)
        {
            const uint64 Top = Keys[0];
            const int32 Node = EntryNodes[static_cast<uint32>(Top)];
            const FRecord& Record = Records[Node];
            if (Record.Stamp == OpenStamp && std::bit_cast<uint32>(Record.Cost + Record.Heuristic) == static_cast<uint32>(Top >> 32)) return Node;
            PopTop();
        }
    }

    /// Closes the point PeekLowest just gave, removing it from the open list; returns
    /// its cost so far.
    float CloseLowest(int32 Node)
    {
        FRecord& Record = Records[Node];
        const float Cost = Record.Cost;
        Record.Stamp = ClosedStamp;
        Record.Cost = -std::numeric_limits<float>::infinity();
        --NumOpen;
        // Its key is still on top; the next push or peek removes it.
        bTopClosed = true;
        return Cost;
    }

private:
    /// One point's state, a half cache line.
    struct alignas(32) FRecord
    {
        /// OpenStamp or ClosedStamp of the search that last touched it.
        uint32 Stamp = 0;
        uint32 EntryOrder = 0;
        int32 CameFrom = NoNavNode;
        float Cost = 0.f;
        /// Straight-line distance from the goal point; the estimate is Cost + Heuristic.
        float Heuristic = 0.f;
        FVector Location;
    };
    static_assert(sizeof(FRecord) == 32);

    // The open list's order as one integer: the estimate's bits above the order of entry.
    // For floats that are not negative (estimates are sums of distances), the bit patterns
    // sort as the values do, so comparing keys compares (estimate, order of entry)
    // exactly, without the branches of a two-part comparison.
    static uint64 MakeKey(float Estimate, uint32 EntryOrder) { return (uint64(std::bit_cast<uint32>(Estimate)) << 32) | EntryOrder; }

    bool IsSeen(const FRecord& Record) const { return Record.Stamp >= OpenStamp; }
    /// Adds Key to the open list's heap (defined below the class, inlined into Open and Relax).
    void Push(uint64 Key);
    /// Keys[-3 .. -1] are padding in front of the root, so that children blocks are aligned.
    static constexpr size_t HeapPadding = 3;
    void PopTop();
    /// Places Key at Index (a hole) or below it, keeping the heap order.
    void SiftDown(size_t Index, uint64 Key);

    TArray<FRecord> Records;
    /// Heap keys, least first, in a 4-ary heap (shallower than a binary one): HeapSize of them
    /// in storage that only grows. Keys points
    /// three places into HeapStorage, whose start is 32-byte aligned, so that the four
    /// children of a key (4i + 1 to 4i + 4) share one aligned 32-byte block. The order of
    /// entry in a key identifies the point (EntryNodes).
    std::vector<uint64, FAlignedAllocator<uint64>> HeapStorage;
    uint64* Keys = nullptr;
    size_t HeapSize = 0;
    /// Point numbers by order of entry into the open list, one place per point.
    TArray<int32> EntryNodes;
    uint32 NumEntered = 0;
    FVector GoalLocation;
    /// Each search takes two new stamps; older records hold smaller ones.
    uint32 OpenStamp = 0;
    uint32 ClosedStamp = 0;
    int32 NumOpen = 0;
    /// The top key belongs to the point just closed and is still to be removed.
    bool bTopClosed = false;
};

[[gnu::always_inline]] inline void FNavSearchState::Push(uint64 Key)
{
    if (bTopClosed)
    {
        // The expanded point's key is still on top: put the new key in its place. A new
        // key is usually among the least, so it sinks only a little, where removing the
        // top would sink the last key all the way down.
        bTopClosed = false;
        SiftDown(0, Key);
        return;
    }
    if (HeapPadding + HeapSize == HeapStorage.size())
    {
        HeapStorage.resize(2 * HeapStorage.size());
        Keys = HeapStorage.data() + HeapPadding;
    }
    size_t Index = HeapSize++;
    while (Index > 0)
    {
        const size_t Parent = (Index - 1) / 4;
        if (Keys[Parent] <= Key) break;
        Keys[Index] = Keys[Parent];
        Index = Parent;
    }
    Keys[Index] = Key;
}
