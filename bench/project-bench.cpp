// kalo-host with a project whose calendar holds a long event list of its own: the `set
// m_arrEvents=@FILE` that makes it, by its peak memory beside the project file it writes; then
// `show`, `output script` and `record export`, each timed end to end beside the module doing the
// same work, the two in turns.
//
//   bench-project [--rounds=N] [EVENTS...]     (7 rounds; default 100000 1000000 events)
//
// The module's side of each command is timed inside a process of its own, from the record
// already in memory (what `record export` wrote):
//   show            the module reading the record (Serialize): every member show prints
//   output script   reading the record, then GetDocumentReadyScript
//   record export   reading the record, then writing it again into a file, as the export
//                   must: the same replacement of the file by the same call
// Both sides are new processes, so neither finds memory that an earlier run freed. Each round
// runs everything at every size once and gives two ratios per command, kalo-host's time to the
// module's: on a processor (CPU time, the program's and the system's for it, which a busy
// machine moves least) and from start to end (wall time, which includes waiting for the disk
// and for a processor).

#include "bench/host-run.h"
#include "bench/ratio-report.h"
#include "host/calendar.h"
#include "host/module.h"
#include "host/text.h"
#include "tests/support/event-file.h"

#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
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
    {"record export", "export", "the module reading the record and writing it into a file"},
};

