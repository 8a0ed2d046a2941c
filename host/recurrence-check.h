// Repeat rules of event lines (RFC 5545 RRULE values) judged by libical: whether a text is such a
// rule, and whether the series it makes of an event has an occurrence.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

/// The first day of a series and its start time, as the widget reads the event's start.
struct SeriesStart
{
    int day = 0;                // as DayNumber (core/event-line.h) numbers it
    std::optional<int> seconds; // of the day; none for an event without a start time
};

/// What keeps `rule` from repeating an event that starts at `start`, with the days `excluded`
/// (DayNumber's numbers) left out of the series, or empty when the series has an occurrence.
/// Says which part libical refuses ("'BYDAY=XX' is not valid there", "BYDAY is given twice", no
/// FREQ), a COUNT=0, an UNTIL before the start, and a series whose every occurrence is excluded
/// or that has none at all. The occurrences are looked for in the 400 years from the start, after
/// which the calendar repeats itself, and in 146,097 repetitions for a rule more often than daily:
/// a rule with none there is taken for one that has none.
[[nodiscard]] std::string RuleProblem(std::string_view rule, SeriesStart start,
                                      std::span<const int> excluded);
