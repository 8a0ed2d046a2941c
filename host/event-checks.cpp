#include "host/event-checks.h"

#include "core/event-line.h"

#include <optional>

std::string EventLineProblem(const CString& line)
{
    EventFields fields;
    SplitFields(line.view(), kEventSeparator, fields);
    const auto text = [&](EventField field) { return CString(fields[static_cast<size_t>(field)]).ToUtf8(); };
    const std::u16string_view startTime = fields[kEventStartTime];
    const std::u16string_view endDate = fields[kEventEndDate];
    const std::u16string_view endTime = fields[kEventEndTime];
    if (fields[kEventStartDate].empty())
        return "no start date (NAME|YYYY-MM-DD|...): the calendar does not show it";
    const std::optional<int> start = DayNumber(fields[kEventStartDate]);
    if (!start)
        return "'" + text(kEventStartDate) + "' is not a date YYYY-MM-DD: the calendar does not show it";
    const std::optional<int> startSeconds =
        startTime.empty() ? std::optional<int>() : SecondsOfDay(startTime);
    if (!startTime.empty() && !startSeconds)
        return "'" + text(kEventStartTime) + "' is not a time HH:MM: the event shows without its time";
    const std::optional<int> end = endDate.empty() ? start : DayNumber(endDate);
    if (!end)
        return "'" + text(kEventEndDate) +
               "' is not a date YYYY-MM-DD: the event shows on its start day only";
    const std::optional<int> endSeconds = endTime.empty() ? std::optional<int>() : SecondsOfDay(endTime);
    if (!endTime.empty() && !endSeconds)
        return "'" + text(kEventEndTime) + "' is not a time HH:MM: the event shows without its end time";
    if (*end < *start || (*end == *start && startSeconds && endSeconds && *endSeconds < *startSeconds))
        return "it ends before it starts: the event shows on its start day only";
    return std::string();
}
