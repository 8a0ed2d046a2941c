// Publishing a page whose calendar reads a local CSV file, timed end to end with kalo-host,
// beside iconv converting the same file to UTF-16 in the same run. Each run is its own
// process, so its peak memory is its own. Prints the figures, then as ratios: publishing to
// iconv and its peak memory to the page's size at the largest size, and how time and memory
// grow with the number of lines.
//
//   bench-csv-publish [LINES...]     (default 100000 1000000)
//
// The "script" columns are kalo-host printing the initialisation script alone.

#include "bench/host-run.h"
#include "tests/support/event-file.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
/// The best of five runs: the least disturbed by the rest of the machine, whose disk (which a
/// publish waits for) slows down now and then for seconds at a time.
Run Best(const std::vector<std::string>& args)
{
    Run best = Measure(args);
    for (int i = 0; i < 4; ++i)
    {
        const Run run = Measure(args);
        best.seconds = std::min(best.seconds, run.seconds);
        best.peakKiB = std::min(best.peakKiB, run.peakKiB);
    }
    return best;
}

void MustRun(const std::vector<std::string>& args)
{
    (void)Measure(args);
}
} // namespace

int main(int argc, char** argv)
{
    std::vector<long> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::atol(argv[i]));
    if (sizes.empty())
        sizes = {100000, 1000000};
    std::sort(sizes.begin(), sizes.end());

    const std::string host = HostPath();
    const fs::path dir = fs::temp_directory_path() / ("kalo-bench-csv-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::printf("%10s %8s %11s %10s %11s %10s %9s %10s\n", "lines", "MB", "publish s", "peak MiB", "script s",
                "peak MiB", "iconv s", "iconv MiB");
    std::vector<Run> publishRuns;
    Run lastIconv;
    double lastMb = 0;
    std::uintmax_t lastPageBytes = 0;
    try
    {
        for (const long lines : sizes)
        {
            const fs::path csv = dir / ("events-" + std::to_string(lines) + ".csv");
            const fs::path project = dir / ("p-" + std::to_string(lines) + ".kalo");
            WriteCsvEventFile(csv.string(), lines);
            MustRun({host, "new", project.string()});
            MustRun({host, "set", project.string(), "m_nDataSource=0", "m_strFileName=" + csv.string()});
            const Run publish = Best({host, "publish", project.string(), (dir / "site").string()});
            // The initialisation script alone, without writing the page and copying the files.
            const Run script = Best({host, "output", project.string(), "script"});
            // The work every reader of the file does at the least: decode it into UTF-16.
            const Run iconv =
                Best({"iconv", "-f", "UTF-8", "-t", "UTF-16", "-o", (dir / "utf16").string(), csv.string()});
            lastMb = static_cast<double>(fs::file_size(csv)) / 1e6;
            std::printf("%10ld %8.1f %11.3f %10.1f %11.3f %10.1f %9.3f %10.1f\n", lines, lastMb,
                        publish.seconds, static_cast<double>(publish.peakKiB) / 1024, script.seconds,
                        static_cast<double>(script.peakKiB) / 1024, iconv.seconds,
                        static_cast<double>(iconv.peakKiB) / 1024);
            publishRuns.push_back(publish);
            lastIconv = iconv;
            lastPageBytes = fs::file_size(dir / "site" / "index.html");
            fs::remove(csv);
            fs::remove(dir / "utf16");
            fs::remove_all(dir / "site");
        }
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "bench-csv-publish: %s\n", e.what());
        fs::remove_all(dir);
        return 1;
    }
    fs::remove_all(dir);

    // The figures as ratios, in the form every benchmark of the tree ends with.
    const Run& largest = publishRuns.back();
    const std::string at = std::to_string(sizes.back()) + " lines";
    std::printf("ratio publish of %s / iconv of the same file: %.2f\n", at.c_str(),
                largest.seconds / lastIconv.seconds);
    std::printf("ratio publish peak memory at %s / the page it writes (%.0f MB): %.2f\n", at.c_str(),
                static_cast<double>(lastPageBytes) / 1e6,
                static_cast<double>(largest.peakKiB) * 1024 / static_cast<double>(lastPageBytes));
    if (sizes.size() > 1)
    {
        const Run& smallest = publishRuns.front();
        const std::string growth = std::to_string(sizes.front()) + " -> " + at +
                                   " (linear: " + std::to_string(sizes.back() / sizes.front()) + ")";
        std::printf("ratio publish time growth %s: %.2f\n", growth.c_str(),
                    largest.seconds / smallest.seconds);
        std::printf("ratio publish peak memory growth %s: %.2f\n", growth.c_str(),
                    static_cast<double>(largest.peakKiB) / static_cast<double>(smallest.peakKiB));
    }
    return 0;
}
