#pragma once
// FTrackSimplifier: keeps a recorded track small as it grows, without changing how it looks.
// A point is dropped when it sits where the track already is (an actor standing still) or
// when the line from the point before the last to the new one passes within the tolerance
// of the last point and of every point it replaced before (a straight stretch). Each stretch
// keeps the colour of the state it starts in, so a point where the state changes stays. A
// long play then keeps one point per turn instead of one per sample.
#include "Core/CoreMinimal.h"

class FTrackSimplifier
{
public:
    using FSample = TPair<FVector, FString>;

    /// Tolerance: how far, in units, a dropped point may lie from the line that replaces it.
    explicit FTrackSimplifier(float InTolerance) : Tolerance(InTolerance) {}

    /// Appends Location in State to Samples, or folds it into the last sample.
    void Add(TArray<FSample>& Samples, const FVector& Location, const FString& State);

    /// The distance from Point to the segment From-To.
    static float DistanceToSegment(const FVector& Point, const FVector& From, const FVector& To);

private:
    float Tolerance;
    /// The points folded into the last sample since it began its stretch.
    TArray<FVector> Folded;
};
