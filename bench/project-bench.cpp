// kalo-host with a project whose calendar holds a long event list of its own: `show`, `output
// script` and `record export` timed end to end, each beside the module doing the same work, the
// two in turns; and the peak memory of the `set m_arrEvents=@FILE` that made the project beside
// the project file it wrote.
//
//   bench-project [--rounds N] [EVENTS...]     (default 5 rounds of 100000 and 1000000 events)
//
// The module's side of each command is timed inside a process of its own, from the record
// already in memory (what `record export` wrote):
//   show            the module reading the record (Serialize): every member show prints
//   output script   reading the record, then GetDocumentReadyScript
//   record export   reading the record, then writing it again
// Both sides are new processes, so neither finds memory that an earlier run freed. Each round
// gives two ratios per command, kalo-host's time to the module's: on a processor (CPU time, the
// program's and the system's for it, which a busy machine moves least) and from start to end
// (wall time, which includes waiting for the disk and for a processor). The median of the
// rounds is reported with the lowest and highest.

#include "bench/host-run.h"
#include "host/calendar.h"
#include "host/module.h"
#include "host/text.h"
#include "tests/support/event-file.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
struct Command
{
    std::string name;     // the command, as the report names it
    std::string kind;     // the module's side: show, script or export
    std::string baseline; // what the module's side does, as the report names it
};

const std::vector<Command> kCommands = {
    {"show", "show", "the module reading the record"},
    {"output script", "script", "the module reading the record and making the script"},
    {"record export", "export", "the module reading the record and writing it again"},
};

// The processor time of this process so far, its own and the system's for it.
double CpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// The module's side: prints the seconds the work took, wall time and CPU time.
int ModuleWork(const std::string& kind, const std::string& recordPath)
{
    const CExtensionModule module(CExtensionModule::DefaultPath());
    const std::string bytes = ReadFileBytes(recordPath, "record");
    const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
    Bytes record(at, at + bytes.size());
    // The results outlive the clock: freeing them is not the work.
    CString script;
    Bytes stored;
    const double cpuStart = CpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    ExtensionObjectPtr object = LoadRecord(module, std::move(record));
    if (kind == "script")
        script = object->GetDocumentReadyScript();
    else if (kind == "export")
        stored = StoreRecord(*object);
    const auto end = std::chrono::steady_clock::now();
    std::printf("%.9f %.9f\n", std::chrono::duration<double>(end - start).count(), CpuSeconds() - cpuStart);
    return script.GetLength() > 0 || !stored.empty() || kind == "show" ? 0 : 1;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 != 0 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// "median (lowest-highest)"
std::string Spread(const std::vector<double>& values)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f (%.2f-%.2f)", Median(values),
                  *std::min_element(values.begin(), values.end()),
                  *std::max_element(values.begin(), values.end()));
    return text;
}

std::string LoadAverage()
{
    std::ifstream in("/proc/loadavg");
    double one = 0;
    in >> one;
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", one);
    return text;
}

// Seconds of each round on both sides, and their ratios.
struct Times
{
    std::vector<double> host;
    std::vector<double> module;
    std::vector<double> ratios;

    void Add(double hostSeconds, double moduleSeconds)
    {
        host.push_back(hostSeconds);
        module.push_back(moduleSeconds);
        ratios.push_back(hostSeconds / moduleSeconds);
    }
};

struct Timing
{
    Times cpu;
    Times wall;
};

struct SizeResult
{
    long events = 0;
    double projectMb = 0;
    std::vector<Timing> timings; // one per command
    double setSeconds = 0;
    double setPeakMb = 0;
};

std::vector<std::string> HostArgs(const std::string& host, const std::string& kind, const fs::path& project,
                                  const fs::path& exported)
{
    if (kind == "show")
        return {host, "show", project.string()};
    if (kind == "script")
        return {host, "output", project.string(), "script"};
    return {host, "record", "export", project.string(), exported.string(), "--force"};
}

