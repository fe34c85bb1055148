// The path planner's search against the reference planner (FReferencePathPlanner: its
// algorithm written out plainly, called "the plain form" below) and against
// Boost.Graph's astar_search, on random geometric graphs of 100 to 100,000 points (links
// both ways to every point within the radius that gives about 6 per point) with 1,000
// fixed random queries each; the smoothing traces on the routes found; and the planner's
// whole FindPath (search and smoothing). Boost runs on two forms of the same graph: its
// general adjacency list, and the compressed sparse row graph, Boost's fastest form for a
// graph that does not change, with the points in the planner's order and each point's
// links in its order. Prints one table of times per query and ratios, the routes that
// match, and whether the goals hold.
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
#include <boost/graph/compressed_sparse_row_graph.hpp>
#include <boost/graph/strong_components.hpp>
#pragma GCC diagnostic pop

#include "BenchmarkSummary.h"
#include "Navigation/PathPlanner.h"
#include "Shared/NavGraphGenerator.h"
#include "Shared/ReferencePathPlanner.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <ostream>
#include <type_traits>
#include <unordered_map>

namespace
{
// Each size becomes the argument of every benchmark below and so the end of its result name, such
// as "Navigation/Search/Planner/10000". The table builds the same names from this list, and one
// goal is measured at 10000 alone, so without that entry it would read "not measured".
constexpr int64_t Sizes[] = {100, 1000, 10000, 100000};
constexpr int32 NumQueries = 1000;
constexpr float AverageDegree = 6.f;

using FBoostGraph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                         boost::property<boost::edge_weight_t, float>>;
using FVertex = boost::graph_traits<FBoostGraph>::vertex_descriptor;
// The compressed sparse row graph carries this on each link, in place of the edge_weight_t
// property of the adjacency list.
struct FCsrLink
{
    float Length;
};
using FCsrGraph = boost::compressed_sparse_row_graph<boost::directedS, boost::no_property, FCsrLink>;
// FQuery, FStopAtGoal and the Predecessors array hold FVertex and serve both forms, which works
// only while the two descriptor types are the same.
static_assert(std::is_same_v<boost::graph_traits<FCsrGraph>::vertex_descriptor, FVertex>, "both Boost forms number points alike");

// The planner and the plain form are given the two positions, the Boost searches the two points.
// The points are looked up once in MakeQueries, so no Boost timing includes finding them.
struct FQuery
{
    FVector Start;
    FVector Goal;
    FVertex StartPoint;
    FVertex GoalPoint;
};

// Boost takes the heuristic by value, so this holds a pointer to the locations and not a copy of
// them; the array must outlive the search.
template <typename FGraph> class FDistanceToGoal : public boost::astar_heuristic<FGraph, float>
{
public:
    FDistanceToGoal(const TArray<FVector>& InLocations, FVertex Goal) : Locations(&InLocations), GoalLocation(InLocations[Goal]) {}
    // Links weigh their straight-line length, so, rounding aside, this never exceeds what is left
    // of a route. A* needs that to find the shortest one.
    float operator()(FVertex Vertex) const { return FVector::Dist(GoalLocation, (*Locations)[Vertex]); }

private:
    const TArray<FVector>* Locations;
    FVector GoalLocation;
};

// Boost's astar_search has no return value or flag to end it early; throwing from a visitor is the
// usual way out, and this empty type marks that case.
struct FReachedGoal
{
};

class FStopAtGoal : public boost::default_astar_visitor
{
public:
    explicit FStopAtGoal(FVertex InGoal) : Goal(InGoal) {}
    // Boost calls this when a point leaves the queue, not when it is first seen. By then the
    // goal's predecessor is settled; stopping at first sight could give a longer route.
    template <typename FGraph> void examine_vertex(FVertex Vertex, const FGraph&) const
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
    // The order matters: the points must be spawned before the two planners collect them, and
    // MakeQueries needs both the filled Boost graph and a planner that has its points. The
    // planner's routes come last, since they need the queries.
    explicit FNavBenchScene(int32 NumPoints) : World(UWorld::CreateWorld(1.f / 60.f))
    {
        // The seed depends on the size alone, so a size gets the same level on every run. The
        // graph, the walls and the queries draw from this one generator in turn, so a change to
        // the draws of one also changes what follows.
        FNavRandom Random(0xd05c0000u + static_cast<uint64>(NumPoints));
        Graph = MakeRandomGeometricGraph(Random, NumPoints, AverageDegree);
        FNavGraphQuirks Walls;
        // Half the square root of the number of points, cut to a whole number: 5 walls for 100
        // points, 15 for 1,000, 50 for 10,000 and 158 for 100,000.
        Walls.Walls = std::max(4, static_cast<int32>(std::sqrt(static_cast<float>(NumPoints)) / 2.f));
        ApplyQuirks(Graph, Random, Walls);
        Points = SpawnNavGraph(*World, Graph);
        Planner = World->SpawnActor<APathPlanner>();
        World->BeginPlay();
        Reference = std::make_unique<FReferencePathPlanner>(*World);
        Reference->CollectNavPoints();
        Planner->CollectNavPoints();

        // All points are made up front, so vertex k is point k of the generated graph, including a
        // point without links.
        Boost = FBoostGraph(static_cast<size_t>(NumPoints));
        std::vector<std::pair<FVertex, FVertex>> Links;
        std::vector<FCsrLink> Lengths;
        for (int32 From = 0; From < NumPoints; ++From)
            for (int32 To : Graph.Links[From])
            {
                // One value goes to both Boost forms, from the same FVector::Dist the heuristic
                // uses, so the searches add up the same single-precision lengths.
                const float Length = FVector::Dist(Graph.Locations[From], Graph.Locations[To]);
                // The edge list is a vector, so a point's links keep the order of Graph.Links.
                // That order can decide which of two equally long routes is found.
                boost::add_edge(From, To, Length, Boost);
                // Links and Lengths run in parallel: the length at an index belongs to the link at
                // the same index, so the two must grow together.
                Links.emplace_back(From, To);
                Lengths.push_back({Length});
            }
        // Sorted by source already (each point's links in its own order), as the form wants.
        Csr = FCsrGraph(boost::edges_are_sorted, Links.begin(), Links.end(), Lengths.begin(), static_cast<size_t>(NumPoints));
        // These four arrays are sized once so that no timed search has to allocate them. Both
        // Boost forms write to them, so a route must be read out before the next search. They need
        // no clearing here, because astar_search sets every point's entry before it starts.
        Predecessors.resize(NumPoints);
        Distances.resize(NumPoints);
        Costs.resize(NumPoints);
        Colors.resize(NumPoints);

        MakeQueries(Random);
        // Made outside any timing. Route i belongs to query i, and the counts of identical routes
        // rely on that pairing.
        for (const FQuery& Query : Queries) PlannerRoutes.push_back(Planner->FindUnsmoothedPath(Query.Start, Query.Goal));
    }