// The processor time of this process so far, its own and the system's for it.
double CpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// The module's side: prints the seconds the work took, wall time and CPU time. An export writes
// into `exported`.
int ModuleWork(const std::string& kind, const std::string& recordPath, const std::string& exported)
{
    const CExtensionModule module(CExtensionModule::DefaultPath());
    const std::string bytes = ReadFileBytes(recordPath, kRecordFile);
    const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
    Bytes record(at, at + bytes.size());
    // The results outlive the clock: freeing them is not the work.
    CString script;
    size_t stored = 0;
    const double cpuStart = CpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    ExtensionObjectPtr object = LoadRecord(module, std::move(record));
    if (kind == "script")
        script = object->GetDocumentReadyScript();
    else if (kind == "export")
        stored = WriteRecordFile(*object, exported);
    const auto end = std::chrono::steady_clock::now();
    std::printf("%.9f %.9f\n", std::chrono::duration<double>(end - start).count(), CpuSeconds() - cpuStart);
    return script.GetLength() > 0 || stored > 0 || kind == "show" ? 0 : 1;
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

// One command's runs on both sides, a pair a round.
struct Runs
{
    std::vector<Run> host;
    std::vector<Run> module;

    [[nodiscard]] std::vector<double> Ratios(double Run::*figure) const
    {
        std::vector<double> ratios;
        for (size_t i = 0; i < host.size(); ++i)
            ratios.push_back(host[i].*figure / module[i].*figure);
        return ratios;
    }
};

// One size's files and what was measured at it.
struct Sample
{
    long events = 0;
    fs::path list;
    fs::path project;
    fs::path record;
    double projectMb = 0;
    std::vector<Run> set;
    std::vector<Runs> commands; // one per entry of kCommands
};

std::vector<std::string> HostArgs(const std::string& host, const std::string& kind, const Sample& sample,
                                  const fs::path& exported)
{
    if (kind == "show")
        return {host, "show", sample.project.string()};
    if (kind == "script")
        return {host, "output", sample.project.string(), "script"};
    return {host, "record", "export", sample.project.string(), exported.string(), "--force"};
}

// One round at one size: the set that makes the project from a new one, then each command and
// its module's side.
void RunRound(const std::string& host, const fs::path& dir, const fs::path& fresh, Sample& sample)
{
    fs::copy_file(fresh, sample.project, fs::copy_options::overwrite_existing);
    sample.set.push_back(
        Measure({host, "set", sample.project.string(), "m_arrEvents=@" + sample.list.string()}));
    sample.projectMb = static_cast<double>(fs::file_size(sample.project)) / 1e6;
    (void)Measure({host, "record", "export", sample.project.string(), sample.record.string(), "--force"});

    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const fs::path seconds = dir / "seconds.txt";
    // Both sides replace the same file, so that each finds one there.
    const fs::path exported = dir / "exported.bin";
    for (size_t c = 0; c < kCommands.size(); ++c)
    {
        sample.commands[c].host.push_back(Measure(HostArgs(host, kCommands[c].kind, sample, exported)));
        (void)Measure({self, "--module-work", kCommands[c].kind, sample.record.string(), exported.string()},
                      seconds.string());
        Run module;
        std::ifstream(seconds) >> module.seconds >> module.cpuSeconds;
        if (module.seconds <= 0 || module.cpuSeconds <= 0)
            throw std::runtime_error("the module's side of " + kCommands[c].name + " reported no time");
        sample.commands[c].module.push_back(module);
    }
}

void Report(const std::vector<Sample>& samples, int rounds)
{
    const auto median = [](const std::vector<Run>& runs, double Run::*figure)
    {
        std::vector<double> values;
        for (const Run& run : runs)
            values.push_back(run.*figure);
        return Median(values);
    };
    std::printf("%9s %10s %-14s %10s %10s %10s %10s\n", "events", "project MB", "command", "host CPU s",
                "module CPU", "host wall", "module");
    for (const Sample& sample : samples)
    {
        for (size_t c = 0; c < kCommands.size(); ++c)
        {
            const Runs& runs = sample.commands[c];
            std::printf("%9ld %10.1f %-14s %10.3f %10.3f %10.3f %10.3f\n", sample.events, sample.projectMb,
                        kCommands[c].name.c_str(), median(runs.host, &Run::cpuSeconds),
                        median(runs.module, &Run::cpuSeconds), median(runs.host, &Run::seconds),
                        median(runs.module, &Run::seconds));
        }
        std::vector<double> peaks;
        for (const Run& run : sample.set)
            peaks.push_back(static_cast<double>(run.peakKiB) * 1024 / 1e6);
        std::printf("%9ld %10.1f %-14s %10.3f %10s %10.3f   peak %.0f MB\n", sample.events, sample.projectMb,
                    "set @FILE", median(sample.set, &Run::cpuSeconds), "", median(sample.set, &Run::seconds),
                    Median(peaks));
    }

    // The figures as ratios, in the form every benchmark of the tree ends with.
    const std::string inRounds = std::to_string(rounds) + " rounds, each run a process of its own";
    for (const Sample& sample : samples)
    {
        const std::string at = Grouped(sample.events) + " events";
        for (size_t c = 0; c < kCommands.size(); ++c)
        {
            const std::string label = kCommands[c].name + " of " + at + " / " + kCommands[c].baseline;
            PrintRatio(label, "CPU time, " + inRounds, sample.commands[c].Ratios(&Run::cpuSeconds));
            PrintRatio(label, "wall time, " + inRounds, sample.commands[c].Ratios(&Run::seconds));
        }
        std::vector<double> peakToFile;
        for (const Run& run : sample.set)
            peakToFile.push_back(static_cast<double>(run.peakKiB) * 1024 / (sample.projectMb * 1e6));
        char file[32];
        std::snprintf(file, sizeof file, "%.0f MB", sample.projectMb);
        PrintRatio("set m_arrEvents=@FILE peak memory at " + at + " / the project file it writes (" + file +
                       ")",
                   inRounds, peakToFile);
    }
    if (samples.size() > 1)
    {
        const Sample& smallest = samples.front();
        const Sample& largest = samples.back();
        const std::string growth = Grouped(smallest.events) + " -> " + Grouped(largest.events) +
                                   " events (linear: " + std::to_string(largest.events / smallest.events) +
                                   ")";
        for (size_t c = 0; c < kCommands.size(); ++c)
        {
            std::vector<double> perRound;
            for (int i = 0; i < rounds; ++i)
                perRound.push_back(largest.commands[c].host[static_cast<size_t>(i)].seconds /
                                   smallest.commands[c].host[static_cast<size_t>(i)].seconds);
            PrintRatio(kCommands[c].name + " time growth " + growth, "wall time, " + inRounds, perRound);
        }
    }
}
} // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && std::string(argv[1]) == "--module-work")
        return ModuleWork(argv[2], argv[3], argv[4]);
    const auto [rounds, sizes] = ReadBenchArgs(argc, argv);

    const std::string host = HostPath();
    const fs::path dir = fs::temp_directory_path() / ("kalo-bench-project-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string loadBefore = LoadAverage();
    std::vector<Sample> samples;
    try
    {
        const fs::path fresh = dir / "new.kalo";
        (void)Measure({host, "new", fresh.string()});
        for (const long events : sizes)
        {
            Sample& sample = samples.emplace_back();
            const std::string name = std::to_string(events);
            sample.events = events;
            sample.list = dir / ("events-" + name + ".txt");
            sample.project = dir / ("p-" + name + ".kalo");
            sample.record = dir / ("record-" + name + ".bin");
            sample.commands.resize(kCommands.size());
            WriteCsvEventFile(sample.list.string(), events, '|');
        }
        for (int round = 0; round < rounds; ++round)
            for (Sample& sample : samples)
                RunRound(host, dir, fresh, sample);
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "bench-project: %s\n", e.what());
        fs::remove_all(dir);
        return 1;
    }
    fs::remove_all(dir);
    Report(samples, rounds);
    std::printf("conditions: %ld processors, load average %s before and %s after\n",
                sysconf(_SC_NPROCESSORS_ONLN), loadBefore.c_str(), LoadAverage().c_str());
    return 0;
}
