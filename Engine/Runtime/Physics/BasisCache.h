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
        Set.Entries[Way] = {true, Rotation, IsYawOnly(Rotation) ? YawBasis(Rotation.Yaw) : DuskPhysics::ToBulletBasis(Rotation)};
        return Set.Entries[Way].Basis;
    }

    /// Whether the rotation turns about the vertical axis alone: pitch and roll are +0 (a
    /// -0 has a sine of -0, so it takes the general form).
    static bool IsYawOnly(const FRotator& Rotation)
    {
        uint32 Pitch, Roll;
        std::memcpy(&Pitch, &Rotation.Pitch, sizeof(Pitch));
        std::memcpy(&Roll, &Rotation.Roll, sizeof(Roll));
        return (Pitch | Roll) == 0;
    }

    /// ToBulletBasis of FRotator(0, Yaw, 0), bit for bit: FRotator::GetAxes's sums
    /// (FRotator::AxesOf), with the cosines and sines of a pitch and roll of +0 (exactly 1
    /// and +0) put in instead of taken. A crowd's characters turn about the vertical every
    /// frame, and the two sines and cosines saved are most of the cost of a new basis.
    static btMatrix3x3 YawBasis(float Yaw)
    {
        const float CY = FMath::Cos(FMath::DegreesToRadians(Yaw));
        const float SY = FMath::Sin(FMath::DegreesToRadians(Yaw));
        FVector X, Y, Z;
        FRotator::AxesOf(1.f, 0.f, CY, SY, 1.f, 0.f, X, Y, Z);
        return btMatrix3x3(X.X, Y.X, Z.X, X.Y, Y.Y, Z.Y, X.Z, Y.Z, Z.Z);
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
