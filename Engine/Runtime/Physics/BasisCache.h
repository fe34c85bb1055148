#pragma once
// The bases of recent rotations, as ToBulletBasis gives them. Bodies and queries mostly
// keep their rotation from frame to frame, and the sines a basis takes are dear. A crowd
// turns many characters a frame, each asked for again by its moves, its sweeps and the
// overlap pass, so the cache holds a few hundred, found by a hash of the rotation's bits.
#include "Runtime/Physics/ExactMatch.h"
#include "Runtime/Physics/PhysicsConversions.h"

#include <cstring>

class FBasisCache
{
public:
    /// The basis of Rotation, from the cache when the very same rotation is there. The
    /// reference holds until the next call.
    const btMatrix3x3& Get(const FRotator& Rotation)
    {
        FSet& Set = Sets[SetOf(Rotation)];
        for (int32 Way = 0; Way < Ways; ++Way)
        {
            FEntry& Entry = Set.Entries[Way];
            if (Entry.bValid && DuskPhysics::SameBits(Entry.Rotation, Rotation))
            {
                Set.Newest = Way;
                return Entry.Basis;
            }
        }
        // The entry used least recently of the two makes way.
        const int32 Way = 1 - Set.Newest;
        Set.Newest = Way;
        Set.Entries[Way] = {true, Rotation, DuskPhysics::ToBulletBasis(Rotation)};
        return Set.Entries[Way].Basis;
    }

    /// The set a rotation is kept in: a hash of its exact bits (0 and -0 differ, as they do
    /// for the match itself).
    static int32 SetOf(const FRotator& Rotation)
    {
        uint32 Bits[3];
        static_assert(sizeof(Bits) == sizeof(FRotator));
        std::memcpy(Bits, &Rotation, sizeof(Bits));
        const uint32 Hash = Bits[0] * 0x9E3779B1u ^ Bits[1] * 0x85EBCA77u ^ Bits[2] * 0xC2B2AE3Du;
        return static_cast<int32>((Hash ^ (Hash >> 15)) & (SetCount - 1));
    }
    static constexpr int32 SetCount = 128;
    static constexpr int32 Ways = 2;

private:
    struct FEntry
    {
        bool bValid = false;
        FRotator Rotation;
        btMatrix3x3 Basis;
    };
    struct FSet
    {
        FEntry Entries[Ways];
        int32 Newest = 1;
    };
    FSet Sets[SetCount];
};
