#include "core/event-line.h"
#include "core/extension.h"
#include "tests/support/host-test-support.h"
#include "tests/support/map-entries.h"
#include "tests/support/string-arrays.h"
#include "tests/support/today.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(ExtensionDefaults, EveryMemberOfANewObject)
{
    CMarvaneExtension e;
    EXPECT_EQ(e.m_nID, 0);
    EXPECT_EQ(e.m_strFontFamily, u"Arial");
    EXPECT_EQ(e.m_nFontSize, 14);
    EXPECT_EQ(e.m_nHeaderFontSize, 22);
    EXPECT_EQ(e.m_nHeaderFontStyle, 0);
    EXPECT_EQ(e.m_clrAccentText, 0xFFFFFFu);
    EXPECT_EQ(e.m_clrAccentHover, 0xE092A6u);
    EXPECT_EQ(e.m_clrEvents, 0xFBFBFBu);
    EXPECT_EQ(e.m_strLanguage, u"en");
    EXPECT_EQ(e.m_bShadows, 1);
    EXPECT_EQ(e.m_clrBorder, 0xEBEBEBu);
    EXPECT_EQ(e.m_nReserved, 0);
    EXPECT_EQ(e.m_nBorderWidth, 1);
    EXPECT_EQ(e.m_nBorderRadius, 0);
    EXPECT_EQ(e.m_nDataSource, 5);
    EXPECT_EQ(e.m_strFileName, u"");
    EXPECT_EQ(e.m_nWeekStart, 0);
    EXPECT_EQ(e.m_bEventListToggler, 1);
    EXPECT_EQ(e.m_bSidebarToggler, 1);
    EXPECT_EQ(e.m_bEventDisplayDefault, 1);
    EXPECT_EQ(e.m_bSidebarDisplayDefault, 1);
    EXPECT_EQ(e.m_bTodayHighlight, 0);
    EXPECT_EQ(e.m_strSeparator, u";");
    for (const CString* s :
         {&e.m_strMySQLDatabase, &e.m_strMySQLPassword, &e.m_strMySQLServer, &e.m_strMySQLTable,
          &e.m_strMySQLUsername, &e.m_strURL, &e.m_strTable, &e.m_strReserved, &e.m_strMySQLFilter})
        EXPECT_TRUE(s->IsEmpty());
    EXPECT_EQ(e.m_nDisplayMode, 1);
    EXPECT_EQ(e.m_clrBackground, 0xFFFFFFu);
    EXPECT_EQ(e.m_clrAccent, 0xC17387u);
    EXPECT_EQ(e.m_clrText, 0x5A5A5Au);
    EXPECT_EQ(e.m_clrDayHover, 0xDADADAu);
    EXPECT_EQ(e.m_clrDayBorder, 0xEBEBEBu);
    EXPECT_EQ(e.m_clrDayEventText, 0xFFFFFFu);
    EXPECT_EQ(e.m_clrTodayText, 0xFFFFFFu);
    EXPECT_EQ(e.m_clrTodayBackground, 0x6565EAu);
    EXPECT_TRUE(e.m_arrPublishFolders.IsEmpty());
    EXPECT_EQ(e.m_nBreakpoint, -1);
    EXPECT_TRUE(e.m_siteStructure.m_root.m_strName.empty());
}

TEST(ExtensionDefaults, SampleEventsMoveToTheCurrentMonth)
{
    // The last day of a month, a leap day, the first of a year: the month is today's, whatever
    // the day.
    const struct
    {
        CDay today;
        const char16_t* ym;
    } days[] = {{{2026, 12, 31}, u"2026-12"}, {{2024, 2, 29}, u"2024-02"}, {{2031, 1, 1}, u"2031-01"}};
    for (const auto& day : days)
    {
        const CTodayIs today(day.today);
        CMarvaneExtension e;
        const CString ym = day.ym;
        const CString expected[] = {
            u"All Day Event|" + ym + u"-01||||#3788d8",
            u"Long Event|" + ym + u"-07||" + ym + u"-10||#3788d8",
            u"Conference|" + ym + u"-11||" + ym + u"-13||#3788d8",
            u"Meeting|" + ym + u"-12|10:30:00|" + ym + u"-12|12:30:00|#3788d8",
            u"Lunch|" + ym + u"-12|12:00:00|||#3788d8",
            u"Meeting|" + ym + u"-12|14:30:00|||#3788d8",
            u"Happy Hour|" + ym + u"-12|17:30:00|||#3788d8",
            u"Dinner|" + ym + u"-12|20:00:00|||#3788d8",
            u"Birthday Party|" + ym + u"-13|07:00:00|||#3788d8",
        };
        ASSERT_EQ(e.m_arrEvents.GetSize(), 10);
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(e.m_arrEvents[i], expected[i]) << i;
        const CString prefix = u"Click for Google|" + ym + u"-28||||#3788d8|";
        EXPECT_EQ(e.m_arrEvents[9].Left(prefix.GetLength()), prefix);
        EXPECT_EQ(ExtractField(e.m_arrEvents[9], kEventLink, kEventSeparator).Left(8), u"https://");
        for (const CString& line : e.m_arrEvents)
            EXPECT_EQ(line.Find(u"2023-08"), -1) << line.ToUtf8();
    }
}

