// The one main of the benchmark program: starts the engine as the game does, runs every
// benchmark the files registered with BENCHMARK() (the usual Google Benchmark flags apply,
// e.g. --benchmark_filter), prints their results as they finish, then the summaries the
// files registered (each with its title, unless it has nothing to say).
#include "BenchmarkSummary.h"
#include "Core/Logging.h"
#include "Runtime/Engine.h"

#include <benchmark/benchmark.h>

#include <iostream>
#include <sstream>
#include <unistd.h>

namespace
{
struct FSummaryEntry
{
    const char* Title;
    FBenchmarkSummary Summary;
};

std::vector<FSummaryEntry>& Summaries()
{
    static std::vector<FSummaryEntry> Entries;
    return Entries;
}

// Prints runs as the console reporter does and keeps them for the summaries.
class FCollectingReporter : public benchmark::ConsoleReporter
{
public:
    explicit FCollectingReporter(OutputOptions Options) : ConsoleReporter(Options) {}

    void ReportRuns(const std::vector<Run>& Runs) override
    {
        ConsoleReporter::ReportRuns(Runs);
        for (const Run& Each : Runs)
        {
            if (Each.run_type != Run::RT_Iteration) continue;
            FBenchmarkResult Result;
            // The name and arguments only, without the "min_time:", "real_time", ... parts.
            Result.Name = Each.run_name.function_name + (Each.run_name.args.empty() ? "" : "/" + Each.run_name.args);
            Result.Iterations = Each.iterations;
            Result.SecondsPerIteration = Each.iterations > 0 ? Each.real_accumulated_time / static_cast<double>(Each.iterations) : 0.0;
            Result.CpuSecondsPerIteration = Each.iterations > 0 ? Each.cpu_accumulated_time / static_cast<double>(Each.iterations) : 0.0;
            for (const auto& [Name, Counter] : Each.counters) Result.Counters[Name] = Counter.value;
            if (Each.error_occurred) Result.Error = Each.error_message.empty() ? "error" : Each.error_message;
            Results.push_back(std::move(Result));
        }
    }

    FBenchmarkResults Results;
};
} // namespace

bool RegisterBenchmarkSummary(const char* Title, FBenchmarkSummary Summary)
{
    Summaries().push_back({Title, Summary});
    return true;
}

const FBenchmarkResult* FindBenchmarkResult(const FBenchmarkResults& Results, const std::string& Name)
{
    for (const FBenchmarkResult& Result : Results)
        if (Result.Name == Name) return &Result;
    return nullptr;
}

int main(int argc, char** argv)
{
    FLog::SetStandardErrorEnabled(false);
    FEngine::Initialize();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;

    const auto Options = isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_ColorTabular : benchmark::ConsoleReporter::OO_Tabular;
    FCollectingReporter Reporter(Options);
    benchmark::RunSpecifiedBenchmarks(&Reporter);
    for (const FSummaryEntry& Entry : Summaries())
    {
        // A summary whose benchmarks were all filtered out prints nothing, title included.
        std::ostringstream Text;
        Entry.Summary(Reporter.Results, Text);
        if (!Text.str().empty()) std::cout << '\n' << Entry.Title << '\n' << Text.str();
    }
    benchmark::Shutdown();
    return 0;
}
