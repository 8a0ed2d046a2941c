// kalo-host add, list, remove and move, run as a user runs them: the calendars of a project,
// chosen by number.
#include "tests/support/host-cli.h"

#include <gtest/gtest.h>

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

// Each calendar has its own m_nID, and calendars are listed, removed and moved by number.
TEST_F(HostCliTest, CalendarsAreListedRemovedAndMoved)
{
    const std::string p = dir / "p.kalo";
    MakeProject(p);
    ASSERT_EQ(RunHost({"add", p}).status, 0);
    WriteBytes(dir / "e.csv", "Party;2024-05-01\n");
    ASSERT_EQ(RunHost({"set", p, "--calendar", "2", "m_nBorderWidth=5", "m_nDataSource=0",
                       "m_strFileName=e.csv", "m_rect=10,20,410,320"})
                  .status,
              0);
    EXPECT_EQ(RunHost({"list", p}).out, "calendar 1: m_nID 1, (none), 10 events, 800x600 at 0,0\n"
                                        "calendar 2: m_nID 2, CSV (local) e.csv, 400x300 at 10,20\n");

    // A project made from calendar 2's record, then a calendar added: a new number, not 2 again.
    ASSERT_EQ(RunHost({"record", "export", p, dir / "c2.bin", "--calendar", "2"}).status, 0);
    ASSERT_EQ(RunHost({"record", "import", dir / "c2.bin", dir / "q.kalo"}).status, 0);
    const HostRun added = RunHost({"add", dir / "q.kalo"});
    EXPECT_EQ(added.out, dir / "q.kalo" + ": added calendar 2 (m_nID 3)\n");
    EXPECT_EQ(LinesStartingWith(Show(dir / "q.kalo", {"--calendar", "2"}), "m_nID"), "m_nID = 3\n");
    const HostRun duplicate = RunHost({"set", dir / "q.kalo", "--calendar", "2", "m_nID=2"});
    EXPECT_EQ(duplicate.status, 2);
    EXPECT_EQ(duplicate.err, "kalo-host set: m_nID 2 is calendar 1's; each calendar has its own\n");

    const HostRun moved = RunHost({"move", p, "--calendar", "2", "--to", "1"});
    ASSERT_EQ(moved.status, 0) << moved.err;
    EXPECT_EQ(moved.out, p + ": calendar 2 is now calendar 1\n");
    EXPECT_EQ(LinesStartingWith(Show(p), "m_nBorderWidth"), "m_nBorderWidth = 5\n");
    ASSERT_EQ(RunHost({"publish", p, dir / "site"}).status, 0);
    const std::string page = ReadBytes(dir / "site/index.html");
    EXPECT_NE(page.find("#KaloCalendar1\r\n{\r\n   border: 5px solid"), std::string::npos);

    const HostRun removed = RunHost({"remove", p, "--calendar", "1"});
    ASSERT_EQ(removed.status, 0) << removed.err;
    EXPECT_EQ(removed.out, p + ": removed calendar 1; 1 calendar left\n");
    EXPECT_EQ(RunHost({"list", p}).out, "calendar 1: m_nID 1, (none), 10 events, 800x600 at 0,0\n");
}
