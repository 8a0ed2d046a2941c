// The parse of a large site structure (100,000 pages in folders, 11 million characters) into a
// new structure, beside a copy of as many bytes into new memory in the same memory state; the
// destruction of the tree it built, timed on its own; and the growth of both from 10,000 to
// 100,000 to 1,000,000 pages.
#include "bench/ratio-report.h"
#include "site/site-structure.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int kSizes[] = {10000, 100000, 1000000};

std::u16string Digits(int value, int width)
{
    std::string text = std::to_string(value);
    text.insert(0, static_cast<size_t>(std::max(0, width - static_cast<int>(text.size()))), '0');
    return std::u16string(text.begin(), text.end());
}

// Folders of ten pages each, as a host describes a project; made once for each size.
const std::u16string& SiteText(int pages)
{
    static std::map<int, std::u16string> made;
    std::u16string& text = made[pages];
    if (!text.empty())
        return text;
    text = u"<?xml version=\"1.0\" encoding=\"utf-16\"?>\r\n<site name=\"Benchmark\">\r\n";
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

// Into a new structure each time, as the page chooser's calendar gets its site; the tree is
// destroyed untimed.
void Parse(benchmark::State& state)
{
    const std::u16string& text = SiteText(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        ReleaseFreedMemory(state);
        auto site = std::make_unique<CSiteStructure>();
        site->Parse(text.c_str());
        benchmark::DoNotOptimize(site->m_root.m_children.size());
        state.PauseTiming();
        site.reset();
        state.ResumeTiming();
    }
}

// The destruction of a tree parsed untimed.
void Destroy(benchmark::State& state)
{
    const std::u16string& text = SiteText(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        ReleaseFreedMemory(state);
        state.PauseTiming();
        auto site = std::make_unique<CSiteStructure>();
        site->Parse(text.c_str());
        state.ResumeTiming();
        site.reset();
        benchmark::ClobberMemory();
    }
}

std::vector<BenchRatio> RegisterBenchmarks()
{
    std::vector<BenchRatio> ratios;
    std::vector<SizedBenchmark> parses;
    std::vector<SizedBenchmark> destructions;
    std::vector<SizedBenchmark> copies;
    for (const int pages : kSizes)
    {
        const size_t bytes = SiteText(pages).size() * sizeof(char16_t);
        std::printf("site structure of %d pages: %zu bytes of UTF-16\n", pages, bytes);
        benchmark::RegisterBenchmark("Parse", Parse)->Arg(pages)->Unit(benchmark::kMillisecond);
        // As many iterations as parse a million pages: the untimed parse is most of each, and
        // left to itself Google Benchmark would run enough to fill its time with the destruction.
        benchmark::RegisterBenchmark("Destroy", Destroy)
            ->Arg(pages)
            ->Iterations(std::max(1, 1000000 / pages))
            ->Unit(benchmark::kMillisecond);
        parses.push_back({pages, "Parse/" + std::to_string(pages)});
        destructions.push_back({pages, "Destroy/" + std::to_string(pages)});
        copies.push_back({static_cast<long long>(bytes), RegisterCopyOfBytes(bytes)});
        const std::string of = " of " + Grouped(pages) + " pages";
        ratios.push_back({"parse" + of + " / copy of its " + Grouped(bytes) + " bytes", parses.back().name,
                          copies.back().name});
        ratios.push_back({"destroy" + of + " / its parse", destructions.back().name, parses.back().name});
    }
    AddGrowth(ratios, "parse", "pages", parses);
    AddGrowth(ratios, "destroy", "pages", destructions);
    AddGrowth(ratios, "copy", "bytes", copies);
    return ratios;
}
} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv, {MemoryState::Fresh, MemoryState::Reused}, RegisterBenchmarks);
}
