#include "Launch/TrackSimplifier.h"

float FTrackSimplifier::DistanceToSegment(const FVector& Point, const FVector& From, const FVector& To)
{
    const FVector Along = To - From;
    const float LengthSquared = Along.SizeSquared();
    if (LengthSquared <= 0.f) return FVector::Dist(Point, From);
    const float T = FMath::Clamp(((Point - From) | Along) / LengthSquared, 0.f, 1.f);
    return FVector::Dist(Point, From + Along * T);
}

void FTrackSimplifier::Add(TArray<FSample>& Samples, const FVector& Location, const FString& State)
{
    if (Samples.empty())
    {
        Samples.Add({Location, State});
        Folded.clear();
        return;
    }
    const FSample& Last = Samples.Last();
    // Standing still: the new point is drawn where the track already ends.
    if (Last.second == State && FVector::Dist(Last.first, Location) <= Tolerance) return;
    if (Samples.Num() >= 2)
    {
        const FSample& Before = Samples[Samples.Num() - 2];
        // A stretch is drawn in the colour of the state at its start, so two stretches fold
        // into one only when they start in the same state; the new point keeps its own
        // state for the stretch that follows it.
        bool bStraight = Before.second == Last.second && DistanceToSegment(Last.first, Before.first, Location) <= Tolerance;
        for (int32 Index = 0; bStraight && Index < Folded.Num(); ++Index)
            bStraight = DistanceToSegment(Folded[Index], Before.first, Location) <= Tolerance;
        if (bStraight)
        {
            Folded.Add(Last.first);
            Samples.Last() = {Location, State};
            return;
        }
    }
    Samples.Add({Location, State});
    Folded.clear();
}
