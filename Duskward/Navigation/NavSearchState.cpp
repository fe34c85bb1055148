#include "Navigation/NavSearchState.h"

#include <algorithm>

void FNavSearchState::Begin(int32 NumNodes)
{
    if (Records.Num() != NumNodes || OpenStamp >= 0xfffffff0u)
    {
        // A new graph, or the stamps ran out: start every record afresh.
        Records.assign(static_cast<size_t>(NumNodes), FRecord{});
        OpenStamp = 0;
    }
    OpenStamp += 2;
    ClosedStamp = OpenStamp + 1;
    Heap.Reset();
    EntryNodes.Reset();
    NumOpen = 0;
    bTopClosed = false;
}

void FNavSearchState::Push(uint64 Key)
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
    size_t Index = Heap.size();
    Heap.push_back(Key);
    while (Index > 0)
    {
        const size_t Parent = (Index - 1) / 4;
        if (Heap[Parent] <= Key) break;
        Heap[Index] = Heap[Parent];
        Index = Parent;
    }
    Heap[Index] = Key;
}

void FNavSearchState::PopTop()
{
    const uint64 Last = Heap.back();
    Heap.pop_back();
    if (!Heap.empty()) SiftDown(0, Last);
}

void FNavSearchState::SiftDown(size_t Index, uint64 Key)
{
    const size_t Count = Heap.size();
    uint64* const Keys = Heap.data();
    for (;;)
    {
        const size_t First = 4 * Index + 1;
        size_t Least;
        uint64 LeastKey;
        if (First + 4 <= Count)
        {
            // All four children: pick the least by selects, not branches, since which
            // child wins is unpredictable.
            const uint64 A = Keys[First], B = Keys[First + 1], C = Keys[First + 2], D = Keys[First + 3];
            const size_t LeftIndex = First + (B < A), RightIndex = First + 2 + (D < C);
            const uint64 Left = B < A ? B : A, Right = D < C ? D : C;
            Least = Right < Left ? RightIndex : LeftIndex;
            LeastKey = Right < Left ? Right : Left;
        }
        else
        {
            if (First >= Count) break;
            Least = First;
            for (size_t Child = First + 1; Child < Count; ++Child) Least = Keys[Child] < Keys[Least] ? Child : Least;
            LeastKey = Keys[Least];
        }
        if (LeastKey >= Key) break;
        Keys[Index] = LeastKey;
        Index = Least;
    }
    Keys[Index] = Key;
}
