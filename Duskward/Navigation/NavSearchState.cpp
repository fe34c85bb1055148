#include "Navigation/NavSearchState.h"

#include <algorithm>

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
    if (HeapStorage.size() < HeapPadding + 64) HeapStorage.resize(HeapPadding + 64);
    Keys = HeapStorage.data() + HeapPadding;
    HeapSize = 0;
    NumEntered = 0;
    NumOpen = 0;
    bTopClosed = false;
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