TEST(ExtensionDefaults, SetDefaultsAgainAppendsAndKeepsConnectionSettings)
{
    CMarvaneExtension e;
    e.m_strURL = u"https://example.org/events.csv";
    e.m_strMySQLPassword = u"secret";
    e.m_strFileName = u"/data/events.csv";
    e.m_nFontSize = 30;
    e.m_clrText = 0;
    e.SetDefaults();
    EXPECT_EQ(e.m_strURL, u"https://example.org/events.csv");
    EXPECT_EQ(e.m_strMySQLPassword, u"secret");
    EXPECT_EQ(e.m_strFileName, u"/data/events.csv");
    EXPECT_EQ(e.m_nFontSize, 14);
    EXPECT_EQ(e.m_clrText, 0x5A5A5Au);
    EXPECT_EQ(e.m_arrEvents.GetSize(), 20);
}

TEST(HostInterface, SmallOperations)
{
    CMarvaneExtension e;
    EXPECT_EQ(e.GetVersion(), 10);
    EXPECT_EQ(e.UseDIV(), 1);
    EXPECT_EQ(e.IncludePngFix(), 0);
    EXPECT_EQ(e.GetURLCount(), 0);
    int width = 0;
    int height = 0;
    e.GetMinimumSize(width, height);
    EXPECT_EQ(width, 100);
    EXPECT_EQ(height, 100);
    for (const CString& empty : {e.GetBkColor(), e.GetBkImage(), e.GetUniqueName(), e.GetURL(0), e.GetURL(-3),
                                 e.GetStartofPageHTML(), e.GetTheme(), e.GetBeginOfBodyHTML(),
                                 e.GetEndOfBodyHTML(), e.GetBreakPointCSS(0, 0, -1, 0)})
        EXPECT_TRUE(empty.IsEmpty());
    e.SetUniqueName(u"x");
    e.SetURL(0, u"https://example.org/");
    e.SetRootFolder(u"/r");
    e.SetSharedFolder(u"/s");
    e.SetStyleSheet(u"x.css");
    EXPECT_TRUE(e.GetUniqueName().IsEmpty());
    EXPECT_TRUE(e.GetURL(0).IsEmpty());

    e.SetID(42);
    EXPECT_EQ(e.m_nID, 42);
    const RECT r{10, 20, 300, 400};
    e.Move(r);
    EXPECT_EQ(e.m_rect.left, 10);
    EXPECT_EQ(e.m_rect.top, 20);
    EXPECT_EQ(e.m_rect.right, 300);
    EXPECT_EQ(e.m_rect.bottom, 400);
    EXPECT_EQ(e.GetDisplayMode(), 1);
    e.m_nDisplayMode = 0;
    EXPECT_EQ(e.GetDisplayMode(), 0);
}

TEST(HostInterface, AssetOperations)
{
    CMarvaneExtension e;
    for (int source = 0; source <= 5; ++source)
    {
        e.m_nDataSource = source;
        EXPECT_EQ(e.GetAssetCount(), source == 0 ? 1 : 0) << source;
    }
    e.SetAssetFileName(3, u"/home/u/events.csv");
    EXPECT_EQ(e.m_strFileName, u"/home/u/events.csv");
    EXPECT_EQ(e.GetAssetFileName(7), e.GetAssetFileName(0));
    EXPECT_EQ(e.GetAssetFileName(7), u"/home/u/events.csv");
}

TEST(HostInterface, SetPublishFoldersReplacesTheTable)
{
    CMarvaneExtension e;
    CStringArray folders;
    folders.Add(u"js|scripts");
    folders.Add(u"css|styles");
    e.SetPublishFolders(folders);
    EXPECT_EQ(e.m_arrPublishFolders, folders);
    CStringArray empty;
    e.SetPublishFolders(empty);
    EXPECT_TRUE(e.m_arrPublishFolders.IsEmpty());
    e.SetPublishFolders(folders);
    e.SetPublishFolders(e.m_arrPublishFolders); // the object's own table handed back
    EXPECT_EQ(e.m_arrPublishFolders, folders);
}

TEST(HostInterface, SetSiteStructureReplacesTheTree)
{
    CMarvaneExtension e;
    e.SetSiteStructure(u"<site a=\"1\"><page name=\"p\"/></site>");
    EXPECT_EQ(e.m_siteStructure.m_root.m_strName, u"site");
    EXPECT_EQ(e.m_siteStructure.m_root.m_children.size(), 1u);
    e.SetSiteStructure(u"");
    EXPECT_TRUE(e.m_siteStructure.m_root.m_strName.empty());
    EXPECT_TRUE(e.m_siteStructure.m_root.m_children.empty());
}

