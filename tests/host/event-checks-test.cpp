// kalo-host's check of event lines against what the widget does with them (tests/data/event-dates.tsv):
// the check says "the calendar does not show it" for exactly the events the widget drops, but
// for the rows marked as known disagreements.
#include "host/event-checks.h"

#include "tests/support/event-dates.h"

#include <gtest/gtest.h>

TEST(EventChecks, TheEventsTheCheckSaysAreNotShownAreThoseTheWidgetDrops)
{
    const std::vector<EventDateRow> rows = ReadEventDates();
    EXPECT_GE(rows.size(), 15u);
    for (const EventDateRow& row : rows)
    {
        const std::string problem = EventLineProblem(CString::FromUtf8(row.line));
        const bool notShown = problem.ends_with(": the calendar does not show it");
        const bool dropped = row.start == "-";
        // A marked row that the check and the widget now agree on is no longer a disagreement.
        EXPECT_EQ(notShown, row.disagree ? !dropped : dropped)
            << "event-dates.tsv line " << row.number << ": " << row.line << (row.disagree ? " (marked)" : "")
            << "\n  kalo-host: " << (problem.empty() ? "no problem" : problem)
            << "\n  widget: " << (dropped ? "dropped" : "shown from " + row.start);
    }
}
