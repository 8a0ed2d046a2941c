// The subcommands of the built kalo-host, run as a user runs them.
#include "host-test-support.h"

#include <QImage>

#include <gtest/gtest.h>

#include <ctime>

namespace
{
std::string YearMonth()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::snprintf(text, sizeof text, "%d-%02d", local.tm_year + 1900, local.tm_mon + 1);
    return text;
}

// `show` of a new calendar, with the sample events in the month `ym`.
std::string DefaultShow(const std::string& ym)
{
    return "m_rect = 0,0,800,600\n"
           "m_nID = 1\n"
           "m_nDataSource = 5\n"
           "m_strFileName = \n"
           "m_strSeparator = ;\n"
           "m_strMySQLDatabase = \n"
           "m_strMySQLPassword = \n"
           "m_strMySQLServer = \n"
           "m_strMySQLTable = \n"
           "m_strMySQLUsername = \n"
           "m_strURL = \n"
           "m_nFontSize = 14\n"
           "m_strFontFamily = Arial\n"
           "m_strLanguage = en\n"
           "m_clrBorder = #EBEBEB\n"
           "m_nHeaderFontStyle = 0\n"
           "m_nHeaderFontSize = 22\n"
           "m_nReserved = 0\n"
           "m_nBorderWidth = 1\n"
           "m_nBorderRadius = 0\n"
           "m_bShadows = 1\n"
           "m_strTable = \n"
           "m_strReserved = \n"
           "m_strMySQLFilter = \n"
           "m_nDisplayMode = 1\n"
           "m_bEventListToggler = 1\n"
           "m_bSidebarToggler = 1\n"
           "m_bEventDisplayDefault = 1\n"
           "m_bSidebarDisplayDefault = 1\n"
           "m_bTodayHighlight = 0\n"
           "m_nWeekStart = 0\n"
           "m_clrBackground = #FFFFFF\n"
           "m_clrAccent = #8773C1\n"
           "m_clrAccentText = #FFFFFF\n"
           "m_clrAccentHover = #A692E0\n"
           "m_clrEvents = #FBFBFB\n"
           "m_clrDayHover = #DADADA\n"
           "m_clrDayBorder = #EBEBEB\n"
           "m_clrDayEventText = #FFFFFF\n"
           "m_clrTodayText = #FFFFFF\n"
           "m_clrTodayBackground = #EA6565\n"
           "m_clrText = #5A5A5A\n"
           "m_arrEvents[0] = All Day Event|" +
           ym +
           "-01||||#3788d8\n"
           "m_arrEvents[1] = Long Event|" +
           ym + "-07||" + ym +
           "-10||#3788d8\n"
           "m_arrEvents[2] = Conference|" +
           ym + "-11||" + ym +
           "-13||#3788d8\n"
           "m_arrEvents[3] = Meeting|" +
           ym + "-12|10:30:00|" + ym +
           "-12|12:30:00|#3788d8\n"
           "m_arrEvents[4] = Lunch|" +
           ym +
           "-12|12:00:00|||#3788d8\n"
           "m_arrEvents[5] = Meeting|" +
           ym +
           "-12|14:30:00|||#3788d8\n"
           "m_arrEvents[6] = Happy Hour|" +
           ym +
           "-12|17:30:00|||#3788d8\n"
           "m_arrEvents[7] = Dinner|" +
           ym +
           "-12|20:00:00|||#3788d8\n"
           "m_arrEvents[8] = Birthday Party|" +
           ym +
           "-13|07:00:00|||#3788d8\n"
           "m_arrEvents[9] = Click for Google|" +
           ym +
           "-28||||#3788d8|https://www.google.com/\n"
           "m_mapBreakpoints[-1] = 14\n";
}

// The lines of `text` that start with `prefix`.
std::string LinesStartingWith(const std::string& text, const std::string& prefix)
{
    std::string found;
    size_t start = 0;
    while (start < text.size())
    {
        const size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end - start + 1);
        if (line.starts_with(prefix))
            found += line;
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return found;
}

