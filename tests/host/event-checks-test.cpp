// kalo-host's check of event lines against what the widget does with them (tests/data/event-dates.tsv):
// the check says "the calendar does not show it" for exactly the events the widget drops, but
// for the rows marked as known disagreements; then the repeat rules and excluded dates of lines.
#include "host/event-checks.h"

#include "tests/support/event-dates.h"

#include <gtest/gtest.h>

TEST(EventChecks, TheEventsTheCheckSaysAreNotShownAreThoseTheWidgetDrops)
{
    const std::vector<EventDateRow> rows = ReadEventDates();
    EXPECT_GE(rows.size(), 15u);
    for (const EventDateRow& row : rows)
    {
        const std::vector<std::string> problems = EventLineProblems(CString::FromUtf8(row.line));
        const bool notShown = std::any_of(problems.begin(), problems.end(),
                                          [](const std::string& problem)
                                          { return problem.ends_with(": the calendar does not show it"); });
        const bool dropped = row.start == "-";
        std::string told;
        for (const std::string& problem : problems)
            told += "\n  kalo-host: " + problem;
        // A marked row that the check and the widget now agree on is no longer a disagreement.
        EXPECT_EQ(notShown, row.disagree ? !dropped : dropped)
            << "event-dates.tsv line " << row.number << ": " << row.line << (row.disagree ? " (marked)" : "")
            << (problems.empty() ? "\n  kalo-host: no problem" : told)
            << "\n  widget: " << (dropped ? "dropped" : "shown from " + row.start);
    }
}

TEST(EventChecks, DatesAndTimesAreReadAsTheWidgetReadsThem)
{
    using Problems = std::vector<std::string>;
    const struct
    {
        const char* line;
        Problems problems;
    } cases[] = {
        // The widget reads what follows the date in the start date field as the start time.
        {"Noon|2027-01-05 noon||||", {"'noon' is not a time HH:MM: the event shows without its time"}},
        {"Twice|2027-01-05 10:00|11:00|||",
         {"'10:00 11:00' is not a time HH:MM: the event shows without its time"}},
        {"T|2027-01-05T10:00||||", {}},
        {"Spaces|\xC2\xA0"
         "2027-01-05 \t||||",
         {}},
        // The end of an end time alone is the start date field, time and all.
        {"End|2027-01-05 10:00|||12:00|",
         {"'10:00 12:00' is not a time HH:MM: the event shows without its end time"}},
        {"Backwards|2027-01-05 12:00||2027-01-05 10:00|||",
         {"it ends before it starts: the event shows on its start day only"}},
        // A line break in the date field is no white space around a date for the widget.
        {"Break|2027-01-05 10\xE2\x80\xA8:00||||",
         {"'2027-01-05 10\xE2\x80\xA8:00' is not a date YYYY-MM-DD: the calendar does not show it"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EventLineProblems(CString::FromUtf8(c.line)), c.problems) << c.line;
}

TEST(EventChecks, RepeatRulesAndExcludedDatesOfALine)
{
    using Problems = std::vector<std::string>;
    const struct
    {
        const char* line;
        Problems problems;
    } cases[] = {
        {"Training|2027-01-05|18:00||20:00|#3788D8||FREQ=WEEKLY;BYDAY=TU,TH;UNTIL=20271231|2027-04-01, "
         "2027-04-06",
         {}},
        {"Market|2027-01-02||||||FREQ=MONTHLY;BYDAY=1SA|", {}},
        {"Dates alone|2027-01-05||||||| 2027-01-12,,", {}},
        {"Bad rule|2027-01-05||||||FREQ=WEEKLY;BYDAY=XX|",
         {"the repeat rule 'FREQ=WEEKLY;BYDAY=XX' is not an RFC 5545 RRULE value: 'BYDAY=XX' is not valid "
          "there"}},
        {"Over|2027-01-05||||||FREQ=DAILY;UNTIL=20261231|",
         {"the repeat rule 'FREQ=DAILY;UNTIL=20261231' ends (UNTIL) before the event starts on 2027-01-05: "
          "the "
          "series has no occurrence"}},
        // Excluded dates count: the one day of the series is left out.
        {"Gone|2027-01-05||||||FREQ=DAILY;COUNT=1|2027-01-05",
         {"every occurrence of the repeat rule 'FREQ=DAILY;COUNT=1' is among the excluded dates: the series "
          "has no "
          "occurrence"}},
        // Each date that is none is told; the rest still count.
        {"Bad dates|2027-01-05||||||FREQ=DAILY;COUNT=1|2027-02-30,5 Jan,2027-01-05",
         {"'2027-02-30' among the excluded dates is not a date YYYY-MM-DD",
          "'5 Jan' among the excluded dates is not a date YYYY-MM-DD",
          "every occurrence of the repeat rule 'FREQ=DAILY;COUNT=1' is among the excluded dates: the series "
          "has no "
          "occurrence"}},
        // The series starts with the start time the widget reads.
        {"Evening|2027-01-05 18:00||||||FREQ=DAILY;UNTIL=20270105T170000|",
         {"the repeat rule 'FREQ=DAILY;UNTIL=20270105T170000' gives no occurrence from 2027-01-05 on: the "
          "series "
          "has no occurrence"}},
        // A line the calendar does not show has no series to judge.
        {"No start|||||||FREQ=WEEKLY;BYDAY=XX|",
         {"no start date (NAME|YYYY-MM-DD|...): the calendar does not show it"}},
        {"Late|2027-01-05|25:00|||||FREQ=YEARLY;COUNT=0|",
         {"'25:00' is not a time HH:MM: the event shows without its time",
          "the repeat rule 'FREQ=YEARLY;COUNT=0' has COUNT=0: the series has no occurrence"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EventLineProblems(CString::FromUtf8(c.line)), c.problems) << c.line;
}
