// The subcommands of the built kalo-host, run as a user runs them.
#include "tests/support/host-test-support.h"

#include <QByteArray>
#include <QImage>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>

namespace
{
// Local time as year and month. tm_year counts from 1900 and tm_mon from 0, so 125 and 2 become
// "2025-03".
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
    // The tests compare this text as a whole, so the order of the members and the spacing count as
    // well as the values. An event line holds name, start date, start time, end date, end time,
    // colour and link, separated by bars; empty fields in the middle keep their bars. Only the
    // event dates depend on the month.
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
    // Collects the matching lines in their order, each with its line end, so a test can compare
    // several lines with one literal. No match gives an empty string.
    std::string found;
    size_t start = 0;
    while (start < text.size())
    {
        const size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end - start + 1);
        if (line.starts_with(prefix))
            found += line;
        // When no line end is left, the position moves to the end of the text; npos + 1 would wrap
        // to 0 and start the search over.
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return found;
}

// gtest builds a new fixture object for each test, so each test has a ScratchFolder of its own and
// its projects do not meet those of another test.
class HostCliTest : public ::testing::Test
{
protected:
    // ASSERT_EQ needs a function that returns void, and on failure it leaves this function only;
    // the calling test goes on.
    void MakeProject(const std::string& path)
    {
        const HostRun run = RunHost({"new", path});
        ASSERT_EQ(run.status, 0) << run.err;
    }

    // Uses EXPECT_EQ because the function returns a value, which the ASSERT macros do not allow.
    // On failure the caller still gets whatever was printed, and the test is marked as failed.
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
    // The sample events sit in the month the module took as today: the clock's, read before or
    // after, since the run may cross the end of a month.
    const std::string before = YearMonth();
    MakeProject(dir / "p.kalo");
    const std::string after = YearMonth();
    const std::string shown = Show(dir / "p.kalo");
    const std::string marker = "m_arrEvents[0] = All Day Event|";
    const size_t at = shown.find(marker);
    ASSERT_NE(at, std::string::npos) << shown;
    // The month is cut from the output itself, with the length of "2025-03", seven characters.
    // Once it is known to be one of the two clock readings, the whole output can be compared with
    // a text built for that month.
    const std::string month = shown.substr(at + marker.size(), before.size());
    EXPECT_TRUE(month == before || month == after) << month;
    EXPECT_EQ(shown, DefaultShow(month));
}

TEST_F(HostCliTest, SetChangesMembersAndShowReadsThemBack)
{
    const std::string p = dir / "p.kalo";
    MakeProject(p);
    // The file mixes CR LF and LF line ends, has a blank line and ends without a line end. Three
    // events must come out of it: the blank line is dropped, the space after the last bar of the
    // second line stays.
    WriteBytes(dir / "events.txt", "Caf\xC3\xA9 opening|2024-05-01|09:00|||#FF0000|\r\n\r\n"
                                   "Mary's party|2024-05-02||||| \n"
                                   "Last|2024-05-03");
    struct Case
    {
        std::string assignment;
        std::string shown; // the lines of show that the change must give
    };
    // The cases run in order on one project and build on each other. The event file leaves three
    // events, so m_arrEvents[3] names the place just after the last and appends, while
    // m_arrEvents[0] replaces the first.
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
        // Cuts the assignment at its first = or [, so "m_arrEvents[3]=Added|2024-06-01" gives the
        // name m_arrEvents.
        const std::string name = c.assignment.substr(0, c.assignment.find_first_of("=["));
        const std::string shown = Show(p);
        // The character after the name belongs to the prefix: a bracket for list members, a space
        // for the others. A member whose name merely begins the same way is therefore not picked
        // up.
        const std::string lines =
            LinesStartingWith(shown, name + (c.shown.find('[') != std::string::npos ? "[" : " "));
        // The two list members may print further entries beside the changed one, so the expected
        // lines are searched for; a plain member must give exactly its one line.
        if (name == "m_arrEvents" || name == "m_mapBreakpoints")
            EXPECT_NE(lines.find(c.shown), std::string::npos) << c.assignment << "\n" << lines;
        else
            EXPECT_EQ(lines, c.shown) << c.assignment;
    }
    // The map keeps the entry for -1; an empty value removes another; several changes at once.
    ASSERT_EQ(RunHost({"set", p, "m_mapBreakpoints[768]=", "m_arrEvents=", "m_nWeekStart=1"}).status, 0);
    // One command carried all three changes, so a single reading has to show them together.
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
    // The option works with its value as a separate word and joined by an equals sign; the two
    // checks use one form each.
    EXPECT_EQ(LinesStartingWith(Show(p, {"--calendar", "2"}), "m_nID "), "m_nID = 2\n");
    EXPECT_EQ(LinesStartingWith(Show(p, {"--calendar=2"}), "m_nBorderWidth"), "m_nBorderWidth = 5\n");
    // Without --calendar the command means calendar 1, which still has the default border of 1
    // although calendar 2 was set to 5.
    EXPECT_EQ(LinesStartingWith(Show(p), "m_nBorderWidth"), "m_nBorderWidth = 1\n");
}

TEST_F(HostCliTest, RecordExportAndImportKeepEveryByte)
{
    const std::string p = dir / "p.kalo";
    MakeProject(p);
    // Values that a careless round trip would damage: a password outside ASCII, a breakpoint entry
    // with text after its number, and a string of 300 characters, more than a one-byte length can
    // count.
    ASSERT_EQ(RunHost({"set", p,
                       "m_strMySQLPassword=s\xC3\xA9"
                       "cret",
                       "m_mapBreakpoints[1024]=20|x", "m_strReserved=" + std::string(300, 'r')})
                  .status,
              0);
    ASSERT_EQ(RunHost({"record", "export", p, dir / "a.bin"}).status, 0);
    const HostRun import = RunHost({"record", "import", dir / "a.bin", dir / "q.kalo"});
    ASSERT_EQ(import.status, 0) << import.err;
    // The second export comes from the imported project, so equal files mean that reading the
    // record and writing it again loses nothing.
    ASSERT_EQ(RunHost({"record", "export", dir / "q.kalo", dir / "b.bin"}).status, 0);
    const std::string a = ReadBytes(dir / "a.bin");
    EXPECT_EQ(a, ReadBytes(dir / "b.bin"));
    // The length 4 is given explicitly because the literal contains zero bytes, at which a string
    // built from a plain pointer would end. The number is stored with its lowest byte first.
    EXPECT_EQ(a.substr(0, 4), std::string("\x64\0\0\0", 4)); // the record's version, 100
    EXPECT_EQ(Show(p), Show(dir / "q.kalo"));
}

TEST_F(HostCliTest, ShowHidesThePasswordUnlessAskedToRevealIt)
{
    const std::string p = dir / "p.kalo";
    MakeProject(p);
    ASSERT_EQ(RunHost({"set", p, "m_strMySQLPassword=s3cret!"}).status, 0);
    const std::string shown = Show(p);
    // The mask has eight asterisks while this password has seven characters, so the output does
    // not show its length.
    EXPECT_EQ(LinesStartingWith(shown, "m_strMySQLPassword"), "m_strMySQLPassword = ********\n");
    // Searches the whole output, so the password must not turn up in another line either.
    EXPECT_EQ(shown.find("s3cret!"), std::string::npos);
    EXPECT_EQ(LinesStartingWith(Show(p, {"--reveal-password"}), "m_strMySQLPassword"),
              "m_strMySQLPassword = s3cret!\n");
}