SizeResult MeasureSize(const std::string& host, const fs::path& dir, long events, int rounds)
{
    SizeResult result;
    result.events = events;
    const std::string name = std::to_string(events);
    const fs::path list = dir / ("events-" + name + ".txt");
    const fs::path fresh = dir / "new.kalo";
    const fs::path project = dir / ("p-" + name + ".kalo");
    const fs::path record = dir / ("record-" + name + ".bin");
    WriteCsvEventFile(list.string(), events, '|');
    if (!fs::exists(fresh))
        (void)Measure({host, "new", fresh.string()});

    // The set that makes the project, from a new one each time; the median of three.
    std::vector<double> setSeconds;
    std::vector<double> setPeaks;
    for (int i = 0; i < 3; ++i)
    {
        fs::copy_file(fresh, project, fs::copy_options::overwrite_existing);
        const Run set = Measure({host, "set", project.string(), "m_arrEvents=@" + list.string()});
        setSeconds.push_back(set.seconds);
        setPeaks.push_back(static_cast<double>(set.peakKiB) * 1024 / 1e6);
    }
    result.setSeconds = Median(setSeconds);
    result.setPeakMb = Median(setPeaks);
    result.projectMb = static_cast<double>(fs::file_size(project)) / 1e6;
    fs::remove(list);
    (void)Measure({host, "record", "export", project.string(), record.string()});

    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const fs::path exported = dir / "exported.bin";
    const fs::path seconds = dir / "seconds.txt";
    result.timings.resize(kCommands.size());
    for (int round = 0; round < rounds; ++round)
        for (size_t c = 0; c < kCommands.size(); ++c)
        {
            const Run hostRun = Measure(HostArgs(host, kCommands[c].kind, project, exported));
            (void)Measure({self, "--module-work", kCommands[c].kind, record.string()}, seconds.string());
            double moduleWall = 0;
            double moduleCpu = 0;
            std::ifstream(seconds) >> moduleWall >> moduleCpu;
            if (moduleWall <= 0 || moduleCpu <= 0)
                throw std::runtime_error("the module's side of " + kCommands[c].name + " reported no time");
            result.timings[c].cpu.Add(hostRun.cpuSeconds, moduleCpu);
            result.timings[c].wall.Add(hostRun.seconds, moduleWall);
        }
    fs::remove(project);
    fs::remove(record);
    fs::remove(exported);
    return result;
}

void Report(const std::vector<SizeResult>& results, int rounds)
{
    std::printf("%9s %10s %-14s %6s %6s %19s %6s %6s %19s\n", "events", "project MB", "command", "host",
                "module", "CPU time ratio", "host", "module", "wall time ratio");
    for (const SizeResult& r : results)
    {
        for (size_t c = 0; c < kCommands.size(); ++c)
        {
            const Timing& t = r.timings[c];
            std::printf("%9ld %10.1f %-14s %6.3f %6.3f %19s %6.3f %6.3f %19s\n", r.events, r.projectMb,
                        kCommands[c].name.c_str(), Median(t.cpu.host), Median(t.cpu.module),
                        Spread(t.cpu.ratios).c_str(), Median(t.wall.host), Median(t.wall.module),
                        Spread(t.wall.ratios).c_str());
        }
        std::printf("%9ld %10.1f %-14s %6.3f s wall, peak %.0f MB\n", r.events, r.projectMb, "set @FILE",
                    r.setSeconds, r.setPeakMb);
    }

    // The figures as ratios, in the form every benchmark of the tree ends with.
    for (const SizeResult& r : results)
        for (size_t c = 0; c < kCommands.size(); ++c)
            std::printf("ratio %s / %s, %ld events: %s in CPU time, %s in wall time (median of %d rounds, "
                        "lowest-highest)\n",
                        kCommands[c].name.c_str(), kCommands[c].baseline.c_str(), r.events,
                        Spread(r.timings[c].cpu.ratios).c_str(), Spread(r.timings[c].wall.ratios).c_str(),
                        rounds);
    if (results.size() > 1)
    {
        const SizeResult& small = results.front();
        const SizeResult& large = results.back();
        for (size_t c = 0; c < kCommands.size(); ++c)
            std::printf("ratio %s time growth %ld -> %ld events (linear: %.0f): %.2f in CPU time, %.2f in "
                        "wall time\n",
                        kCommands[c].name.c_str(), small.events, large.events,
                        static_cast<double>(large.events) / static_cast<double>(small.events),
                        Median(large.timings[c].cpu.host) / Median(small.timings[c].cpu.host),
                        Median(large.timings[c].wall.host) / Median(small.timings[c].wall.host));
    }
    for (const SizeResult& r : results)
        std::printf(
            "ratio set m_arrEvents=@FILE peak memory / the project file it writes (%.0f MB), %ld events: "
            "%.2f\n",
            r.projectMb, r.events, r.setPeakMb / r.projectMb);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--module-work")
        return ModuleWork(argv[2], argv[3]);
    int rounds = 5;
    std::vector<long> sizes;
    for (int i = 1; i < argc; ++i)
    {
        if (std::string(argv[i]) == "--rounds" && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else
            sizes.push_back(std::atol(argv[i]));
    }
    if (sizes.empty())
        sizes = {100000, 1000000};
    std::sort(sizes.begin(), sizes.end());

    const std::string host = HostPath();
    const fs::path dir = fs::temp_directory_path() / ("kalo-bench-project-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string loadBefore = LoadAverage();
    std::vector<SizeResult> results;
    try
    {
        for (const long events : sizes)
            results.push_back(MeasureSize(host, dir, events, rounds));
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "bench-project: %s\n", e.what());
        fs::remove_all(dir);
        return 1;
    }
    fs::remove_all(dir);
    Report(results, rounds);
    std::printf("conditions: %ld processors, load average %s before and %s after; each run a new process, "
                "the disk synced before it\n",
                sysconf(_SC_NPROCESSORS_ONLN), loadBefore.c_str(), LoadAverage().c_str());
    return 0;
}
