#pragma once
// ANavPoint: a marker a level designer places and links by hand to other points. The links
// form the directed graph the path planner searches; monsters also use points directly as
// wander targets and run-away spots.
#include "Runtime/PlaceableActors.h"

class UWorld;

class ANavPoint : public ATargetPoint
{
    DECLARE_CLASS(ANavPoint, ATargetPoint)
public:
    /// The tag by which the planner finds navigation points (not by their class).
    static const FName NavPointTag;

    explicit ANavPoint(const FObjectInitializer& ObjectInitializer);

    /// Points reachable directly from this one, one-way, in the order a search examines
    /// them. Editable anywhere; Blueprint read/write. Empty entries are skipped.
    TArray<ANavPoint*> Neighbors;

    /// A copy of Neighbors, in the same order.
    TArray<ANavPoint*> GetNeighbors() const { return Neighbors; }
    /// Straight-line distance in units between this point's location and Other's
    /// (single precision, computed on every call). Other must not be null.
    float DistanceToPoint(const ANavPoint* Other) const;

    /// Leaving play counts as a change of the navigation graph.
    void EndPlay() override;
    /// A move of the point, or a write of Neighbors by name (a content graph, a script),
    /// counts as a change of the navigation graph.
    void OnRootComponentMoved() override { NoteGraphChanged(); }
    void PostPropertyChange(const UProperty& Property) override;

    /// Counts a change of this point's place or links in its world (none for a point
    /// outside any world). Moves and writes by name count themselves; native code that
    /// changes Neighbors during play calls this.
    void NoteGraphChanged();
    /// How many changes of places and links there have been in World (0 for none): a planner whose
    /// picture is older reads the points again before it searches. Each world counts its
    /// own, so a change in one never makes the planners of another read again.
    static uint64 GetGraphChanges(UWorld* World);
};