// Bad input of every kind: one line on standard error, status 2, the project untouched.
TEST_F(HostCliTest, BadInputIsRefusedAndLeavesTheProjectAlone)
{
    const std::string p = dir / "p.kalo";
    MakeProject(p);
    // The bytes of the intact project; after each refused command the file is compared with them.
    const std::string good = ReadBytes(p);
    // A lone E9 byte followed by a bar is not valid UTF-8.
    WriteBytes(dir / "bad-utf8.txt", "Caf\xE9|2024-01-01\n");
    // Some cases are refused for reasons that do not show at once. A new project has events 0 to
    // 9, so index 10 would append and 11 would leave a gap. The pair m_nFontSize=16 and
    // m_nWeekStart=7 has one good and one bad value, and neither may be stored. Calendar 2 does
    // not exist here, and "new" on p meets a file that is already there.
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
    // Must exist before the loop: the import of x.bin into p is then refused although its input
    // file can be opened. Its single byte is also too short for the four-byte version.
    WriteBytes(dir / "x.bin", "x");
    for (const auto& args : cases)
    {
        const HostRun run = RunHost(args);
        std::string joined;
        for (const std::string& a : args)
            joined += a + " ";
        // The arguments are joined only for the failure messages, which would otherwise not tell
        // which case failed.
        EXPECT_EQ(run.status, 2) << joined;
        EXPECT_TRUE(run.err.starts_with("kalo-host")) << joined << run.err;
        // Exactly one line end means one line of message, without a usage text after it.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << joined << run.err;
        EXPECT_EQ(ReadBytes(p), good) << joined;
    }
    // Refused imports and publishes must not leave their target behind, not even an empty one.
    EXPECT_FALSE(std::filesystem::exists(dir / "r.kalo"));
    EXPECT_FALSE(std::filesystem::exists(dir / "site"));
}

TEST_F(HostCliTest, ASeparatorOfSeveralBytesInUtf8IsRefused)
{
    const std::string p = dir / "p.kalo";
    MakeProject(p);
    const std::string good = ReadBytes(p);
    // The first character decides: two bytes followed by a semicolon are refused here, while the
    // loop below accepts a bar followed by such bytes.
    for (const std::string separator : {"\xC2\xA7", "\xC3\xA9;", "\xF0\x9F\x98\x80"})
    {
        const HostRun run = RunHost({"set", p, "m_strSeparator=" + separator});
        EXPECT_EQ(run.status, 2) << separator;
        // The whole message is compared, since it is what tells the user which separators are
        // possible.
        EXPECT_EQ(run.err,
                  "kalo-host set: m_strSeparator must start with one ASCII character, such as ; or , "
                  "or a tab: the web server's CSV reader takes no other\n");
        EXPECT_EQ(ReadBytes(p), good);
    }
    // An empty separator is accepted too, and so is text after a first ASCII character.
    for (const std::string separator : {",", "\t", "|\xC2\xA7", ""})
    {
        ASSERT_EQ(RunHost({"set", p, "m_strSeparator=" + separator}).status, 0) << separator;
        // show writes the tab as the escape \x09, so the expected text is changed for that one
        // case.
        EXPECT_NE(
            Show(p).find("m_strSeparator = " + (separator == "\t" ? std::string("\\x09") : separator) + "\n"),
            std::string::npos);
    }
}

TEST_F(HostCliTest, RecordsWithAMemberOutOfItsRangeAreRefused)
{
    const std::string p = dir / "p.kalo";
    MakeProject(p);
    ASSERT_EQ(RunHost({"record", "export", p, dir / "a.bin"}).status, 0);
    // A stored project in the JSON form; its record text is replaced below by the damaged one.
    const std::string good = ReadBytes(KALO_SOURCE_DIR "/tests/data/projects/version-1.kalo");
    const std::string record = ReadBytes(dir / "a.bin");
    // After the version and m_nID, the record's third number is m_nDataSource.
    for (const auto& [value, shown] :
         {std::pair{std::string("\x06\0\0\0", 4), "6"}, std::pair{std::string("\xFF\xFF\xFF\xFF", 4), "-1"}})
    {
        // Replaces bytes 8 to 11 and keeps the eight before them and the rest. Each number takes
        // four bytes, lowest byte first, so 06 00 00 00 reads as 6 and four FF bytes as -1, one
        // step outside the range 0 to 5 on either side.
        const std::string damaged = record.substr(0, 8) + value + record.substr(12);
        const std::string message =
            "the record's m_nDataSource is " + std::string(shown) + ": expected a number from 0 to 5";
        WriteBytes(dir / "bad.bin", damaged);
        const HostRun import = RunHost({"record", "import", dir / "bad.bin", dir / "r.kalo"});
        EXPECT_EQ(import.status, 2);
        // Only the core of the message is searched for here; the text for a damaged project is
        // compared in full below.
        EXPECT_NE(import.err.find(message), std::string::npos) << import.err;
        EXPECT_FALSE(std::filesystem::exists(dir / "r.kalo"));
        // The same record inside a project of the JSON form.
        const QByteArray base64 =
            QByteArray(damaged.data(), static_cast<qsizetype>(damaged.size())).toBase64();
        // The marker "record": " with its quotes is 11 characters long, so this is the position of
        // the first base64 character. The next quote ends the old record, and the text between the
        // two is replaced.
        const size_t start = good.find("\"record\": \"") + 11;
        WriteBytes(dir / "bad.kalo",
                   good.substr(0, start) + base64.toStdString() + good.substr(good.find('"', start)));
        const HostRun show = RunHost({"show", dir / "bad.kalo"});
        EXPECT_EQ(show.status, 2);
        // The same reason is given as for the import, now with the project's path and the number
        // of the calendar that holds the record.
        EXPECT_EQ(show.err, "kalo-host show: " + (dir / "bad.kalo") + ": calendar 1: " + message + "\n");
    }
}

