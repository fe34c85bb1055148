#pragma once
// The world's overlap pass: once a frame, after physics, it finds which components of
// different actors overlap and raises begin and end events for the pairs that changed.
//
// A pair overlaps when both components take part in queries and
// - each lets the other through (the weaker of their two responses is Overlap) and their
//   shapes intersect: a trigger volume and a pawn, crate or projectile; or
// - both are pawns that block each other and their shapes come within TouchTolerance:
//   blocking bodies stop at contact and never interpenetrate, so touching is the overlap.
// Only pawns and components with an Overlap response start the search; bodies that merely
// block each other (a crate on a floor) raise nothing.
//
// Events, for each changed pair in a fixed order (actors in spawn order, their components
// in creation order; all ends first, then all begins): OnComponentEndOverlap or
// OnComponentBeginOverlap on both components, then ReceiveActorEndOverlap or
// ReceiveActorBeginOverlap on both actors when this pair was their first (or last)
// overlapping pair. A destroyed actor's overlaps end in the pass of the frame it was
// destroyed in, with events only on the side that lives on.
#include "Runtime/EngineTypes.h"
#include "Runtime/Physics/PairableBodies.h"

#include <array>
#include <unordered_map>
#include <vector>

class UPrimitiveComponent;
class UWorld;

/// Every primitive component of a world (destroyed actors' included, as they may still be
/// listed as overlapping), numbered in the pass's fixed order. Kept between passes and
/// made again when the world's actors or their components change.
///
/// Between two numberings the pass works from what changed: each component's queries keep
/// what they found, a pair overlaps while any query finds it, and only the pairs that began
/// or stopped being found (and those found but not yet listed on their components) are
/// looked at for events. A pair nobody's finds changed for keeps its state.
struct FOverlapPassState
{
    using FPairKey = TPair<int32, int32>;

    TArray<UPrimitiveComponent*> Components;
    /// (component, number), sorted by address, to look numbers up without touching the component.
    std::vector<TPair<const UPrimitiveComponent*, int32>> Keys;
    /// The world's component list version the numbering was made for.
    uint64 Version = 0;
    bool bBuilt = false;
    /// What each component's two queries (overlaps, pawns touching) found in the last pass,
    /// by component number.
    std::vector<std::array<std::vector<UPrimitiveComponent*>, 2>> Finds;
    /// The pairs found now, with the number of queries that found each.
    std::unordered_map<uint64, int32> Finders;
    /// Pairs found but not listed on their components when the last pass ended (a handler
    /// destroyed or switched off one of them before their turn).
    std::vector<FPairKey> Unlisted;
    /// The number of the search under way (between the scene's BeginOverlapPass and
    /// EndOverlapPass), 0 when none is: bodies keep what a search worked out about them
    /// for that search only.
    uint64 Search = 0, LastSearch = 0;
    /// The bodies a pawn's queries look among during the search under way: those whose
    /// settings let them start a search of their own.
    FPairableBodies Pairable;
    /// What Pairable's bodies were chosen from: the scene's count of bodies made, its memo
    /// epoch (bodies gone) and its count of settings caught up, as they were then. While
    /// these stay, so do the bodies.
    std::array<uint64, 3> PairableFrom{};
    bool bPairableChosen = false;
    /// The numbers of the components whose queries found something in the last pass. With
    /// the components of Pairable's bodies, they are all that a pass has to look at.
    std::vector<int32> Holding, NextHolding;
    /// Marks, by component number, the components the pass under way looks at (all clear
    /// between passes), and their numbers in the order they were marked.
    std::vector<uint8> Visit;
    std::vector<int32> VisitKeys;
    /// Scratch lists, kept so that passes do not allocate.
    std::vector<FPairKey> Changed;
    std::vector<FPhysicsBody*> Candidates;
    std::vector<UPrimitiveComponent*> Before, After;
    TArray<UPrimitiveComponent*> Found[2];
};

struct FOverlapTracker
{
    /// Distance in world units within which two pawns count as touching.
    static constexpr float TouchTolerance = 2.f;

    /// Runs the pass over World. The world calls it after the physics step and before it
    /// frees destroyed actors, so every component still listed as overlapping is in memory.
    static void UpdateOverlaps(UWorld& World);

private:
    /// Lists the pair on both components and raises its begin events.
    static void BeginPair(UPrimitiveComponent& A, UPrimitiveComponent& B);
    /// Unlists the pair and raises its end events.
    static void EndPair(UPrimitiveComponent& A, UPrimitiveComponent& B);
};
