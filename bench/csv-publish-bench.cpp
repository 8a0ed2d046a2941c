// Publishing a page whose calendar reads a local CSV file, timed end to end with kalo-host,
// beside iconv converting the same file to UTF-16 in the same run. Each run is its own
// process, so its peak memory is its own. The runs are taken in rounds: each round runs every
// command at every size once, in an order of its own. Prints the median figures, then as
// ratios (the median of the per-round ratios, with the lowest and highest): publishing to iconv
// and its peak memory to the page's size at each size, and how time and memory grow with the
// number of lines.
//
//   bench-csv-publish [--rounds=N] [LINES...]     (7 rounds; default 100000 1000000)
//
// The "script" columns are kalo-host printing the initialisation script alone.

#include "bench/host-run.h"
#include "bench/ratio-report.h"
#include "tests/support/event-file.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
void MustRun(const std::vector<std::string>& args)
{
    (void)Measure(args);
}

// One size's files and the runs of each command at it, a run a round.
struct Sample
{
    long lines = 0;
    fs::path csv;
    fs::path project;
    fs::path site;
    double mb = 0;
    std::uintmax_t pageBytes = 0;
    std::vector<Run> publish;
    std::vector<Run> script;
    std::vector<Run> iconv;
};

} // namespace

int main(int argc, char** argv)
{
    const auto [rounds, sizes] = ReadBenchArgs(argc, argv);

    const std::string host = HostPath();
    const fs::path dir = fs::temp_directory_path() / ("kalo-bench-csv-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::vector<Sample> samples;
    try
    {
        for (const long lines : sizes)
        {
            Sample sample;
            sample.lines = lines;
            sample.csv = dir / ("events-" + std::to_string(lines) + ".csv");
            sample.project = dir / ("p-" + std::to_string(lines) + ".kalo");
            sample.site = dir / ("site-" + std::to_string(lines));
            WriteCsvEventFile(sample.csv.string(), lines);
            sample.mb = static_cast<double>(fs::file_size(sample.csv)) / 1e6;
            MustRun({host, "new", sample.project.string()});
            MustRun({host, "set", sample.project.string(), "m_nDataSource=0",
                     "m_strFileName=" + sample.csv.string()});
            samples.push_back(sample);
        }
        // Every command at every size once a round, in an order of its own, so that a moment the
        // machine or its disk (which a publish waits for) was slow falls on any of them alike.
        enum Command
        {
            kPublish,
            kScript,
            kIconv,
        };
        std::vector<std::pair<size_t, Command>> turns;
        for (size_t i = 0; i < samples.size(); ++i)
            for (const Command command : {kPublish, kScript, kIconv})
                turns.emplace_back(i, command);
        TakeTurnsInRounds(
            rounds, turns,
            [&](const std::pair<size_t, Command>& turn)
            {
                Sample& sample = samples[turn.first];
                const fs::path utf16 = dir / "utf16";
                // Each publish writes a new site, each iconv a new file.
                fs::remove_all(sample.site);
                fs::remove(utf16);
                if (turn.second == kPublish)
                {
                    sample.publish.push_back(
                        Measure({host, "publish", sample.project.string(), sample.site.string()}));
                    sample.pageBytes = fs::file_size(sample.site / "index.html");
                }
                // The initialisation script alone, without writing the page and copying the files.
                else if (turn.second == kScript)
                    sample.script.push_back(Measure({host, "output", sample.project.string(), "script"}));
                // The work every reader of the file does at the least: decode it into UTF-16.
                else
                    sample.iconv.push_back(Measure(
                        {"iconv", "-f", "UTF-8", "-t", "UTF-16", "-o", utf16.string(), sample.csv.string()}));
            });
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "bench-csv-publish: %s\n", e.what());
        fs::remove_all(dir);
        return 1;
    }
    fs::remove_all(dir);

    std::printf("medians of %d rounds, each run a process of its own:\n", rounds);
    std::printf("%10s %8s %11s %10s %11s %10s %9s %10s\n", "lines", "MB", "publish s", "peak MiB", "script s",
                "peak MiB", "iconv s", "iconv MiB");
    for (const Sample& sample : samples)
        std::printf("%10ld %8.1f %11.3f %10.1f %11.3f %10.1f %9.3f %10.1f\n", sample.lines, sample.mb,
                    MedianOf(sample.publish, Seconds), MedianOf(sample.publish, PeakMiB),
                    MedianOf(sample.script, Seconds), MedianOf(sample.script, PeakMiB),
                    MedianOf(sample.iconv, Seconds), MedianOf(sample.iconv, PeakMiB));

    // The figures as ratios, in the form every benchmark of the tree ends with.
    const std::string conditions = std::to_string(rounds) + " rounds, each run a process of its own";
    for (const Sample& sample : samples)
    {
        const std::string at = std::to_string(sample.lines) + " lines";
        PrintRatio("publish of " + at + " / iconv of the same file", conditions,
                   PerRound(sample.publish, sample.iconv, Seconds));
        // The page is the same each round.
        std::vector<double> peakToPage;
        for (const Run& run : sample.publish)
            peakToPage.push_back(static_cast<double>(run.peakKiB) * 1024 /
                                 static_cast<double>(sample.pageBytes));
        char page[32];
        std::snprintf(page, sizeof page, "%.0f MB", static_cast<double>(sample.pageBytes) / 1e6);
        PrintRatio("publish peak memory at " + at + " / the page it writes (" + page + ")", conditions,
                   peakToPage);
    }
    if (samples.size() > 1)
    {
        const Sample& smallest = samples.front();
        const Sample& largest = samples.back();
        const std::string growth = std::to_string(smallest.lines) + " -> " + std::to_string(largest.lines) +
                                   " lines (linear: " + std::to_string(largest.lines / smallest.lines) + ")";
        PrintRatio("publish time growth " + growth, conditions,
                   PerRound(largest.publish, smallest.publish, Seconds));
        PrintRatio("publish peak memory growth " + growth, conditions,
                   PerRound(largest.publish, smallest.publish, PeakMiB));
    }
    return 0;
}
