// kalo-host set, run as a user runs it: members changed, checked, warned about and reported.
#include "tests/support/host-cli.h"

#include <gtest/gtest.h>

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
        // A U+FEFF that starts a value is a character of it like any other.
        {"m_strTable=\xEF\xBB\xBF"
         "Events",
         "m_strTable = \xEF\xBB\xBF"
         "Events\n"},
        {"m_strURL=", "m_strURL = \n"},
        {"m_rect=10,20,310,420", "m_rect = 10,20,310,420\n"},
        {"m_arrEvents=@" + (dir / "events.txt"),
         "m_arrEvents[0] = Caf\xC3\xA9 opening|2024-05-01|09:00|||#FF0000|\n"
         "m_arrEvents[1] = Mary's party|2024-05-02||||| \n"
         "m_arrEvents[2] = Last|2024-05-03\n"},
        {"m_arrEvents[3]=Added|2024-06-01", "m_arrEvents[3] = Added|2024-06-01\n"},
        {"m_arrEvents[0]=First|2024-06-02", "m_arrEvents[0] = First|2024-06-02\n"},
        {"m_arrEvents[1]=\xEF\xBB\xBFMarked|2024-06-03", "m_arrEvents[1] = \xEF\xBB\xBFMarked|2024-06-03\n"},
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

TEST_F(HostCliTest, ASeparatorOfSeveralBytesInUtf8IsRefused)
{
    const std::string p = dir / "p.kalo";
    MakeProject(p);
    const std::string good = ReadBytes(p);
    for (const std::string separator : {"\xC2\xA7", "\xC3\xA9;", "\xF0\x9F\x98\x80"})
    {
        const HostRun run = RunHost({"set", p, "m_strSeparator=" + separator});
        EXPECT_EQ(run.status, 2) << separator;
        EXPECT_EQ(run.err,
                  "kalo-host set: m_strSeparator must start with one ASCII character, such as ; or , "
                  "or a tab: the web server's CSV reader takes no other\n");
        EXPECT_EQ(ReadBytes(p), good);
    }
    for (const std::string separator : {",", "\t", "|\xC2\xA7", ""})
    {
        ASSERT_EQ(RunHost({"set", p, "m_strSeparator=" + separator}).status, 0) << separator;
        EXPECT_NE(
            Show(p).find("m_strSeparator = " + (separator == "\t" ? std::string("\\x09") : separator) + "\n"),
            std::string::npos);
    }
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
    EXPECT_EQ(run.out, "calendar 1: m_arrEvents 10 -> 12 events\n");
    EXPECT_EQ(LinesStartingWith(Show(p), "m_arrEvents[4]"), "m_arrEvents[4] = E\n");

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
        // A line written anew with its empty fields written out is the same event.
        {{"m_arrEvents[0]=Party|2026-05-01||||#FF0000"}, "calendar 1: m_arrEvents 0 -> 1 event\n"},
        {{"m_arrEvents[0]=Party|2026-05-01||||#FF0000|"},
         "calendar 1: nothing changed; 1 event line rewritten, the same event (only empty fields at its end "
         "differ)\n"},
        {{"m_arrEvents[0]=Party|2026-05-01||||#FF0000", "m_arrEvents[1]=Talk|2026-05-02|||||",
          "m_arrEvents[1]=Talk|2026-05-02"},
         "calendar 1: m_arrEvents 1 -> 2 events\n"},
        {{"m_arrEvents[0]=Party|2026-05-01||||#FF0000|", "m_arrEvents[1]=Talk|2026-05-02||||",
          "m_bShadows=0"},
         "calendar 1: m_bShadows 1 -> 0; 2 event lines rewritten, the same events (only empty fields at "
         "their "
         "ends differ)\n"},
        {{"m_arrEvents[0]=Party|2026-05-01||||#00FF00|"},
         "calendar 1: m_arrEvents[0] Party|2026-05-01||||#FF0000| -> Party|2026-05-01||||#00FF00|\n"},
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
    EXPECT_EQ(run.out, "Wrote " + (dir / "p.png") + " (24x12)\n");
    ASSERT_EQ(RunHost({"set", p, "m_strLanguage=de"}).status, 0);
    ASSERT_EQ(RunHost({"publish", p, dir / "site"}).status, 0);
    EXPECT_TRUE(ReadBytes(dir / "site/index.html").starts_with("<!DOCTYPE html>\r\n<html lang=\"de\">\r\n"));
}