TEST(Breakpoints, NewObjectHoldsTheDefaultSizeUnderMinusOne)
{
    CMarvaneExtension e;
    EXPECT_EQ(e.m_nBreakpoint, -1);
    EXPECT_EQ(Entries(e.m_mapBreakpoints), (Pairs{{u"-1", u"14"}}));
}

TEST(Breakpoints, SwitchingLoadsTheStoredSize)
{
    CMarvaneExtension e;
    e.LoadBreakpointData(768, 0);
    EXPECT_EQ(e.m_nBreakpoint, 768);
    EXPECT_EQ(e.m_nFontSize, 14); // no entry yet: the size stays
    EXPECT_EQ(e.m_mapBreakpoints.GetCount(), 1);
    e.StoreBreakpointData();
    EXPECT_EQ(Entries(e.m_mapBreakpoints), (Pairs{{u"768", u"14"}, {u"-1", u"14"}}));

    e.m_nFontSize = 18;
    e.StoreBreakpointData();
    e.LoadBreakpointData(-1, 99);
    EXPECT_EQ(e.m_nFontSize, 14);
    e.LoadBreakpointData(768, 0);
    EXPECT_EQ(e.m_nFontSize, 18);
    EXPECT_EQ(e.m_mapBreakpoints.GetCount(), 2);
    EXPECT_TRUE(e.GetBreakPointCSS(0, 0, 768, 0).IsEmpty());
    EXPECT_TRUE(e.GetBreakPointCSS(1, 2, -1, 3).IsEmpty());
}

TEST(Breakpoints, StoredValuesReadAsTheCLibraryReadsNumbers)
{
    struct Case
    {
        const char16_t* stored;
        int size;
    };
    const Case cases[] = {{u"20|x", 20}, {u"abc", 0}, {u"16|", 16}, {u" 12", 12}, {u"", 0}, {u"-3", -3}};
    for (const Case& c : cases)
    {
        CMarvaneExtension e;
        e.m_mapBreakpoints.SetAt(u"480", c.stored);
        e.LoadBreakpointData(480, 0);
        EXPECT_EQ(e.m_nFontSize, c.size) << CString(c.stored).ToUtf8();
        EXPECT_EQ(e.m_nBreakpoint, 480);
    }
    // The key is compared as text: "0768" is not 768.
    CMarvaneExtension e;
    e.m_mapBreakpoints.SetAt(u"0768", u"30");
    e.LoadBreakpointData(768, 0);
    EXPECT_EQ(e.m_nFontSize, 14);
}

TEST(PublishSubFolder, ExtensionOfTheFinalComponentSelectsTheFolder)
{
    const struct
    {
        const char16_t* fileName;
        const char16_t* folder;
    } cases[] = {
        {u"x.js", u"scripts"},     {u"x.JS", u"scripts"},
        {u"X.Css", u"styles"},     {u"kalo-calendar.min.js", u"scripts"},
        {u"a/b/c.css", u"styles"}, {u"dir.js/file", u""},
        {u"noextension", u""},     {u"", u""},
        {u"x.png", u""},           {u"x.j", u""},
        {u"x.jsx", u""},           {u"archive.tar.JS", u"scripts"},
    };
    for (const auto& c : cases)
    {
        CMarvaneExtension e;
        HandOver(e, {u"JS|Scripts", u"css|STYLES|x", u"txt|texts"});
        EXPECT_EQ(e.GetPublishSubFolder(c.fileName), c.folder) << CString(c.fileName).ToUtf8();
    }
}

TEST(PublishSubFolder, EntriesAreStoredBackInLowerCase)
{
    CMarvaneExtension e;
    HandOver(e, {u"JS|Scripts", u"CSS|Styles|Extra", u"PNG|Ümages"});
    EXPECT_EQ(e.GetPublishSubFolder(u"x.css"), u"styles");
    EXPECT_EQ(e.m_arrPublishFolders, Array({u"js|scripts", u"css|styles|extra", u"png|ümages"}));

    // A name without an extension looks at no entry.
    HandOver(e, {u"JS|Scripts"});
    EXPECT_EQ(e.GetPublishSubFolder(u"README"), u"");
    EXPECT_EQ(e.m_arrPublishFolders, Array({u"JS|Scripts"}));
}

TEST(PrepareImagesFolder, CreatesTheFolderAndReturnsTheSubFolder)
{
    const ScratchFolder dir;
    CMarvaneExtension e;
    HandOver(e, {u"js|Scripts/Lib"});
    EXPECT_EQ(e.PrepareImagesFolder(CString::FromUtf8(dir / "site/"), u"x.js"), u"scripts/lib/");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "site/scripts/lib"));
    EXPECT_EQ(e.PrepareImagesFolder(CString::FromUtf8(dir / "other/"), u"x.css"), u"");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "other"));
}
