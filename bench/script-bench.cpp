// The initialisation script for a long internal event list, beside a plain copy of as many
// bytes, and its growth from 10,000 to 100,000 events.
#include "bench/ratio-report.h"
#include "core/extension.h"
#include "output/script.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace
{
constexpr int kSmall = 10000;
constexpr int kLarge = 100000;

// A calendar whose internal list holds `count` events, cycling through the sample events.
std::unique_ptr<CMarvaneExtension> CalendarWithEvents(int count)
{
    auto e = std::make_unique<CMarvaneExtension>();
    CStringArray samples;
    samples.Copy(e->m_arrEvents);
    e->m_arrEvents.RemoveAll();
    e->m_arrEvents.Reserve(count);
    for (int i = 0; i < count; ++i)
        e->m_arrEvents.Add(samples[i % samples.GetSize()]);
    return e;
}

size_t ScriptBytes(int count)
{
    return static_cast<size_t>(DocumentReadyScript(*CalendarWithEvents(count)).GetLength()) *
           sizeof(char16_t);
}

void Script(benchmark::State& state)
{
    const std::unique_ptr<CMarvaneExtension> e = CalendarWithEvents(static_cast<int>(state.range(0)));
    size_t bytes = 0;
    for (auto _ : state)
    {
        CString script = DocumentReadyScript(*e);
        bytes = static_cast<size_t>(script.GetLength()) * sizeof(char16_t);
        benchmark::DoNotOptimize(script.GetString());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}

// The floor: copying as many bytes as the script of that many events holds.
void CopyOfScriptBytes(benchmark::State& state)
{
    const size_t bytes = ScriptBytes(static_cast<int>(state.range(0)));
    const std::vector<char> source(bytes, 'x');
    std::vector<char> target(bytes);
    for (auto _ : state)
    {
        std::memcpy(target.data(), source.data(), bytes);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}

BENCHMARK(Script)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(CopyOfScriptBytes)->Arg(kLarge)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // glibc hands every block of 32 MB or more (the script of 100,000 events) fresh from the
    // kernel and back, so each call would pay for zeroing new pages that the 10,000-event
    // script reuses from the heap. Keeping freed memory makes both sizes measure the
    // generator alone; --fresh-pages measures with the allocator's defaults.
    const bool freshPages = argc > 1 && std::string_view(argv[argc - 1]) == "--fresh-pages";
    if (freshPages)
        --argc;
    else
    {
        mallopt(M_MMAP_MAX, 0);
        mallopt(M_TRIM_THRESHOLD, 1 << 30);
    }
    std::printf("allocator: %s\n",
                freshPages ? "defaults (large blocks fresh from the kernel)" : "freed memory kept");
    std::printf("script of %d events: %zu bytes\n", kLarge, ScriptBytes(kLarge));

    const BenchRatio ratios[] = {
        {"script of 100,000 events / copy of as many bytes", "Script/100000", "CopyOfScriptBytes/100000"},
        {"growth from 10,000 to 100,000 events (linear: 10)", "Script/100000", "Script/10000"},
    };
    return RunBenchmarksWithRatios(argc, argv, ratios);
}
