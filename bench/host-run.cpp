#include "bench/host-run.h"

#include "bench/ratio-report.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <utility>

Run Measure(const std::vector<std::string>& args, const std::string& out)
{
    std::fflush(stdout);
    ::sync();
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0)
    {
        (void)!std::freopen(out.c_str(), "w", stdout);
        (void)!std::freopen("/dev/null", "w", stderr);
        std::vector<char*> argv;
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("failed: " + args[0] + " " + (args.size() > 1 ? args[1] : ""));
    const auto seconds = [](const timeval& t)
    { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return {std::chrono::duration<double>(end - start).count(),
            seconds(usage.ru_utime) + seconds(usage.ru_stime), usage.ru_maxrss};
}

std::string HostPath()
{
    if (const char* host = std::getenv("KALO_HOST"))
        return host;
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        throw std::runtime_error("cannot find kalo-host");
    self[n] = '\0';
    return (std::filesystem::path(self).parent_path() / "kalo-host").string();
}

BenchArgs ReadBenchArgs(int argc, char** argv, std::vector<long> defaults)
{
    BenchArgs args;
    for (int i = 1; i < argc; ++i)
    {
        const std::string_view arg = argv[i];
        if (arg.starts_with("--rounds="))
            args.rounds = std::max(1, std::atoi(argv[i] + 9));
        else
            args.sizes.push_back(std::atol(argv[i]));
    }
    if (args.sizes.empty())
        args.sizes = std::move(defaults);
    std::sort(args.sizes.begin(), args.sizes.end());
    return args;
}

double Seconds(const Run& run)
{
    return run.seconds;
}

double PeakMiB(const Run& run)
{
    return static_cast<double>(run.peakKiB) / 1024;
}

double MedianOf(const std::vector<Run>& runs, double (*figure)(const Run&))
{
    std::vector<double> values;
    for (const Run& run : runs)
        values.push_back(figure(run));
    return Median(values);
}

std::vector<double> PerRound(const std::vector<Run>& measured, const std::vector<Run>& baseline,
                             double (*figure)(const Run&))
{
    std::vector<double> ratios;
    for (size_t i = 0; i < measured.size(); ++i)
        ratios.push_back(figure(measured[i]) / figure(baseline[i]));
    return ratios;
}
