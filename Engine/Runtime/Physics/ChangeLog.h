#pragma once
// The last changes to the scene's bodies (the bounds of where each was and is), oldest
// overwritten. A kept sweep answer holds while no change since it was made reaches the
// region it swept.
#include "Core/CoreTypes.h"
#include "Runtime/Physics/QueryBounds.h"

class FChangeLog
{
public:
    /// Notes a change to the scene within the given bounds (metres).
    void Log(const btVector3& Min, const btVector3& Max)
    {
        Changes[Count % Size] = {Min, Max};
        ++Count;
    }
    /// How many changes were ever logged: a mark to ask about later.
    uint64 GetCount() const { return Count; }
    /// Whether nothing changed within Min..Max (grown by the query clearance) since Mark;
    /// false when the log no longer reaches back that far.
    bool RegionUnchangedSince(uint64 Mark, const btVector3& Min, const btVector3& Max) const
    {
        if (Count - Mark > Size) return false;
        for (uint64 Index = Mark; Index < Count; ++Index)
        {
            const FChange& Change = Changes[Index % Size];
            if (DuskPhysics::BoundsOverlap(Min, Max, Change.Min, Change.Max, 2.f * DuskPhysics::QueryClearance)) return false;
        }
        return true;
    }

private:
    struct FChange
    {
        btVector3 Min, Max;
    };
    static constexpr uint64 Size = 512;
    FChange Changes[Size];
    uint64 Count = 0;
};
