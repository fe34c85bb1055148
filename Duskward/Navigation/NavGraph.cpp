#include "Navigation/NavGraph.h"

#include "Navigation/NavPoint.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace
{
// Interleaves the low 16 bits of X and Y (a Morton code): sorting by it keeps points that
// are near each other near each other in the order.
uint32 InterleaveBits(uint32 X, uint32 Y)
{
    auto Spread = [](uint32 V) {
        V &= 0xffff;
        V = (V | (V << 8)) & 0x00ff00ff;
        V = (V | (V << 4)) & 0x0f0f0f0f;
        V = (V | (V << 2)) & 0x33333333;
        V = (V | (V << 1)) & 0x55555555;
        return V;
    };
    return Spread(X) | (Spread(Y) << 1);
}

// Spatial order of the locations: Order[k] is the index of the k-th location along a
// Morton curve over their bounding rectangle (ties and non-finite values by index).
TArray<int32> SpatialOrder(const TArray<FVector>& Locations)
{
    double MinX = 0, MaxX = 0, MinY = 0, MaxY = 0;
    bool bAny = false;
    for (const FVector& L : Locations)
    {
        if (!std::isfinite(L.X) || !std::isfinite(L.Y)) continue;
        MinX = bAny ? std::min<double>(MinX, L.X) : L.X;
        MaxX = bAny ? std::max<double>(MaxX, L.X) : L.X;
        MinY = bAny ? std::min<double>(MinY, L.Y) : L.Y;
        MaxY = bAny ? std::max<double>(MaxY, L.Y) : L.Y;
        bAny = true;
    }
    auto Quantize = [](double Value, double Low, double High) {
        return High > Low ? static_cast<uint32>(std::clamp((Value - Low) / (High - Low), 0.0, 1.0) * 65535.0) : 0u;
    };
    TArray<uint64> Keys;
    Keys.reserve(Locations.size());
    for (int32 Index = 0; Index < Locations.Num(); ++Index)
    {
        const FVector& L = Locations[Index];
        const uint64 Code = std::isfinite(L.X) && std::isfinite(L.Y)
                                ? InterleaveBits(Quantize(L.X, MinX, MaxX), Quantize(L.Y, MinY, MaxY))
                                : 0xffffffffull + 1;
        Keys.Add((Code << 31) | static_cast<uint64>(Index));
    }
    std::sort(Keys.begin(), Keys.end());
    TArray<int32> Order;
    Order.reserve(Keys.size());
    for (uint64 Key : Keys) Order.Add(static_cast<int32>(Key & 0x7fffffffull));
    return Order;
}
} // namespace

void FNavGraph::Build(const TArray<ANavPoint*>& Collected)
{
    // Find every point a search can step onto: the collected ones, then breadth first
    // along their links, tagged or not. Found[I] is the I-th point found.
    std::unordered_map<const ANavPoint*, int32> FoundIndex;
    TArray<ANavPoint*> Found;
    auto Find = [&](ANavPoint* Point) {
        auto [It, bInserted] = FoundIndex.try_emplace(Point, Found.Num());
        if (bInserted) Found.Add(Point);
        return It->second;
    };
    for (ANavPoint* Point : Collected) Find(Point);
    const int32 CollectedCount = Found.Num();
    TArray<int32> FoundLinkStart{0};
    TArray<FLink> FoundLinks;
    for (int32 Index = 0; Index < Found.Num(); ++Index)
    {
        const ANavPoint* From = Found[Index];
        for (ANavPoint* To : From->Neighbors)
        {
            // Empty entries and points already leaving play are not steps a search takes.
            if (!To || To->IsPendingKill()) continue;
            FoundLinks.Add({Find(To), From->DistanceToPoint(To)});
        }
        FoundLinkStart.Add(FoundLinks.Num());
    }

    // Number them in spatial order.
    TArray<FVector> FoundLocations;
    FoundLocations.reserve(Found.size());
    for (const ANavPoint* Point : Found) FoundLocations.Add(Point->GetActorLocation());
    const TArray<int32> Order = SpatialOrder(FoundLocations);
    TArray<int32> NodeOf(Found.size());
    for (int32 Node = 0; Node < Order.Num(); ++Node) NodeOf[Order[Node]] = Node;

    Points.Reset();
    Locations.Reset();
    LinkStart.Reset();
    Links.Reset();
    LinkStart.Add(0);
    for (int32 Index : Order)
    {
        ANavPoint* Point = Found[Index];
        Points.Add(Point);
        Locations.Add(FoundLocations[Index]);
        for (int32 Link = FoundLinkStart[Index]; Link < FoundLinkStart[Index + 1]; ++Link)
            Links.Add({NodeOf[FoundLinks[Link].To], FoundLinks[Link].Length});
        LinkStart.Add(Links.Num());
    }
    CollectedNodes.Reset();
    for (int32 Place = 0; Place < CollectedCount; ++Place) CollectedNodes.Add(NodeOf[Place]);
    // The grid breaks ties by place in the collection, which is the list order.
    TArray<FNavPointGrid::FEntry> Entries;
    for (int32 Place = 0; Place < CollectedNodes.Num(); ++Place) Entries.Add({Locations[CollectedNodes[Place]], Place});
    Nearest.Build(Entries);
}

ANavPoint* FNavGraph::GetPoint(int32 Node) const { return Points[Node].Get(); }

TArray<ANavPoint*> FNavGraph::GetCollectedPoints() const
{
    TArray<ANavPoint*> Result;
    for (int32 Node : CollectedNodes)
        if (ANavPoint* Point = Points[Node].Get()) Result.Add(Point);
    return Result;
}
