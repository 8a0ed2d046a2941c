// kalo-host new, run as a user runs it: a new project holds one calendar with every default.
#include "tests/support/host-cli.h"

#include <gtest/gtest.h>

#include <cstdio>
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
           "fontlink = \n"
           "subscribe = 0\n"
           "calname = \n"
           "start = month\n"
           "upcoming = 10\n"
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
} // namespace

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
    const std::string month = shown.substr(at + marker.size(), before.size());
    EXPECT_TRUE(month == before || month == after) << month;
    EXPECT_EQ(shown, DefaultShow(month));
}
