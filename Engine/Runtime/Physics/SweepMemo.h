#pragma once
// Answers of recent sweeps. The very same sweep where nothing changed since gives the very
// same answer (a character standing still looks for its floor every frame), so the scene
// keeps the last few and reuses one while its region of the change log stays quiet. The least
// recently used one is replaced, so moving callers, whose sweeps never repeat, do not push
// out those that stand still.
#include "Runtime/Physics/ExactMatch.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

struct FSweepMemo
{
    bool bValid = false;
    FVector Start, End;
    FRotator Rotation;
    ECollisionChannel Channel = ECC_WorldStatic;
    FCollisionShape Shape;
    TArray<const AActor*> IgnoredActors;
    FCollisionResponseContainer Responses;
    /// The change log's count when the answer was made or last confirmed.
    uint64 Mark = 0;
    bool bHit = false;
    FHitResult Hit;

    /// Whether this memo answers the very same sweep.
    bool Matches(const FVector& InStart, const FVector& InEnd, const FRotator& InRotation, ECollisionChannel InChannel, const FCollisionShape& InShape,
                 const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParams) const
    {
        using namespace DuskPhysics;
        return bValid && SameBits(Start, InStart) && SameBits(End, InEnd) && SameBits(Rotation, InRotation) && Channel == InChannel &&
               SameShape(Shape, InShape) && SameResponses(Responses, ResponseParams.CollisionResponse) && IgnoredActors == Params.IgnoredActors;
    }
};

class FSweepMemos
{
public:
    FSweepMemos()
    {
        // Every memo free, listed from the most recently used to the least.
        for (int32 Slot = 0; Slot < Size; ++Slot)
        {
            Newer[Slot] = int8(Slot - 1);
            Older[Slot] = int8(Slot + 1 < Size ? Slot + 1 : -1);
        }
        Newest = 0;
        Oldest = Size - 1;
    }

    /// The memo that answers this very sweep, or none.
    FSweepMemo* Find(const FVector& Start, const FVector& End, const FRotator& Rotation, ECollisionChannel Channel, const FCollisionShape& Shape,
                     const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParams)
    {
        // A sweep's start is the first thing told apart: the memos whose start has the same
        // key, all sixteen compared at once, are the only ones compared in full.
        for (uint32 Same = SameKeys(KeyOf(Start)); Same != 0; Same &= Same - 1)
        {
            FSweepMemo& Memo = Memos[std::countr_zero(Same)];
            if (Memo.Matches(Start, End, Rotation, Channel, Shape, Params, ResponseParams)) return &Memo;
        }
        return nullptr;
    }
    /// Marks Memo as just used.
    void Touch(FSweepMemo& Memo) { MoveToNewest(SlotOf(Memo)); }
    /// Forgets Memo: its slot is the next one filled.
    void Drop(FSweepMemo& Memo)
    {
        Memo.bValid = false;
        const int32 Slot = SlotOf(Memo);
        if (Slot == Oldest) return;
        Unlink(Slot);
        Newer[Slot] = Oldest;
        Older[Slot] = -1;
        Older[Oldest] = int8(Slot);
        Oldest = Slot;
    }
    /// Whether an answer for a sweep from Start is worth keeping: true when a sweep from the
    /// very same start was asked for lately (a character standing still looks for its floor
    /// from it every frame); the first time, false, and the start is noted. Moving callers,
    /// whose sweeps never repeat, then fill no memo and push none out. (Two starts may share
    /// a note: one then seems seen, or pushes the other's note out; either only keeps an
    /// answer more or less.)
    bool SeenBefore(const FVector& Start)
    {
        const uint32 Key = KeyOf(Start);
        uint32& Note = Seen[(Key * 0x9e3779b1u) >> (32 - SeenBits)];
        if (Note == Key) return true;
        Note = Key;
        return false;
    }
    /// Keeps a new answer in a free memo, else the least recently used. None of the valid ones
    /// matches (a match was either answered or dropped before the sweep ran). Free memos are
    /// listed after every valid one, so the least recently used slot is a free one while any
    /// is free.
    void Store(const FVector& Start, const FVector& End, const FRotator& Rotation, ECollisionChannel Channel, const FCollisionShape& Shape,
               const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParams, uint64 Mark, bool bHit, const FHitResult& Hit)
    {
        const int32 Slot = Oldest;
        FSweepMemo* Memo = &Memos[Slot];
        // Filled in place, so that the memo's list of ignored actors keeps its storage.
        Memo->bValid = true;
        Memo->Start = Start;
        Memo->End = End;
        Memo->Rotation = Rotation;
        Memo->Channel = Channel;
        Memo->Shape = Shape;
        Memo->IgnoredActors.assign(Params.IgnoredActors.begin(), Params.IgnoredActors.end());
        Memo->Responses = ResponseParams.CollisionResponse;
        Memo->Mark = Mark;
        Memo->bHit = bHit;
        Memo->Hit = Hit;
        Keys[Slot] = KeyOf(Start);
        MoveToNewest(Slot);
    }

private:
    static uint32 KeyOf(const FVector& Start)
    {
        uint32 Bits[3];
        std::memcpy(Bits, &Start.X, sizeof(float));
        std::memcpy(Bits + 1, &Start.Y, sizeof(float));
        std::memcpy(Bits + 2, &Start.Z, sizeof(float));
        return Bits[0] ^ (Bits[1] * 0x9e3779b1u) ^ (Bits[2] * 0x85ebca6bu);
    }
    /// The slots whose key is Key, one bit each.
    uint32 SameKeys(uint32 Key) const
    {
#if defined(__SSE2__)
        const __m128i Wanted = _mm_set1_epi32(int32(Key));
        uint32 Same = 0;
        for (int32 Slot = 0; Slot < Size; Slot += 4)
        {
            const __m128i Four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Keys + Slot));
            Same |= uint32(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(Four, Wanted)))) << Slot;
        }
        return Same;
#else
        uint32 Same = 0;
        for (int32 Slot = 0; Slot < Size; ++Slot) Same |= uint32(Keys[Slot] == Key) << Slot;
        return Same;
#endif
    }
    int32 SlotOf(const FSweepMemo& Memo) const { return int32(&Memo - Memos); }
    void Unlink(int32 Slot)
    {
        if (Newer[Slot] >= 0) Older[Newer[Slot]] = Older[Slot];
        else Newest = Older[Slot];
        if (Older[Slot] >= 0) Newer[Older[Slot]] = Newer[Slot];
        else Oldest = Newer[Slot];
    }
    void MoveToNewest(int32 Slot)
    {
        if (Slot == Newest) return;
        Unlink(Slot);
        Older[Slot] = int8(Newest);
        Newer[Slot] = -1;
        Newer[Newest] = int8(Slot);
        Newest = Slot;
    }

    static constexpr int32 Size = 16;
    /// The starts lately asked for, by their key, in a table of 2^SeenBits notes.
    static constexpr int32 SeenBits = 10;
    uint32 Seen[1 << SeenBits] = {};
    FSweepMemo Memos[Size];
    /// KeyOf each memo's start (a free memo's key may match; its memo then does not).
    uint32 Keys[Size] = {};
    /// The order of use: each slot's neighbours, used just before (Newer) and after it.
    int8 Newer[Size], Older[Size];
    int32 Newest = 0, Oldest = 0;
};
