/*
 * Runs Google Benchmark benchmarks in shuffled rounds and turns their real times into ratios taken
 * within each round. RunBenchmarksWithRatios takes its own flags out of the command line, then
 * calls RunInRounds for each memory state, in this process for one state and in forked children
 * for several. RunInRounds sets the allocator up, lets the caller's function register the
 * benchmarks, runs them by name and collects each time through RoundReporter. The state is kept in
 * g_memory, which ReleaseFreedMemory reads inside the benchmark loops, so UseMemory has to come
 * first.
 */
#include "bench/ratio-report.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string_view>
#include <utility>

namespace
{
constexpr int kDefaultRounds = 7;

MemoryState g_memory = MemoryState::Reused;

// These words also serve as the accepted values of --memory=, so changing one changes the flag.
const char* Name(MemoryState state)
{
    return state == MemoryState::Fresh ? "fresh" : "reused";
}

// The mallopt settings hold for the whole process and are not undone here, so a process keeps to
// one state.
void UseMemory(MemoryState state)
{
    g_memory = state;
    if (state == MemoryState::Fresh)
    {
        // A threshold set by hand stays where it is, rather than rising to the size of the
        // largest block freed so far (up to 32 MiB), which would make the smaller sizes reuse
        // their blocks and the larger ones not.
        mallopt(M_MMAP_THRESHOLD, 128 * 1024);
        mallopt(M_TRIM_THRESHOLD, 128 * 1024);
        std::printf("memory: fresh (every block of 128 KiB or more mapped anew and given back when "
                    "freed; before each iteration the pages of every block freed so far given back)\n");
    }
    else
    {
        // With no block mapped on its own, large blocks come from the heap too, and freeing one
        // does not unmap it.
        mallopt(M_MMAP_MAX, 0);
        mallopt(M_TRIM_THRESHOLD, INT_MAX);
        std::printf("memory: reused (freed memory kept and handed out again)\n");
    }
}

void CopyOfBytes(benchmark::State& state)
{
    const auto bytes = static_cast<size_t>(state.range(0));
    const std::vector<unsigned char> source(bytes, 0x5A);
    for (auto _ : state)
    {
        ReleaseFreedMemory(state);
        // Left uninitialised, so that the copy alone writes the pages; zeroing first would count a
        // second pass over them. The block is freed at the end of the iteration, inside the
        // timing.
        const std::unique_ptr<unsigned char[]> target =
            std::make_unique_for_overwrite<unsigned char[]>(bytes);
        std::memcpy(target.get(), source.data(), bytes);
        // Keeps the compiler from dropping a copy whose result nobody reads.
        benchmark::DoNotOptimize(target.get());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}

// "Name/argument", as the ratios name a benchmark.
std::string NameWithArguments(const benchmark::BenchmarkName& name)
{
    return name.args.empty() ? name.function_name : name.function_name + "/" + name.args;
}

// The console report as usual, the machine described once rather than once a run, keeping the
// real time per iteration of each benchmark's latest run.
class RoundReporter : public benchmark::ConsoleReporter
{
public:
    RoundReporter(OutputOptions options, size_t nameWidth) : ConsoleReporter(options), m_nameWidth(nameWidth)
    {
    }

    bool ReportContext(const Context& context) override
    {
        // The first call finds false and prints the machine; later ones find true and skip the
        // base class. The result must be true then, since the library runs nothing when it is
        // false.
        const bool described = std::exchange(m_described, true) || ConsoleReporter::ReportContext(context);
        name_field_width_ = m_nameWidth; // one column width for every run
        return described;
    }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // Aggregates and failed runs are passed over. The accumulated time covers all iterations,
        // so 2 s over 100 iterations is stored as 0.02; with repetitions the last one stays.
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred && run.iterations > 0)
                m_latest[NameWithArguments(run.run_name)] =
                    run.real_accumulated_time / static_cast<double>(run.iterations);
    }
    /// The time of the latest run of `name` since the last call, if it ran.
    [[nodiscard]] std::optional<double> Take(const std::string& name)
    {
        const auto found = m_latest.find(name);
        if (found == m_latest.end())
            return std::nullopt;
        const double seconds = found->second;
        // Forgotten once taken, so a benchmark that yields nothing in a later round is noticed
        // instead of repeating its old time.
        m_latest.erase(found);
        return seconds;
    }

private:
    size_t m_nameWidth;
    bool m_described = false;
    std::map<std::string, double> m_latest;
};