class HostCliTest : public ::testing::Test
{
protected:
    void MakeProject(const std::string& path)
    {
        const HostRun run = RunHost({"new", path});
        ASSERT_EQ(run.status, 0) << run.err;
    }

    std::string Show(const std::string& path, const std::vector<std::string>& more = {})
    {
        std::vector<std::string> args{"show", path};
        args.insert(args.end(), more.begin(), more.end());
        const HostRun run = RunHost(args);
        EXPECT_EQ(run.status, 0) << run.err;
        return run.out;
    }

    ScratchFolder dir;
};

TEST_F(HostCliTest, NewProjectShowsEveryDefault)
{
    // A month change between making and showing the project would move the sample dates.
    const std::string before = YearMonth();
    MakeProject(dir / "p.kalo");
    const std::string shown = Show(dir / "p.kalo");
    if (YearMonth() == before)
    {
        EXPECT_EQ(shown, DefaultShow(before));
    }
}

TEST_F(HostCliTest, SetChangesMembersAndShowReadsThemBack)
{
    const std::string p = dir / "p.kalo";
    MakeProject(p);
    WriteBytes(dir / "events.txt", "Caf\xC3\xA9 opening|2024-05-01|09:00|||#FF0000|\r\n\r\n"
                                   "Mary's party|2024-05-02||||| \n"
                                   "Last|2024-05-03");
    struct Case
    {
        std::string assignment;
        std::string shown; // the lines of show that the change must give
    };
    const std::vector<Case> cases = {
        {"m_nDataSource=0", "m_nDataSource = 0\n"},
        {"m_nFontSize=9", "m_nFontSize = 9\n"},
        {"m_nFontSize=160", "m_nFontSize = 160\n"},
        {"m_nBorderWidth=0", "m_nBorderWidth = 0\n"},
        {"m_nBorderRadius=99", "m_nBorderRadius = 99\n"},
        // show's escapes read back: a tab, a backslash, and a backslash that escapes nothing.
        {"m_strSeparator=\\x09", "m_strSeparator = \\x09\n"},
        {"m_strTable=a\\\\b\\c", "m_strTable = a\\\\b\\\\c\n"},
        {"m_bShadows=0", "m_bShadows = 0\n"},
        {"m_clrAccent=#1a2B3c", "m_clrAccent = #1A2B3C\n"},
        {"m_clrText=0x01020304", "m_clrText = 0x01020304\n"},
        {"m_strFileName=/data/my events.csv", "m_strFileName = /data/my events.csv\n"},
        {"m_strLanguage=\xC3\xB1"
         "e",
         "m_strLanguage = \xC3\xB1"
         "e\n"},
        {"m_strMySQLFilter=a=b", "m_strMySQLFilter = a=b\n"},
        {"m_strURL=", "m_strURL = \n"},
        {"m_rect=10,20,310,420", "m_rect = 10,20,310,420\n"},
        {"m_arrEvents=@" + (dir / "events.txt"),
         "m_arrEvents[0] = Caf\xC3\xA9 opening|2024-05-01|09:00|||#FF0000|\n"
         "m_arrEvents[1] = Mary's party|2024-05-02||||| \n"
         "m_arrEvents[2] = Last|2024-05-03\n"},
        {"m_arrEvents[3]=Added|2024-06-01", "m_arrEvents[3] = Added|2024-06-01\n"},
        {"m_arrEvents[0]=First|2024-06-02", "m_arrEvents[0] = First|2024-06-02\n"},
        {"m_mapBreakpoints[768]=18", "m_mapBreakpoints[768] = 18\n"},
    };
    for (const Case& c : cases)
    {
        const HostRun run = RunHost({"set", p, c.assignment});
        ASSERT_EQ(run.status, 0) << c.assignment << ": " << run.err;
        EXPECT_EQ(run.err, "");
        const std::string name = c.assignment.substr(0, c.assignment.find_first_of("=["));
        const std::string shown = Show(p);
        const std::string lines =
            LinesStartingWith(shown, name + (c.shown.find('[') != std::string::npos ? "[" : " "));
        if (name == "m_arrEvents" || name == "m_mapBreakpoints")
            EXPECT_NE(lines.find(c.shown), std::string::npos) << c.assignment << "\n" << lines;
        else
            EXPECT_EQ(lines, c.shown) << c.assignment;
    }
    // The map keeps the entry for -1; an empty value removes another; several changes at once.
    ASSERT_EQ(RunHost({"set", p, "m_mapBreakpoints[768]=", "m_arrEvents=", "m_nWeekStart=1"}).status, 0);
    const std::string shown = Show(p);
    EXPECT_EQ(LinesStartingWith(shown, "m_mapBreakpoints"), "m_mapBreakpoints[-1] = 14\n");
    EXPECT_EQ(LinesStartingWith(shown, "m_arrEvents"), "");
    EXPECT_EQ(LinesStartingWith(shown, "m_nWeekStart"), "m_nWeekStart = 1\n");
}

