#pragma once
// FNavSearchState: the bookkeeping of one A* search over an FNavGraph: cost so far,
// estimate, came-from and open/closed state per point number, in flat arrays that are
// reused by the next search (a stamp tells this search's entries from older ones), and the
// open list as a 4-ary heap.
//
// The open list reproduces the plain rule exactly: the point with the lowest estimate is
// expanded, and among equal estimates the one that entered the open list first. The heap
// is keyed by (estimate, order of entry); a point whose estimate drops keeps its order of
// entry, as a point keeps its place in the plain list. Superseded heap entries are left in
// place and skipped when they surface.
//
// The small operations are defined here so that the search loop inlines them.
#include "Core/CoreMinimal.h"
#include "Navigation/NavNode.h"

#include <bit>
#include <limits>

class FNavSearchState
{
public:
    /// What a search needs to know of a point's place relative to the goal point.
    struct FGoalRelation
    {
        /// Straight-line distance from the goal point.
        float Heuristic;
        /// Whether the point stands exactly at the goal point's location.
        bool bAtGoal;
    };

    /// Starts a search over NumNodes points: every point unseen, the open list empty.
    void Begin(int32 NumNodes);

    bool IsOpen(int32 Node) const { return Records[Node].Stamp == OpenStamp; }
    bool IsClosed(int32 Node) const { return Records[Node].Stamp == ClosedStamp; }
    /// Cost so far of an open point.
    float GetCost(int32 Node) const { return Records[Node].Cost; }
    /// The predecessor on the point's best known route; NoNavNode for none.
    int32 GetCameFrom(int32 Node) const { return IsSeen(Records[Node]) ? Records[Node].CameFrom : NoNavNode; }
    /// Whether a seen point stands at the goal point's location.
    bool IsAtGoal(int32 Node) const { return Records[Node].bAtGoal; }

    /// Appends an unseen point to the open list. Its estimate is Cost + Heuristic; both
    /// are distances (never negative).
    void Open(int32 Node, float Cost, FGoalRelation Goal, int32 CameFrom)
    {
        FRecord& Record = Records[Node];
        Record.Stamp = OpenStamp;
        Record.EntryOrder = static_cast<uint32>(EntryNodes.Num());
        Record.CameFrom = CameFrom;
        Record.Cost = Cost;
        Record.Heuristic = Goal.Heuristic;
        Record.bAtGoal = Goal.bAtGoal;
        Record.Estimate = Cost + Goal.Heuristic;
        EntryNodes.Add(Node);
        ++NumOpen;
        Push(MakeKey(Record.Estimate, Record.EntryOrder));
    }

    /// One neighbour of the point being expanded, reached at cost Tentative:
    /// a closed point is left alone; an open one takes the route only if it is strictly
    /// shorter (keeping its place in the open list); an unseen one is opened with the
    /// estimate Tentative + RelateToGoal().Heuristic, computed only then.
    template <typename FRelateToGoal> void Relax(int32 Node, float Tentative, int32 CameFrom, FRelateToGoal&& RelateToGoal)
    {
        FRecord& Record = Records[Node];
        if (IsSeen(Record))
        {
            // A closed point's cost is minus infinity, so this also leaves closed points alone.
            if (!(Record.Cost > Tentative)) return;
            Record.CameFrom = CameFrom;
            Record.Cost = Tentative;
            const float Estimate = Tentative + Record.Heuristic;
            // A lower cost never raises the estimate; when rounding leaves it unchanged
            // the key already in the heap is still right.
            if (Estimate == Record.Estimate) return;
            Record.Estimate = Estimate;
            Push(MakeKey(Estimate, Record.EntryOrder));
        }
        else
        {
            Open(Node, Tentative, RelateToGoal(), CameFrom);
        }
    }

    /// Warms the cache for a point about to be relaxed.
    void Prefetch(int32 Node) const { __builtin_prefetch(&Records[Node]); }

    bool HasOpen() const { return NumOpen > 0; }

    /// The open point to expand next. The open list must not be empty.
    int32 PeekLowest()
    {
        if (bTopClosed)
        {
            bTopClosed = false;
            PopTop();
        }
        // Keys of closed points, or keys a later improvement replaced, are stale.
        for (;;)
        {
            const uint64 Top = Heap.front();
            const int32 Node = EntryNodes[static_cast<uint32>(Top)];
            const FRecord& Record = Records[Node];
            if (Record.Stamp == OpenStamp && std::bit_cast<uint32>(Record.Estimate) == static_cast<uint32>(Top >> 32)) return Node;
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
    struct FRecord
    {
        /// OpenStamp or ClosedStamp of the search that last touched it.
        uint32 Stamp = 0;
        uint32 EntryOrder = 0;
        int32 CameFrom = NoNavNode;
        float Cost = 0.f;
        float Estimate = 0.f;
        float Heuristic = 0.f;
        bool bAtGoal = false;
    };

    // The open list's order as one integer: the estimate's bits above the order of entry.
    // For floats that are not negative (estimates are sums of distances), the bit patterns
    // sort as the values do, so comparing keys compares (estimate, order of entry)
    // exactly, without the branches of a two-part comparison.
    static uint64 MakeKey(float Estimate, uint32 EntryOrder) { return (uint64(std::bit_cast<uint32>(Estimate)) << 32) | EntryOrder; }

    bool IsSeen(const FRecord& Record) const { return Record.Stamp >= OpenStamp; }
    void Push(uint64 Key);
    void PopTop();
    /// Places Key at Index (a hole) or below it, keeping the heap order.
    void SiftDown(size_t Index, uint64 Key);

    TArray<FRecord> Records;
    /// Heap keys, least first; a 4-ary heap is shallower than a binary one. The order of
    /// entry in a key identifies the point (EntryNodes).
    TArray<uint64> Heap;
    /// Point numbers by order of entry into the open list.
    TArray<int32> EntryNodes;
    /// Each search takes two new stamps; older records hold smaller ones.
    uint32 OpenStamp = 0;
    uint32 ClosedStamp = 0;
    int32 NumOpen = 0;
    /// The top key belongs to the point just closed and is still to be removed.
    bool bTopClosed = false;
};
