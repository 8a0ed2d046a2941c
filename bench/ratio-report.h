// Runs the registered benchmarks and then prints ratios between their times, so each figure is
// read against a baseline measured in the same run rather than as an absolute time.
#pragma once

#include <span>
#include <string>

struct BenchRatio
{
    std::string label;    // what the ratio says, printed before it
    std::string measured; // benchmark name, as registered with its argument ("RecordWrite/100000")
    std::string baseline; // benchmark name of the baseline
};

/// Runs every benchmark (honouring the usual --benchmark_* flags), then prints one line
/// "ratio <label>: <measured time / baseline time>" per entry whose two benchmarks ran.
int RunBenchmarksWithRatios(int argc, char** argv, std::span<const BenchRatio> ratios);
