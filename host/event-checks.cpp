#include "host/event-checks.h"

#include "core/event-line.h"
#include "host/recurrence-check.h"

#include <optional>

namespace
{
// The text the page's script gives the widget for one end of an event: the date, then a space and
// the time when there is one.
std::u16string MomentText(std::u16string_view date, std::u16string_view time)
{
    std::u16string text(date);
    if (!time.empty())
        text.append(u" ").append(time);
    return text;
}

std::string Utf8(std::u16string_view text)
{
    return CString(text).ToUtf8();
}

// The first problem of the line's dates and times; the event's start when the widget shows it.
std::string DateProblem(const EventFields& fields, std::optional<EventMoment>& start)
{
    const std::u16string_view startDate = fields[kEventStartDate];
    const std::u16string_view endDate = fields[kEventEndDate];
    const std::u16string_view endTime = fields[kEventEndTime];
    if (startDate.empty())
        return "no start date (NAME|YYYY-MM-DD|...): the calendar does not show it";
    const std::u16string startText = MomentText(startDate, fields[kEventStartTime]);
    start = ReadEventMoment(startText);
    if (!start)
        return "'" + Utf8(startDate) + "' is not a date YYYY-MM-DD: the calendar does not show it";
    if (!start->time.empty() && !start->seconds)
        return "'" + Utf8(start->time) + "' is not a time HH:MM: the event shows without its time";
    // An end time without an end date ends on the start day.
    if (endDate.empty() && endTime.empty())
        return std::string();
    const std::u16string endText = MomentText(endDate.empty() ? startDate : endDate, endTime);
    const std::optional<EventMoment> end = ReadEventMoment(endText);
    if (!end)
        return "'" + Utf8(endDate) + "' is not a date YYYY-MM-DD: the event shows on its start day only";
    if (!end->time.empty() && !end->seconds)
        return "'" + Utf8(end->time) + "' is not a time HH:MM: the event shows without its end time";
    if (end->day < start->day ||
        (end->day == start->day && start->seconds && end->seconds && *end->seconds < *start->seconds))
        return "it ends before it starts: the event shows on its start day only";
    return std::string();
}
} // namespace

std::vector<std::string> EventLineProblems(const CString& line)
{
    EventFields fields;
    SplitFields(line.view(), kEventSeparator, fields);
    std::vector<std::string> problems;
    std::optional<EventMoment> start;
    if (std::string problem = DateProblem(fields, start); !problem.empty())
        problems.push_back(std::move(problem));
    std::vector<int> excluded;
    for (const std::u16string_view date : SplitExcludedDates(fields[kEventExcludedDates]))
    {
        if (const std::optional<int> day = DayNumber(date))
            excluded.push_back(*day);
        else
            problems.push_back("'" + Utf8(date) + "' among the excluded dates is not a date YYYY-MM-DD");
    }
    // A series needs a first day; an event the calendar does not show has none.
    if (!fields[kEventRule].empty() && start)
        if (std::string problem =
                RuleProblem(Utf8(fields[kEventRule]), {start->day, start->seconds}, excluded);
            !problem.empty())
            problems.push_back(std::move(problem));
    return problems;
}
