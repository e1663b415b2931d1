#pragma once

// The console reporter of the benchmarks that run a yardstick beside our code: it keeps the mean real time of every
// run, so that the ratios can be printed once all have run.
#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(std::vector<Run> const& runs) override
    {
        for (Run const& run : runs) {
            if (run.run_type != Run::RT_Aggregate)
                m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
            else if (run.aggregate_name == "mean")
                m_means[run.run_name.str()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The mean real time of the run of that name, over its repetitions when it was repeated; 0 when it did not run.
    double TimeOf(std::string const& name) const
    {
        for (auto const* times : {&m_means, &m_times}) {
            auto const found = times->find(name);
            if (found != times->end())
                return found->second;
        }
        return 0;
    }

private:
    std::map<std::string, double> m_times;
    std::map<std::string, double> m_means;
};

// Runs the benchmarks the command line selects, then has the ratios printed.
inline int RunWithRatios(int argc, char** argv, std::function<void(RatioReporter const&)> const& printRatios)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printRatios(reporter);
    benchmark::Shutdown();
    return 0;
}