int RunInRounds(MemoryState state, int rounds, std::vector<char*> args,
                const std::function<std::vector<BenchRatio>()>& setUp)
{
    UseMemory(state);
    int argc = static_cast<int>(args.size());
    // Ends the array as argv ends; argc was read before, so it does not count the null.
    args.push_back(nullptr);
    benchmark::Initialize(&argc, args.data());
    if (benchmark::ReportUnrecognizedArguments(argc, args.data()))
        return 1;
    // Called after UseMemory, so whatever it builds is allocated under the chosen state too.
    const std::vector<BenchRatio> ratios = setUp();
    // Each name is kept once: the ratios A/C and B/A give A, C, B, and A's single run in a round
    // serves both.
    std::vector<std::string> names;
    for (const BenchRatio& ratio : ratios)
        for (const std::string& name : {ratio.measured, ratio.baseline})
            if (std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(name);
    std::printf("rounds: %d, each running every benchmark once, in an order of its own\n", rounds);

    size_t width = 0;
    for (const std::string& name : names)
        width = std::max(width, name.size() + 10);
    // Colours only on a terminal: in a log their codes would run into the first ratio line.
    RoundReporter reporter(isatty(fileno(stdout)) ? benchmark::ConsoleReporter::OO_ColorTabular
                                                  : benchmark::ConsoleReporter::OO_Tabular,
                           width);
    // Every round adds one time to each name, so index i means the same round in every vector.
    std::map<std::string, std::vector<double>> times;
    std::mt19937 random(std::random_device{}());
    for (int round = 0; round < rounds; ++round)
    {
        std::vector<std::string> order = names;
        std::shuffle(order.begin(), order.end(), random);
        // The name becomes an anchored pattern: "Script/10000" must not also run "Script/100000",
        // but may match "Script/10000/iterations:5".
        for (const std::string& name : order)
        {
            // Whatever follows the arguments in a full name: a fixed iteration count, say.
            benchmark::RunSpecifiedBenchmarks(&reporter, "^" + name + "(/.*)?$");
            const std::optional<double> seconds = reporter.Take(name);
            if (!seconds)
            {
                // One missing time ends the whole run without ratios, as the vectors would no
                // longer pair up by round.
                std::fprintf(stderr, "benchmark %s did not run\n", name.c_str());
                return 1;
            }
            times[name].push_back(*seconds);
        }
    }
    benchmark::Shutdown();

    for (const BenchRatio& ratio : ratios)
    {
        const std::vector<double>& measured = times[ratio.measured];
        const std::vector<double>& baseline = times[ratio.baseline];
        std::vector<double> perRound;
        for (size_t i = 0; i < measured.size(); ++i)
            perRound.push_back(measured[i] / baseline[i]);
        PrintRatio(ratio.label, std::string(Name(state)) + " memory, " + std::to_string(rounds) + " rounds",
                   perRound);
    }
    return 0;
}
} // namespace

// Sorts its own copy, leaving the caller's order by round alone: 4, 1, 3, 2 gives (2 + 3) / 2 =
// 2.5.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void PrintRatio(const std::string& label, const std::string& conditions, const std::vector<double>& perRound)
{
    const auto [lowest, highest] = std::minmax_element(perRound.begin(), perRound.end());
    // Three significant digits: small ratios keep theirs, and the rounds differ in the third anyway.
    std::printf("ratio %s [%s]: %.3g (rounds from %.3g to %.3g)\n", label.c_str(), conditions.c_str(),
                Median(perRound), *lowest, *highest);
}

void ReleaseFreedMemory(benchmark::State& state)
{
    // Returns before touching the timer, so the reused state pays nothing for pausing it.
    if (g_memory != MemoryState::Fresh)
        return;
    state.PauseTiming();
    malloc_trim(0);
    state.ResumeTiming();
}