    // Searches the adjacency list and returns the route in the planner's form, or an empty one if
    // the search runs out of points before the goal.
    TArray<FVector> BoostRoute(const FQuery& Query)
    {
        // In this graph a vertex is its own index, so the property maps below write straight into
        // the vectors.
        const auto Index = boost::get(boost::vertex_index, Boost);
        try
        {
            // No weight map is named, so Boost reads the edge_weight_t property set by add_edge.
            // Distances holds the length from the start, Costs that length plus the heuristic, by
            // which the queue is ordered.
            boost::astar_search(Boost, Query.StartPoint, FDistanceToGoal<FBoostGraph>(Graph.Locations, Query.GoalPoint),
                                boost::predecessor_map(boost::make_iterator_property_map(Predecessors.begin(), Index))
                                    .distance_map(boost::make_iterator_property_map(Distances.begin(), Index))
                                    .rank_map(boost::make_iterator_property_map(Costs.begin(), Index))
                                    .color_map(boost::make_iterator_property_map(Colors.begin(), Index))
                                    .visitor(FStopAtGoal(Query.GoalPoint)));
        }
        catch (const FReachedGoal&)
        {
            // The normal end of a search: the goal was taken from the queue, so its chain of
            // predecessors is complete.
            return RouteFromPredecessors(Query);
        }
        return {};
    }

