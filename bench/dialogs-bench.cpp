// Opening the page chooser on a site of 10,000 pages in nested folders, and filling the font
// list, each beside the parse of that site structure measured in the same run.
#include "bench/ratio-report.h"
#include "controls/font-combo.h"
#include "platform/base/resources.h"
#include "platform/gui/dialog.h"
#include "resources/resource-table.h"
#include "site/site-structure.h"
#include "ui/select-page-dialog.h"

#include <QApplication>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace
{
constexpr int kPages = 10000;

std::u16string Number(int value)
{
    const std::string text = std::to_string(value);
    return std::u16string(text.begin(), text.end());
}

// Ten sections of ten folders of a hundred pages each, three levels deep.
std::u16string SiteText()
{
    std::u16string text = u"<?xml version=\"1.0\"?>\r\n<site name=\"Benchmark\">\r\n";
    int page = 0;
    for (int section = 0; section < 10; ++section)
    {
        text += u" <folder name=\"Section " + Number(section) + u"\">\r\n";
        for (int folder = 0; folder < 10; ++folder)
        {
            text += u"  <folder name=\"Folder " + Number(section) + u"." + Number(folder) + u"\">\r\n";
            for (int i = 0; i < kPages / 100; ++i, ++page)
                text += u"   <page name=\"Page " + Number(page) + u"\" url=\"s" + Number(section) + u"/f" +
                        Number(folder) + u"/page-" + Number(page) + u".html\" />\r\n";
            text += u"  </folder>\r\n";
        }
        text += u" </folder>\r\n";
    }
    return text + u"</site>\r\n";
}

const std::u16string& Site()
{
    static const std::u16string text = SiteText();
    return text;
}

// Into a new structure each time; the tree is destroyed untimed.
void ParseSite(benchmark::State& state)
{
    for (auto _ : state)
    {
        auto site = std::make_unique<CSiteStructure>();
        site->Parse(Site().c_str());
        benchmark::DoNotOptimize(site->m_root.m_children.size());
        state.PauseTiming();
        site.reset();
        state.ResumeTiming();
    }
}

// From construction until the dialog is on screen with its tree filled and laid out.
void OpenSelectPage(benchmark::State& state)
{
    CSiteStructure site;
    site.Parse(Site().c_str());
    for (auto _ : state)
    {
        auto dialog = std::make_unique<CSelectPageDialog>();
        dialog->m_pSiteStructure = &site;
        dialog->m_strPageName = u"Page 9999";
        dialog->Create();
        dialog->show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(dialog->m_tree->currentItem());
        state.PauseTiming(); // closing is not opening
        dialog.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["items"] = kPages + 111;
}

void FillFontCombo(benchmark::State& state)
{
    int families = 0;
    for (auto _ : state)
    {
        CFontComboBox combo;
        combo.SetSorted(true);
        combo.addItem(QString()); // the Style page's empty first entry
        families = combo.FillFontList();
        benchmark::DoNotOptimize(combo.count());
    }
    state.counters["families"] = families;
}

std::vector<BenchRatio> RegisterBenchmarks()
{
    benchmark::RegisterBenchmark("ParseSite", ParseSite)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("OpenSelectPage", OpenSelectPage)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("FillFontCombo", FillFontCombo)->Unit(benchmark::kMillisecond);
    return {
        {"page chooser open on 10,000 pages / parse of that site", "OpenSelectPage", "ParseSite"},
        {"font list fill / parse of the site", "FillFontCombo", "ParseSite"},
    };
}
} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The page chooser reads its remembered folder from a profile of its own here.
    const std::filesystem::path config = std::filesystem::temp_directory_path() / "kalo-dialogs-bench";
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    QApplication app(argc, argv);
    AfxAddResourceModule(&KaloResourceModule());
    std::printf("site structure: %d pages in 10 sections of 10 folders, %zu characters\n", kPages,
                Site().size());

    const int status = RunBenchmarksWithRatios(argc, argv, {MemoryState::Reused}, RegisterBenchmarks);
    std::error_code ignored;
    std::filesystem::remove_all(config, ignored);
    return status;
}
