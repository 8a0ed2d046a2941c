#include "bench/ratio-report.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <map>
#include <utility>

namespace
{
// The console report as usual, keeping each benchmark's real time per iteration: the median of
// its repetitions when they are summarised (a repetition the machine disturbed moves it least),
// else the average over its runs.
class RecordingReporter : public benchmark::ConsoleReporter
{
public:
    using ConsoleReporter::ConsoleReporter;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
        {
            if (run.error_occurred || run.iterations == 0)
                continue;
            const std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                m_medians[name] = run.real_accumulated_time / static_cast<double>(run.iterations);
            else if (run.run_type == Run::RT_Iteration)
            {
                auto& [seconds, iterations] = m_totals[name];
                seconds += run.real_accumulated_time;
                iterations += static_cast<double>(run.iterations);
            }
        }
    }
    [[nodiscard]] bool SecondsPerIteration(const std::string& name, double& seconds) const
    {
        if (const auto median = m_medians.find(name); median != m_medians.end())
        {
            seconds = median->second;
            return true;
        }
        const auto total = m_totals.find(name);
        if (total == m_totals.end())
            return false;
        seconds = total->second.first / total->second.second;
        return true;
    }

private:
    std::map<std::string, double> m_medians;
    std::map<std::string, std::pair<double, double>> m_totals;
};
} // namespace

int RunBenchmarksWithRatios(int argc, char** argv, std::span<const BenchRatio> ratios)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Colours only on a terminal: in a log their codes would run into the first ratio line.
    RecordingReporter reporter(isatty(fileno(stdout)) ? benchmark::ConsoleReporter::OO_ColorTabular
                                                      : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const BenchRatio& ratio : ratios)
    {
        double measured = 0;
        double baseline = 0;
        if (reporter.SecondsPerIteration(ratio.measured, measured) &&
            reporter.SecondsPerIteration(ratio.baseline, baseline) && baseline > 0)
            std::printf("ratio %s: %.2f\n", ratio.label.c_str(), measured / baseline);
    }
    return 0;
}
