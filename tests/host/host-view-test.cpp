// Drives every virtual operation of a module-made object through the host's own view, so a
// slot out of order shows as a wrong result.
#include "tests/support/host-test-support.h"

#include "host/calendar.h"
#include "host/gui.h"
#include "host/host-view.h"
#include "host/module.h"
#include "host/record.h"

#include "platform/draw/drawing-surface.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace
{
std::uint32_t Number(const CalendarRecord& record, std::string_view name)
{
    return std::get<std::uint32_t>(record.Value(name));
}

class HostViewTest : public ::testing::Test
{
protected:
    CExtensionModule module{CExtensionModule::DefaultPath()};
};

TEST_F(HostViewTest, ExportedFunctionsDescribeTheModule)
{
    EXPECT_EQ(module.ToolbarText(), u"Kalo Calendar");
    EXPECT_EQ(module.Description(), u"Simple Modern-looking Event Calendar");
    HBITMAP bitmap = module.ToolbarBitmap();
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->image.width(), 16);
    EXPECT_EQ(bitmap->image.height(), 16);
    DeleteObject(bitmap);
}

TEST_F(HostViewTest, EveryOperationAnswersFromItsSlot)
{
    const auto app = StartGuiApplication();
    ExtensionObjectPtr object = module.Create();
    IExtensionObject& o = *object;

    EXPECT_EQ(o.GetVersion(), 10);
    EXPECT_EQ(o.UseDIV(), 1);
    int width = 0;
    int height = 0;
    o.GetMinimumSize(width, height);
    EXPECT_EQ(width, 100);
    EXPECT_EQ(height, 100);
    EXPECT_EQ(o.IncludePngFix(), 0);
    EXPECT_EQ(o.GetURLCount(), 0);
    EXPECT_EQ(o.GetDisplayMode(), 1);
    EXPECT_EQ(o.GetAssetCount(), 0); // the internal list needs no asset

    // Operations with nothing to contribute return empty texts and change nothing stored.
    const Bytes before = StoreRecord(o);
    o.Move(RECT{10, 20, 310, 220});
    o.SetUniqueName(u"unique");
    o.SetURL(0, u"https://example.com/");
    o.SetRootFolder(u"/root/");
    o.SetSharedFolder(u"/shared/");
    o.SetStyleSheet(u"body{}");
    o.SetSiteStructure(u"<site><page name=\"Home\" url=\"index.html\"></page></site>");
    EXPECT_EQ(o.GetBkColor(), u"");
    EXPECT_EQ(o.GetBkImage(), u"");
    EXPECT_EQ(o.GetUniqueName(), u"");
    EXPECT_EQ(o.GetURL(0), u"");
    EXPECT_EQ(o.GetURL(3), u"");
    EXPECT_EQ(o.GetStartofPageHTML(), u"");
    EXPECT_EQ(o.GetTheme(), u"");
    EXPECT_EQ(o.GetBeginOfBodyHTML(), u"");
    EXPECT_EQ(o.GetEndOfBodyHTML(), u"");
    EXPECT_EQ(o.GetBreakPointCSS(0, 0, -1, 0), u"");
    EXPECT_EQ(StoreRecord(o), before);

    // Setters whose effect the record shows.
    o.SetID(42);
    o.SetAssetFileName(3, u"/data/events.csv");
    EXPECT_EQ(o.GetAssetFileName(7), u"/data/events.csv");
    CalendarRecord record = DecodeRecord(StoreRecord(o));
    EXPECT_EQ(Number(record, "m_nID"), 42u);
    EXPECT_EQ(std::get<CString>(record.Value("m_strFileName")), u"/data/events.csv");

    // A record read back through Serialize changes what the object answers.
    record.Value("m_nDataSource") = std::uint32_t{0};
    record.Value("m_nDisplayMode") = std::uint32_t{0};
    record.Value("m_clrBorder") = std::uint32_t{RGB(0xFF, 0, 0)};
    std::get<TextMap>(record.Value("m_mapBreakpoints")).emplace_back(u"768", u"18");
    ExtensionObjectPtr loaded = LoadRecord(module, EncodeRecord(record));
    EXPECT_EQ(loaded->GetAssetCount(), 1);
    EXPECT_EQ(loaded->GetDisplayMode(), 0);
    loaded->LoadBreakpointData(768, 0);
    EXPECT_EQ(Number(DecodeRecord(StoreRecord(*loaded)), "m_nFontSize"), 18u);
    loaded->LoadBreakpointData(-1, 0);
    EXPECT_EQ(Number(DecodeRecord(StoreRecord(*loaded)), "m_nFontSize"), 14u);

    // The page-output operations, with the publish folders handed over first.
    EXPECT_EQ(loaded->GetHtml(u"ignored"), u"<div id=\"$ID$\"></div>");
    CStringArray folders;
    folders.Add(u"js|scripts");
    loaded->SetPublishFolders(folders);
    EXPECT_EQ(loaded->GetHeaderHtml(),
              u"<link href=\"kalo-calendar.min.css\" rel=\"stylesheet\" type=\"text/css\">\r\n"
              u"<script type=\"text/javascript\" src=\"scripts/kalo-calendar.min.js\"></script>\r\n");
    CStringArray resources;
    loaded->IncludeResource(resources);
    loaded->IncludeResource(resources);
    ASSERT_EQ(resources.GetSize(), 1);
    EXPECT_EQ(resources[0], u"jquery-1.12.4.min.js");
    CStringArray fonts;
    loaded->IncludeFonts(fonts);
    ASSERT_EQ(fonts.GetSize(), 1);
    EXPECT_EQ(fonts[0], u"Arial");
    EXPECT_TRUE(loaded->GetCSS().view().starts_with(u"#$ID$\r\n{\r\n   border: 1px solid #FF0000;\r\n"))
        << loaded->GetCSS().ToUtf8();
    EXPECT_NE(loaded->GetDocumentReadyScript().Find(u"   $('#$ID$').kaloCalendar({\r\n"), -1);
    const ScratchFolder site;
    EXPECT_EQ(loaded->CopyFiles(CString::FromUtf8(site.path().string() + "/").GetString(), u""), 1);
    EXPECT_TRUE(std::filesystem::is_directory(site.path() / "scripts"));

    // Draw paints the frame in the border colour and leaves the inside as it was.
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        CDrawingSurface surface(&painter);
        const RECT rect{0, 0, 200, 100};
        loaded->Draw(&surface, &rect);
    }
    EXPECT_EQ(image.pixel(0, 0), qRgb(0xFF, 0, 0));
    EXPECT_EQ(image.pixel(199, 99), qRgb(0xFF, 0, 0));
    EXPECT_EQ(image.pixel(100, 5), qRgb(0xFF, 0xFF, 0xFF));
}
} // namespace
