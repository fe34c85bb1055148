// The path planner's search against the plain form of its algorithm and against
// Boost.Graph's astar_search, on random geometric graphs of 100 to 100,000 points (links
// both ways to every point within the radius that gives about 6 per point) with 1,000
// fixed random queries each; and the smoothing traces on the routes found. Prints one table
// of times per query and ratios, and whether the goals hold.
//
// Queries are random positions in the area whose nearest points lie in the graph's largest
// strongly connected part, so every query has a route (a query without one explores the
// whole part, which the plain form cannot do 1,000 times on 100,000 points in reasonable
// time). All three forms get the same graph, the same start and goal points and the same
// heuristic: FVector::Dist to the goal point in single precision.
// Boost first: the engine's check() macro would otherwise rewrite Boost's own "check".
// GCC misreads an optional iterator inside Boost's edge iteration as uninitialised.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/astar_search.hpp>
#include <boost/graph/strong_components.hpp>
#pragma GCC diagnostic pop

#include "BenchmarkSummary.h"
#include "Duskward/Navigation/NavGraphGenerator.h"
#include "Navigation/PathPlanner.h"
#include "ReferencePathPlanner.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <ostream>
#include <unordered_map>

namespace
{
constexpr int64_t Sizes[] = {100, 1000, 10000, 100000};
constexpr int32 NumQueries = 1000;
constexpr float AverageDegree = 6.f;

using FBoostGraph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                         boost::property<boost::edge_weight_t, float>>;
using FVertex = boost::graph_traits<FBoostGraph>::vertex_descriptor;

struct FQuery
{
    FVector Start;
    FVector Goal;
    FVertex StartPoint;
    FVertex GoalPoint;
};

class FDistanceToGoal : public boost::astar_heuristic<FBoostGraph, float>
{
public:
    FDistanceToGoal(const TArray<FVector>& InLocations, FVertex Goal) : Locations(&InLocations), GoalLocation(InLocations[Goal]) {}
    float operator()(FVertex Vertex) const { return FVector::Dist(GoalLocation, (*Locations)[Vertex]); }

private:
    const TArray<FVector>* Locations;
    FVector GoalLocation;
};

struct FReachedGoal
{
};

class FStopAtGoal : public boost::default_astar_visitor
{
public:
    explicit FStopAtGoal(FVertex InGoal) : Goal(InGoal) {}
    void examine_vertex(FVertex Vertex, const FBoostGraph&) const
    {
        if (Vertex == Goal) throw FReachedGoal{};
    }

private:
    FVertex Goal;
};

// One generated level: the world with its points and walls, the planner, the plain form,
// the same graph for Boost, and the fixed queries.
class FNavBenchScene
{
public:
    explicit FNavBenchScene(int32 NumPoints) : World(UWorld::CreateWorld(1.f / 60.f))
    {
        FNavRandom Random(0xd05c0000u + static_cast<uint64>(NumPoints));
        Graph = MakeRandomGeometricGraph(Random, NumPoints, AverageDegree);
        FNavGraphQuirks Walls;
        Walls.Walls = std::max(4, static_cast<int32>(std::sqrt(static_cast<float>(NumPoints)) / 2.f));
        ApplyQuirks(Graph, Random, Walls);
        Points = SpawnNavGraph(*World, Graph);
        Planner = World->SpawnActor<APathPlanner>();
        World->BeginPlay();
        Reference = std::make_unique<FReferencePathPlanner>(*World);
        Reference->CollectNavPoints();
        Planner->CollectNavPoints();

        Boost = FBoostGraph(static_cast<size_t>(NumPoints));
        for (int32 From = 0; From < NumPoints; ++From)
            for (int32 To : Graph.Links[From])
                boost::add_edge(From, To, FVector::Dist(Graph.Locations[From], Graph.Locations[To]), Boost);
        Predecessors.resize(NumPoints);
        Distances.resize(NumPoints);
        Costs.resize(NumPoints);
        Colors.resize(NumPoints);

        MakeQueries(Random);
        for (const FQuery& Query : Queries) PlannerRoutes.push_back(Planner->FindUnsmoothedPath(Query.Start, Query.Goal));
    }

