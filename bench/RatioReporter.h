#pragma once

// The console reporter of the benchmarks that run a yardstick beside our code: it keeps the real time of every run,
// so that the ratios can be printed once all have run. With repetitions, a run's time is the median of its
// repetitions, which a disturbance of one repetition on a busy machine does not move.
#include <benchmark/benchmark.h>

#include <cstdio>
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
            if (run.error_occurred)
                m_errored.push_back(run.benchmark_name() + ": " + run.error_message);
            if (run.run_type != Run::RT_Aggregate) {
                m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
                m_cpuTimes[run.benchmark_name()] = run.GetAdjustedCPUTime();
            } else if (run.aggregate_name == "median") {
                m_times[run.run_name.str()] = run.GetAdjustedRealTime();
                m_cpuTimes[run.run_name.str()] = run.GetAdjustedCPUTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The real time of the run of that name (without the aggregate's suffix); 0 when it did not run.
    double TimeOf(std::string const& name) const { return Find(m_times, name); }
    // The CPU time of that run: the calling thread's, or the whole process's where the benchmark measures that
    // (MeasureProcessCPUTime, for code that hands work to helper threads).
    double CpuTimeOf(std::string const& name) const { return Find(m_cpuTimes, name); }
    // The runs that ended with an error instead of a figure, each with its message.
    std::vector<std::string> const& Errored() const { return m_errored; }

private:
    static double Find(std::map<std::string, double> const& times, std::string const& name)
    {
        auto const found = times.find(name);
        return found == times.end() ? 0 : found->second;
    }

    std::map<std::string, double> m_times;
    std::map<std::string, double> m_cpuTimes;
    std::vector<std::string> m_errored;
};

// Runs the benchmarks the command line selects, then has the ratios printed. A run that ended with an error makes the
// program fail, so that a script running every benchmark sees it.
inline int RunWithRatios(int argc, char** argv, std::function<void(RatioReporter const&)> const& printRatios)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printRatios(reporter);
    benchmark::Shutdown();
    for (std::string const& errored : reporter.Errored())
        std::fprintf(stderr, "failed: %s\n", errored.c_str());
    return reporter.Errored().empty() ? 0 : 1;
}

// Prints "what: ours 1.23 ms, yardstick 4.56 ms, ratio 0.27" when both ran.
inline void PrintRatio(std::string const& what, double ours, char const* yardstick, double theirs,
                       char const* unit = "ms")
{
    if (ours > 0 && theirs > 0)
        std::printf("%s: ours %.2f %s, %s %.2f %s, ratio %.2f\n", what.c_str(), ours, unit, yardstick, theirs, unit,
                    ours / theirs);
}