TEST_F(HostCliTest, CalendarsAreChosenByNumber)
{
    const std::string p = dir / "p.kalo";
    MakeProject(p);
    const HostRun add = RunHost({"add", p});
    ASSERT_EQ(add.status, 0) << add.err;
    EXPECT_EQ(add.out, p + ": added calendar 2\n");
    ASSERT_EQ(RunHost({"set", p, "--calendar", "2", "m_nBorderWidth=5"}).status, 0);
    EXPECT_EQ(LinesStartingWith(Show(p, {"--calendar", "2"}), "m_nID "), "m_nID = 2\n");
    EXPECT_EQ(LinesStartingWith(Show(p, {"--calendar=2"}), "m_nBorderWidth"), "m_nBorderWidth = 5\n");
    EXPECT_EQ(LinesStartingWith(Show(p), "m_nBorderWidth"), "m_nBorderWidth = 1\n");
}

TEST_F(HostCliTest, RecordExportAndImportKeepEveryByte)
{
    const std::string p = dir / "p.kalo";
    MakeProject(p);
    ASSERT_EQ(RunHost({"set", p,
                       "m_strMySQLPassword=s\xC3\xA9"
                       "cret",
                       "m_mapBreakpoints[1024]=20|x", "m_strReserved=" + std::string(300, 'r')})
                  .status,
              0);
    ASSERT_EQ(RunHost({"record", "export", p, dir / "a.bin"}).status, 0);
    const HostRun import = RunHost({"record", "import", dir / "a.bin", dir / "q.kalo"});
    ASSERT_EQ(import.status, 0) << import.err;
    ASSERT_EQ(RunHost({"record", "export", dir / "q.kalo", dir / "b.bin"}).status, 0);
    const std::string a = ReadBytes(dir / "a.bin");
    EXPECT_EQ(a, ReadBytes(dir / "b.bin"));
    EXPECT_EQ(a.substr(0, 4), std::string("\x64\0\0\0", 4)); // the record's version, 100
    EXPECT_EQ(Show(p), Show(dir / "q.kalo"));
}

TEST_F(HostCliTest, ShowHidesThePasswordUnlessAskedToRevealIt)
{
    const std::string p = dir / "p.kalo";
    MakeProject(p);
    ASSERT_EQ(RunHost({"set", p, "m_strMySQLPassword=s3cret!"}).status, 0);
    const std::string shown = Show(p);
    EXPECT_EQ(LinesStartingWith(shown, "m_strMySQLPassword"), "m_strMySQLPassword = ********\n");
    EXPECT_EQ(shown.find("s3cret!"), std::string::npos);
    EXPECT_EQ(LinesStartingWith(Show(p, {"--reveal-password"}), "m_strMySQLPassword"),
              "m_strMySQLPassword = s3cret!\n");
}