// The repeat rule and the excluded dates of a line are checked as its dates are; with --strict a
// warning is an error and the project stays as it was.
TEST_F(HostCliTest, SetChecksRepeatsAndStrictRefusesWhatItWouldWarnAbout)
{
    const std::string p = dir / "p.kalo";
    MakeProject(p);
    WriteBytes(dir / "series.txt",
               "Training|2027-01-05|18:00||20:00|#3788D8||FREQ=WEEKLY;BYDAY=TU,TH;UNTIL=20271231|2027-04-01\n"
               "Market|2027-01-02||||||FREQ=MONTHLY;BYDAY=1SA|\n"
               "Closed|2027-12-24||||||FREQ=YEARLY|\n"
               "Course|2027-01-11|09:00||12:00|||FREQ=WEEKLY;COUNT=8|2027-02-15,2027-02-22\n");
    HostRun run = RunHost({"set", p, "--strict", "m_arrEvents=@" + (dir / "series.txt")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(
        LinesStartingWith(Show(p), "m_arrEvents[3]"),
        "m_arrEvents[3] = Course|2027-01-11|09:00||12:00|||FREQ=WEEKLY;COUNT=8|2027-02-15,2027-02-22\n");

    const std::string before = ReadBytes(p);
    const std::string bad = "m_arrEvents[4]=Fair|2027-01-05||||||FREQ=WEEKLY;BYDAY=XX|5 Jan";
    const std::string warnings =
        "kalo-host set: warning: m_arrEvents[4]: '5 Jan' among the excluded dates is not a date YYYY-MM-DD\n"
        "kalo-host set: warning: m_arrEvents[4]: the repeat rule 'FREQ=WEEKLY;BYDAY=XX' is not an RFC 5545 "
        "RRULE value: 'BYDAY=XX' is not valid there\n";
    run = RunHost({"set", p, bad, "--strict"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, warnings + "kalo-host set: 2 warnings (--strict); nothing was changed\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(ReadBytes(p), before);

    run = RunHost({"set", p, bad});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, warnings);
    EXPECT_EQ(LinesStartingWith(Show(p), "m_arrEvents[4]"),
              "m_arrEvents[4] = Fair|2027-01-05||||||FREQ=WEEKLY;BYDAY=XX|5 Jan\n");
}

// Each further setting by its own key: checked, kept in m_strReserved beside pairs the calendar
// does not read, and gone from it again at its default.
TEST_F(HostCliTest, SetChangesFurtherSettingsByTheirKeys)
{
    const std::string p = dir / "p.kalo";
    MakeProject(p);
    ASSERT_EQ(RunHost({"set", p, "m_strReserved=later=x%20y&fontlink=google"}).status, 0);
    const HostRun set =
        RunHost({"set", p, "subscribe=1", "calname=Club & friends", "start=auto", "upcoming=25"});
    ASSERT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(set.out,
              "calendar 1: subscribe 0 -> 1, calname (empty) -> Club & friends, start month -> auto, "
              "upcoming 10 -> 25\n");
    EXPECT_EQ(
        LinesStartingWith(Show(p), "m_strReserved"),
        "m_strReserved = later=x%20y&fontlink=google&subscribe=1&calname=Club%20%26%20friends&start=auto&"
        "upcoming=25\n");
    const std::string shown = Show(p);
    const size_t at = shown.find("fontlink = ");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(shown.substr(at, shown.find("m_strMySQLFilter") - at),
              "fontlink = google\nsubscribe = 1\ncalname = Club & friends\nstart = auto\nupcoming = 25\n");

    const struct
    {
        std::string assignment;
        std::string error;
    } refused[] = {
        {"subscribe=yes", "malformed value 'yes': subscribe takes 0 or 1"},
        {"start=list", "malformed value 'list': start takes month, upcoming or auto"},
        {"upcoming=0", "malformed value '0': upcoming takes a whole number from 1 to 100"},
        {"upcoming=101", "malformed value '101': upcoming takes a whole number from 1 to 100"},
        {"calname=two\\x0Alines", "malformed value 'two\\x0Alines': calname takes one line"},
        {"fontlink=adobe", "malformed value 'adobe': fontlink takes nothing or google"},
        {"start[0]=month", "start takes no index"},
    };
    const std::string before = ReadBytes(p);
    for (const auto& c : refused)
    {
        const HostRun run = RunHost({"set", p, "upcoming=5", c.assignment});
        EXPECT_NE(run.status, 0) << c.assignment;
        EXPECT_EQ(run.err, "kalo-host set: " + c.error + "\n") << c.assignment;
        EXPECT_EQ(ReadBytes(p), before) << c.assignment << ": nothing changed";
    }

    // Back to the defaults, the pairs the calendar does not read stay as they were written.
    ASSERT_EQ(
        RunHost({"set", p, "subscribe=0", "calname=", "start=month", "upcoming=10", "fontlink="}).status, 0);
    EXPECT_EQ(LinesStartingWith(Show(p), "m_strReserved"), "m_strReserved = later=x%20y\n");
}

// A value stored by hand that is none of a setting's is a warning of show and of set --strict;
// the calendar uses the default.
TEST_F(HostCliTest, FurtherSettingsThatHoldNoValueOfTheirsAreWarnedAbout)
{
    const std::string p = dir / "p.kalo";
    MakeProject(p);
    ASSERT_EQ(RunHost({"set", p, "m_strReserved=start=sideways&upcoming=500&other=1"}).status, 0);
    const HostRun show = RunHost({"show", p});
    EXPECT_EQ(show.err,
              "kalo-host show: warning: calendar 1: start 'sideways' is no value set accepts (start takes "
              "month, upcoming or auto): the calendar uses month\n"
              "kalo-host show: warning: calendar 1: upcoming '500' is no value set accepts (upcoming "
              "takes a whole number from 1 to 100): the calendar uses 10\n");
    EXPECT_NE(show.out.find("start = sideways\n"), std::string::npos);
    EXPECT_NE(RunHost({"set", p, "m_nWeekStart=1", "--strict"}).status, 0);
    EXPECT_EQ(RunHost({"set", p, "start=upcoming", "upcoming=12", "--strict"}).status, 0);
}
