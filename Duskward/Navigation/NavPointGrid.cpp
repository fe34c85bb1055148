#include "Navigation/NavPointGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
bool IsFinite(const FVector& V) { return std::isfinite(V.X) && std::isfinite(V.Y) && std::isfinite(V.Z); }

// Distance from Position to the box, in double precision: a lower bound of the true
// distance to every point inside it.
double BoxDistance(const FVector& Position, const FVector& Min, const FVector& Max)
{
    auto Gap = [](double Value, double Low, double High) { return Value < Low ? Low - Value : (Value > High ? Value - High : 0.0); };
    const double DX = Gap(Position.X, Min.X, Max.X);
    const double DY = Gap(Position.Y, Min.Y, Max.Y);
    const double DZ = Gap(Position.Z, Min.Z, Max.Z);
    return std::sqrt(DX * DX + DY * DY + DZ * DZ);
}

// The single-precision distance has a relative error of a few units in the last place
// (and underflows to 0 below about 1e-22 units). A point whose float distance ties or
// beats Best is never farther than this bound, so anything beyond it can be skipped.
double PruneBound(float Best) { return static_cast<double>(Best) * (1.0 + 1e-5) + 1e-18; }
} // namespace

void FNavPointGrid::Build(const TArray<FEntry>& Entries)
{
    InOrder = Entries;
    std::stable_sort(InOrder.begin(), InOrder.end(), [](const FEntry& A, const FEntry& B) { return A.Number < B.Number; });
    Points.Reset();
    Cells.Reset();
    CellsX = CellsY = 0;
    bScanOnly = true;
    if (InOrder.empty()) return;
    for (const FEntry& Entry : InOrder)
        if (!IsFinite(Entry.Location)) return;

    double MinX = InOrder[0].Location.X, MaxX = MinX, MinY = InOrder[0].Location.Y, MaxY = MinY;
    for (const FEntry& Entry : InOrder)
    {
        MinX = std::min<double>(MinX, Entry.Location.X);
        MaxX = std::max<double>(MaxX, Entry.Location.X);
        MinY = std::min<double>(MinY, Entry.Location.Y);
        MaxY = std::max<double>(MaxY, Entry.Location.Y);
    }
    const double ExtentX = MaxX - MinX, ExtentY = MaxY - MinY;
    // About two points per cell.
    const double TargetCells = std::max(1.0, InOrder.Num() / 2.0);
    if (ExtentX > 0.0 && ExtentY > 0.0) CellSize = std::sqrt(ExtentX * ExtentY / TargetCells);
    else CellSize = std::max(ExtentX, ExtentY) / TargetCells;
    if (!(CellSize > 0.0) || !std::isfinite(CellSize)) CellSize = 1.0;

    // Very uneven extents would ask for far more cells than points: widen the cells.
    const double MaxCells = 4.0 * InOrder.Num() + 16.0;
    auto CountAlong = [&](double Extent) { return std::floor(Extent / CellSize) + 1.0; };
    while (CountAlong(ExtentX) * CountAlong(ExtentY) > MaxCells) CellSize *= 2.0;
    CellsX = static_cast<int32>(CountAlong(ExtentX));
    CellsY = static_cast<int32>(CountAlong(ExtentY));
    OriginX = MinX;
    OriginY = MinY;

    // Counting sort into cells; stable, so each cell keeps number order.
    Cells.assign(static_cast<size_t>(CellsX) * CellsY, FCell{});
    TArray<int32> CellOf;
    CellOf.reserve(InOrder.size());
    for (const FEntry& Entry : InOrder)
    {
        const int32 Cell = CellIndex(CellCoordinate(Entry.Location.X, OriginX, CellsX), CellCoordinate(Entry.Location.Y, OriginY, CellsY));
        CellOf.Add(Cell);
        FCell& Target = Cells[Cell];
        if (Target.Count == 0) Target.Min = Target.Max = Entry.Location;
        Target.Min = {std::min(Target.Min.X, Entry.Location.X), std::min(Target.Min.Y, Entry.Location.Y), std::min(Target.Min.Z, Entry.Location.Z)};
        Target.Max = {std::max(Target.Max.X, Entry.Location.X), std::max(Target.Max.Y, Entry.Location.Y), std::max(Target.Max.Z, Entry.Location.Z)};
        ++Target.Count;
    }
    int32 Next = 0;
    for (FCell& Cell : Cells)
    {
        Cell.First = Next;
        Next += Cell.Count;
        Cell.Count = 0;
    }
    Points.resize(InOrder.size());
    for (int32 Index = 0; Index < InOrder.Num(); ++Index)
    {
        FCell& Cell = Cells[CellOf[Index]];
        Points[Cell.First + Cell.Count++] = InOrder[Index];
    }
    bScanOnly = false;
}