// Bad input of every kind: one line on standard error, status 2, the project untouched.
TEST_F(HostCliTest, BadInputIsRefusedAndLeavesTheProjectAlone)
{
    const std::string p = dir / "p.kalo";
    MakeProject(p);
    const std::string good = ReadBytes(p);
    WriteBytes(dir / "bad-utf8.txt", "Caf\xE9|2024-01-01\n");
    const std::vector<std::vector<std::string>> cases = {
        {"set", p, "m_nNoSuchMember=1"},
        {"set", p, "m_nFontSize=12pt"},
        {"set", p, "m_nFontSize=99999999999"},
        {"set", p, "m_bShadows=2"},
        {"set", p, "m_nDataSource=6"},
        {"set", p, "m_clrAccent=#12345"},
        {"set", p, "m_clrAccent=red"},
        {"set", p, "m_arrEvents=events.txt"},
        {"set", p, "m_arrEvents=@" + (dir / "missing.txt")},
        {"set", p, "m_arrEvents=@" + (dir / "bad-utf8.txt")},
        {"set", p, "m_arrEvents[11]=x"},
        {"set", p, "m_mapBreakpoints[wide]=18"},
        {"set", p, "m_mapBreakpoints[768]=big"},
        {"set", p, "m_nID[0]=1"},
        {"set", p, "m_rect=0,0,50,50"},
        {"set", p, "m_nFontSize=16", "m_nWeekStart=7"},
        {"set", p, "no-equals-sign"},
        {"set", p},
        {"set", p, "--calendar", "2", "m_nFontSize=16"},
        {"show", p, "--bogus"},
        {"show", p, "--calendar"},
        {"show", p, "--calendar", "1", "--calendar", "1"},
        {"output", p, "everything"},
        {"output", p, "css", "--publish-folder", "js|../outside"},
        {"output", p, "css", "--publish-folder", "nobar"},
        {"output", p, "css", "--breakpoint", "wide"},
        {"output", p, "css", "--site", dir / "missing.xml"},
        {"publish", p, dir / "site", "--publish-folder", "js|/abs"},
        {"preview", p, dir / "x.png", "--size", "0x10"},
        {"preview", p, dir / "x.png", "--size", "wide"},
        {"new", p},
        {"record", "import", dir / "missing.bin", dir / "r.kalo"},
        {"record", "import", p, dir / "r.kalo"},
        {"record", "import", dir / "x.bin", p},
        {"record", "frobnicate"},
        {"frobnicate"},
    };
    WriteBytes(dir / "x.bin", "x");
    for (const auto& args : cases)
    {
        const HostRun run = RunHost(args);
        std::string joined;
        for (const std::string& a : args)
            joined += a + " ";
        EXPECT_EQ(run.status, 2) << joined;
        EXPECT_TRUE(run.err.starts_with("kalo-host")) << joined << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << joined << run.err;
        EXPECT_EQ(ReadBytes(p), good) << joined;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "r.kalo"));
    EXPECT_FALSE(std::filesystem::exists(dir / "site"));
}

