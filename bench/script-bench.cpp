// The initialisation script for a long internal event list at 10,000, 100,000 and 1,000,000
// events, each beside a copy of as many bytes in the same memory state, and its growth.
#include "bench/ratio-report.h"
#include "core/extension.h"
#include "output/script.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int kSizes[] = {10000, 100000, 1000000};

// A calendar whose internal list holds `count` events, cycling through the sample events; made
// once for each size.
const CMarvaneExtension& CalendarWithEvents(int count)
{
    static std::map<int, std::unique_ptr<CMarvaneExtension>> made;
    std::unique_ptr<CMarvaneExtension>& e = made[count];
    if (!e)
    {
        e = std::make_unique<CMarvaneExtension>();
        CStringArray samples;
        samples.Copy(e->m_arrEvents);
        e->m_arrEvents.RemoveAll();
        e->m_arrEvents.Reserve(count);
        for (int i = 0; i < count; ++i)
            e->m_arrEvents.Add(samples[i % samples.GetSize()]);
    }
    return *e;
}

// The script of each iteration is made and freed, as each publish makes its own.
void Script(benchmark::State& state)
{
    const CMarvaneExtension& e = CalendarWithEvents(static_cast<int>(state.range(0)));
    size_t bytes = 0;
    for (auto _ : state)
    {
        ReleaseFreedMemory(state);
        CString script = DocumentReadyScript(e);
        bytes = static_cast<size_t>(script.GetLength()) * sizeof(char16_t);
        benchmark::DoNotOptimize(script.GetString());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}

std::vector<BenchRatio> RegisterBenchmarks()
{
    std::vector<BenchRatio> ratios;
    std::vector<SizedBenchmark> scripts;
    std::vector<SizedBenchmark> copies;
    for (const int count : kSizes)
    {
        const size_t bytes = static_cast<size_t>(DocumentReadyScript(CalendarWithEvents(count)).GetLength()) *
                             sizeof(char16_t);
        std::printf("script of %d events: %zu bytes\n", count, bytes);
        benchmark::RegisterBenchmark("Script", Script)->Arg(count)->Unit(benchmark::kMillisecond);
        scripts.push_back({count, "Script/" + std::to_string(count)});
        copies.push_back({static_cast<long long>(bytes), RegisterCopyOfBytes(bytes)});
        ratios.push_back(
            {"script of " + Grouped(count) + " events / copy of its " + Grouped(bytes) + " bytes",
             scripts.back().name, copies.back().name});
    }
    AddGrowth(ratios, "script", "events", scripts);
    AddGrowth(ratios, "copy", "bytes", copies);
    return ratios;
}
} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv, {MemoryState::Fresh, MemoryState::Reused}, RegisterBenchmarks);
}
