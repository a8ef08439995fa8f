// A console reporter that also keeps the median items-per-second rate of
// every benchmark, so that a program can print its goal ratios last.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class RateReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            auto it = run.counters.find("items_per_second");
            if (it == run.counters.end() || run.error_occurred)
                continue;
            if (run.run_type != Run::RT_Aggregate || run.aggregate_name == "median")
                rate[run.run_name.function_name] = it->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The rate of `ours` over that of `peer`; 0 when the peer did not run.
    double Ratio(const char* ours, const char* peer)
    {
        const double peerRate = rate[peer];
        return peerRate > 0 ? rate[ours] / peerRate : 0.0;
    }

    std::map<std::string, double> rate;

    // Runs the benchmarks asked for on the command line through a reporter
    // and keeps their rates.
    static void RunAll(int& argc, char** argv, RateReporter& reporter)
    {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks(&reporter);
        benchmark::Shutdown();
    }
};

// A benchmark of a pair whose ratio is a goal: each runs three times and
// reports its median, so that a busy machine moves both sides alike.
#define RATIO_BENCHMARK(name) \
    BENCHMARK(name)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true)