TEST_F(HostCliTest, DamagedProjectsAreRefusedAndKept)
{
    const std::string p = dir / "p.kalo";
    MakeProject(p);
    const std::string good = ReadBytes(p);
    const size_t record = good.find("\"record\": \"") + 11;
    struct Case
    {
        std::string bytes;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"", "not a kalo-host project (no JSON object)"},
        {good.substr(0, good.size() / 2), "not a kalo-host project (no JSON object)"},
        {"{\"format\": \"other\"}", "not a kalo-host project (no \"format\": \"kalo-host project\")"},
        {"{\"format\": \"kalo-host project\", \"version\": 2, \"calendars\": []}",
         "a project of an unknown version; this kalo-host reads version 1"},
        {"{\"format\": \"kalo-host project\", \"version\": 1, \"calendars\": []}",
         "the project holds no calendars"},
        // The record cut after its version and id.
        {good.substr(0, record) + "ZAAAAAEAAAA=" + good.substr(good.find('"', record)),
         "calendar 1: the record ends early in m_nDataSource"},
        {good.substr(0, record) + "!!" + good.substr(record), "calendar 1: the record is not base64 text"},
    };
    for (const Case& c : cases)
    {
        WriteBytes(p, c.bytes);
        for (const std::vector<std::string>& args : {std::vector<std::string>{"show", p},
                                                     {"set", p, "m_nFontSize=16"},
                                                     {"add", p},
                                                     {"publish", p, dir / "out"}})
        {
            const HostRun run = RunHost(args);
            EXPECT_EQ(run.status, 2) << args[0] << " " << c.message;
            EXPECT_EQ(run.err, "kalo-host " + args[0] + ": " + p + ": " + c.message + "\n");
            EXPECT_EQ(ReadBytes(p), c.bytes);
        }
    }
    EXPECT_EQ(RunHost({"show", dir / "missing.kalo"}).err,
              "kalo-host show: project " + (dir / "missing.kalo") +
                  " cannot be read: No such file or directory\n");
}

TEST_F(HostCliTest, OutputPrintsWhatEachOperationReturns)
{
    const std::string p = dir / "p.kalo";
    MakeProject(p);
    ASSERT_EQ(RunHost({"set", p, "m_mapBreakpoints[768]=18"}).status, 0);
    WriteBytes(dir / "site.xml", "<site><page name=\"Home\" url=\"index.html\"></page></site>");
    struct Case
    {
        std::vector<std::string> args;
        std::string out;
    };
    const std::vector<Case> cases = {
        {{"html"}, "<div id=\"$ID$\"></div>"},
        {{"header"},
         "<link href=\"kalo-calendar.min.css\" rel=\"stylesheet\" type=\"text/css\">\r\n"
         "<script type=\"text/javascript\" src=\"kalo-calendar.min.js\"></script>\r\n"},
        {{"header", "--publish-folder", "CSS|Styles", "--publish-folder", "js|old",
          "--publish-folder=js|scripts"},
         "<link href=\"styles/kalo-calendar.min.css\" rel=\"stylesheet\" type=\"text/css\">\r\n"
         "<script type=\"text/javascript\" src=\"scripts/kalo-calendar.min.js\"></script>\r\n"},
        {{"resources"}, "jquery-1.12.4.min.js\n"},
        {{"fonts"}, "Arial\n"},
        {{"breakpoint-css", "--breakpoint", "768"}, ""},
        {{"html", "--site", dir / "site.xml"}, "<div id=\"$ID$\"></div>"},
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> args{"output", p};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const HostRun run = RunHost(args);
        EXPECT_EQ(run.status, 0) << c.args[0] << run.err;
        EXPECT_EQ(run.out, c.out) << c.args[0];
    }
    // The breakpoint selects its stored font size (18 points are 24 pixels) before the call.
    const std::string css = RunHost({"output", p, "css"}).out;
    const std::string wide = RunHost({"output", p, "css", "--breakpoint", "768"}).out;
    EXPECT_TRUE(css.starts_with("#$ID$\r\n{\r\n")) << css;
    EXPECT_NE(css.find("   font-size: 19px;\r\n"), std::string::npos);
    EXPECT_NE(wide.find("   font-size: 24px;\r\n"), std::string::npos);
    const std::string script = RunHost({"output", p, "script"}).out;
    EXPECT_TRUE(script.starts_with("   var events = [\r\n   {\r\n      id: 1,\r\n")) << script;
    EXPECT_TRUE(script.ends_with("   });\r\n")) << script;
}

