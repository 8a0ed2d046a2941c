/*
 * Checks repeat rules in three ways: turned into English words, read and written back as rule
 * text, and the weekday arithmetic behind phrases such as "the second Tuesday". The expected
 * values are fixed calendar dates, so the results do not depend on the current day.
 */
#include "core/recurrence-words.h"

#include <gtest/gtest.h>

// The start date fills in what a rule leaves out: a plain weekly rule from 2027-01-05 becomes
// "Every Tuesday", while BYDAY=TU wins over a start on Thursday, 2027-01-07. Days are put in week
// order, so TH,TU reads "Tuesday and Thursday".
TEST(RecurrenceWords, RulesInWords)
{
    struct Case
    {
        const char16_t* rule;
        // May be empty; the words then leave out the day they would have taken from it, as in
        // "Every year, 10 times".
        const char16_t* start;
        // Equal to the rule itself where it is malformed or cannot be put into words, such as an
        // interval of 0, an end on 30 February, COUNT together with UNTIL, a repeated part or
        // lower case. A single trailing semicolon is accepted.
        const char16_t* words;
    };
    // 2027-01-05 is a Tuesday; 2027-01-29 the last Friday of its month.
    const Case cases[] = {
        {u"", u"2027-01-05", u""},
        {u"FREQ=DAILY", u"2027-01-05", u"Every day"},
        {u"FREQ=DAILY;INTERVAL=3", u"2027-01-05", u"Every 3 days"},
        {u"FREQ=WEEKLY", u"2027-01-05", u"Every Tuesday"},
        {u"FREQ=WEEKLY;BYDAY=TU", u"2027-01-07", u"Every Tuesday"},
        {u"FREQ=WEEKLY;BYDAY=TH,TU", u"2027-01-05", u"Every Tuesday and Thursday"},
        {u"FREQ=WEEKLY;BYDAY=MO,WE,FR", u"2027-01-04", u"Every Monday, Wednesday and Friday"},
        {u"FREQ=WEEKLY;INTERVAL=2;BYDAY=TU,TH;UNTIL=20271231", u"2027-01-05",
         u"Every 2 weeks on Tuesday and Thursday, until 31 December 2027"},
        {u"FREQ=WEEKLY;UNTIL=20270301T235959Z", u"2027-01-05", u"Every Tuesday, until 1 March 2027"},
        {u"FREQ=MONTHLY", u"2027-01-15", u"Every month on day 15"},
        {u"FREQ=MONTHLY;BYMONTHDAY=15", u"2027-01-05", u"Every month on day 15"},
        {u"FREQ=MONTHLY;BYDAY=2TU", u"2027-01-12", u"Every month on the second Tuesday"},
        {u"FREQ=MONTHLY;BYDAY=-1FR", u"2027-01-29", u"Every month on the last Friday"},
        {u"FREQ=MONTHLY;INTERVAL=6;BYDAY=1SA;COUNT=4", u"2027-01-02",
         u"Every 6 months on the first Saturday, 4 times"},
        {u"FREQ=YEARLY", u"2027-12-24", u"Every year on 24 December"},
        {u"FREQ=YEARLY;BYMONTH=12;BYMONTHDAY=24", u"", u"Every year on 24 December"},
        {u"FREQ=YEARLY;COUNT=10", u"", u"Every year, 10 times"},
        {u"FREQ=YEARLY;COUNT=1", u"2027-03-01", u"Every year on 1 March, once"},
        {u"FREQ=YEARLY;INTERVAL=2", u"2028-02-29", u"Every 2 years on 29 February"},
        // What the words cannot say is the rule itself.
        {u"FREQ=MONTHLY;BYDAY=TU;BYSETPOS=2", u"2027-01-12", u"FREQ=MONTHLY;BYDAY=TU;BYSETPOS=2"},
        {u"FREQ=DAILY;BYHOUR=9", u"2027-01-05", u"FREQ=DAILY;BYHOUR=9"},
        {u"FREQ=YEARLY;BYMONTH=1,7;BYMONTHDAY=1", u"2027-01-01", u"FREQ=YEARLY;BYMONTH=1,7;BYMONTHDAY=1"},
        {u"FREQ=WEEKLY;BYDAY=2TU", u"2027-01-05", u"FREQ=WEEKLY;BYDAY=2TU"},
        {u"FREQ=MONTHLY;BYDAY=TU,TH", u"2027-01-05", u"FREQ=MONTHLY;BYDAY=TU,TH"},
        {u"FREQ=DAILY;COUNT=3;UNTIL=20271231", u"2027-01-05", u"FREQ=DAILY;COUNT=3;UNTIL=20271231"},
        {u"FREQ=DAILY;FREQ=WEEKLY", u"2027-01-05", u"FREQ=DAILY;FREQ=WEEKLY"},
        {u"FREQ=WEEKLY;BYDAY=TU,TU", u"2027-01-05", u"FREQ=WEEKLY;BYDAY=TU,TU"},
        {u"FREQ=DAILY;INTERVAL=0", u"2027-01-05", u"FREQ=DAILY;INTERVAL=0"},
        {u"FREQ=DAILY;UNTIL=20270230", u"2027-01-05", u"FREQ=DAILY;UNTIL=20270230"},
        {u"FREQ=HOURLY", u"2027-01-05", u"FREQ=HOURLY"},
        {u"freq=daily", u"2027-01-05", u"freq=daily"},
        {u"INTERVAL=2", u"2027-01-05", u"INTERVAL=2"},
        {u"FREQ=DAILY;", u"2027-01-05", u"Every day"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RepeatRuleWords(c.rule, c.start), c.words) << CString(c.rule).ToUtf8();
}

TEST(RecurrenceWords, RuleTextReadsBack)
{
    // The parts stand in the order frequency, interval, BY parts, then UNTIL or COUNT, and the
    // written text must match this order exactly.
    const char16_t* rules[] = {
        u"FREQ=DAILY",
        u"FREQ=WEEKLY;INTERVAL=2;BYDAY=TU,TH;UNTIL=20271231",
        u"FREQ=MONTHLY;BYMONTHDAY=31;COUNT=12",
        u"FREQ=MONTHLY;BYDAY=-1FR",
        u"FREQ=YEARLY;INTERVAL=4;BYMONTH=2;BYMONTHDAY=29",
    };
    for (const char16_t* text : rules)
    {
        const std::optional<RepeatRule> rule = ReadRepeatRule(text);
        // Stops the test here, because an empty optional must not be dereferenced below.
        ASSERT_TRUE(rule) << CString(text).ToUtf8();
        EXPECT_EQ(RepeatRuleText(*rule), text);
    }
}

TEST(RecurrenceWords, WeekdayOfTheMonth)
{
    struct Case
    {
        CalendarDay day;
        // Counted from Monday as 0 to Sunday as 6.
        int weekday;
        // The last such weekday of a month is -1 even when it is also the fourth: Monday
        // 2027-01-25 gives -1, but Sunday 2027-01-24 gives 4, because the 31st is a Sunday too.
        int ordinal;
    };
    const Case cases[] = {
        {{2027, 1, 1}, 4, 1},   {{2027, 1, 12}, 1, 2},  {{2027, 1, 25}, 0, -1}, {{2027, 1, 24}, 6, 4},
        {{2027, 2, 28}, 6, -1}, {{2028, 2, 29}, 1, -1}, {{2027, 3, 22}, 0, 4},  {{1970, 1, 1}, 3, 1},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(WeekdayOfNumber(DayNumberOf(c.day.year, c.day.month, c.day.day)), c.weekday);
        EXPECT_EQ(WeekdayOrdinalOfDay(c.day), c.ordinal);
    }
}
