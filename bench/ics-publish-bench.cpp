// Publishing a page whose calendar reads a local iCalendar file, timed end to end with kalo-host,
// beside cp copying the same file in the same run: the publish copies the file while libical
// checks it event by event. Each run is its own process, so its peak memory is its own. The runs
// are taken in rounds: each round runs both commands at every size once, in an order of its own.
// Prints the median figures, then as ratios (the median of the per-round ratios, with the lowest
// and highest): publishing to cp at each size, and how time and peak memory grow with the number
// of events (linear time, memory that stays the same).
//
//   bench-ics-publish [--rounds=N] [EVENTS...]     (7 rounds; default 10000 100000, 5 and 50 MB)

#include "bench/host-run.h"
#include "bench/ratio-report.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// About 500 bytes an event, in the shape calendar programs export: a time zone, a description
// with escapes, every tenth event a weekly series.
void WriteIcsFile(const fs::path& path, long events)
{
    std::ofstream out(path, std::ios::binary);
    out << "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Kalo bench//EN\r\nX-WR-TIMEZONE:Europe/Berlin\r\n";
    for (long i = 0; i < events; ++i)
    {
        const long day = i % 28 + 1;
        const long month = i / 28 % 12 + 1;
        char start[32];
        std::snprintf(start, sizeof start, "2027%02ld%02ldT%02ld0000", month, day, 8 + i % 12);
        out << "BEGIN:VEVENT\r\nUID:event-" << i << "@bench.example.com\r\nDTSTAMP:20260101T000000Z\r\n"
            << "DTSTART;TZID=Europe/Berlin:" << start << "\r\nDURATION:PT1H30M\r\nSUMMARY:Event " << i
            << " of the club\r\nORGANIZER;CN=Club office:mailto:office@club.example.com\r\n"
            << "CATEGORIES:Club,Sports,Members\r\nLOCATION:Hall " << i % 7 << "\\, Lindenstraße " << i % 90
            << "\r\n"
            << "DESCRIPTION:Bring indoor shoes\\, a towel and something to drink.\\nThe hall opens a quarter "
               "of an hour before\\; the doors close at ten.\\nAsk at the desk for a locker key and a "
               "towel.\r\n"
            << (i % 10 == 0 ? "RRULE:FREQ=WEEKLY;BYDAY=TU,TH;COUNT=20\r\n" : "") << "END:VEVENT\r\n";
    }
    out << "END:VCALENDAR\r\n";
}

struct Sample
{
    long events = 0;
    fs::path ics;
    fs::path project;
    fs::path site;
    double mb = 0;
    std::vector<Run> publish;
    std::vector<Run> copy;
};
} // namespace

int main(int argc, char** argv)
{
    const auto [rounds, sizes] = ReadBenchArgs(argc, argv, {10000, 100000});
    const std::string host = HostPath();
    const fs::path dir = fs::temp_directory_path() / ("kalo-bench-ics-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::vector<Sample> samples;
    try
    {
        for (const long events : sizes)
        {
            Sample& sample = samples.emplace_back();
            sample.events = events;
            sample.ics = dir / ("events-" + std::to_string(events) + ".ics");
            sample.project = dir / ("p-" + std::to_string(events) + ".kalo");
            sample.site = dir / ("site-" + std::to_string(events));
            WriteIcsFile(sample.ics, events);
            sample.mb = static_cast<double>(fs::file_size(sample.ics)) / 1e6;
            (void)Measure({host, "new", sample.project.string()});
            (void)Measure({host, "set", sample.project.string(), "m_nDataSource=7",
                           "m_strFileName=" + sample.ics.string()});
        }
        std::vector<std::pair<size_t, bool>> turns; // (sample, publish rather than cp)
        for (size_t i = 0; i < samples.size(); ++i)
            for (const bool publish : {true, false})
                turns.emplace_back(i, publish);
        TakeTurnsInRounds(rounds, turns,
                          [&](const std::pair<size_t, bool>& turn)
                          {
                              Sample& sample = samples[turn.first];
                              const fs::path copy = dir / "copy.ics";
                              fs::remove_all(sample.site);
                              fs::remove(copy);
                              if (turn.second)
                                  sample.publish.push_back(Measure({host, "publish", sample.project.string(),
                                                                    sample.site.string(), "--strict"}));
                              else
                                  sample.copy.push_back(Measure({"cp", sample.ics.string(), copy.string()}));
                          });
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "bench-ics-publish: %s\n", e.what());
        fs::remove_all(dir);
        return 1;
    }
    fs::remove_all(dir);

    std::printf("medians of %d rounds, each run a process of its own:\n", rounds);
    std::printf("%10s %8s %11s %10s %9s %10s\n", "events", "MB", "publish s", "peak MiB", "cp s", "cp MiB");
    for (const Sample& sample : samples)
        std::printf("%10ld %8.1f %11.3f %10.1f %9.3f %10.1f\n", sample.events, sample.mb,
                    MedianOf(sample.publish, Seconds), MedianOf(sample.publish, PeakMiB),
                    MedianOf(sample.copy, Seconds), MedianOf(sample.copy, PeakMiB));

    const std::string conditions = std::to_string(rounds) + " rounds, each run a process of its own";
    for (const Sample& sample : samples)
        PrintRatio("publish of " + std::to_string(sample.events) + " iCalendar events / cp of the same file",
                   conditions, PerRound(sample.publish, sample.copy, Seconds));
    if (samples.size() > 1)
    {
        const Sample& smallest = samples.front();
        const Sample& largest = samples.back();
        const std::string growth =
            std::to_string(smallest.events) + " -> " + std::to_string(largest.events) +
            " iCalendar events (linear: " + std::to_string(largest.events / smallest.events) + ")";
        PrintRatio("publish time growth " + growth, conditions,
                   PerRound(largest.publish, smallest.publish, Seconds));
        PrintRatio("publish peak memory growth " + growth + ", bounded: 1", conditions,
                   PerRound(largest.publish, smallest.publish, PeakMiB));
    }
    return 0;
}