    // The same search on the compressed sparse row graph, with the same arrays and the same
    // ending.
    TArray<FVector> CsrRoute(const FQuery& Query)
    {
        const auto Index = boost::get(boost::vertex_index, Csr);
        try
        {
            // The weight map has to be named here, because the lengths are a member of FCsrLink
            // and not the edge_weight_t property Boost looks for by itself.
            boost::astar_search(Csr, Query.StartPoint, FDistanceToGoal<FCsrGraph>(Graph.Locations, Query.GoalPoint),
                                boost::weight_map(boost::get(&FCsrLink::Length, Csr))
                                    .predecessor_map(boost::make_iterator_property_map(Predecessors.begin(), Index))
                                    .distance_map(boost::make_iterator_property_map(Distances.begin(), Index))
                                    .rank_map(boost::make_iterator_property_map(Costs.begin(), Index))
                                    .color_map(boost::make_iterator_property_map(Colors.begin(), Index))
                                    .visitor(FStopAtGoal(Query.GoalPoint)));
        }
        catch (const FReachedGoal&)
        {
            return RouteFromPredecessors(Query);
        }
        return {};
    }

    /// goal, the goal point back to the start point along the predecessors, start: the
    /// planner's form of a route.
    TArray<FVector> RouteFromPredecessors(const FQuery& Query) const
    {
        TArray<FVector> Route{Query.Goal};
        // If the goal point is 7, its predecessor 3 and that one's the start point 2, the route is
        // the goal position, points 7, 3 and 2, then the start position. With one point for both
        // ends the loop adds it once, giving three entries.
        for (FVertex Vertex = Query.GoalPoint;; Vertex = Predecessors[Vertex])
        {
            Route.Add(Graph.Locations[Vertex]);
            // Tested after the point is added, so the start point is part of the route, and before
            // the step back, since the start has no earlier point to go to.
            if (Vertex == Query.StartPoint) break;
        }
        Route.Add(Query.Start);
        return Route;
    }

    // Declared first so that it is destroyed last: the planner and the points were spawned in this
    // world, and the plain form was built on it.
    TObjectOwner<UWorld> World;
    FGeneratedNavGraph Graph;
    TArray<ANavPoint*> Points;
    APathPlanner* Planner = nullptr;
    std::unique_ptr<FReferencePathPlanner> Reference;
    TArray<FQuery> Queries;
    /// The planner's routes before smoothing, the input of the smoothing benchmarks.
    TArray<TArray<FVector>> PlannerRoutes;

private:
    // Draws pairs of positions and keeps those whose nearest points both lie in the largest
    // strongly connected part, until there are NumQueries of them.
    void MakeQueries(FNavRandom& Random)
    {
        std::vector<int> Component(Points.size());
        // Writes the number of each point's part into Component and returns how many parts there
        // are.
        const int NumComponents = boost::strong_components(
            Boost, boost::make_iterator_property_map(Component.begin(), boost::get(boost::vertex_index, Boost)));
        std::vector<int> ComponentSize(static_cast<size_t>(NumComponents));
        for (int Each : Component) ++ComponentSize[Each];
        // With Component 0, 0, 1, 0 the sizes are 3 and 1, so the largest part is 0. Among parts
        // of equal size the first wins.
        const int Largest = static_cast<int>(std::max_element(ComponentSize.begin(), ComponentSize.end()) - ComponentSize.begin());

        // The planner answers with a point actor while Boost wants a number. This relies on Points
        // having the order of the generated graph, whose indices are the Boost vertices.
        std::unordered_map<const ANavPoint*, FVertex> VertexOf;
        for (int32 Index = 0; Index < Points.Num(); ++Index) VertexOf[Points[Index]] = Index;
        auto RandomPosition = [&] { return FVector(Random.Range(0, Graph.Width), Random.Range(0, Graph.Depth), Random.Range(0, 100)); };
        while (Queries.Num() < NumQueries)
        {
            const FVector Start = RandomPosition(), Goal = RandomPosition();
            // at() throws if the planner returns a point that is not in the map, where operator[]
            // would quietly add it as vertex 0.
            const FVertex From = VertexOf.at(Planner->FindNearestNavPoint(Start));
            const FVertex To = VertexOf.at(Planner->FindNearestNavPoint(Goal));
            // Within a strongly connected part every point reaches every other along the direction
            // of the links, so the search from From to To has a route.
            if (Component[From] == Largest && Component[To] == Largest) Queries.Add({Start, Goal, From, To});
        }
    }

