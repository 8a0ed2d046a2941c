// The General page opened on a calendar's own list of 1,000 and 10,000 events (every row
// filled, the columns fitted, the page shown) and OK's rebuild of the event lines from the
// rows, each beside splitting those lines into their seven fields in the same run.
#include "bench/ratio-report.h"
#include "core/event-line.h"
#include "core/extension.h"
#include "platform/base/resources.h"
#include "resources/resource-table.h"
#include "ui/general-page.h"

#include <QApplication>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

namespace
{
CString Number(int value, int width = 0)
{
    std::string text = std::to_string(value);
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<size_t>(width) - text.size(), '0');
    return CString::FromUtf8(text);
}

// Events as the designer enters them: every other one with times, every third with a link.
CStringArray EventLines(int count)
{
    CStringArray lines;
    lines.Reserve(count);
    for (int i = 0; i < count; ++i)
    {
        const CString day = u"2025-" + Number(1 + i % 12, 2) + u"-" + Number(1 + i % 28, 2);
        const CString time =
            i % 2 ? u"|" + Number(8 + i % 10, 2) + u":30|" + day + u"|" + Number(9 + i % 10, 2) + u":45"
                  : CString(u"|||");
        const CString url = i % 3 == 0 ? u"https://example.org/events/" + Number(i) : CString();
        lines.Add(u"Event number " + Number(i) + u"|" + day + time + u"|#3788d8|" + url);
    }
    return lines;
}

void ParseEventLines(benchmark::State& state)
{
    const CStringArray lines = EventLines(static_cast<int>(state.range(0)));
    for (auto _ : state)
        for (const CString& line : lines)
            for (int field = 0; field < kEventFieldCount; ++field)
                benchmark::DoNotOptimize(ExtractField(line, field, kEventSeparator));
}

std::unique_ptr<CGeneralPage> OpenPage(const CStringArray& lines)
{
    auto page = std::make_unique<CGeneralPage>();
    page->m_nDataSource = kSourceNone;
    page->m_arrEvents = lines;
    page->Create();
    page->show();
    QApplication::processEvents();
    return page;
}

// From construction until the page is on screen with its list filled and fitted.
void OpenGeneralPage(benchmark::State& state)
{
    const CStringArray lines = EventLines(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        std::unique_ptr<CGeneralPage> page = OpenPage(lines);
        benchmark::DoNotOptimize(page->m_eventList.List()->columnWidth(0));
        state.PauseTiming(); // closing is not opening
        page.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

// The page's OK: every row joined back into its event line.
void RebuildEventLines(benchmark::State& state)
{
    const std::unique_ptr<CGeneralPage> page = OpenPage(EventLines(static_cast<int>(state.range(0))));
    for (auto _ : state)
    {
        page->OnApply();
        benchmark::DoNotOptimize(page->m_arrEvents.GetSize());
    }
}

std::vector<BenchRatio> RegisterBenchmarks()
{
    using Benchmark = void (*)(benchmark::State&);
    const std::pair<const char*, Benchmark> benchmarks[] = {
        {"ParseEventLines", ParseEventLines},
        {"OpenGeneralPage", OpenGeneralPage},
        {"RebuildEventLines", RebuildEventLines},
    };
    for (const auto& [name, function] : benchmarks)
        benchmark::RegisterBenchmark(name, function)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
    return {
        {"General page open on 10,000 events / split of those lines", "OpenGeneralPage/10000",
         "ParseEventLines/10000"},
        {"OK's rebuild of 10,000 lines / split of those lines", "RebuildEventLines/10000",
         "ParseEventLines/10000"},
        {"General page open, 10,000 events / 1,000 events", "OpenGeneralPage/10000", "OpenGeneralPage/1000"},
        {"OK's rebuild, 10,000 lines / 1,000 lines", "RebuildEventLines/10000", "RebuildEventLines/1000"},
        {"split, 10,000 lines / 1,000 lines", "ParseEventLines/10000", "ParseEventLines/1000"},
    };
}
} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    AfxAddResourceModule(&KaloResourceModule());
    return RunBenchmarksWithRatios(argc, argv, {MemoryState::Reused}, RegisterBenchmarks);
}
