#pragma once
// What the benchmark program keeps of each run, and the summaries that benchmark files
// print once every benchmark has run (a table of ratios, say). A benchmark file registers
// its benchmarks with BENCHMARK() as usual; only a file that wants a summary registers one.
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

struct FBenchmarkResult
{
    /// The benchmark's name and arguments, e.g. "Navigation/Search/Planner/10000" (without
    /// the "min_time:" or "real_time" parts Google Benchmark adds to the printed name).
    std::string Name;
    /// Wall-clock seconds per iteration.
    double SecondsPerIteration = 0.0;
    /// Seconds of the process's processor time per iteration: on a shared machine, where a
    /// run waits for a core now and then, the steadier measure of what the work costs.
    double CpuSecondsPerIteration = 0.0;
    long long Iterations = 0;
    /// User counters as the benchmark set them (not averaged over iterations).
    std::map<std::string, double> Counters;
    /// Set when the benchmark reported an error (SkipWithError).
    std::string Error;
};
using FBenchmarkResults = std::vector<FBenchmarkResult>;

/// Prints a summary of the results to Out; printing nothing (when its runs were filtered
/// out, say) leaves out the title too.
using FBenchmarkSummary = void (*)(const FBenchmarkResults& Results, std::ostream& Out);

/// Registers a summary during static initialisation; summaries print in registration order
/// after all benchmarks have run. Returns true, so that a file can write
/// `static const bool Registered = RegisterBenchmarkSummary(...);`.
bool RegisterBenchmarkSummary(const char* Title, FBenchmarkSummary Summary);

/// The result of the run with this exact name, or null when it did not run (filtered out).
const FBenchmarkResult* FindBenchmarkResult(const FBenchmarkResults& Results, const std::string& Name);
