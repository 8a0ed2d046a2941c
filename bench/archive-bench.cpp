// The archive record of a calendar with many internal events, written and read, beside a copy
// of the same number of bytes; and the growth from 10,000 to 100,000 events, and of a string
// map from 10,000 to 100,000 entries.
#include "bench/ratio-report.h"
#include "core/extension.h"
#include "platform/base/archive.h"
#include "platform/base/file.h"
#include "tests/support/record.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
constexpr int kFew = 10000;
constexpr int kMany = 100000;

void FillEvents(CMarvaneExtension& e, int count)
{
    e.m_arrEvents.RemoveAll();
    e.m_arrEvents.Reserve(count);
    for (int i = 0; i < count; ++i)
    {
        const CString n = CString::FromUtf8(std::to_string(i));
        e.m_arrEvents.Add(u"Event " + n +
                          u"|2025-03-12|10:30:00|2025-03-13|12:30:00|#3788d8|https://example.org/e/" + n);
    }
}

// Into a buffer kept from one iteration to the next, as the copy below writes into one: the
// figure is the record's own work, not the allocator's.
void RecordWrite(benchmark::State& state)
{
    CMarvaneExtension e;
    FillEvents(e, static_cast<int>(state.range(0)));
    CMemFile::Buffer buffer = CMemFile(Record(e)).Detach();
    for (auto _ : state)
    {
        buffer.clear();
        CMemFile file(std::move(buffer));
        CArchive ar(&file, CArchive::store);
        e.Serialize(ar);
        ar.Close();
        buffer = file.Detach();
        benchmark::DoNotOptimize(buffer.data());
    }
}

void RecordRead(benchmark::State& state)
{
    CMarvaneExtension source;
    FillEvents(source, static_cast<int>(state.range(0)));
    const std::vector<unsigned char> bytes = Record(source);
    CMarvaneExtension target;
    for (auto _ : state)
    {
        state.PauseTiming();
        CMemFile file(bytes);
        state.ResumeTiming();
        CArchive ar(&file, CArchive::load);
        target.Serialize(ar);
        benchmark::DoNotOptimize(target.m_arrEvents.GetSize());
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
        state.PauseTiming();
        CMemFile file(stored.Bytes());
        state.ResumeTiming();
        CArchive ar(&file, CArchive::load);
        CMapStringToString map;
        map.Serialize(ar);
        benchmark::DoNotOptimize(map.GetCount());
    }
}

void Copy(benchmark::State& state)
{
    const std::vector<unsigned char> from(static_cast<size_t>(state.range(0)), 0x5A);
    std::vector<unsigned char> to(from.size());
    for (auto _ : state)
    {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::ClobberMemory();
    }
}
} // namespace

int main(int argc, char** argv)
{
    CMarvaneExtension e;
    FillEvents(e, kMany);
    const std::string bytes = std::to_string(Record(e).size());
    std::printf("record of %d events: %s bytes\n", kMany, bytes.c_str());

    for (const int n : {kFew, kMany})
    {
        benchmark::RegisterBenchmark("RecordWrite", RecordWrite)->Arg(n)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("RecordRead", RecordRead)->Arg(n)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("MapRead", MapRead)->Arg(n)->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("Copy", Copy)->Arg(std::stoll(bytes))->Unit(benchmark::kMillisecond);

    const std::string many = "/" + std::to_string(kMany);
    const std::string few = "/" + std::to_string(kFew);
    const BenchRatio ratios[] = {
        {"record write of 100,000 events / memcpy of its bytes", "RecordWrite" + many, "Copy/" + bytes},
        {"record read of 100,000 events / memcpy of its bytes", "RecordRead" + many, "Copy/" + bytes},
        {"record write growth 10,000 -> 100,000 events (linear: 10)", "RecordWrite" + many,
         "RecordWrite" + few},
        {"record read growth 10,000 -> 100,000 events (linear: 10)", "RecordRead" + many, "RecordRead" + few},
        {"map read growth 10,000 -> 100,000 entries (linear: 10)", "MapRead" + many, "MapRead" + few},
    };
    return RunBenchmarksWithRatios(argc, argv, ratios);
}
