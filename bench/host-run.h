// What the benchmarks that run kalo-host share: a program run in a process of its own, timed
// from start to end with its peak memory.
#pragma once

#include <algorithm>
#include <random>
#include <string>
#include <vector>

struct Run
{
    double seconds = 0;    // from start to end
    double cpuSeconds = 0; // on a processor, for the program or for the system
    long peakKiB = 0;
};

/// Runs `args` with its standard output to the file `out` and its standard error to /dev/null,
/// and returns its times and peak resident size; throws std::runtime_error when it fails. The run
/// starts with the disk idle, so that none pays for the writes an earlier one left behind.
Run Measure(const std::vector<std::string>& args, const std::string& out = "/dev/null");

/// $KALO_HOST, else the kalo-host beside this program.
std::string HostPath();

/// What a benchmark of kalo-host is asked for: --rounds=N (7 by default), then the sizes to run,
/// in increasing order; `defaults` when none are given.
struct BenchArgs
{
    int rounds = 7;
    std::vector<long> sizes;
};
BenchArgs ReadBenchArgs(int argc, char** argv, std::vector<long> defaults = {100000, 1000000});

/// A run's time from start to end, and its peak memory in MiB: the figures the runs are compared by.
[[nodiscard]] double Seconds(const Run& run);
[[nodiscard]] double PeakMiB(const Run& run);

/// The median of `figure` over `runs`.
[[nodiscard]] double MedianOf(const std::vector<Run>& runs, double (*figure)(const Run&));

/// The per-round ratios of `figure` between two series of runs taken in the same rounds.
[[nodiscard]] std::vector<double> PerRound(const std::vector<Run>& measured, const std::vector<Run>& baseline,
                                           double (*figure)(const Run&));

/// Takes every one of `turns` once a round for `rounds` rounds, each round in an order of its own,
/// so that a moment the machine or its disk was slow falls on any of them alike.
template <typename Turn, typename Take> void TakeTurnsInRounds(int rounds, std::vector<Turn> turns, Take take)
{
    std::mt19937 random(std::random_device{}());
    for (int round = 0; round < rounds; ++round)
    {
        std::shuffle(turns.begin(), turns.end(), random);
        for (const Turn& turn : turns)
            take(turn);
    }
}
