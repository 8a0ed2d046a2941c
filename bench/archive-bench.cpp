// The archive record of a calendar with many internal events, written into a new file in
// memory and read into a new object, beside a copy of as many bytes into new memory in the same
// memory state; the growth from 10,000 to 100,000 to 1,000,000 events, and of a string map
// from 10,000 to 100,000 entries.
#include "bench/ratio-report.h"
#include "core/extension.h"
#include "platform/base/archive.h"
#include "platform/base/file.h"
#include "tests/support/record.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int kSizes[] = {10000, 100000, 1000000};

// A calendar of `count` events and its record, made once for each size.
struct Sample
{
    CMarvaneExtension calendar;
    std::vector<unsigned char> record;
};

Sample& SampleOf(int count)
{
    static std::map<int, std::unique_ptr<Sample>> made;
    std::unique_ptr<Sample>& sample = made[count];
    if (!sample)
    {
        sample = std::make_unique<Sample>();
        CStringArray& events = sample->calendar.m_arrEvents;
        events.RemoveAll();
        events.Reserve(count);
        for (int i = 0; i < count; ++i)
        {
            const CString n = CString::FromUtf8(std::to_string(i));
            events.Add(u"Event " + n +
                       u"|2025-03-12|10:30:00|2025-03-13|12:30:00|#3788d8|https://example.org/e/" + n);
        }
        sample->record = Record(sample->calendar);
    }
    return *sample;
}

// Into a new file each time, as the host stores a calendar.
void RecordWrite(benchmark::State& state)
{
    CMarvaneExtension& e = SampleOf(static_cast<int>(state.range(0))).calendar;
    for (auto _ : state)
    {
        ReleaseFreedMemory(state);
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        e.Serialize(ar);
        ar.Close();
        benchmark::DoNotOptimize(file.GetLength());
    }
}

// Into a new object each time, as the host loads a calendar; making and freeing the object and
// the file are not timed.
void RecordRead(benchmark::State& state)
{
    const std::vector<unsigned char>& bytes = SampleOf(static_cast<int>(state.range(0))).record;
    for (auto _ : state)
    {
        ReleaseFreedMemory(state);
        state.PauseTiming();
        auto file = std::make_unique<CMemFile>(bytes);
        auto target = std::make_unique<CMarvaneExtension>();
        state.ResumeTiming();
        CArchive ar(file.get(), CArchive::load);
        target->Serialize(ar);
        benchmark::DoNotOptimize(target->m_arrEvents.GetSize());
        state.PauseTiming();
        target.reset();
        file.reset();
        state.ResumeTiming();
    }
}

// A map of many entries read from its archive form: each stored pair is looked up before it
// is set, so the lookup must not walk a chain that grows with the map.
void MapRead(benchmark::State& state)
{
    CMapStringToString source;
    for (int i = 0; i < state.range(0); ++i)
        source.SetAt(CString::FromUtf8(std::to_string(i)), u"14");
    CMemFile stored;
    {
        CArchive ar(&stored, CArchive::store);
        source.Serialize(ar);
    }
    for (auto _ : state)
    {
        ReleaseFreedMemory(state);
        state.PauseTiming();
        CMemFile file(stored.Bytes());
        state.ResumeTiming();
        CArchive ar(&file, CArchive::load);
        CMapStringToString map;
        map.Serialize(ar);
        benchmark::DoNotOptimize(map.GetCount());
    }
}

std::vector<BenchRatio> RegisterBenchmarks()
{
    std::vector<BenchRatio> ratios;
    std::vector<SizedBenchmark> writes;
    std::vector<SizedBenchmark> reads;
    std::vector<SizedBenchmark> copies;
    for (const int count : kSizes)
    {
        const size_t bytes = SampleOf(count).record.size();
        std::printf("record of %d events: %zu bytes\n", count, bytes);
        benchmark::RegisterBenchmark("RecordWrite", RecordWrite)->Arg(count)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("RecordRead", RecordRead)->Arg(count)->Unit(benchmark::kMillisecond);
        writes.push_back({count, "RecordWrite/" + std::to_string(count)});
        reads.push_back({count, "RecordRead/" + std::to_string(count)});
        copies.push_back({static_cast<long long>(bytes), RegisterCopyOfBytes(bytes)});
        const std::string of = " of " + Grouped(count) + " events / copy of its " + Grouped(bytes) + " bytes";
        ratios.push_back({"record write" + of, writes.back().name, copies.back().name});
        ratios.push_back({"record read" + of, reads.back().name, copies.back().name});
    }
    AddGrowth(ratios, "record write", "events", writes);
    AddGrowth(ratios, "record read", "events", reads);
    AddGrowth(ratios, "copy", "bytes", copies);
    std::vector<SizedBenchmark> mapReads;
    for (const int count : {kSizes[0], kSizes[1]})
    {
        benchmark::RegisterBenchmark("MapRead", MapRead)->Arg(count)->Unit(benchmark::kMillisecond);
        mapReads.push_back({count, "MapRead/" + std::to_string(count)});
    }
    AddGrowth(ratios, "map read", "entries", mapReads);
    return ratios;
}
} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv, {MemoryState::Fresh, MemoryState::Reused}, RegisterBenchmarks);
}