    TArray<FVector> BoostRoute(const FQuery& Query)
    {
        const auto Index = boost::get(boost::vertex_index, Boost);
        try
        {
            boost::astar_search(Boost, Query.StartPoint, FDistanceToGoal(Graph.Locations, Query.GoalPoint),
                                boost::predecessor_map(boost::make_iterator_property_map(Predecessors.begin(), Index))
                                    .distance_map(boost::make_iterator_property_map(Distances.begin(), Index))
                                    .rank_map(boost::make_iterator_property_map(Costs.begin(), Index))
                                    .color_map(boost::make_iterator_property_map(Colors.begin(), Index))
                                    .visitor(FStopAtGoal(Query.GoalPoint)));
        }
        catch (const FReachedGoal&)
        {
            TArray<FVector> Route{Query.Goal};
            for (FVertex Vertex = Query.GoalPoint;; Vertex = Predecessors[Vertex])
            {
                Route.Add(Graph.Locations[Vertex]);
                if (Vertex == Query.StartPoint) break;
            }
            Route.Add(Query.Start);
            return Route;
        }
        return {};
    }

    TObjectOwner<UWorld> World;
    FGeneratedNavGraph Graph;
    TArray<ANavPoint*> Points;
    APathPlanner* Planner = nullptr;
    std::unique_ptr<FReferencePathPlanner> Reference;
    TArray<FQuery> Queries;
    /// The planner's routes before smoothing, the input of the smoothing benchmarks.
    TArray<TArray<FVector>> PlannerRoutes;

private:
    void MakeQueries(FNavRandom& Random)
    {
        std::vector<int> Component(Points.size());
        const int NumComponents = boost::strong_components(
            Boost, boost::make_iterator_property_map(Component.begin(), boost::get(boost::vertex_index, Boost)));
        std::vector<int> ComponentSize(static_cast<size_t>(NumComponents));
        for (int Each : Component) ++ComponentSize[Each];
        const int Largest = static_cast<int>(std::max_element(ComponentSize.begin(), ComponentSize.end()) - ComponentSize.begin());

        std::unordered_map<const ANavPoint*, FVertex> VertexOf;
        for (int32 Index = 0; Index < Points.Num(); ++Index) VertexOf[Points[Index]] = Index;
        auto RandomPosition = [&] { return FVector(Random.Range(0, Graph.Width), Random.Range(0, Graph.Depth), Random.Range(0, 100)); };
        while (Queries.Num() < NumQueries)
        {
            const FVector Start = RandomPosition(), Goal = RandomPosition();
            const FVertex From = VertexOf.at(Planner->FindNearestNavPoint(Start));
            const FVertex To = VertexOf.at(Planner->FindNearestNavPoint(Goal));
            if (Component[From] == Largest && Component[To] == Largest) Queries.Add({Start, Goal, From, To});
        }
    }