TEST_F(HostCliTest, DamagedProjectsAreRefusedAndKept)
{
    const std::string p = dir / "p.kalo";
    MakeProject(p);
    const std::string raw = ReadBytes(p);
    // " record " is eight characters long, so this is the position where the record's length
    // begins, written in decimal digits up to the end of the line.
    const size_t length = raw.find(" record ") + 8;
    // Kept as text, because the error message for a cut file must repeat the length the file
    // claims.
    const std::string claimed = raw.substr(length, raw.find('\n', length) - length);
    // The JSON form earlier versions wrote, whose first calendar's rect starts with 0.
    const std::string good = ReadBytes(KALO_SOURCE_DIR "/tests/data/projects/version-1.kalo");
    const size_t record = good.find("\"record\": \"") + 11;
    // The project with the first calendar's left coordinate written as `left`.
    const auto withLeft = [&](const std::string& left)
    { return std::string(good).replace(good.find('0', good.find("\"rect\": [")), 1, left); };
    struct Case
    {
        std::string bytes;
        std::string message;
    };
    // The numbers are chosen to slip through a careless conversion. 4294967296 is 2 to the power
    // 32, which cut to 32 bits would become a harmless 0; -2147483649 is one below the smallest
    // 32-bit value. The length 18446744073709551615 is the largest 64-bit number, so adding an
    // offset to it would wrap round to a small one.
    const std::vector<Case> cases = {
        {"", "not a kalo-host project (no JSON object)"},
        {good.substr(0, good.size() / 2), "not a kalo-host project (no JSON object)"},
        {"{\"format\": \"other\"}", "not a kalo-host project (no \"format\": \"kalo-host project\")"},
        {"{\"format\": \"kalo-host project\", \"version\": 2, \"calendars\": []}",
         "a project of an unknown version; this kalo-host reads versions 1 and 2"},
        {"{\"format\": \"kalo-host project\", \"version\": 1, \"calendars\": []}",
         "the project holds no calendars"},
        // The record cut after its version and id.
        {good.substr(0, record) + "ZAAAAAEAAAA=" + good.substr(good.find('"', record)),
         "calendar 1: the record ends early in m_nDataSource"},
        {good.substr(0, record) + "!!" + good.substr(record), "calendar 1: the record is not base64 text"},
        // Cut inside the version field itself.
        {good.substr(0, record) + "ZAA=" + good.substr(good.find('"', record)),
         "calendar 1: the record ends early in its version"},
        // Coordinates beyond 32 bits, or not whole, are refused before any conversion.
        {withLeft("4294967296"), "calendar 1: rect must hold four whole numbers"},
        {withLeft("-2147483649"), "calendar 1: rect must hold four whole numbers"},
        {withLeft("1e300"), "calendar 1: rect must hold four whole numbers"},
        {withLeft("0.5"), "calendar 1: rect must hold four whole numbers"},
        // The form this kalo-host writes, cut inside its record, and claiming a record longer
        // than any file.
        {raw.substr(0, raw.size() - 3),
         "calendar 1: the file ends inside its record of " + claimed + " bytes"},
        {raw.substr(0, length) + "18446744073709551615" + raw.substr(length + claimed.size()),
         "calendar 1: the file ends inside its record of 18446744073709551615 bytes"},
    };
    for (const Case& c : cases)
    {
        // The project is overwritten for each case, so a case does not depend on the one before
        // it.
        WriteBytes(p, c.bytes);
        // Commands that only read are tried beside set and add, which rewrite the project after a
        // successful read. All four must give the same reason under their own name.
        for (const std::vector<std::string>& args : {std::vector<std::string>{"show", p},
                                                     {"set", p, "m_nFontSize=16"},
                                                     {"add", p},
                                                     {"publish", p, dir / "out"}})
        {
            const HostRun run = RunHost(args);
            EXPECT_EQ(run.status, 2) << args[0] << " " << c.message;
            EXPECT_EQ(run.err, "kalo-host " + args[0] + ": " + p + ": " + c.message + "\n");
            // Checked after every command: a project that cannot be read stays byte for byte as it
            // was, so its owner can still repair it.
            EXPECT_EQ(ReadBytes(p), c.bytes);
        }
    }
    // A missing file is reported with the system's reason, not as a damaged project.
    EXPECT_EQ(RunHost({"show", dir / "missing.kalo"}).err,
              "kalo-host show: project " + (dir / "missing.kalo") +
                  " cannot be read: No such file or directory\n");
}

TEST_F(HostCliTest, OutputPrintsWhatEachOperationReturns)
{
    const std::string p = dir / "p.kalo";
    MakeProject(p);
    ASSERT_EQ(RunHost({"set", p, "m_mapBreakpoints[768]=18"}).status, 0);
    // A small site description for --site; the html output must be the same with it as without it.
    WriteBytes(dir / "site.xml", "<site><page name=\"Home\" url=\"index.html\"></page></site>");
    struct Case
    {
        std::vector<std::string> args;
        std::string out;
    };
    // The header case with folders shows three rules: the file type is matched without regard to
    // case, the folder appears in lower case, and of several folders for one type the last wins.
    // CSS|Styles gives styles/, and js|old gives way to js|scripts. The placeholder $ID$ stays in
    // the output here; publish replaces it.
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
    // The default of 14 points is 14 * 96 / 72 = 18.67 pixels, rounded to 19.
    EXPECT_NE(css.find("   font-size: 19px;\r\n"), std::string::npos);
    EXPECT_NE(wide.find("   font-size: 24px;\r\n"), std::string::npos);
    const std::string script = RunHost({"output", p, "script"}).out;
    // The events are numbered from 1 in the script, not from 0 as in m_arrEvents.
    EXPECT_TRUE(script.starts_with("   var events = [\r\n   {\r\n      id: 1,\r\n")) << script;
    EXPECT_TRUE(script.ends_with("   });\r\n")) << script;
}

TEST_F(HostCliTest, PublishWritesAPageForEveryCalendar)
{
    const std::string p = dir / "p.kalo";
    MakeProject(p);
    ASSERT_EQ(RunHost({"add", p}).status, 0);
    // The second calendar gets a size and a display mode of its own, so a page that used the first
    // calendar's values twice would be noticed.
    ASSERT_EQ(RunHost({"set", p, "--calendar", "2", "m_nDisplayMode=0", "m_rect=0,0,640,480"}).status, 0);
    const std::string out = dir / "site";
    const HostRun run = RunHost({"publish", p, out});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.out.starts_with("Published 2 calendars to " + out + "/index.html\n")) << run.out;
    const std::string page = ReadBytes(out + "/index.html");
    EXPECT_TRUE(page.starts_with("<!DOCTYPE html>\r\n<html lang=\"en\">\r\n<head>\r\n")) << page;
    EXPECT_NE(page.find("<div id=\"KaloCalendar1_container\">\r\n"), std::string::npos);
    // The container takes its width from m_rect: 640 - 0 gives 640px.
    EXPECT_NE(page.find("#KaloCalendar2_container\r\n{\r\n   width: 640px;\r\n"), std::string::npos) << page;
    EXPECT_NE(page.find("<script type=\"text/javascript\">\r\n$(document).ready(function()\r\n{\r\n"),
              std::string::npos);
    EXPECT_TRUE(page.ends_with("});\r\n</script>\r\n</body>\r\n</html>\r\n"));
    // No placeholder may remain; each one has to be replaced by the name of the calendar it
    // belongs to.
    EXPECT_EQ(page.find("$ID$"), std::string::npos);
    // jQuery before the widget, the shared head lines once, each calendar's own texts.
    const size_t jquery =
        page.find("<script type=\"text/javascript\" src=\"jquery-1.12.4.min.js\"></script>\r\n");
    const size_t widget =
        page.find("<script type=\"text/javascript\" src=\"kalo-calendar.min.js\"></script>\r\n");
    EXPECT_LT(jquery, widget);
    // The search starts at the end of the line that includes the widget, so a second include for
    // the second calendar would be found.
    EXPECT_EQ(page.find("kalo-calendar.min.js", page.find('\n', widget)), std::string::npos);
    for (const std::string element : {"KaloCalendar1", "KaloCalendar2"})
    {
        EXPECT_NE(page.find("<div id=\"" + element + "\"></div>\r\n"), std::string::npos) << element;
        EXPECT_NE(page.find("#" + element + "\r\n{\r\n   border: 1px solid #EBEBEB;"), std::string::npos)
            << element;
        EXPECT_NE(page.find("   $('#" + element + "').kaloCalendar({\r\n"), std::string::npos) << element;
    }
    // The published copy must be the same file as the one in the source tree's node_modules
    // folder.
    EXPECT_EQ(ReadBytes(out + "/jquery-1.12.4.min.js"),
              ReadBytes(KALO_SOURCE_DIR "/node_modules/jquery/dist/jquery.min.js"));

    // An online source needs the server: the page becomes index.php and replaces index.html.
    ASSERT_EQ(RunHost({"set", p, "--calendar", "2", "m_nDataSource=4", "m_strURL=https://example.com/e.json"})
                  .status,
              0);
    // Publishes again into the same folder, where the index.html of the first run still lies.
    const HostRun php = RunHost({"publish", p, out});
    ASSERT_EQ(php.status, 0) << php.err;
    // For a PHP page the output also gives the command that serves the folder, with the folder
    // filled in.
    EXPECT_NE(php.out.find("php -S 127.0.0.1:8000 -t " + out + "\n"), std::string::npos) << php.out;
    EXPECT_TRUE(std::filesystem::exists(out + "/index.php"));
    EXPECT_FALSE(std::filesystem::exists(out + "/index.html"));
}

