#pragma once
// FNavPointGrid: finds the navigation point nearest to a position without measuring the
// distance to every point. Points are bucketed in a uniform grid over X and Y; a query
// walks rings of cells outwards from the position's cell and stops once no unvisited cell
// can hold a point as near as the best one found.
//
// The answer is exactly the one a scan over the points in number order gives: the least
// distance as FVector::Dist computes it in single precision, and among points at equal
// distance the lowest number. Cells are pruned only when every point in them is certainly
// farther in that single-precision distance, so two points whose float distances tie are
// always both compared.
#include "Core/CoreMinimal.h"
#include "Core/Vector.h"
#include "Navigation/NavNode.h"

class FNavPointGrid
{
public:
    struct FEntry
    {
        FVector Location;
        int32 Number;
    };

    /// Indexes Entries; their numbers must be distinct. Replaces any earlier content.
    void Build(const TArray<FEntry>& Entries);
    void Reset() { Build({}); }

    /// Number of the entry nearest to Position (ties: lowest number); NoNavNode when empty.
    int32 FindNearest(const FVector& Position) const;

private:
    struct FCell
    {
        int32 First = 0;
        int32 Count = 0;
        // Tight bounds of the cell's points, for pruning.
        FVector Min;
        FVector Max;
    };

    int32 ScanAll(const FVector& Position) const;
    int32 CellIndex(int32 X, int32 Y) const { return Y * CellsX + X; }
    int32 CellCoordinate(double Value, double Origin, int32 Cells) const;

    /// Entries in number order, for the full scan.
    TArray<FEntry> InOrder;
    /// Entries bucketed by cell, each cell's entries contiguous and in number order.
    TArray<FEntry> Points;
    TArray<FCell> Cells;
    double OriginX = 0.0;
    double OriginY = 0.0;
    double CellSize = 1.0;
    int32 CellsX = 0;
    int32 CellsY = 0;
    /// A non-finite coordinate anywhere makes distances compare in ways no bound can
    /// predict; such a set is scanned in full, exactly as listed.
    bool bScanOnly = true;
};