    FBoostGraph Boost;
    std::vector<FVertex> Predecessors;
    std::vector<float> Distances;
    std::vector<float> Costs;
    std::vector<boost::default_color_type> Colors;
};

FNavBenchScene& Scene(int64_t NumPoints)
{
    static std::map<int64_t, std::unique_ptr<FNavBenchScene>> Scenes;
    std::unique_ptr<FNavBenchScene>& Entry = Scenes[NumPoints];
    if (!Entry) Entry = std::make_unique<FNavBenchScene>(static_cast<int32>(NumPoints));
    return *Entry;
}

void SetQueryCounters(benchmark::State& State, const FNavBenchScene& Level)
{
    State.counters["queries"] = Level.Queries.Num();
    State.counters["links"] = Level.Graph.NumLinks();
}

void BM_SearchPlanner(benchmark::State& State)
{
    FNavBenchScene& Level = Scene(State.range(0));
    for (auto _ : State)
        for (const FQuery& Query : Level.Queries) benchmark::DoNotOptimize(Level.Planner->FindUnsmoothedPath(Query.Start, Query.Goal));
    SetQueryCounters(State, Level);
}

void BM_SearchReference(benchmark::State& State)
{
    FNavBenchScene& Level = Scene(State.range(0));
    TArray<TArray<FVector>> Routes(Level.Queries.size());
    for (auto _ : State)
        for (int32 Index = 0; Index < Level.Queries.Num(); ++Index)
            Routes[Index] = Level.Reference->FindPath(nullptr, Level.Queries[Index].Start, Level.Queries[Index].Goal, false);
    int32 Identical = 0;
    for (int32 Index = 0; Index < Level.Queries.Num(); ++Index) Identical += Routes[Index] == Level.PlannerRoutes[Index];
    SetQueryCounters(State, Level);
    State.counters["identical"] = Identical;
}

void BM_SearchBoost(benchmark::State& State)
{
    FNavBenchScene& Level = Scene(State.range(0));
    for (auto _ : State)
        for (const FQuery& Query : Level.Queries) benchmark::DoNotOptimize(Level.BoostRoute(Query));
    SetQueryCounters(State, Level);
}

template <typename FSmooth> void RunSmoothing(benchmark::State& State, FSmooth&& Smooth)
{
    FNavBenchScene& Level = Scene(State.range(0));
    TArray<FVector> Path;
    double Traces = 0;
    for (const TArray<FVector>& Route : Level.PlannerRoutes) Traces += std::max(0, Route.Num() - 2);
    for (auto _ : State)
        for (const TArray<FVector>& Route : Level.PlannerRoutes)
        {
            Path = Route;
            Smooth(Level, Path);
            benchmark::DoNotOptimize(Path.data());
        }
    SetQueryCounters(State, Level);
    State.counters["traces"] = Traces;
}

void BM_SmoothPlanner(benchmark::State& State)
{
    const FCollisionQueryParams Params(NAME_None, false);
    RunSmoothing(State, [&](FNavBenchScene& Level, TArray<FVector>& Path) { APathPlanner::SmoothPath(*Level.World, Params, Path); });
}

void BM_SmoothReference(benchmark::State& State)
{
    RunSmoothing(State, [](FNavBenchScene& Level, TArray<FVector>& Path) { Level.Reference->SmoothPath(nullptr, Path); });
}

void AddSizes(benchmark::internal::Benchmark* Benchmark)
{
    for (int64_t Size : Sizes) Benchmark->Arg(Size);
    Benchmark->Unit(benchmark::kMillisecond)->UseRealTime();
}
void AddSizesTimed(benchmark::internal::Benchmark* Benchmark) { AddSizes(Benchmark->MinTime(0.5)); }

BENCHMARK(BM_SearchPlanner)->Name("Navigation/Search/Planner")->Apply(AddSizesTimed);
// One pass over the queries is already long for the plain form.
BENCHMARK(BM_SearchReference)->Name("Navigation/Search/Reference")->Apply(AddSizes)->Iterations(1);
BENCHMARK(BM_SearchBoost)->Name("Navigation/Search/Boost")->Apply(AddSizesTimed);
BENCHMARK(BM_SmoothPlanner)->Name("Navigation/Smoothing/Planner")->Apply(AddSizesTimed);
BENCHMARK(BM_SmoothReference)->Name("Navigation/Smoothing/Reference")->Apply(AddSizesTimed);

// --- The table ----------------------------------------------------------------------------

double MicrosecondsPerQuery(const FBenchmarkResult* Result)
{
    if (!Result || !Result->Error.empty()) return 0.0;
    const auto Queries = Result->Counters.find("queries");
    return Queries == Result->Counters.end() || Queries->second <= 0 ? 0.0 : Result->SecondsPerIteration * 1e6 / Queries->second;
}

std::string Format(const char* Pattern, double Value)
{
    if (Value <= 0.0) return "-";
    char Buffer[64];
    std::snprintf(Buffer, sizeof Buffer, Pattern, Value);
    return Buffer;
}

void PrintNavigationTable(const FBenchmarkResults& Results, std::ostream& Out)
{
    // Nothing at all when the planner's runs were filtered out.
    bool bAnyPlannerRun = false;
    for (int64_t Size : Sizes) bAnyPlannerRun = bAnyPlannerRun || FindBenchmarkResult(Results, "Navigation/Search/Planner/" + std::to_string(Size));
    if (!bAnyPlannerRun) return;
    char Line[256];
    std::snprintf(Line, sizeof Line, "%8s %8s %8s | %12s %14s %12s | %9s %9s | %s\n", "points", "links", "queries", "planner us",
                  "reference us", "Boost us", "ref/plan", "Boost/plan", "identical routes");
    Out << "Search without smoothing, per query\n" << Line;
    // A goal whose runs were filtered out is reported as not measured, never as met.
    bool bAllIdentical = true, bFastEnough = false, bNeverSlowerThanBoost = true, bAnyRow = false;
    bool bComparedRoutes = false, bMeasuredAt10000 = false, bComparedWithBoost = false;
    for (int64_t Size : Sizes)
    {
        const std::string Suffix = "/" + std::to_string(Size);
        const FBenchmarkResult* Planner = FindBenchmarkResult(Results, "Navigation/Search/Planner" + Suffix);
        const FBenchmarkResult* Reference = FindBenchmarkResult(Results, "Navigation/Search/Reference" + Suffix);
        const FBenchmarkResult* Boost = FindBenchmarkResult(Results, "Navigation/Search/Boost" + Suffix);
        if (!Planner) continue;
        bAnyRow = true;
        const double PlannerUs = MicrosecondsPerQuery(Planner), ReferenceUs = MicrosecondsPerQuery(Reference),
                     BoostUs = MicrosecondsPerQuery(Boost);
        const double RefRatio = PlannerUs > 0 && ReferenceUs > 0 ? ReferenceUs / PlannerUs : 0.0;
        const double BoostRatio = PlannerUs > 0 && BoostUs > 0 ? BoostUs / PlannerUs : 0.0;
        std::string Identical = "-";
        if (Reference && Reference->Error.empty())
        {
            const double Same = Reference->Counters.at("identical"), Total = Reference->Counters.at("queries");
            Identical = std::to_string(static_cast<long long>(Same)) + " of " + std::to_string(static_cast<long long>(Total));
            bAllIdentical = bAllIdentical && Same == Total;
            bComparedRoutes = true;
        }
        if (Size == 10000 && RefRatio > 0)
        {
            bFastEnough = RefRatio >= 50.0;
            bMeasuredAt10000 = true;
        }
        if (BoostRatio > 0)
        {
            bComparedWithBoost = true;
            if (BoostRatio < 1.0) bNeverSlowerThanBoost = false;
        }
        std::snprintf(Line, sizeof Line, "%8lld %8.0f %8.0f | %12s %14s %12s | %9s %9s | %s\n", static_cast<long long>(Size),
                      Planner->Counters.at("links"), Planner->Counters.at("queries"), Format("%.2f", PlannerUs).c_str(),
                      Format("%.2f", ReferenceUs).c_str(), Format("%.2f", BoostUs).c_str(), Format("%.1f", RefRatio).c_str(),
                      Format("%.2f", BoostRatio).c_str(), Identical.c_str());
        Out << Line;
    }
    if (!bAnyRow) return;

    Out << "\nSmoothing traces on the planner's routes, per query\n";
    std::snprintf(Line, sizeof Line, "%8s %12s | %12s %14s | %9s\n", "points", "traces", "planner us", "reference us", "ref/plan");
    Out << Line;
    for (int64_t Size : Sizes)
    {
        const std::string Suffix = "/" + std::to_string(Size);
        const FBenchmarkResult* Planner = FindBenchmarkResult(Results, "Navigation/Smoothing/Planner" + Suffix);
        const FBenchmarkResult* Reference = FindBenchmarkResult(Results, "Navigation/Smoothing/Reference" + Suffix);
        if (!Planner) continue;
        const double PlannerUs = MicrosecondsPerQuery(Planner), ReferenceUs = MicrosecondsPerQuery(Reference);
        std::snprintf(Line, sizeof Line, "%8lld %12.1f | %12s %14s | %9s\n", static_cast<long long>(Size),
                      Planner->Counters.at("traces") / Planner->Counters.at("queries"), Format("%.2f", PlannerUs).c_str(),
                      Format("%.2f", ReferenceUs).c_str(), Format("%.2f", PlannerUs > 0 && ReferenceUs > 0 ? ReferenceUs / PlannerUs : 0.0).c_str());
        Out << Line;
    }

    auto Verdict = [](bool bMeasured, bool bMet) { return !bMeasured ? "not measured" : bMet ? "met" : "NOT MET"; };
    Out << "\nGoals\n"
        << "  identical routes to the reference on every query: " << Verdict(bComparedRoutes, bAllIdentical) << '\n'
        << "  at 10,000 points at least 50 times faster than the reference: " << Verdict(bMeasuredAt10000, bFastEnough) << '\n'
        << "  no slower than Boost.Graph at any size: " << Verdict(bComparedWithBoost, bNeverSlowerThanBoost) << '\n';
}

const bool bTableRegistered = RegisterBenchmarkSummary("Navigation: path planner", &PrintNavigationTable);
} // namespace
