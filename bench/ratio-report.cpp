#include "bench/ratio-report.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <utility>

namespace
{
// The console report as usual, keeping each benchmark's mean real time per iteration.
class RecordingReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
        {
            if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0)
                continue;
            auto& [seconds, iterations] = m_times[run.run_name.str()];
            seconds += run.real_accumulated_time;
            iterations += static_cast<double>(run.iterations);
        }
    }
    [[nodiscard]] bool SecondsPerIteration(const std::string& name, double& seconds) const
    {
        const auto it = m_times.find(name);
        if (it == m_times.end())
            return false;
        seconds = it->second.first / it->second.second;
        return true;
    }

private:
    std::map<std::string, std::pair<double, double>> m_times;
};
} // namespace

int RunBenchmarksWithRatios(int argc, char** argv, std::span<const BenchRatio> ratios)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RecordingReporter reporter;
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
