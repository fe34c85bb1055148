#pragma once
// Generated navigation graphs for the planner's tests and benchmarks: a description of
// points, links, tags and walls that can be spawned into a world, the generators that
// produce the shapes the planner must handle, and random query positions.
//
// Everything is driven by FNavRandom, a fixed generator, so a seed gives the same graph
// with every compiler and standard library.
#include "Navigation/NavPoint.h"
#include "Runtime/PlaceableActors.h"
#include "Runtime/World.h"

#include <algorithm>
#include <cmath>

/// SplitMix64: small, fast and the same everywhere.
class FNavRandom
{
public:
    explicit FNavRandom(uint64 Seed) : State(Seed) {}

    uint64 Next()
    {
        uint64 Z = (State += 0x9e3779b97f4a7c15ull);
        Z = (Z ^ (Z >> 30)) * 0xbf58476d1ce4e5b9ull;
        Z = (Z ^ (Z >> 27)) * 0x94d049bb133111ebull;
        return Z ^ (Z >> 31);
    }
    /// Uniform in [0, 1), 24 bits.
    float Unit() { return static_cast<float>(Next() >> 40) * (1.f / 16777216.f); }
    float Range(float Low, float High) { return Low + (High - Low) * Unit(); }
    /// Uniform in [0, Count).
    int32 Below(int32 Count) { return static_cast<int32>(Next() % static_cast<uint64>(Count)); }
    bool Chance(float Probability) { return Unit() < Probability; }

private:
    uint64 State;
};

struct FGeneratedNavGraph
{
    struct FWall
    {
        FVector Center;
        FVector Extent;
    };

    TArray<FVector> Locations;
    /// Per point, the numbers its Neighbors lists in order; -1 is an empty entry.
    TArray<TArray<int32>> Links;
    /// Points whose "ANavPoint" tag is removed before any search.
    TArray<bool> Untagged;
    TArray<FWall> Walls;
    /// The area the points lie in: [0, Width] x [0, Depth].
    float Width = 0.f;
    float Depth = 0.f;

    int32 Num() const { return Locations.Num(); }
    int32 Add(const FVector& Location)
    {
        Locations.Add(Location);
        Links.Add({});
        Untagged.Add(false);
        return Locations.Num() - 1;
    }
    int32 NumLinks() const
    {
        int32 Count = 0;
        for (const TArray<int32>& List : Links) Count += List.Num();
        return Count;
    }
};

/// Points scattered uniformly over a square, each linked both ways to every point within
/// the radius that gives about AverageDegree links per point. Quantum > 0 rounds the
/// coordinates to its multiples, which makes equal distances common. Neighbour lists are
/// shuffled, so list order does not follow the numbering.
inline FGeneratedNavGraph MakeRandomGeometricGraph(FNavRandom& Random, int32 NumPoints, float AverageDegree, float Spacing = 200.f,
                                                   float Quantum = 0.f, float HeightRange = 0.f)
{
    FGeneratedNavGraph Graph;
    const float Side = Spacing * std::sqrt(static_cast<float>(NumPoints));
    Graph.Width = Graph.Depth = Side;
    auto Snap = [&](float Value) { return Quantum > 0.f ? std::round(Value / Quantum) * Quantum : Value; };
    for (int32 Index = 0; Index < NumPoints; ++Index)
        Graph.Add({Snap(Random.Range(0.f, Side)), Snap(Random.Range(0.f, Side)), Snap(Random.Range(0.f, HeightRange))});

    // Expected degree is density * pi * r^2.
    const double Density = NumPoints / (static_cast<double>(Side) * Side);
    const float Radius = static_cast<float>(std::sqrt(AverageDegree / (3.14159265358979 * Density)));
    const int32 Cells = std::max(1, static_cast<int32>(Side / Radius));
    const float CellSize = Side / Cells;
    auto CellOf = [&](float Value) { return std::clamp(static_cast<int32>(Value / CellSize), 0, Cells - 1); };
    TArray<TArray<int32>> Buckets(static_cast<size_t>(Cells) * Cells);
    for (int32 Index = 0; Index < NumPoints; ++Index)
        Buckets[CellOf(Graph.Locations[Index].Y) * Cells + CellOf(Graph.Locations[Index].X)].Add(Index);
    for (int32 Index = 0; Index < NumPoints; ++Index)
    {
        const FVector& Here = Graph.Locations[Index];
        const int32 CX = CellOf(Here.X), CY = CellOf(Here.Y);
        for (int32 Y = std::max(0, CY - 1); Y <= std::min(Cells - 1, CY + 1); ++Y)
            for (int32 X = std::max(0, CX - 1); X <= std::min(Cells - 1, CX + 1); ++X)
                for (int32 Other : Buckets[Y * Cells + X])
                    if (Other != Index && FVector::Dist(Here, Graph.Locations[Other]) <= Radius) Graph.Links[Index].Add(Other);
        TArray<int32>& List = Graph.Links[Index];
        for (int32 I = List.Num() - 1; I > 0; --I) std::swap(List[I], List[Random.Below(I + 1)]);
    }
    return Graph;
}