TEST_F(HostCliTest, PublishPlacesSharedFilesFontsAndAssets)
{
    const std::string p = dir / "p.kalo";
    MakeProject(p);
    WriteBytes(dir / "events.csv", "Party;2024-05-01;;;;#FF0000;\n");
    // The font family contains a space, which has to become a plus sign in the stylesheet address.
    // The CSV file is named with its full path, so it is found wherever the project lies.
    ASSERT_EQ(RunHost({"set", p, "m_strFontFamily=Open Sans", "m_nDataSource=0",
                       "m_strFileName=" + (dir / "events.csv")})
                  .status,
              0);
    const std::string out = dir / "site";
    // The folders are given with capitals and are expected in lower case, both in the page and on
    // disk. No folder is named for css, so the stylesheet stays at the top of the site.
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
    // The events file follows the folder given for its type, csv, and is copied without change.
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
    // Pure red and pure blue can be told apart by single channels, which the counting of label
    // pixels below relies on.
    ASSERT_EQ(RunHost({"set", p, "m_clrBorder=#FF0000", "m_clrText=#0000FF"}).status, 0);
    const HostRun run = RunHost({"preview", p, dir / "p.png", "--size", "240x120"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    QImage image;
    // The format is named, so the file must really be a PNG and not just any picture Qt can read.
    ASSERT_TRUE(image.load(QString::fromStdString(dir / "p.png"), "PNG"));
    ASSERT_EQ(image.size(), QSize(240, 120));
    // The last column is 239 and the last row 119. Red in all four corners shows that the frame
    // covers the whole picture, without a margin.
    for (const QPoint corner :
         {QPoint(0, 0), QPoint(239, 0), QPoint(0, 119), QPoint(239, 119), QPoint(120, 0)})
        EXPECT_EQ(image.pixel(corner), qRgb(0xFF, 0, 0)) << corner.x() << "," << corner.y();
    // A point inside the frame and away from the label shows the white the picture is filled with.
    EXPECT_EQ(image.pixel(5, 5), qRgb(0xFF, 0xFF, 0xFF));
    int label = 0;
    // Counts strongly blue pixels in rows 40 to 79, the middle third of the height. White has too
    // much red to be counted and the frame too little blue, so only the label can reach the limit.
    for (int x = 1; x < 239; ++x)
        for (int y = 40; y < 80; ++y)
            if (qBlue(image.pixel(x, y)) > 0xC0 && qRed(image.pixel(x, y)) < 0x80)
                ++label;
    EXPECT_GT(label, 20); // the blue label in the middle

    // Without --size the picture has the calendar's size on the page.
    ASSERT_EQ(RunHost({"preview", p, dir / "q.png"}).status, 0);
    ASSERT_TRUE(image.load(QString::fromStdString(dir / "q.png"), "PNG"));
    // The default m_rect of 0,0,800,600 gives 800x600.
    EXPECT_EQ(image.size(), QSize(800, 600));
}

TEST_F(HostCliTest, InfoDescribesTheModule)
{
    // With --bitmap the command writes the picture to the file and still prints the three lines.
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
    // The text must begin with the command's own usage line, so a general help text in its place
    // would fail.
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
    // Without arguments the program ends with an error, unlike --help, which asks for the overview
    // and succeeds.
    EXPECT_EQ(RunHost({}).status, 2);
    const HostRun version = RunHost({"--version"});
    EXPECT_EQ(version.status, 0);
    // KALO_VERSION has to be a macro holding a string literal, since it is joined to its
    // neighbours at compile time.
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
    // Each round writes new values: sizes 6 to 55 and widths 0 to 49, all within the ranges that
    // set accepts. Because no value equals that of the round before, a lost change shows up as the
    // old number.
    for (int round = 0; round < 50; ++round)
    {
        const std::string size = std::to_string(6 + round);
        const std::string width = std::to_string(round % 99);
        // The two commands change different members. Each reads the project and writes all of it
        // back, so without taking turns the later writer would restore the other's old value.
        const std::vector<HostRun> runs =
            RunHostsTogether({{"set", p, "m_nFontSize=" + size}, {"set", p, "m_nBorderWidth=" + width}});
        for (const HostRun& run : runs)
            ASSERT_EQ(run.status, 0) << run.err;
        const std::string shown = RunHost({"show", p}).out;
        // The line ends on both sides make this a match of the whole line; size 6 would otherwise
        // also be found in a line with 60.
        ASSERT_NE(shown.find("\nm_nFontSize = " + size + "\n"), std::string::npos) << "round " << round;
        ASSERT_NE(shown.find("\nm_nBorderWidth = " + width + "\n"), std::string::npos) << "round " << round;
    }

    // Forty calendars added at once: all of them are there, each with its own m_nID.
    const std::vector<HostRun> adds = RunHostsTogether(std::vector<std::vector<std::string>>(40, {"add", p}));
    for (const HostRun& run : adds)
        ASSERT_EQ(run.status, 0) << run.err;
    const std::string listed = RunHost({"list", p}).out;
    // One calendar from "new" and the forty added make 41 lines.
    EXPECT_EQ(std::count(listed.begin(), listed.end(), '\n'), 41) << listed;
    // The comma after the number ends it, so "m_nID 4," is not found in the line of calendar 41.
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
    // An online source makes the page index.php, while the other project gives index.html. The two
    // publishes therefore each want to remove the page the other one writes.
    ASSERT_EQ(RunHost({"set", php, "m_nDataSource=4", "m_strURL=https://example.com/e.json"}).status, 0);
    const std::string out = dir / "site";
    for (int round = 0; round < 40; ++round)
    {
        const std::vector<HostRun> runs = RunHostsTogether({{"publish", html, out}, {"publish", php, out}});
        for (const HostRun& run : runs)
            ASSERT_EQ(run.status, 0) << run.err;
        const bool hasHtml = std::filesystem::exists(out + "/index.html");
        const bool hasPhp = std::filesystem::exists(out + "/index.php");
        // Two bools that differ mean that exactly one of the pages exists; both or none would
        // fail.
        ASSERT_NE(hasHtml, hasPhp) << "round " << round << ": index.html " << hasHtml << ", index.php "
                                   << hasPhp;
        // The closing tag is the last thing written, so a page that was cut short does not pass.
        EXPECT_TRUE(ReadBytes(out + (hasHtml ? "/index.html" : "/index.php")).ends_with("</html>\r\n"));
    }
    size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(out))
        entries += entry.is_regular_file() ? 1U : 0U;
    EXPECT_EQ(entries, 4u); // the page, jQuery and the widget's two files; no temporary left

    // Both make the same new folder: neither takes the other's folder for a file in the way.
    for (int round = 0; round < 40; ++round)
    {
        // Two levels are missing, the numbered folder and the site inside it, so both processes
        // may meet at either one. The number makes the folder new in each round.
        const std::string fresh = dir / ("new-" + std::to_string(round) + "/site");
        for (const HostRun& run : RunHostsTogether({{"publish", html, fresh}, {"publish", html, fresh}}))
            ASSERT_EQ(run.status, 0) << "round " << round << ": " << run.err;
    }
}

// Refusals say why, in one line, and change nothing.
TEST_F(HostCliTest, RefusalsSayWhy)
{
    const std::string p = dir / "p.kalo";
    MakeProject(p);
    // Compared with the project after every refusal, also for the commands that name the project
    // as their output.
    const std::string good = ReadBytes(p);
    WriteBytes(dir / "afile", "x");
    WriteBytes(dir / "latin1.txt", "Fine|2024-01-01\nCaf\xE9|2024-01-02\n");
    struct Case
    {
        std::vector<std::string> args;
        std::string err;
    };
    const std::string missing = dir / "missing.txt";
    // Messages are compared word for word. For a target below a plain file, the message names the
    // part of the path that is in the way, not the whole target. --force does not lift the rule
    // that a command's output must not be the file it reads, while an unrelated existing file can
    // be replaced with it.
    const std::vector<Case> cases = {
        {{"set", p, "m_arrEvents=@"}, "kalo-host set: m_arrEvents=@ names no file: give m_arrEvents=@FILE\n"},
        {{"set", p, "m_arrEvents=@" + missing},
         "kalo-host set: event file " + missing + " cannot be read: No such file or directory\n"},
        {{"set", p, "m_arrEvents=@" + dir.path().string()},
         "kalo-host set: event file " + dir.path().string() + " cannot be read: Is a directory\n"},
        {{"set", p, "m_arrEvents=@" + (dir / "latin1.txt")},
         "kalo-host set: event file " + (dir / "latin1.txt") +
             ": line 2 is not UTF-8 text (save the file as UTF-8)\n"},
        {{"show", p, "--calendar", "abc"},
         "kalo-host show: --calendar abc is not a number: calendars are counted from 1\n"},
        {{"publish", p, dir / "afile"},
         "kalo-host publish: cannot create the folder " + (dir / "afile") +
             ": a file of that name is in the way\n"},
        {{"publish", p, dir / "afile/site"},
         "kalo-host publish: cannot create the folder " + (dir / "afile") +
             ": a file of that name is in the way\n"},
        {{"publish", p, ""},
         "kalo-host publish: the target folder is empty: name the folder to publish into\n"},
        // The dialog's ranges: sizes of its size lists, up-down ranges of its edits.
        {{"set", p, "m_nFontSize=0"},
         "kalo-host set: malformed value '0' for m_nFontSize: expected a number from 6 to 160\n"},
        {{"set", p, "m_nFontSize=-5"},
         "kalo-host set: malformed value '-5' for m_nFontSize: expected a number from 6 to 160\n"},
        {{"set", p, "m_nFontSize=2147483647"},
         "kalo-host set: malformed value '2147483647' for m_nFontSize: expected a number from 6 to 160\n"},
        {{"set", p, "m_nHeaderFontSize=161"},
         "kalo-host set: malformed value '161' for m_nHeaderFontSize: expected a number from 6 to 160\n"},
        {{"set", p, "m_nBorderWidth=-3"},
         "kalo-host set: malformed value '-3' for m_nBorderWidth: expected a number from 0 to 99\n"},
        {{"set", p, "m_nBorderRadius=100"},
         "kalo-host set: malformed value '100' for m_nBorderRadius: expected a number from 0 to 99\n"},
        {{"set", p, "m_mapBreakpoints[768]=-4"},
         "kalo-host set: malformed value '-4' for m_mapBreakpoints: expected a font size in points from 6 to "
         "160, such as "
         "18\n"},
        {{"set", p, "m_mapBreakpoints[768]=5|x"},
         "kalo-host set: malformed value '5|x' for m_mapBreakpoints: expected a font size in points from 6 "
         "to 160, such "
         "as 18\n"},
        {{"set", p, "m_mapBreakpoints[0]=12"},
         "kalo-host set: malformed breakpoint '0': expected -1 or a page width in pixels such as 768\n"},
        {{"set", p, "m_mapBreakpoints[-2]=12"},
         "kalo-host set: malformed breakpoint '-2': expected -1 or a page width in pixels such as 768\n"},
        // A secret is never echoed, not even when it is malformed.
        {{"set", p, "m_strMySQLPassword=s3cr\xFFt"},
         "kalo-host set: malformed value for m_strMySQLPassword: expected UTF-8 text\n"},
        {{"remove", p}, "kalo-host remove: --calendar N is needed: the calendar to remove, counted from 1\n"},
        {{"remove", p, "--calendar", "1"},
         "kalo-host remove: calendar 1 is the project's only calendar; a project keeps at least one\n"},
        {{"move", p, "--calendar", "1", "--to", "2"},
         "kalo-host move: --to 2 is not a place in this project; it has 1 calendars, counted from 1\n"},
        {{"move", p, "--calendar", "1"},
         "kalo-host move: --to M is needed: the place to move the calendar to, counted from 1\n"},
        // Outputs never replace the project they read, nor any file unasked.
        {{"record", "export", p, p},
         "kalo-host record: " + p + " is the file this command reads; name another file\n"},
        {{"record", "export", p, p, "--force"},
         "kalo-host record: " + p + " is the file this command reads; name another file\n"},
        {{"record", "export", p, dir / "afile"},
         "kalo-host record: " + (dir / "afile") + " already exists (--force replaces it)\n"},
        {{"preview", p, p, "--force"},
         "kalo-host preview: " + p + " is the file this command reads; name another file\n"},
        {{"preview", p, p},
         "kalo-host preview: " + p + " is the file this command reads; name another file\n"},
        {{"preview", p, dir / "afile"},
         "kalo-host preview: " + (dir / "afile") + " already exists (--force replaces it)\n"},
        {{"info", "--bitmap", p}, "kalo-host info: " + p + " already exists (--force replaces it)\n"},
        {{"record", "import", p, p, "--force"},
         "kalo-host record: " + p + " is the file this command reads; name another file\n"},
    };
    for (const Case& c : cases)
    {
        const HostRun run = RunHost(c.args);
        EXPECT_EQ(run.status, 2) << c.args[1];
        EXPECT_EQ(run.err, c.err);
        // A refusal prints nothing on standard output, so a script reading it gets no half result.
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(ReadBytes(p), good) << c.err;
    }
    EXPECT_EQ(ReadBytes(dir / "afile"), "x");
    EXPECT_EQ(Show(p), Show(p)); // still a project that opens
    // Asked to, the outputs replace an existing file that is not the project.
    EXPECT_EQ(RunHost({"record", "export", p, dir / "afile", "--force"}).status, 0);
    EXPECT_EQ(ReadBytes(dir / "afile").substr(0, 4), std::string("\x64\0\0\0", 4));
    EXPECT_EQ(RunHost({"preview", p, dir / "afile", "--force", "--size", "20x10"}).status, 0);
    EXPECT_EQ(RunHost({"info", "--bitmap", dir / "afile", "--force"}).status, 0);
    // Bytes 1 to 3 of a PNG file spell its name; the byte before them is not a letter.
    EXPECT_EQ(ReadBytes(dir / "afile").substr(1, 3), "PNG");
}

// Each calendar has its own m_nID, and calendars are listed, removed and moved by number.
TEST_F(HostCliTest, CalendarsAreListedRemovedAndMoved)
{
    const std::string p = dir / "p.kalo";
    MakeProject(p);
    ASSERT_EQ(RunHost({"add", p}).status, 0);
    WriteBytes(dir / "e.csv", "Party;2024-05-01\n");
    // The file name is relative and lies beside the project. The list below shows it as it was
    // stored, without the folder.
    ASSERT_EQ(RunHost({"set", p, "--calendar", "2", "m_nBorderWidth=5", "m_nDataSource=0",
                       "m_strFileName=e.csv", "m_rect=10,20,410,320"})
                  .status,
              0);
    // The size is worked out from the corners in m_rect: 10,20,410,320 gives 400x300 at 10,20. A
    // source without events of its own kind to name is listed as (none).
    EXPECT_EQ(RunHost({"list", p}).out, "calendar 1: m_nID 1, (none), 10 events, 800x600 at 0,0\n"
                                        "calendar 2: m_nID 2, CSV (local) e.csv, 400x300 at 10,20\n");

    // A project made from calendar 2's record, then a calendar added: a new number, not 2 again.
    ASSERT_EQ(RunHost({"record", "export", p, dir / "c2.bin", "--calendar", "2"}).status, 0);
    ASSERT_EQ(RunHost({"record", "import", dir / "c2.bin", dir / "q.kalo"}).status, 0);
    const HostRun added = RunHost({"add", dir / "q.kalo"});
    // The message names m_nID because it differs from the calendar's place; for a calendar 2 with
    // m_nID 2 the same command prints the place alone.
    EXPECT_EQ(added.out, dir / "q.kalo" + ": added calendar 2 (m_nID 3)\n");
    EXPECT_EQ(LinesStartingWith(Show(dir / "q.kalo", {"--calendar", "2"}), "m_nID"), "m_nID = 3\n");
    // The number 2 came in with the imported record and belongs to calendar 1 of this project.
    const HostRun duplicate = RunHost({"set", dir / "q.kalo", "--calendar", "2", "m_nID=2"});
    EXPECT_EQ(duplicate.status, 2);
    EXPECT_EQ(duplicate.err, "kalo-host set: m_nID 2 is calendar 1's; each calendar has its own\n");

    const HostRun moved = RunHost({"move", p, "--calendar", "2", "--to", "1"});
    ASSERT_EQ(moved.status, 0) << moved.err;
    EXPECT_EQ(moved.out, p + ": calendar 2 is now calendar 1\n");
    // Without --calendar the first place is shown, and after the move that is the calendar with
    // the border of 5.
    EXPECT_EQ(LinesStartingWith(Show(p), "m_nBorderWidth"), "m_nBorderWidth = 5\n");
    ASSERT_EQ(RunHost({"publish", p, dir / "site"}).status, 0);
    const std::string page = ReadBytes(dir / "site/index.html");
    // The names on the page follow the place and not m_nID: the moved calendar still has m_nID 2
    // but is published as KaloCalendar1.
    EXPECT_NE(page.find("#KaloCalendar1\r\n{\r\n   border: 5px solid"), std::string::npos);

    const HostRun removed = RunHost({"remove", p, "--calendar", "1"});
    ASSERT_EQ(removed.status, 0) << removed.err;
    EXPECT_EQ(removed.out, p + ": removed calendar 1; 1 calendar left\n");
    // The calendar that is left has moved up to place 1 and kept its own m_nID of 1.
    EXPECT_EQ(RunHost({"list", p}).out, "calendar 1: m_nID 1, (none), 10 events, 800x600 at 0,0\n");
}

// The project keeps its mode and owner, a link stays a link, a read-only project is not
// replaced; the same for the files publishing replaces.
TEST_F(HostCliTest, ReplacedFilesKeepModeOwnerAndLinks)
{
    namespace fs = std::filesystem;
    const std::string p = dir / "p.kalo";
    MakeProject(p);
    // Takes the rights of group and others away, so a file newly made with the usual mode in its
    // place would be noticed.
    fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_EQ(RunHost({"set", p, "m_strMySQLPassword=secret"}).status, 0);
    EXPECT_EQ(fs::status(p).permissions(), fs::perms::owner_read | fs::perms::owner_write);

    // The target of the link is relative and is resolved from the folder the link lies in.
    fs::create_symlink("p.kalo", dir / "link.kalo");
    // Written through the link, the change must arrive in p itself, and the link must not be
    // turned into a file of its own.
    ASSERT_EQ(RunHost({"set", dir / "link.kalo", "m_nWeekStart=1"}).status, 0);
    EXPECT_TRUE(fs::is_symlink(dir / "link.kalo"));
    EXPECT_EQ(LinesStartingWith(Show(p), "m_nWeekStart"), "m_nWeekStart = 1\n");
    EXPECT_EQ(fs::status(p).permissions(), fs::perms::owner_read | fs::perms::owner_write);

    // Only the file loses its write permission. The folder stays writable, so putting a new file
    // in its place by a rename would still work; the refusal has to come from the file's own mode.
    fs::permissions(p, fs::perms::owner_read | fs::perms::group_read);
    const std::string before = ReadBytes(p);
    for (const std::string& path : {p, dir / "link.kalo"})
    {
        const HostRun refused = RunHost({"set", path, "m_nWeekStart=0"});
        EXPECT_EQ(refused.status, 2);
        // The message names the path as the user gave it, so for the link it is the link's name
        // and not its target.
        EXPECT_EQ(refused.err, "kalo-host set: cannot write the project " + path + ": Permission denied\n");
        EXPECT_EQ(ReadBytes(p), before);
    }
    // --force allows an existing project to be replaced, but not one that is read-only.
    EXPECT_EQ(RunHost({"new", p, "--force"}).status, 2);
    EXPECT_EQ(ReadBytes(p), before);

    // A published page that is a link to the designer's own file, and a widget file of its own mode.
    const std::string site = dir / "site";
    fs::create_directories(site);
    fs::create_directories(dir / "pages");
    WriteBytes(dir / "pages/calendar.html", "old");
    fs::permissions(dir / "pages/calendar.html",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // The page's name is a link that leads out of the site folder; publishing has to write to its
    // target and keep that file's mode.
    fs::create_symlink("../pages/calendar.html", site + "/index.html");
    WriteBytes(site + "/kalo-calendar.min.js", "old");
    // An unusual mode, which a newly made file would hardly get by chance, so finding it again
    // shows that it was carried over.
    fs::permissions(site + "/kalo-calendar.min.js", fs::perms::owner_all | fs::perms::others_read);
    ASSERT_EQ(RunHost({"publish", p, site}).status, 0);
    EXPECT_TRUE(fs::is_symlink(site + "/index.html"));
    EXPECT_TRUE(ReadBytes(dir / "pages/calendar.html").starts_with("<!DOCTYPE html>"));
    EXPECT_EQ(fs::status(dir / "pages/calendar.html").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // The content must be new while the mode is the old one.
    EXPECT_NE(ReadBytes(site + "/kalo-calendar.min.js"), "old");
    EXPECT_EQ(fs::status(site + "/kalo-calendar.min.js").permissions(),
              fs::perms::owner_all | fs::perms::others_read);
}

namespace
{
// A pid that ran and ended: its temporaries are stale.
pid_t EndedProcess()
{
    // The child leaves with _exit, so it runs none of the exit handlers and flushes none of the
    // output buffers it inherited from the test program.
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    int status = 0;
    // Waiting is needed not only for the end of the child: until it is collected, an ended process
    // still has its entry and its pid looks alive.
    waitpid(child, &status, 0);
    return child;
}
} // namespace

// Everything of a publish or nothing: the designer's own pages stay, a page that cannot be
// written or a widget file the module did not write leaves the site as it was.
TEST_F(HostCliTest, PublishWritesEverythingOrNothing)
{
    namespace fs = std::filesystem;
    const std::string p = dir / "p.kalo";
    MakeProject(p);
    const std::string site = dir / "site";
    fs::create_directories(site);
    // A page with content that kalo-host did not write, under a name that publish itself uses for
    // other data sources.
    WriteBytes(site + "/index.php", "<?php echo 'mine'; ?>");
    // Left by a killed run, and one of a run still going (this test's own number).
    const std::string stale = site + "/.kalo-tmp-" + std::to_string(EndedProcess()) + "-1-index.html";
    // The number after the prefix is a pid. This test is running, so its file must be taken for
    // one still in use and left alone, while the one above may be removed.
    const std::string live = site + "/.kalo-tmp-" + std::to_string(getpid()) + "-1-index.html";
    WriteBytes(stale, "partial");
    WriteBytes(live, "partial");
    const HostRun run = RunHost({"publish", p, site});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadBytes(site + "/index.php"), "<?php echo 'mine'; ?>");
    // The publish succeeds, and the warning is the only text on standard error.
    EXPECT_EQ(run.err,
              "kalo-host publish: warning: " + site +
                  "/index.php was not written by kalo-host and stays; a web server may show it instead of "
                  "index.html\n");
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(live));

    // The page's name is taken by a folder: nothing of this publish is left.
    const std::string blocked = dir / "blocked";
    // A folder cannot be replaced by a file, so writing the page has to fail after the target
    // folder was found usable.
    fs::create_directories(blocked + "/index.html");
    const HostRun page = RunHost({"publish", p, blocked});
    EXPECT_EQ(page.status, 2);
    EXPECT_EQ(page.err, "kalo-host publish: cannot write " + blocked +
                            "/index.html: Is a directory; nothing was published\n");
    // The single entry is the folder made above. Scripts, stylesheet and temporaries that were
    // already placed have to be gone again.
    EXPECT_EQ(std::distance(fs::directory_iterator(blocked), fs::directory_iterator()), 1);

    // The module cannot write its stylesheet (its folder's name is taken by its script): no site.
    const HostRun widget =
        RunHost({"publish", p, dir / "fresh", "--publish-folder", "css|kalo-calendar.min.js"});
    EXPECT_EQ(widget.status, 2);
    EXPECT_EQ(widget.err,
              "kalo-host publish: the module did not write kalo-calendar.min.js/kalo-calendar.min.css (Not "
              "a directory); nothing was published\n");
    // The folder did not exist before the command, so undoing the publish includes removing it.
    EXPECT_FALSE(fs::exists(dir / "fresh"));

    // No jQuery: no folder either.
    EXPECT_EQ(RunHost({"publish", p, dir / "nojq", "--jquery", dir / "none.js"}).status, 2);
    EXPECT_FALSE(fs::exists(dir / "nojq"));
}

// Data-source problems that leave a calendar without events are warnings, prefixed, one line
// each; --strict makes them an error and publishes nothing.
TEST_F(HostCliTest, PublishWarnsAboutDataSources)
{
    const std::string p = dir / "p.kalo";
    // A copy with the ending of a database that the driver cannot read, used for the case where
    // the messages come from the driver.
    std::filesystem::copy_file(KALO_SOURCE_DIR "/tests/data/access/notadb.mdb", dir / "notadb.mdb");
    const std::string warning = "kalo-host publish: warning: calendar 1: ";
    const std::string rest = "; the calendar shows no events from its data source\n";
    struct Case
    {
        std::vector<std::string> settings;
        // The driver's own wording is not fixed here, so that case is checked by its form.
        std::string err; // exactly, or empty for "every line a warning, one naming the file"
    };
    // A source that needs two settings gives a warning for each one that is empty, in a fixed
    // order: first the file or server, then the table.
    const std::vector<Case> cases = {
        {{"m_nDataSource=0"}, warning + "m_strFileName is empty" + rest},
        {{"m_nDataSource=0", "m_strFileName=missing.csv"},
         warning + "the CSV file " + (dir / "missing.csv") + " cannot be read: No such file or directory" +
             rest},
        {{"m_nDataSource=3"},
         warning + "m_strFileName is empty" + rest + warning + "m_strTable is empty" + rest},
        {{"m_nDataSource=3", "m_strFileName=notadb.mdb", "m_strTable=Events"}, ""},
        {{"m_nDataSource=1"}, warning + "m_strURL is empty" + rest},
        {{"m_nDataSource=4"}, warning + "m_strURL is empty" + rest},
        {{"m_nDataSource=2"},
         warning + "m_strMySQLServer is empty" + rest + warning + "m_strMySQLTable is empty" + rest},
    };
    for (const Case& c : cases)
    {
        // Makes the project anew, so that settings of the case before do not remain.
        ASSERT_EQ(RunHost({"new", p, "--force"}).status, 0);
        std::vector<std::string> set{"set", p};
        set.insert(set.end(), c.settings.begin(), c.settings.end());
        ASSERT_EQ(RunHost(set).status, 0);
        // Warnings do not change the status; the page is written although the calendar will be
        // without these events.
        const HostRun run = RunHost({"publish", p, dir / "site"});
        EXPECT_EQ(run.status, 0) << c.settings[0] << run.err;
        if (!c.err.empty())
            EXPECT_EQ(run.err, c.err);
        else
        {
            EXPECT_NE(run.err.find(dir / "notadb.mdb"), std::string::npos) << run.err;
            for (size_t start = 0; start < run.err.size(); start = run.err.find('\n', start) + 1)
                EXPECT_EQ(run.err.substr(start, warning.size()), warning) << run.err;
        }
        const HostRun strict = RunHost({"publish", p, dir / "strict", "--strict"});
        EXPECT_EQ(strict.status, 2);
        // The same warnings come first and unchanged; the refusal that names --strict follows
        // after them.
        EXPECT_TRUE(strict.err.starts_with(c.err.empty() ? warning : c.err)) << strict.err;
        EXPECT_TRUE(strict.err.ends_with(" (--strict); nothing was published\n")) << strict.err;
        // This folder is used by the strict runs alone, so its absence shows that none of them
        // wrote anything.
        EXPECT_FALSE(std::filesystem::exists(dir / "strict"));
    }

    // `output script` reads a local source too: the driver's lines are its warnings.
    ASSERT_EQ(RunHost({"set", p, "m_nDataSource=3", "m_strFileName=notadb.mdb", "m_strTable=Events"}).status,
              0);
    const HostRun output = RunHost({"output", p, "script"});
    EXPECT_EQ(output.status, 0);
    // An unreadable source gives an empty list, and the script around it stays complete.
    EXPECT_TRUE(output.out.starts_with("   var events = [\r\n   ];\r\n")) << output.out;
    ASSERT_FALSE(output.err.empty());
    for (size_t start = 0; start < output.err.size(); start = output.err.find('\n', start) + 1)
        EXPECT_TRUE(output.err.substr(start).starts_with("kalo-host output: warning: ")) << output.err;

    // A relative file name is read from the project's folder, wherever kalo-host runs.
    ASSERT_EQ(RunHost({"new", p, "--force"}).status, 0);
    WriteBytes(dir / "events.csv", "Party;2024-05-01;;;;#FF0000;\n");
    ASSERT_EQ(RunHost({"set", p, "m_nDataSource=0", "m_strFileName=events.csv"}).status, 0);
    const ScratchFolder elsewhere;
    // Runs from a folder that holds no events.csv. A name resolved from the working folder would
    // lead to a warning, and the next checks would fail.
    const HostRun run = RunHost({"publish", p, dir / "site"}, elsewhere.path().string());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_NE(ReadBytes(dir / "site/index.html").find("name: 'Party'"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(dir / "site/events.csv"));
    // show adds a comment line with the full path after the members, and only the end of the
    // output is compared.
    EXPECT_TRUE(Show(p).ends_with(
        "# m_strFileName is read from the project's folder: " + (dir / "events.csv") + "\n"));
}

// Event lines are stored as given, with a warning for each the calendar will not show as
// intended; every change is reported in one line.
TEST_F(HostCliTest, SetWarnsAboutEventLinesAndSaysWhatChanged)
{
    const std::string p = dir / "p.kalo";
    MakeProject(p);
    struct Line
    {
        std::string text;
        std::string problem; // empty when the line is fine
    };
    // The cases mark the edges of what is accepted. 29 February counts in 2024 but not in 2026,
    // months and hours may have one digit, and seconds go up to 59. An end time without an end
    // date belongs to the start day, so 10:00 to 09:59 ends too early, while an end equal to the
    // start is fine.
    const std::vector<Line> lines = {
        {"A|2026-02-30", "'2026-02-30' is not a date YYYY-MM-DD: the calendar does not show it"},
        {"B|2026-13-01", "'2026-13-01' is not a date YYYY-MM-DD: the calendar does not show it"},
        {"C|2026-01-05|25:99", "'25:99' is not a time HH:MM: the event shows without its time"},
        {"D|2026/01/05", "'2026/01/05' is not a date YYYY-MM-DD: the calendar does not show it"},
        {"E", "no start date (NAME|YYYY-MM-DD|...): the calendar does not show it"},
        {"F|2026-01-05||2026-01-04", "it ends before it starts: the event shows on its start day only"},
        {"G|2026-01-05|10:00||09:59", "it ends before it starts: the event shows on its start day only"},
        {"H|2026-01-05|10:00:60", "'10:00:60' is not a time HH:MM: the event shows without its time"},
        {"I|2026-01-05||2026-02-29",
         "'2026-02-29' is not a date YYYY-MM-DD: the event shows on its start day only"},
        {"J|2024-02-29|9:05|2024-03-01|23:59:59|#FF0000|https://example.com/", ""},
        {"K|2026-1-5", ""},
        {"L|2026-01-05|10:00|2026-01-05|10:00", ""},
    };
    std::string file;
    std::string expected;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        file += lines[i].text + "\r\n" + (i == 3 ? "\r\n" : ""); // a blank line shifts the numbers
        if (!lines[i].problem.empty())
            expected += "kalo-host set: warning: " + (dir / "e.txt") + " line " +
                        std::to_string(i + 1 + (i > 3)) + ": " + lines[i].problem + "\n";
    }
    WriteBytes(dir / "e.txt", file);
    HostRun run = RunHost({"set", p, "m_arrEvents=@" + (dir / "e.txt")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, expected);
    // All twelve lines are stored, also those with a warning.
    EXPECT_EQ(run.out, "calendar 1: m_arrEvents 10 -> 12 events\n");
    // The blank line takes a line number but no index, so the fifth event is still number 4.
    EXPECT_EQ(LinesStartingWith(Show(p), "m_arrEvents[4]"), "m_arrEvents[4] = E\n");

    // This event does not come from a file, so the warning names the list entry in place of a file
    // and line.
    run = RunHost({"set", p, "m_arrEvents[0]=X|2026-02-31"});
    EXPECT_EQ(
        run.err,
        "kalo-host set: warning: m_arrEvents[0]: '2026-02-31' is not a date YYYY-MM-DD: the calendar does "
        "not show it\n");
    EXPECT_EQ(run.out, "calendar 1: m_arrEvents[0] A|2026-02-30 -> X|2026-02-31\n");

    // Old Mac line ends are line ends too.
    WriteBytes(dir / "cr.txt", "One|2026-01-01\rTwo|2026-01-02\r");
    run = RunHost({"set", p, "m_arrEvents=@" + (dir / "cr.txt")});
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "calendar 1: m_arrEvents 12 -> 2 events\n");

    // A line with nothing but a space counts as blank, as the empty one does. The list is emptied
    // all the same, and the warning says so.
    WriteBytes(dir / "empty.txt", "\n \n");
    run = RunHost({"set", p, "m_arrEvents=@" + (dir / "empty.txt")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "kalo-host set: warning: " + (dir / "empty.txt") +
                           " holds no event lines: the calendar's own list is now empty\n");
    EXPECT_EQ(run.out, "calendar 1: m_arrEvents 2 -> 0 events\n");

    struct Change
    {
        std::vector<std::string> assignments;
        std::string out;
    };
    // The cases build on each other, so repeating m_nWeekStart=1 changes nothing. Changes are
    // reported in the order of the members, not of the command: m_nWeekStart comes before
    // m_clrAccent although it was given second. A password is reported without its value, long
    // texts are cut and end in dots, and missing values read (empty) or (none).
    const std::vector<Change> changes = {
        {{"m_clrAccent=#2E7D32", "m_nWeekStart=1"},
         "calendar 1: m_nWeekStart 0 -> 1, m_clrAccent #8773C1 -> #2E7D32\n"},
        {{"m_nWeekStart=1"}, "calendar 1: nothing changed\n"},
        {{"m_strMySQLPassword=hunter2"}, "calendar 1: m_strMySQLPassword changed\n"},
        {{"m_strMySQLPassword="}, "calendar 1: m_strMySQLPassword removed\n"},
        {{"m_strURL=https://example.com/" + std::string(60, 'x')},
         "calendar 1: m_strURL (empty) -> https://example.com/xxxxxxxxxxxxxxxxxxxx...\n"},
        {{"m_mapBreakpoints[768]=12"}, "calendar 1: m_mapBreakpoints[768] (none) -> 12\n"},
        {{"m_mapBreakpoints[768]="}, "calendar 1: m_mapBreakpoints[768] 12 -> (none)\n"},
        {{"m_rect=0,0,400,300"}, "calendar 1: m_rect 0,0,800,600 -> 0,0,400,300\n"},
    };
    for (const Change& c : changes)
    {
        std::vector<std::string> args{"set", p};
        args.insert(args.end(), c.assignments.begin(), c.assignments.end());
        run = RunHost(args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, c.out);
    }

    // The other commands that write say so; the page's language is the calendar's.
    run = RunHost({"preview", p, dir / "p.png", "--size", "24x12"});
    // The size in the message is the one asked for, not the calendar's own.
    EXPECT_EQ(run.out, "Wrote " + (dir / "p.png") + " (24x12)\n");
    ASSERT_EQ(RunHost({"set", p, "m_strLanguage=de"}).status, 0);
    ASSERT_EQ(RunHost({"publish", p, dir / "site"}).status, 0);
    EXPECT_TRUE(ReadBytes(dir / "site/index.html").starts_with("<!DOCTYPE html>\r\n<html lang=\"de\">\r\n"));
}

// The README's kalo-host examples run as written from the top folder of a fresh clone (here a
// folder holding the clone's examples/); those that open a window are left out.
TEST(HostCliReadme, ExamplesRunAsWritten)
{
    const ScratchFolder top;
    // The examples use paths below examples/, so a link of that name makes the scratch folder look
    // like the top of a clone, and files made by the commands stay out of the source tree.
    std::filesystem::create_directory_symlink(KALO_SOURCE_DIR "/examples", top / "examples");
    const std::string readme = ReadBytes(KALO_SOURCE_DIR "/README.md");
    const size_t section = readme.find("## Using kalo-host");
    ASSERT_NE(section, std::string::npos);
    const std::string prefix = "    build/bin/kalo-host ";
    int ran = 0;
    // Walks through the lines that begin with the command prefix and stops at the next heading of
    // the same level. If the section is the last one, find gives npos, which is larger than any
    // position found.
    for (size_t start = readme.find(prefix, section);
         start != std::string::npos && start < readme.find("\n## ", section + 1);
         start = readme.find(prefix, start + 1))
    {
        std::string line =
            readme.substr(start + prefix.size(), readme.find('\n', start) - start - prefix.size());
        // Drops an explanation after the command; without one, find gives npos and the line stays
        // whole.
        line = line.substr(0, line.find(" #"));
        std::vector<std::string> args;
        // Splits at spaces only, and several spaces in a row give no empty argument. Quotes and
        // other shell features are not understood, so an example that needs them cannot be run
        // this way.
        for (size_t at = 0; at < line.size();)
        {
            // The last word has no space after it, so the end of the line takes its place.
            const size_t space = std::min(line.find(' ', at), line.size());
            if (space > at)
                args.push_back(line.substr(at, space - at));
            at = space + 1;
        }
        if (args[0] == "edit" || args[0] == "select-page")
            continue;
        // All examples run in one folder and in the README's order, so a later one can use a
        // project or file that an earlier one made.
        const HostRun run = RunHost(args, top.path().string());
        EXPECT_EQ(run.status, 0) << line << "\n" << run.err;
        // An example must not even cause a warning, since a reader would meet it at the first try.
        EXPECT_EQ(run.err, "") << line;
        ++ran;
    }
    // The lower limit keeps the test from passing when the prefix or the layout of the section
    // changes and the loop finds few examples or none.
    EXPECT_GE(ran, 14);
    EXPECT_TRUE(std::filesystem::exists(top / "site/index.html"));
}
