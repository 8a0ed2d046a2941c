// Runs a program's benchmarks in rounds and prints ratios between their times, so each figure is
// read against a baseline measured in the same run, in the same memory state and in turns with
// it, rather than as an absolute time.
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

struct BenchRatio
{
    std::string label;    // what the ratio says, with its sizes, printed before it
    std::string measured; // benchmark name, as registered with its argument ("RecordWrite/100000")
    std::string baseline; // benchmark name of the baseline
};

/// A benchmark and the size it measures, one step of a growth.
struct SizedBenchmark
{
    long long size;
    std::string name;
};

/// Adds a ratio for each step from one size to the next, the later over the earlier:
/// "<what> growth <a> -> <b> <unit> (linear: <b/a>)".
void AddGrowth(std::vector<BenchRatio>& ratios, const std::string& what, const std::string& unit,
               const std::vector<SizedBenchmark>& steps);

/// What the allocator hands the work.
enum class MemoryState
{
    /// Every block of 128 KiB or more mapped anew from the system and given back when freed, and
    /// before each iteration (ReleaseFreedMemory) the pages of every block freed so far given back
    /// too: the work writes into new pages, as a program that has just started does.
    Fresh,
    /// Freed memory kept and handed out again: the work writes into pages it used before.
    Reused,
};

namespace benchmark
{
class State;
}

/// Called first in each iteration of a benchmark whose memory counts: in the fresh state gives
/// the pages of every block freed so far back to the system, untimed, so that whatever the
/// iteration allocates is new pages, whether the allocator maps it anew or hands out a block
/// freed before; in the reused state does nothing.
void ReleaseFreedMemory(benchmark::State& state);

/// The middle value (the mean of the two middle ones for an even count); `values` not empty.
double Median(std::vector<double> values);

/// Prints "ratio <label> [<conditions>]: <median> (rounds from <lowest> to <highest>)" of the
/// ratios taken in each round; `perRound` not empty.
void PrintRatio(const std::string& label, const std::string& conditions, const std::vector<double>& perRound);

/// A number's digits (std::to_string) with their thousands grouped, for labels: "1,000,000".
std::string GroupedDigits(std::string digits);
template <typename Integer> std::string Grouped(Integer value)
{
    return GroupedDigits(std::to_string(value));
}

/// Registers, once per size, "CopyOfBytes/<bytes>": a copy of `bytes` bytes into memory allocated
/// before and freed after each copy, as work that hands back a new result gets its memory. The
/// floor of such work in the same memory state. Returns the benchmark's name.
std::string RegisterCopyOfBytes(size_t bytes);

/// A benchmark program's main: for each of `states` in turn, in a process of its own when there
/// are several, sets the allocator up, calls `setUp` (which registers the benchmarks and returns
/// the ratios), and runs the benchmarks the ratios name in rounds. Each round runs every one of
/// them once, in an order of its own; a ratio is the median of its per-round ratios, printed
/// with their lowest and highest as "ratio <label> [<state> memory, <n> rounds]: ...".
/// Flags besides the usual --benchmark_* ones: --memory=fresh or --memory=reused (one of
/// `states` only), --rounds=N (7 by default).
int RunBenchmarksWithRatios(int argc, char** argv, std::initializer_list<MemoryState> states,
                            const std::function<std::vector<BenchRatio>()>& setUp);
