#include "core/extension.h"
#include "output/markup.h"

#include "tests/support/string-arrays.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

TEST(Markup, ElementIsTheWidgetsPlaceholder)
{
    EXPECT_EQ(CalendarHtml(), u"<div id=\"$ID$\"></div>");
}

TEST(Markup, HeadIncludesFollowThePublishFolders)
{
    const struct
    {
        const char* what;
        std::initializer_list<const char16_t*> folders;
        const char16_t* css;
        const char16_t* script;
    } cases[] = {
        {"no table", {}, u"kalo-calendar.min.css", u"kalo-calendar.min.js"},
        {"both types, any case",
         {u"CSS|Styles", u"js|scripts"},
         u"styles/kalo-calendar.min.css",
         u"scripts/kalo-calendar.min.js"},
        {"later entry wins",
         {u"js|first", u"png|images", u"JS|second"},
         u"kalo-calendar.min.css",
         u"second/kalo-calendar.min.js"},
        {"further fields ignored",
         {u"css|look|extra|more"},
         u"look/kalo-calendar.min.css",
         u"kalo-calendar.min.js"},
        {"entry without a folder", {u"js|scripts", u"js"}, u"kalo-calendar.min.css", u"kalo-calendar.min.js"},
        {"nested folder", {u"js|assets/js"}, u"kalo-calendar.min.css", u"assets/js/kalo-calendar.min.js"},
        {"other types only",
         {u"png|images", u"jsx|react"},
         u"kalo-calendar.min.css",
         u"kalo-calendar.min.js"},
    };
    for (const auto& c : cases)
    {
        CMarvaneExtension e;
        HandOver(e, c.folders);
        const CString expected = CString(u"<link href=\"") + c.css +
                                 u"\" rel=\"stylesheet\" type=\"text/css\">\r\n"
                                 u"<script type=\"text/javascript\" src=\"" +
                                 c.script + u"\"></script>\r\n";
        EXPECT_EQ(HeaderHtml(e), expected) << c.what;
    }
}

TEST(Markup, HeadIncludesWithoutTableAreTheBareNames)
{
    CMarvaneExtension e;
    EXPECT_EQ(HeaderHtml(e), u"<link href=\"kalo-calendar.min.css\" rel=\"stylesheet\" type=\"text/css\">\r\n"
                             u"<script type=\"text/javascript\" src=\"kalo-calendar.min.js\"></script>\r\n");
}

// The script follows the widget when an event the page carries from the start repeats: one of the
// calendar's own, or of its local file read now (the Access table's in the ODBC tests).
TEST(Markup, TheRecurrenceScriptFollowsTheWidgetWhenAnEventOfThePageRepeats)
{
    std::string folder = (std::filesystem::temp_directory_path() / "kalo-markup-XXXXXX").string();
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    const std::filesystem::path root = folder;
    std::ofstream(root / "series.csv")
        << "Party;2027-01-09\nTraining;2027-01-05;18:00;;20:00;;;FREQ=WEEKLY;BYDAY=TU\n";
    std::ofstream(root / "plain.csv") << "Party;2027-01-09;;;;;;;2027-01-12\n";
    const CString plain =
        u"<link href=\"kalo-calendar.min.css\" rel=\"stylesheet\" type=\"text/css\">\r\n"
        u"<script type=\"text/javascript\" src=\"scripts/kalo-calendar.min.js\"></script>\r\n";
    const CString repeating = plain + u"<script type=\"text/javascript\" "
                                      u"src=\"scripts/kalo-calendar-recurrence.min.js\"></script>\r\n";
    const struct
    {
        const char* what;
        int source;
        std::initializer_list<const char16_t*> events;
        const CString& header;
        const char* file = ""; // the local CSV file, in the temporary folder
    } cases[] = {
        {"one of the own events repeats",
         kSourceNone,
         {u"Party|2027-01-09||||#111111|", u"Training|2027-01-05|18:00||20:00|||FREQ=WEEKLY;BYDAY=TU|"},
         repeating},
        {"none repeats", kSourceNone, {u"Party|2027-01-09||||#111111|"}, plain},
        {"excluded dates alone", kSourceNone, {u"Dates|2027-01-05|||||||2027-01-12"}, plain},
        {"no events", kSourceNone, {}, plain},
        // The widget loads the script itself when a feed's event repeats.
        {"the own list is not shown", kSourceJson, {u"Training|2027-01-05||||||FREQ=WEEKLY|"}, plain},
        {"a local file's event repeats", kSourceCsvLocal, {}, repeating, "series.csv"},
        {"no event of a local file repeats",
         kSourceCsvLocal,
         {u"Training|2027-01-05||||||FREQ=WEEKLY|"},
         plain,
         "plain.csv"},
        {"a local file that is missing", kSourceCsvLocal, {}, plain, "missing.csv"},
    };
    for (const auto& c : cases)
    {
        CMarvaneExtension e;
        HandOver(e, {u"js|scripts"});
        e.m_nDataSource = c.source;
        e.m_arrEvents = Array(c.events);
        e.m_strSeparator = u";";
        e.m_strFileName = CString::FromUtf8((root / c.file).string());
        EXPECT_EQ(HeaderHtml(e), c.header) << c.what;
    }
    std::filesystem::remove_all(root);
}

TEST(IncludeResource, AddsJQueryOnceAtTheEnd)
{
    CMarvaneExtension e;
    CStringArray list = Array({u"menu.js", u"JQUERY-1.12.4.MIN.JS"});
    AddPageScripts(list);
    AddPageScripts(list);
    EXPECT_EQ(list, Array({u"menu.js", u"JQUERY-1.12.4.MIN.JS", u"jquery-1.12.4.min.js"}));

    CStringArray present = Array({u"jquery-1.12.4.min.js", u"menu.js"});
    AddPageScripts(present);
    EXPECT_EQ(present, Array({u"jquery-1.12.4.min.js", u"menu.js"}));
}

TEST(IncludeFonts, AddsTheFamilyWhenNoEntryEqualsIt)
{
    const struct
    {
        const char16_t* family;
        std::initializer_list<const char16_t*> before;
        std::initializer_list<const char16_t*> after;
    } cases[] = {
        {u"Arial", {u"Arial"}, {u"Arial"}},
        {u"Arial", {}, {u"Arial"}},
        {u"Arial", {u"arial", u"Verdana"}, {u"arial", u"Verdana", u"Arial"}},
        {u"", {u"Arial"}, {u"Arial", u""}},
        {u"", {u""}, {u""}},
    };
    for (const auto& c : cases)
    {
        CMarvaneExtension e;
        e.m_strFontFamily = c.family;
        CStringArray list = Array(c.before);
        AddPageFonts(e, list);
        EXPECT_EQ(list, Array(c.after)) << CString(c.family).ToUtf8();
    }
}
