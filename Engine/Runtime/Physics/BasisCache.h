#pragma once
// The last few rotations' bases, as ToBulletBasis gives them. Bodies and queries mostly
// keep their rotation from frame to frame, and the sines a basis takes are dear.
#include "Runtime/Physics/ExactMatch.h"
#include "Runtime/Physics/PhysicsConversions.h"

class FBasisCache
{
public:
    /// The basis of Rotation, from the cache when the very same rotation is there.
    const btMatrix3x3& Get(const FRotator& Rotation)
    {
        for (const FEntry& Entry : Entries)
            if (Entry.bValid && DuskPhysics::SameBits(Entry.Rotation, Rotation)) return Entry.Basis;
        FEntry& Entry = Entries[Next];
        Next = (Next + 1) % Size;
        Entry = {true, Rotation, DuskPhysics::ToBulletBasis(Rotation)};
        return Entry.Basis;
    }

private:
    struct FEntry
    {
        bool bValid = false;
        FRotator Rotation;
        btMatrix3x3 Basis;
    };
    static constexpr int32 Size = 8;
    FEntry Entries[Size];
    int32 Next = 0;
};