    FBoostGraph Boost;
    FCsrGraph Csr;
    std::vector<FVertex> Predecessors;
    std::vector<float> Distances;
    std::vector<float> Costs;
    std::vector<boost::default_color_type> Colors;
};

// Google Benchmark may call a benchmark function several times while it settles the number of
// iterations, and several benchmarks use the same size. Keeping each scene avoids building it
// again and gives them all the same queries. Callers fetch it before their timed loop, so building
// is not timed.
FNavBenchScene& Scene(int64_t NumPoints)
{
    static std::map<int64_t, std::unique_ptr<FNavBenchScene>> Scenes;
    std::unique_ptr<FNavBenchScene>& Entry = Scenes[NumPoints];
    if (!Entry) Entry = std::make_unique<FNavBenchScene>(static_cast<int32>(NumPoints));
    return *Entry;
}

void SetQueryCounters(benchmark::State& State, const FNavBenchScene& Level)
{
    // The table divides an iteration's time by this, as one iteration is a pass over all queries.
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
    // Sized before the timed loop and compared after it, so the comparison costs no measured time.
    TArray<TArray<FVector>> Routes(Level.Queries.size());
    for (auto _ : State)
        for (int32 Index = 0; Index < Level.Queries.Num(); ++Index)
            Routes[Index] = Level.Reference->FindPath(nullptr, Level.Queries[Index].Start, Level.Queries[Index].Goal, false);
    int32 Identical = 0;
    // Each comparison adds 1 or 0, so the sum is the number of matching routes.
    for (int32 Index = 0; Index < Level.Queries.Num(); ++Index) Identical += Routes[Index] == Level.PlannerRoutes[Index];
    SetQueryCounters(State, Level);
    State.counters["identical"] = Identical;
}

/// Times one Boost form over the queries and counts the routes equal to the planner's.
template <typename FRoute> void RunBoost(benchmark::State& State, FRoute&& Route)
{
    FNavBenchScene& Level = Scene(State.range(0));
    TArray<TArray<FVector>> Routes(Level.Queries.size());
    // Every pass overwrites the same entries, so the comparison below looks at the routes of the
    // last pass.
    for (auto _ : State)
        for (int32 Index = 0; Index < Level.Queries.Num(); ++Index) Routes[Index] = Route(Level, Level.Queries[Index]);
    int32 Identical = 0;
    for (int32 Index = 0; Index < Level.Queries.Num(); ++Index) Identical += Routes[Index] == Level.PlannerRoutes[Index];
    SetQueryCounters(State, Level);
    State.counters["identical"] = Identical;
}

void BM_SearchBoost(benchmark::State& State)
{
    RunBoost(State, [](FNavBenchScene& Level, const FQuery& Query) { return Level.BoostRoute(Query); });
}

void BM_SearchBoostCsr(benchmark::State& State)
{
    RunBoost(State, [](FNavBenchScene& Level, const FQuery& Query) { return Level.CsrRoute(Query); });
}

void BM_FindPathPlanner(benchmark::State& State)
{
    FNavBenchScene& Level = Scene(State.range(0));
    for (auto _ : State)
        for (const FQuery& Query : Level.Queries) benchmark::DoNotOptimize(Level.Planner->FindPath(nullptr, Query.Start, Query.Goal));
    SetQueryCounters(State, Level);
}

// Times Smooth over the planner's unsmoothed routes, so both smoothers get the same input
// whichever search is faster.
template <typename FSmooth> void RunSmoothing(benchmark::State& State, FSmooth&& Smooth)
{
    FNavBenchScene& Level = Scene(State.range(0));
    TArray<FVector> Path;
    double Traces = 0;
    // Counts one trace for each point between a route's two ends: 3 for a route of 5 points, and 0
    // for one of 2 or fewer. It is worked out from the routes, not counted while smoothing.
    for (const TArray<FVector>& Route : Level.PlannerRoutes) Traces += std::max(0, Route.Num() - 2);
    for (auto _ : State)
        for (const TArray<FVector>& Route : Level.PlannerRoutes)
        {
            // Smoothing changes the path in place, so each pass needs a fresh copy to keep
            // PlannerRoutes whole. The copy is timed too, alike for both smoothers.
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
    // Wall time decides how long to run. This adds "real_time" to the printed name, which the
    // collecting reporter leaves out, so the table's lookups still match.
    Benchmark->Unit(benchmark::kMillisecond)->UseRealTime();
}
// Kept apart from AddSizes because Google Benchmark does not accept a minimum time together with a
// fixed number of iterations, which the plain form's search uses.
void AddSizesTimed(benchmark::internal::Benchmark* Benchmark) { AddSizes(Benchmark->MinTime(0.5)); }

// The table finds the runs by these exact names, so a name changed here must be changed there too.
BENCHMARK(BM_SearchPlanner)->Name("Navigation/Search/Planner")->Apply(AddSizesTimed);
// One pass over the queries is already long for the plain form.
BENCHMARK(BM_SearchReference)->Name("Navigation/Search/Reference")->Apply(AddSizes)->Iterations(1);
BENCHMARK(BM_SearchBoost)->Name("Navigation/Search/Boost")->Apply(AddSizesTimed);
BENCHMARK(BM_SearchBoostCsr)->Name("Navigation/Search/BoostCsr")->Apply(AddSizesTimed);
BENCHMARK(BM_FindPathPlanner)->Name("Navigation/FindPath/Planner")->Apply(AddSizesTimed);
BENCHMARK(BM_SmoothPlanner)->Name("Navigation/Smoothing/Planner")->Apply(AddSizesTimed);
BENCHMARK(BM_SmoothReference)->Name("Navigation/Smoothing/Reference")->Apply(AddSizesTimed);

// --- The table ----------------------------------------------------------------------------

double MicrosecondsPerQuery(const FBenchmarkResult* Result)
{
    // 0 stands for "no measurement" throughout the table: Format prints it as "-" and the ratios
    // made from it are 0 as well.
    if (!Result || !Result->Error.empty()) return 0.0;
    const auto Queries = Result->Counters.find("queries");
    // An iteration of 0.05 s over 1,000 queries gives 50 microseconds per query.
    return Queries == Result->Counters.end() || Queries->second <= 0 ? 0.0 : Result->SecondsPerIteration * 1e6 / Queries->second;
}

// Pattern must hold exactly one conversion for a double, as "%.2f" does.
std::string Format(const char* Pattern, double Value)
{
    if (Value <= 0.0) return "-";
    char Buffer[64];
    std::snprintf(Buffer, sizeof Buffer, Pattern, Value);
    return Buffer;
}

/// "n of m" from a run's identical and queries counters; "-" when it did not run.
std::string IdenticalOf(const FBenchmarkResult* Result, bool& bAllIdentical, bool& bCompared)
{
    if (!Result || !Result->Error.empty()) return "-";
    const double Same = Result->Counters.at("identical"), Total = Result->Counters.at("queries");
    // Gathers over several calls: one run with a mismatch makes the flag false for good, while a
    // run that is absent or failed returned above and leaves both flags alone.
    bAllIdentical = bAllIdentical && Same == Total;
    bCompared = true;
    return std::to_string(static_cast<long long>(Same)) + " of " + std::to_string(static_cast<long long>(Total));
}

void PrintNavigationTable(const FBenchmarkResults& Results, std::ostream& Out)
{
    // Nothing at all when the planner's runs were filtered out.
    bool bAnyPlannerRun = false;
    for (int64_t Size : Sizes) bAnyPlannerRun = bAnyPlannerRun || FindBenchmarkResult(Results, "Navigation/Search/Planner/" + std::to_string(Size));
    if (!bAnyPlannerRun) return;
    char Line[320];
    std::snprintf(Line, sizeof Line, "%8s %8s %8s | %10s %12s %10s %10s | %8s %10s %8s | %-12s %-12s %-12s\n", "points", "links", "queries",
                  "planner us", "reference us", "Boost us", "CSR us", "ref/plan", "Boost/plan", "CSR/plan", "same as ref", "Boost same",
                  "CSR same");
    Out << "Search without smoothing, per query (Boost: adjacency list; CSR: Boost's compressed sparse row graph)\n" << Line;
    // A goal whose runs were filtered out is reported as not measured, never as met.
    bool bAllIdentical = true, bFastEnough = false, bNeverSlowerThanBoost = true, bTwiceCsr = true;
    // Each goal has a flag for whether it was measured and one for whether it holds. Those for
    // every size start as true and are cleared by the first size that fails; the one for 10,000
    // points is set directly.
    bool bComparedRoutes = false, bMeasuredAt10000 = false, bComparedWithBoost = false, bComparedWithCsr = false;
    // Both Boost forms share this pair, so a mismatch in either one fails the goal.
    bool bBoostIdentical = true, bComparedBoostRoutes = false;
    for (int64_t Size : Sizes)
    {
        const std::string Suffix = "/" + std::to_string(Size);
        const FBenchmarkResult* Planner = FindBenchmarkResult(Results, "Navigation/Search/Planner" + Suffix);
        const FBenchmarkResult* Reference = FindBenchmarkResult(Results, "Navigation/Search/Reference" + Suffix);
        const FBenchmarkResult* Boost = FindBenchmarkResult(Results, "Navigation/Search/Boost" + Suffix);
        const FBenchmarkResult* Csr = FindBenchmarkResult(Results, "Navigation/Search/BoostCsr" + Suffix);
        // Every ratio in a row is relative to the planner, so a size without its run gets no row
        // and does not count towards the goals.
        if (!Planner) continue;
        const double PlannerUs = MicrosecondsPerQuery(Planner), ReferenceUs = MicrosecondsPerQuery(Reference),
                     BoostUs = MicrosecondsPerQuery(Boost), CsrUs = MicrosecondsPerQuery(Csr);
        // Above 1 means the planner is faster: 2 us against 5 us gives 2.5. It is 0 when either
        // time is missing, which the checks below take as not measured.
        auto Ratio = [PlannerUs](double Other) { return PlannerUs > 0 && Other > 0 ? Other / PlannerUs : 0.0; };
        const double RefRatio = Ratio(ReferenceUs), BoostRatio = Ratio(BoostUs), CsrRatio = Ratio(CsrUs);
        const std::string SameAsReference = IdenticalOf(Reference, bAllIdentical, bComparedRoutes);
        const std::string SameAsBoost = IdenticalOf(Boost, bBoostIdentical, bComparedBoostRoutes);
        const std::string SameAsCsr = IdenticalOf(Csr, bBoostIdentical, bComparedBoostRoutes);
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
        if (CsrRatio > 0)
        {
            bComparedWithCsr = true;
            if (CsrRatio < 2.0) bTwiceCsr = false;
        }
        // The strings made by Format live until the end of this whole statement, so their c_str()
        // pointers hold while snprintf reads them.
        std::snprintf(Line, sizeof Line, "%8lld %8.0f %8.0f | %10s %12s %10s %10s | %8s %10s %8s | %-12s %-12s %-12s\n",
                      static_cast<long long>(Size), Planner->Counters.at("links"), Planner->Counters.at("queries"),
                      Format("%.2f", PlannerUs).c_str(), Format("%.2f", ReferenceUs).c_str(), Format("%.2f", BoostUs).c_str(),
                      Format("%.2f", CsrUs).c_str(), Format("%.1f", RefRatio).c_str(), Format("%.2f", BoostRatio).c_str(),
                      Format("%.2f", CsrRatio).c_str(), SameAsReference.c_str(), SameAsBoost.c_str(), SameAsCsr.c_str());
        Out << Line;
    }

    Out << "\nSmoothing traces on the planner's routes, and the planner's whole FindPath (search and smoothing), per query\n";
    std::snprintf(Line, sizeof Line, "%8s %12s | %12s %14s | %9s | %12s\n", "points", "traces", "planner us", "reference us", "ref/plan",
                  "FindPath us");
    Out << Line;
    for (int64_t Size : Sizes)
    {
        const std::string Suffix = "/" + std::to_string(Size);
        const FBenchmarkResult* Planner = FindBenchmarkResult(Results, "Navigation/Smoothing/Planner" + Suffix);
        const FBenchmarkResult* Reference = FindBenchmarkResult(Results, "Navigation/Smoothing/Reference" + Suffix);
        const FBenchmarkResult* FindPath = FindBenchmarkResult(Results, "Navigation/FindPath/Planner" + Suffix);
        // Either run is enough for a row here; the columns of the other show "-".
        if (!Planner && !FindPath) continue;
        const double PlannerUs = MicrosecondsPerQuery(Planner), ReferenceUs = MicrosecondsPerQuery(Reference);
        // The traces are shown per query, the total divided by the number of queries, and the
        // pointer is tested first because the row may exist for FindPath alone.
        std::snprintf(Line, sizeof Line, "%8lld %12s | %12s %14s | %9s | %12s\n", static_cast<long long>(Size),
                      Planner ? Format("%.1f", Planner->Counters.at("traces") / Planner->Counters.at("queries")).c_str() : "-",
                      Format("%.2f", PlannerUs).c_str(), Format("%.2f", ReferenceUs).c_str(),
                      Format("%.2f", PlannerUs > 0 && ReferenceUs > 0 ? ReferenceUs / PlannerUs : 0.0).c_str(),
                      Format("%.2f", MicrosecondsPerQuery(FindPath)).c_str());
        Out << Line;
    }

    // Looks at bMeasured first, because the flags that start as true would otherwise report a goal
    // as met without any run.
    auto Verdict = [](bool bMeasured, bool bMet) { return !bMeasured ? "not measured" : bMet ? "met" : "NOT MET"; };
    Out << "\nGoals\n"
        << "  identical routes to the reference on every query: " << Verdict(bComparedRoutes, bAllIdentical) << '\n'
        << "  Boost's routes (both forms) identical to the planner's on every query: " << Verdict(bComparedBoostRoutes, bBoostIdentical) << '\n'
        << "  at 10,000 points at least 50 times faster than the reference: " << Verdict(bMeasuredAt10000, bFastEnough) << '\n'
        << "  no slower than Boost's adjacency list at any size: " << Verdict(bComparedWithBoost, bNeverSlowerThanBoost) << '\n'
        << "  at least 2 times faster than Boost's compressed sparse row graph at every size: " << Verdict(bComparedWithCsr, bTwiceCsr) << '\n';
}

// Setting this constant registers the table before main starts.
const bool bTableRegistered = RegisterBenchmarkSummary("Navigation: path planner", &PrintNavigationTable);
} // namespace