// Works from the right: "1234567" becomes "1234,567", then "1,234,567". The digit test stops at a
// sign, so "-123456" gives "-123,456" and not "-,123,456".
std::string GroupedDigits(std::string digits)
{
    for (size_t at = digits.size(); at > 3 && std::isdigit(static_cast<unsigned char>(digits[at - 4]));
         at -= 3)
        digits.insert(at - 3, ",");
    return digits;
}

void AddGrowth(std::vector<BenchRatio>& ratios, const std::string& what, const std::string& unit,
               const std::vector<SizedBenchmark>& steps)
{
    // Starts at the second step, so fewer than two steps add nothing. Sizes 10,000 and 100,000
    // give "linear: 10", the ratio to expect if time grows in step with size.
    for (size_t i = 1; i < steps.size(); ++i)
    {
        char linear[32];
        std::snprintf(linear, sizeof linear, "%.3g",
                      static_cast<double>(steps[i].size) / static_cast<double>(steps[i - 1].size));
        ratios.push_back({what + " growth " + Grouped(steps[i - 1].size) + " -> " + Grouped(steps[i].size) +
                              " " + unit + " (linear: " + linear + ")",
                          steps[i].name, steps[i - 1].name});
    }
}

std::string RegisterCopyOfBytes(size_t bytes)
{
    // Lets several ratios ask for the same size without registering it twice; the name returned is
    // the same each time.
    static std::set<size_t> registered;
    if (registered.insert(bytes).second)
        benchmark::RegisterBenchmark("CopyOfBytes", CopyOfBytes)
            ->Arg(static_cast<std::int64_t>(bytes))
            ->Unit(benchmark::kMillisecond);
    return "CopyOfBytes/" + std::to_string(bytes);
}

int RunBenchmarksWithRatios(int argc, char** argv, std::initializer_list<MemoryState> states,
                            const std::function<std::vector<BenchRatio>()>& setUp)
{
    std::vector<MemoryState> chosen(states);
    int rounds = kDefaultRounds;
    std::vector<char*> args{argv[0]};
    for (int i = 1; i < argc; ++i)
    {
        const std::string_view arg = argv[i];
        if (arg.starts_with("--memory="))
        {
            // Both flag prefixes are 9 characters long, hence the 9 here and below. Only states
            // still in `chosen` match, so a second --memory= naming another state is refused. A
            // round count that is no number reads as 0 and becomes 1.
            const auto named = std::find_if(chosen.begin(), chosen.end(),
                                            [&](MemoryState state) { return arg.substr(9) == Name(state); });
            if (named == chosen.end())
            {
                std::fprintf(stderr, "%s: %s is not a memory state of this program\n", argv[0], argv[i]);
                return 1;
            }
            chosen = {*named};
        }
        else if (arg.starts_with("--rounds="))
            rounds = std::max(1, std::atoi(argv[i] + 9));
        else
            args.push_back(argv[i]);
    }
    if (chosen.size() == 1)
        return RunInRounds(chosen.front(), rounds, args, setUp);
    // Each state in a process of its own, forked before any work, so that neither meets the
    // heap the other left.
    int status = 0;
    for (const MemoryState state : chosen)
    {
        // Text still buffered at the fork would be copied into the child and printed twice.
        std::fflush(stdout);
        const pid_t child = fork();
        if (child == 0)
        {
            const int result = RunInRounds(state, rounds, args, setUp);
            std::fflush(stdout);
            // Leaves without the parent's exit handlers and static destructors; _exit does not
            // flush stdio, hence the flush before it.
            _exit(result);
        }
        // Waits before the next fork, so the states never compete for the processor. A failed
        // child sets the exit status, but the remaining states still run.
        int childStatus = 0;
        if (child < 0 || waitpid(child, &childStatus, 0) != child || !WIFEXITED(childStatus) ||
            WEXITSTATUS(childStatus) != 0)
            status = 1;
    }
    return status;
}