TEST_F(HostCliTest, PublishWritesAPageForEveryCalendar)
{
    const std::string p = dir / "p.kalo";
    MakeProject(p);
    ASSERT_EQ(RunHost({"add", p}).status, 0);
    ASSERT_EQ(RunHost({"set", p, "--calendar", "2", "m_nDisplayMode=0", "m_rect=0,0,640,480"}).status, 0);
    const std::string out = dir / "site";
    const HostRun run = RunHost({"publish", p, out});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.out.starts_with("Published 2 calendars to " + out + "/index.html\n")) << run.out;
    const std::string page = ReadBytes(out + "/index.html");
    EXPECT_TRUE(page.starts_with("<!DOCTYPE html>\r\n<html lang=\"en\">\r\n<head>\r\n")) << page;
    EXPECT_NE(page.find("<div id=\"KaloCalendar1_container\">\r\n"), std::string::npos);
    EXPECT_NE(page.find("#KaloCalendar2_container\r\n{\r\n   width: 640px;\r\n"), std::string::npos) << page;
    EXPECT_NE(page.find("<script type=\"text/javascript\">\r\n$(document).ready(function()\r\n{\r\n"),
              std::string::npos);
    EXPECT_TRUE(page.ends_with("});\r\n</script>\r\n</body>\r\n</html>\r\n"));
    EXPECT_EQ(page.find("$ID$"), std::string::npos);
    // jQuery before the widget, the shared head lines once, each calendar's own texts.
    const size_t jquery =
        page.find("<script type=\"text/javascript\" src=\"jquery-1.12.4.min.js\"></script>\r\n");
    const size_t widget =
        page.find("<script type=\"text/javascript\" src=\"kalo-calendar.min.js\"></script>\r\n");
    EXPECT_LT(jquery, widget);
    EXPECT_EQ(page.find("kalo-calendar.min.js", page.find('\n', widget)), std::string::npos);
    for (const std::string element : {"KaloCalendar1", "KaloCalendar2"})
    {
        EXPECT_NE(page.find("<div id=\"" + element + "\"></div>\r\n"), std::string::npos) << element;
        EXPECT_NE(page.find("#" + element + "\r\n{\r\n   border: 1px solid #EBEBEB;"), std::string::npos)
            << element;
        EXPECT_NE(page.find("   $('#" + element + "').kaloCalendar({\r\n"), std::string::npos) << element;
    }
    EXPECT_EQ(ReadBytes(out + "/jquery-1.12.4.min.js"),
              ReadBytes(KALO_SOURCE_DIR "/node_modules/jquery/dist/jquery.min.js"));

    // An online source needs the server: the page becomes index.php and replaces index.html.
    ASSERT_EQ(RunHost({"set", p, "--calendar", "2", "m_nDataSource=4", "m_strURL=https://example.com/e.json"})
                  .status,
              0);
    const HostRun php = RunHost({"publish", p, out});
    ASSERT_EQ(php.status, 0) << php.err;
    EXPECT_NE(php.out.find("php -S 127.0.0.1:8000 -t " + out + "\n"), std::string::npos) << php.out;
    EXPECT_TRUE(std::filesystem::exists(out + "/index.php"));
    EXPECT_FALSE(std::filesystem::exists(out + "/index.html"));
}

