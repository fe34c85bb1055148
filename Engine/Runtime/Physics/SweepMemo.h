#pragma once
// Answers of recent sweeps. The very same sweep where nothing changed since gives the very
// same answer (a character standing still looks for its floor every frame), so the scene
// keeps the last few and reuses one while its region of the change log stays quiet.
#include "Runtime/Physics/ExactMatch.h"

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
    /// When the memo was last made or used; the least recently used one is replaced, so
    /// moving callers, whose sweeps never repeat, do not push out those that stand still.
    uint64 LastUse = 0;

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
    /// The memo that answers this very sweep, or none.
    FSweepMemo* Find(const FVector& Start, const FVector& End, const FRotator& Rotation, ECollisionChannel Channel, const FCollisionShape& Shape,
                     const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParams)
    {
        for (FSweepMemo& Memo : Memos)
            if (Memo.Matches(Start, End, Rotation, Channel, Shape, Params, ResponseParams)) return &Memo;
        return nullptr;
    }
    /// Marks Memo as just used.
    void Touch(FSweepMemo& Memo) { Memo.LastUse = ++Uses; }
    /// Keeps a new answer in the first free memo, else the least recently used. None of the
    /// valid ones matches (a match was either answered or dropped before the sweep ran).
    void Store(const FVector& Start, const FVector& End, const FRotator& Rotation, ECollisionChannel Channel, const FCollisionShape& Shape,
               const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParams, uint64 Mark, bool bHit, const FHitResult& Hit)
    {
        FSweepMemo* Memo = &Memos[0];
        for (FSweepMemo& Candidate : Memos)
        {
            if (!Candidate.bValid)
            {
                Memo = &Candidate;
                break;
            }
            if (Candidate.LastUse < Memo->LastUse) Memo = &Candidate;
        }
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
        Touch(*Memo);
    }

private:
    static constexpr int32 Size = 16;
    FSweepMemo Memos[Size];
    uint64 Uses = 0;
};
