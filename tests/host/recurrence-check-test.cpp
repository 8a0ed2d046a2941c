// Repeat rules judged by libical: the examples of RFC 5545's RRULE section and rules of the kind a
// calendar's author writes pass; each kind of fault is told as what it is.
#include "host/recurrence-check.h"

#include "core/event-line.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
SeriesStart Start(const char16_t* date, std::optional<int> seconds = std::nullopt)
{
    return {*DayNumber(date), seconds};
}

constexpr int kNine = 9 * 3600;
constexpr int kTen = 10 * 3600;
} // namespace

TEST(RecurrenceCheck, RulesOfRfc5545AndOfEverydayCalendarsPass)
{
    const struct
    {
        const char* rule;
        SeriesStart start;
    } cases[] = {
        // RFC 5545's examples, from their start on 2 September 1997 at 9:00.
        {"FREQ=DAILY;COUNT=10", Start(u"1997-09-02", kNine)},
        {"FREQ=DAILY;UNTIL=19971224T000000Z", Start(u"1997-09-02", kNine)},
        {"FREQ=DAILY;INTERVAL=10;COUNT=5", Start(u"1997-09-02", kNine)},
        {"FREQ=YEARLY;UNTIL=20000131T140000Z;BYMONTH=1;BYDAY=SU,MO,TU,WE,TH,FR,SA",
         Start(u"1998-01-01", kNine)},
        {"FREQ=WEEKLY;UNTIL=19971007T000000Z;WKST=SU;BYDAY=TU,TH", Start(u"1997-09-02", kNine)},
        {"FREQ=WEEKLY;INTERVAL=2;WKST=SU", Start(u"1997-09-02", kNine)},
        {"FREQ=MONTHLY;COUNT=10;BYDAY=1FR", Start(u"1997-09-05", kNine)},
        {"FREQ=MONTHLY;INTERVAL=2;COUNT=10;BYDAY=1SU,-1SU", Start(u"1997-09-07", kNine)},
        {"FREQ=MONTHLY;BYMONTHDAY=-3", Start(u"1997-09-28", kNine)},
        {"FREQ=MONTHLY;BYMONTHDAY=15,30;COUNT=5", Start(u"1997-09-15", kNine)},
        {"FREQ=YEARLY;BYDAY=20MO", Start(u"1997-05-19", kNine)},
        {"FREQ=YEARLY;BYWEEKNO=20;BYDAY=MO", Start(u"1997-05-12", kNine)},
        {"FREQ=MONTHLY;BYDAY=FR;BYMONTHDAY=13", Start(u"1997-09-02", kNine)},
        {"FREQ=YEARLY;INTERVAL=4;BYMONTH=11;BYDAY=TU;BYMONTHDAY=2,3,4,5,6,7,8", Start(u"1996-11-05", kNine)},
        {"FREQ=MONTHLY;COUNT=3;BYDAY=TU,WE,TH;BYSETPOS=3", Start(u"1997-09-04", kNine)},
        {"FREQ=HOURLY;INTERVAL=3;UNTIL=19970902T170000Z", Start(u"1997-09-02", kNine)},
        {"FREQ=MINUTELY;INTERVAL=15;COUNT=6", Start(u"1997-09-02", kNine)},
        // A weekly training, the first Saturday's market, a closing day, every day.
        {"FREQ=WEEKLY;BYDAY=TU,TH;UNTIL=20271231", Start(u"2027-01-05", 18 * 3600)},
        {"FREQ=MONTHLY;BYDAY=1SA", Start(u"2027-01-02")},
        {"FREQ=YEARLY;BYMONTH=12;BYMONTHDAY=24", Start(u"2027-12-24")},
        {"FREQ=YEARLY;COUNT=10", Start(u"2027-01-05")},
        {"FREQ=DAILY", Start(u"2027-01-05")},
        // Names are case-insensitive; the leap day comes back in a year that has one.
        {"freq=weekly;byday=tu", Start(u"2027-01-05")},
        {"FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=29", Start(u"2027-01-05")},
        // An UNTIL on the start day keeps that day.
        {"FREQ=DAILY;UNTIL=20270105", Start(u"2027-01-05")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RuleProblem(c.rule, c.start, {}), "") << c.rule;
}

TEST(RecurrenceCheck, EachFaultIsToldAsWhatItIs)
{
    const struct
    {
        const char* rule;
        SeriesStart start;
        std::vector<int> excluded;
        const char* problem;
    } cases[] = {
        {"",
         Start(u"2027-01-05"),
         {},
         "the repeat rule '' is not an RFC 5545 RRULE value: it has no FREQ (such as FREQ=WEEKLY)"},
        {"BYDAY=TU",
         Start(u"2027-01-05"),
         {},
         "the repeat rule 'BYDAY=TU' is not an RFC 5545 RRULE value: it has no FREQ (such as FREQ=WEEKLY)"},
        // The property's name is not part of its value.
        {"RRULE:FREQ=DAILY",
         Start(u"2027-01-05"),
         {},
         "the repeat rule 'RRULE:FREQ=DAILY' is not an RFC 5545 RRULE value: it has no FREQ (such as "
         "FREQ=WEEKLY)"},
        {"FREQ=FORTNIGHTLY",
         Start(u"2027-01-05"),
         {},
         "the repeat rule 'FREQ=FORTNIGHTLY' is not an RFC 5545 RRULE value: 'FREQ=FORTNIGHTLY' is no "
         "frequency "
         "(SECONDLY, MINUTELY, HOURLY, DAILY, WEEKLY, MONTHLY, YEARLY)"},
        {"FREQ=WEEKLY;BYDAY=XX",
         Start(u"2027-01-05"),
         {},
         "the repeat rule 'FREQ=WEEKLY;BYDAY=XX' is not an RFC 5545 RRULE value: 'BYDAY=XX' is not valid "
         "there"},
        // FREQ need not come first; the part named is the one at fault.
        {"BYDAY=TU;INTERVAL=0;FREQ=WEEKLY",
         Start(u"2027-01-05"),
         {},
         "the repeat rule 'BYDAY=TU;INTERVAL=0;FREQ=WEEKLY' is not an RFC 5545 RRULE value: 'INTERVAL=0' is "
         "not "
         "valid there"},
        {"FREQ=WEEKLY;BYDAY=TU;byday=TH",
         Start(u"2027-01-05"),
         {},
         "the repeat rule 'FREQ=WEEKLY;BYDAY=TU;byday=TH' is not an RFC 5545 RRULE value: BYDAY is given "
         "twice"},
        {"FREQ=WEEKLY;COUNT=3;UNTIL=20280101",
         Start(u"2027-01-05"),
         {},
         "the repeat rule 'FREQ=WEEKLY;COUNT=3;UNTIL=20280101' is not an RFC 5545 RRULE value: COUNT and "
         "UNTIL "
         "cannot both be given"},
        // Only the series from the start refuses these months and weeks.
        {"FREQ=YEARLY;BYMONTH=13",
         Start(u"2027-01-05"),
         {},
         "the repeat rule 'FREQ=YEARLY;BYMONTH=13' is not an RFC 5545 RRULE value: 'BYMONTH=13' is not valid "
         "there"},
        {"FREQ=YEARLY;COUNT=0",
         Start(u"2027-01-05"),
         {},
         "the repeat rule 'FREQ=YEARLY;COUNT=0' has COUNT=0: the series has no occurrence"},
        {"FREQ=WEEKLY;UNTIL=20261231",
         Start(u"2027-01-05"),
         {},
         "the repeat rule 'FREQ=WEEKLY;UNTIL=20261231' ends (UNTIL) before the event starts on 2027-01-05: "
         "the "
         "series has no occurrence"},
        // An UNTIL earlier on the start day than the start time.
        {"FREQ=DAILY;UNTIL=20270105T090000",
         Start(u"2027-01-05", kTen),
         {},
         "the repeat rule 'FREQ=DAILY;UNTIL=20270105T090000' gives no occurrence from 2027-01-05 on: the "
         "series "
         "has no occurrence"},
        // Days that never come, however often the rule looks for them.
        {"FREQ=MONTHLY;BYMONTH=2;BYMONTHDAY=30",
         Start(u"2027-01-05"),
         {},
         "the repeat rule 'FREQ=MONTHLY;BYMONTH=2;BYMONTHDAY=30' gives no occurrence from 2027-01-05 on: the "
         "series has no occurrence"},
        {"FREQ=HOURLY;BYMONTH=2;BYMONTHDAY=30",
         Start(u"2027-01-05", kTen),
         {},
         "the repeat rule 'FREQ=HOURLY;BYMONTH=2;BYMONTHDAY=30' gives no occurrence from 2027-01-05 on: the "
         "series has no occurrence"},
        {"FREQ=SECONDLY;BYMONTH=2;BYMONTHDAY=30",
         Start(u"2027-01-05", kTen),
         {},
         "the repeat rule 'FREQ=SECONDLY;BYMONTH=2;BYMONTHDAY=30' gives no occurrence from 2027-01-05 on: "
         "the "
         "series has no occurrence"},
        {"FREQ=WEEKLY;COUNT=2",
         Start(u"2027-01-05", kTen),
         {*DayNumber(u"2027-01-12"), *DayNumber(u"2027-01-05")},
         "every occurrence of the repeat rule 'FREQ=WEEKLY;COUNT=2' is among the excluded dates: the series "
         "has no "
         "occurrence"},
        {"FREQ=HOURLY;UNTIL=20270105T235959",
         Start(u"2027-01-05", kTen),
         {*DayNumber(u"2027-01-05")},
         "every occurrence of the repeat rule 'FREQ=HOURLY;UNTIL=20270105T235959' is among the excluded "
         "dates: the "
         "series has no occurrence"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RuleProblem(c.rule, c.start, c.excluded), c.problem) << c.rule;
}

TEST(RecurrenceCheck, AnExcludedDayLeavesTheOthers)
{
    const std::vector<int> first{*DayNumber(u"2027-01-05")};
    EXPECT_EQ(RuleProblem("FREQ=WEEKLY;COUNT=2", Start(u"2027-01-05"), first), "");
    // A day that is no occurrence excludes nothing.
    const std::vector<int> other{*DayNumber(u"2027-01-06")};
    EXPECT_EQ(RuleProblem("FREQ=DAILY;COUNT=1", Start(u"2027-01-05"), other), "");
}