TEST_F(HostCliTest, PublishPlacesSharedFilesFontsAndAssets)
{
    const std::string p = dir / "p.kalo";
    MakeProject(p);
    WriteBytes(dir / "events.csv", "Party;2024-05-01;;;;#FF0000;\n");
    ASSERT_EQ(RunHost({"set", p, "m_strFontFamily=Open Sans", "m_nDataSource=0",
                       "m_strFileName=" + (dir / "events.csv")})
                  .status,
              0);
    const std::string out = dir / "site";
    const HostRun run =
        RunHost({"publish", p, out, "--publish-folder", "JS|Assets/Scripts", "--publish-folder", "csv|data"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string page = ReadBytes(out + "/index.html");
    EXPECT_NE(
        page.find("<script type=\"text/javascript\" src=\"assets/scripts/jquery-1.12.4.min.js\"></script>"),
        std::string::npos)
        << page;
    EXPECT_TRUE(std::filesystem::exists(out + "/assets/scripts/jquery-1.12.4.min.js"));
    // The widget's files go where the head includes point (CopyFiles), beside jQuery.
    EXPECT_TRUE(std::filesystem::exists(out + "/assets/scripts/kalo-calendar.min.js"));
    EXPECT_TRUE(std::filesystem::exists(out + "/kalo-calendar.min.css"));
    EXPECT_NE(
        page.find("<link href=\"https://fonts.googleapis.com/css?family=Open+Sans\" rel=\"stylesheet\""),
        std::string::npos);
    EXPECT_EQ(ReadBytes(out + "/data/events.csv"), ReadBytes(dir / "events.csv"));

    // Without the jQuery file there is no page to publish.
    const HostRun missing = RunHost({"publish", p, dir / "other", "--jquery", dir / "none.js"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_TRUE(missing.err.starts_with("kalo-host publish: jQuery is not at " + (dir / "none.js")))
        << missing.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "other/index.html"));
}

TEST_F(HostCliTest, PreviewPaintsTheFrameAndLabel)
{
    const std::string p = dir / "p.kalo";
    MakeProject(p);
    ASSERT_EQ(RunHost({"set", p, "m_clrBorder=#FF0000", "m_clrText=#0000FF"}).status, 0);
    const HostRun run = RunHost({"preview", p, dir / "p.png", "--size", "240x120"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    QImage image;
    ASSERT_TRUE(image.load(QString::fromStdString(dir / "p.png"), "PNG"));
    ASSERT_EQ(image.size(), QSize(240, 120));
    for (const QPoint corner :
         {QPoint(0, 0), QPoint(239, 0), QPoint(0, 119), QPoint(239, 119), QPoint(120, 0)})
        EXPECT_EQ(image.pixel(corner), qRgb(0xFF, 0, 0)) << corner.x() << "," << corner.y();
    EXPECT_EQ(image.pixel(5, 5), qRgb(0xFF, 0xFF, 0xFF));
    int label = 0;
    for (int x = 1; x < 239; ++x)
        for (int y = 40; y < 80; ++y)
            if (qBlue(image.pixel(x, y)) > 0xC0 && qRed(image.pixel(x, y)) < 0x80)
                ++label;
    EXPECT_GT(label, 20); // the blue label in the middle

    // Without --size the picture has the calendar's size on the page.
    ASSERT_EQ(RunHost({"preview", p, dir / "q.png"}).status, 0);
    ASSERT_TRUE(image.load(QString::fromStdString(dir / "q.png"), "PNG"));
    EXPECT_EQ(image.size(), QSize(800, 600));
}

TEST_F(HostCliTest, InfoDescribesTheModule)
{
    const HostRun run = RunHost({"info", "--bitmap", dir / "t.png"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(
        run.out,
        "Toolbar text: Kalo Calendar\nDescription: Simple Modern-looking Event Calendar\nVersion: 10\n");
    QImage image;
    ASSERT_TRUE(image.load(QString::fromStdString(dir / "t.png"), "PNG"));
    EXPECT_EQ(image.size(), QSize(16, 16));
}

TEST_F(HostCliTest, EveryCommandHasHelp)
{
    for (const char* command : {"new", "add", "list", "remove", "move", "show", "set", "output", "publish",
                                "preview", "record", "info"})
    {
        const HostRun run = RunHost({command, "--help"});
        EXPECT_EQ(run.status, 0) << command;
        EXPECT_TRUE(run.out.starts_with(std::string("usage: kalo-host ") + command)) << run.out;
    }
    const HostRun overview = RunHost({"--help"});
    EXPECT_EQ(overview.status, 0);
    // Every summary starts in the column after the longest name.
    for (const char* line : {"  publish      write the project's page", "  select-page  choose a page",
                             "  list         list the calendars", "  remove       remove a calendar",
                             "  move         move a calendar"})
        EXPECT_NE(overview.out.find(std::string("\n") + line), std::string::npos) << line << "\n"
                                                                                  << overview.out;
    EXPECT_EQ(RunHost({}).status, 2);
    const HostRun version = RunHost({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "kalo-host " KALO_VERSION "\n");
}
} // namespace

// Commands changing one project at the same time take turns: no change is lost. Without the
// lock nearly every round loses one of the two changes, so fifty rounds cannot pass by luck.
TEST(HostCliConcurrency, ConcurrentChangesAreAllKept)
{
    const ScratchFolder dir;
    const std::string p = dir / "p.kalo";
    ASSERT_EQ(RunHost({"new", p}).status, 0);
    for (int round = 0; round < 50; ++round)
    {
        const std::string size = std::to_string(6 + round);
        const std::string width = std::to_string(round % 99);
        const std::vector<HostRun> runs =
            RunHostsTogether({{"set", p, "m_nFontSize=" + size}, {"set", p, "m_nBorderWidth=" + width}});
        for (const HostRun& run : runs)
            ASSERT_EQ(run.status, 0) << run.err;
        const std::string shown = RunHost({"show", p}).out;
        ASSERT_NE(shown.find("\nm_nFontSize = " + size + "\n"), std::string::npos) << "round " << round;
        ASSERT_NE(shown.find("\nm_nBorderWidth = " + width + "\n"), std::string::npos) << "round " << round;
    }

    // Forty calendars added at once: all of them are there, each with its own m_nID.
    const std::vector<HostRun> adds = RunHostsTogether(std::vector<std::vector<std::string>>(40, {"add", p}));
    for (const HostRun& run : adds)
        ASSERT_EQ(run.status, 0) << run.err;
    const std::string listed = RunHost({"list", p}).out;
    EXPECT_EQ(std::count(listed.begin(), listed.end(), '\n'), 41) << listed;
    for (int id = 1; id <= 41; ++id)
        EXPECT_NE(listed.find(": m_nID " + std::to_string(id) + ","), std::string::npos) << id << "\n"
                                                                                         << listed;
}

// Publishes into one folder at the same time take turns: each round ends with one whole page,
// whichever came last. Without the folder lock the two remove each other's page within a few
// rounds.
TEST(HostCliConcurrency, ConcurrentPublishesLeaveOneWholePage)
{
    const ScratchFolder dir;
    const std::string html = dir / "html.kalo";
    const std::string php = dir / "php.kalo";
    ASSERT_EQ(RunHost({"new", html}).status, 0);
    ASSERT_EQ(RunHost({"new", php}).status, 0);
    ASSERT_EQ(RunHost({"set", php, "m_nDataSource=4", "m_strURL=https://example.com/e.json"}).status, 0);
    const std::string out = dir / "site";
    for (int round = 0; round < 40; ++round)
    {
        const std::vector<HostRun> runs = RunHostsTogether({{"publish", html, out}, {"publish", php, out}});
        for (const HostRun& run : runs)
            ASSERT_EQ(run.status, 0) << run.err;
        const bool hasHtml = std::filesystem::exists(out + "/index.html");
        const bool hasPhp = std::filesystem::exists(out + "/index.php");
        ASSERT_NE(hasHtml, hasPhp) << "round " << round << ": index.html " << hasHtml << ", index.php "
                                   << hasPhp;
        EXPECT_TRUE(ReadBytes(out + (hasHtml ? "/index.html" : "/index.php")).ends_with("</html>\r\n"));
    }
    size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(out))
        entries += entry.is_regular_file() ? 1U : 0U;
    EXPECT_EQ(entries, 4u); // the page, jQuery and the widget's two files; no temporary left
}
