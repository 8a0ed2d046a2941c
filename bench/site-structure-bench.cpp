// The parse of a large site structure (100,000 pages in folders, 11 million characters)
// beside a copy of the same number of bytes; and the growth from 10,000 to 100,000 pages.
#include "bench/ratio-report.h"
#include "site/site-structure.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace
{
constexpr int kFew = 10000;
constexpr int kMany = 100000;

std::u16string Digits(int value, int width)
{
    std::string text = std::to_string(value);
    text.insert(0, static_cast<size_t>(std::max(0, width - static_cast<int>(text.size()))), '0');
    return std::u16string(text.begin(), text.end());
}

// Folders of ten pages each, as a host describes a project.
std::u16string SiteText(int pages)
{
    std::u16string text = u"<?xml version=\"1.0\" encoding=\"utf-16\"?>\r\n<site name=\"Benchmark\">\r\n";
    for (int i = 0; i < pages; ++i)
    {
        const std::u16string folder = Digits(i / 10, 6);
        if (i % 10 == 0)
            text += u" <folder name=\"Folder " + folder + u"\">\r\n";
        const std::u16string page = Digits(i, 7);
        text += u"  <page name=\"Page " + page + u" of the project\" url=\"folder-" + folder + u"/page-" +
                page + u".html\" modified=\"2025-03-12\" />\r\n";
        if (i % 10 == 9 || i == pages - 1)
            text += u" </folder>\r\n";
    }
    text += u"</site>\r\n";
    return text;
}

void Parse(benchmark::State& state)
{
    const std::u16string text = SiteText(static_cast<int>(state.range(0)));
    CSiteStructure site;
    for (auto _ : state)
    {
        site.Parse(text.c_str());
        benchmark::DoNotOptimize(site.m_root.m_children.size());
    }
}

void Copy(benchmark::State& state)
{
    const std::string from(static_cast<size_t>(state.range(0)), 'x');
    std::string to(from.size(), '\0');
    for (auto _ : state)
    {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::ClobberMemory();
    }
}
} // namespace

int main(int argc, char** argv)
{
    const size_t units = SiteText(kMany).size();
    const std::string bytes = std::to_string(units * sizeof(char16_t));
    std::printf("site structure of %d pages: %zu characters, %s bytes of UTF-16\n", kMany, units,
                bytes.c_str());

    for (const int n : {kFew, kMany})
        benchmark::RegisterBenchmark("Parse", Parse)->Arg(n)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Copy", Copy)->Arg(std::stoll(bytes))->Unit(benchmark::kMillisecond);

    const BenchRatio ratios[] = {
        {"parse of 100,000 pages / memcpy of its bytes", "Parse/" + std::to_string(kMany), "Copy/" + bytes},
        {"parse growth 10,000 -> 100,000 pages (linear: 10)", "Parse/" + std::to_string(kMany),
         "Parse/" + std::to_string(kFew)},
    };
    return RunBenchmarksWithRatios(argc, argv, ratios);
}