int32 FNavPointGrid::CellCoordinate(double Value, double Origin, int32 NumCells) const
{
    const double Cell = std::floor((Value - Origin) / CellSize);
    if (!(Cell > 0.0)) return 0;
    return Cell >= NumCells - 1 ? NumCells - 1 : static_cast<int32>(Cell);
}

int32 FNavPointGrid::ScanAll(const FVector& Position) const
{
    // The plain rule: the first entry is the candidate; a later one replaces it only when
    // strictly nearer. This also settles non-finite values the way the plain scan does.
    int32 Best = 0;
    float BestDistance = FVector::Dist(InOrder[0].Location, Position);
    for (int32 Index = 0; Index < InOrder.Num(); ++Index)
    {
        const float Distance = FVector::Dist(InOrder[Index].Location, Position);
        if (Distance < BestDistance)
        {
            BestDistance = Distance;
            Best = Index;
        }
    }
    return InOrder[Best].Number;
}

int32 FNavPointGrid::FindNearest(const FVector& Position) const
{
    if (InOrder.empty()) return NoNavNode;
    if (bScanOnly || !IsFinite(Position)) return ScanAll(Position);

    const int32 CenterX = CellCoordinate(Position.X, OriginX, CellsX);
    const int32 CenterY = CellCoordinate(Position.Y, OriginY, CellsY);
    const int32 LastRing = std::max({CenterX, CellsX - 1 - CenterX, CenterY, CellsY - 1 - CenterY});

    int32 BestNumber = NoNavNode;
    float BestDistance = std::numeric_limits<float>::infinity();
    double Bound = std::numeric_limits<double>::infinity();
    auto ScanCell = [&](int32 X, int32 Y) {
        if (X < 0 || Y < 0 || X >= CellsX || Y >= CellsY) return;
        const FCell& Cell = Cells[CellIndex(X, Y)];
        if (Cell.Count == 0 || BoxDistance(Position, Cell.Min, Cell.Max) > Bound) return;
        for (int32 Index = Cell.First; Index < Cell.First + Cell.Count; ++Index)
        {
            const FEntry& Entry = Points[Index];
            const float Distance = FVector::Dist(Entry.Location, Position);
            if (BestNumber == NoNavNode || Distance < BestDistance || (Distance == BestDistance && Entry.Number < BestNumber))
            {
                BestNumber = Entry.Number;
                BestDistance = Distance;
                Bound = PruneBound(BestDistance);
            }
        }
    };

    for (int32 Ring = 0; Ring <= LastRing; ++Ring)
    {
        // Every cell of ring Ring is at least (Ring - 1) cells away from the position
        // (also when the position lies outside the grid and its cell was clamped).
        if (Ring >= 2 && (Ring - 1) * CellSize > Bound + 1e-7 * CellSize) break;
        for (int32 X = CenterX - Ring; X <= CenterX + Ring; ++X)
        {
            ScanCell(X, CenterY - Ring);
            if (Ring > 0) ScanCell(X, CenterY + Ring);
        }
        for (int32 Y = CenterY - Ring + 1; Y <= CenterY + Ring - 1; ++Y)
        {
            ScanCell(CenterX - Ring, Y);
            ScanCell(CenterX + Ring, Y);
        }
    }
    return BestNumber;
}