/// A Width x Height lattice linked both ways to its 4 (or 8) neighbours: many routes of
/// exactly equal length and many equal estimates.
inline FGeneratedNavGraph MakeGridGraph(int32 Width, int32 Height, float Spacing, bool bDiagonals)
{
    FGeneratedNavGraph Graph;
    Graph.Width = Spacing * (Width - 1);
    Graph.Depth = Spacing * (Height - 1);
    for (int32 Y = 0; Y < Height; ++Y)
        for (int32 X = 0; X < Width; ++X) Graph.Add({X * Spacing, Y * Spacing, 0.f});
    for (int32 Y = 0; Y < Height; ++Y)
        for (int32 X = 0; X < Width; ++X)
            for (int32 DY = -1; DY <= 1; ++DY)
                for (int32 DX = -1; DX <= 1; ++DX)
                {
                    if ((DX == 0 && DY == 0) || (!bDiagonals && DX != 0 && DY != 0)) continue;
                    const int32 NX = X + DX, NY = Y + DY;
                    if (NX >= 0 && NY >= 0 && NX < Width && NY < Height) Graph.Links[Y * Width + X].Add(NY * Width + NX);
                }
    return Graph;
}

/// The shapes of graph a level designer can make by hand, mixed in at random.
struct FNavGraphQuirks
{
    float OneWay = 0.f;         ///< share of links whose reverse link is removed
    float DeadEnds = 0.f;       ///< share of points with no links of their own
    float SelfLinks = 0.f;      ///< share of points that list themselves
    float DuplicateLinks = 0.f; ///< share of points that list a neighbour twice
    float EmptyEntries = 0.f;   ///< share of points with an empty entry in their list
    float Untagged = 0.f;       ///< share of points without the tag
    float SharedLocations = 0.f;///< share of points moved onto another point's location
    int32 Walls = 0;            ///< static boxes that block some traces
};

inline void ApplyQuirks(FGeneratedNavGraph& Graph, FNavRandom& Random, const FNavGraphQuirks& Quirks)
{
    const int32 Count = Graph.Num();
    if (Count == 0) return;
    for (int32 Index = 0; Index < Count; ++Index)
    {
        TArray<int32>& List = Graph.Links[Index];
        if (Quirks.OneWay > 0.f)
            for (int32 To : TArray<int32>(List))
                if (To > Index && Random.Chance(Quirks.OneWay)) Graph.Links[To].Remove(Index);
    }
    for (int32 Index = 0; Index < Count; ++Index)
    {
        TArray<int32>& List = Graph.Links[Index];
        if (Random.Chance(Quirks.DeadEnds)) List.Reset();
        if (Random.Chance(Quirks.SelfLinks)) List.Insert(Index, Random.Below(List.Num() + 1));
        if (!List.empty() && Random.Chance(Quirks.DuplicateLinks)) List.Insert(List[Random.Below(List.Num())], Random.Below(List.Num() + 1));
        if (Random.Chance(Quirks.EmptyEntries)) List.Insert(-1, Random.Below(List.Num() + 1));
        if (Random.Chance(Quirks.Untagged)) Graph.Untagged[Index] = true;
        if (Random.Chance(Quirks.SharedLocations)) Graph.Locations[Index] = Graph.Locations[Random.Below(Count)];
    }
    for (int32 Wall = 0; Wall < Quirks.Walls; ++Wall)
    {
        const bool bAlongX = Random.Chance(0.5f);
        const float Length = Random.Range(0.05f, 0.3f) * std::max(Graph.Width, Graph.Depth);
        const FVector Extent = bAlongX ? FVector(Length, 10.f, 400.f) : FVector(10.f, Length, 400.f);
        Graph.Walls.Add({{Random.Range(0.f, Graph.Width), Random.Range(0.f, Graph.Depth), 0.f}, Extent});
    }
}

/// Spawns the walls, then the points in number order (so world order is number order),
/// then fills their lists and removes tags. Returns the points by number.
inline TArray<ANavPoint*> SpawnNavGraph(UWorld& World, const FGeneratedNavGraph& Graph)
{
    for (const FGeneratedNavGraph::FWall& Wall : Graph.Walls)
    {
        FActorSpawnParameters Params;
        Params.bDeferConstruction = true;
        auto* Box = World.SpawnActor<AStaticBox>(Wall.Center, FRotator::ZeroRotator, Params);
        Box->Box->BoxExtent = Wall.Extent;
        World.FinishSpawningActor(Box);
    }
    TArray<ANavPoint*> Points;
    Points.reserve(Graph.Locations.size());
    for (const FVector& Location : Graph.Locations) Points.Add(World.SpawnActor<ANavPoint>(Location));
    for (int32 Index = 0; Index < Graph.Num(); ++Index)
    {
        for (int32 To : Graph.Links[Index]) Points[Index]->Neighbors.Add(To < 0 ? nullptr : Points[To]);
        if (Graph.Untagged[Index]) Points[Index]->Tags.Remove(ANavPoint::NavPointTag);
    }
    return Points;
}

/// A start or goal position for a query: mostly anywhere around the area, sometimes
/// exactly on a point, sometimes halfway between two points (equal distances).
inline FVector MakeQueryPosition(FNavRandom& Random, const FGeneratedNavGraph& Graph)
{
    const float Roll = Random.Unit();
    if (Roll < 0.15f && Graph.Num() > 0) return Graph.Locations[Random.Below(Graph.Num())];
    if (Roll < 0.3f && Graph.Num() > 1)
    {
        const FVector& A = Graph.Locations[Random.Below(Graph.Num())];
        const FVector& B = Graph.Locations[Random.Below(Graph.Num())];
        return (A + B) * 0.5f;
    }
    const float MarginX = 0.1f * Graph.Width + 50.f, MarginY = 0.1f * Graph.Depth + 50.f;
    return {Random.Range(-MarginX, Graph.Width + MarginX), Random.Range(-MarginY, Graph.Depth + MarginY), Random.Range(0.f, 100.f)};
}
