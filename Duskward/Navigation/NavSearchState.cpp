#include "Navigation/NavSearchState.h"

#include <algorithm>

namespace
{
// Keys[-3 .. -1] are padding in front of the root, so that children blocks are aligned.
constexpr size_t KeyPadding = 3;
} // namespace

void FNavSearchState::Bind(const TArray<FVector>& Locations)
{
    Records.assign(Locations.size(), FRecord{});
    for (int32 Node = 0; Node < Locations.Num(); ++Node) Records[Node].Location = Locations[Node];
    EntryNodes.assign(Locations.size(), NoNavNode);
    OpenStamp = ClosedStamp = 0;
}

void FNavSearchState::Begin(const FVector& InGoalLocation)
{
    if (OpenStamp >= 0xfffffff0u)
    {
        // The stamps ran out: mark every record unseen again.
        for (FRecord& Record : Records) Record.Stamp = 0;
        OpenStamp = 0;
    }
    OpenStamp += 2;
    ClosedStamp = OpenStamp + 1;
    GoalLocation = InGoalLocation;
    // The heap keeps its storage from search to search; it grows only when a search needs more.
    if (HeapStorage.size() < KeyPadding + 64) HeapStorage.resize(KeyPadding + 64);
    Keys = HeapStorage.data() + KeyPadding;
    HeapSize = 0;
    NumEntered = 0;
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
    if (KeyPadding + HeapSize == HeapStorage.size())
    {
        HeapStorage.resize(2 * HeapStorage.size());
        Keys = HeapStorage.data() + KeyPadding;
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

void FNavSearchState::PopTop()
{
    const uint64 Last = Keys[--HeapSize];
    if (HeapSize > 0) SiftDown(0, Last);
}

void FNavSearchState::SiftDown(size_t Index, uint64 Key)
{
    const size_t Count = HeapSize;
    uint64* const Heap = Keys;
    for (;;)
    {
        const size_t First = 4 * Index + 1;
        size_t Least;
        uint64 LeastKey;
        if (First + 4 <= Count)
        {
            // All four children: pick the least by selects, not branches, since which
            // child wins is unpredictable.
            const uint64 A = Heap[First], B = Heap[First + 1], C = Heap[First + 2], D = Heap[First + 3];
            const size_t LeftIndex = First + (B < A), RightIndex = First + 2 + (D < C);
            const uint64 Left = B < A ? B : A, Right = D < C ? D : C;
            // Masks, not a branch: which pair wins is as unpredictable as which child.
            const size_t Mask = size_t(0) - static_cast<size_t>(Right < Left);
            Least = (RightIndex & Mask) | (LeftIndex & ~Mask);
            LeastKey = (Right & Mask) | (Left & ~Mask);
        }
        else
        {
            if (First >= Count) break;
            Least = First;
            for (size_t Child = First + 1; Child < Count; ++Child) Least = Heap[Child] < Heap[Least] ? Child : Least;
            LeastKey = Heap[Least];
        }
        if (LeastKey >= Key) break;
        Heap[Index] = LeastKey;
        Index = Least;
    }
    Heap[Index] = Key;
}
