// kalo-host show, run as a user runs it.
#include "tests/support/host-cli.h"

#include <gtest/gtest.h>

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

// The page's default breakpoint takes m_nFontSize, whatever m_mapBreakpoints[-1] holds: when
// the two differ, show says which size the page gets, and the page agrees.
TEST_F(HostCliTest, ShowSaysWhichFontSizeThePageUses)
{
    const std::string p = dir / "p.kalo";
    MakeProject(p);
    EXPECT_EQ(LinesStartingWith(Show(p), "#"), "");
    ASSERT_EQ(RunHost({"set", p, "m_nFontSize=24"}).status, 0);
    const std::string shown = Show(p);
    EXPECT_EQ(LinesStartingWith(shown, "m_mapBreakpoints"), "m_mapBreakpoints[-1] = 14\n");
    EXPECT_EQ(LinesStartingWith(shown, "#"), "# the page uses m_nFontSize 24 for the default breakpoint; "
                                             "m_mapBreakpoints[-1] 14 is used only with --breakpoint -1 "
                                             "(publish, output, edit)\n");
    const HostRun page = RunHost({"output", p, "css"});
    const HostRun minus1 = RunHost({"output", p, "css", "--breakpoint", "-1"});
    ASSERT_EQ(RunHost({"set", p, "m_nFontSize=14"}).status, 0);
    const HostRun base = RunHost({"output", p, "css"});
    EXPECT_NE(page.out, base.out);   // 24 is what the page gets by default
    EXPECT_EQ(minus1.out, base.out); // and 14 with --breakpoint -1
    EXPECT_EQ(LinesStartingWith(Show(p), "#"), "");
}

// The iCalendar sources: the file the page reads, by the calendar's number.
TEST_F(HostCliTest, ShowNamesTheFileAnIcsSourceIsReadFrom)
{
    const std::string p = dir / "p.kalo";
    MakeProject(p);
    ASSERT_EQ(
        RunHost({"set", p, "m_nID=42", "m_nDataSource=6", "m_strURL=webcal://example.com/a.ics"}).status, 0);
    EXPECT_EQ(LinesStartingWith(Show(p), "#"),
              "# the page reads the feed of m_strURL through "
              "kalo-calendar-events-42.php, published beside it, which alone "
              "holds the address\n");
    ASSERT_EQ(RunHost({"set", p, "m_nDataSource=7", "m_strFileName=/data/club.ics"}).status, 0);
    EXPECT_EQ(LinesStartingWith(Show(p), "#"),
              "# publish writes m_strFileName beside the page as kalo-calendar-events-42.ics\n");
}
