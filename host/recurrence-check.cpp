#include "host/recurrence-check.h"

#include "core/event-line.h"

#include <libical/ical.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <set>
#include <vector>

namespace
{
// The Gregorian calendar repeats every 400 years, weekdays included: a rule of days that has no
// occurrence in them has none later. A rule more often than daily is followed for as many steps.
constexpr int kCycleYears = 400;
constexpr int kCycleDays = 146097;

struct IteratorFree
{
    void operator()(icalrecur_iterator* iterator) const { icalrecur_iterator_free(iterator); }
};
using Iterator = std::unique_ptr<icalrecur_iterator, IteratorFree>;

icaltimetype StartTime(SeriesStart start)
{
    const CalendarDay day = DayOfNumber(start.day);
    icaltimetype time = icaltime_null_time();
    time.year = day.year;
    time.month = day.month;
    time.day = day.day;
    time.is_date = start.seconds ? 0 : 1;
    if (start.seconds)
    {
        time.hour = *start.seconds / 3600;
        time.minute = *start.seconds / 60 % 60;
        time.second = *start.seconds % 60;
    }
    return time;
}

std::string DateText(int dayNumber)
{
    const CalendarDay day = DayOfNumber(dayNumber);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.year, day.month, day.day);
    return text;
}

// The rule libical reads from `text`, or nothing when it refuses it.
std::optional<icalrecurrencetype> ReadRule(const std::string& text)
{
    icalerror_clear_errno();
    const icalrecurrencetype rule = icalrecurrencetype_from_string(text.c_str());
    if (rule.freq == ICAL_NO_RECURRENCE || icalerrno != ICAL_NO_ERROR)
        return std::nullopt;
    return rule;
}

// Whether libical reads `text` as a rule and will go through its series from `start`: some parts
// (BYMONTH=13, BYWEEKNO=54) only the iterator refuses.
bool Accepted(const std::string& text, icaltimetype start)
{
    const std::optional<icalrecurrencetype> rule = ReadRule(text);
    return rule && Iterator(icalrecur_iterator_new(*rule, start)) != nullptr;
}

std::string Upper(std::string_view text)
{
    std::string upper(text);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

// Why libical refuses `rule`, said of `quoted`: the rule is taken again part by part, FREQ first,
// and the first part it cannot take is named.
std::string Refusal(std::string_view rule, const std::string& quoted, icaltimetype start)
{
    const std::string invalid = quoted + " is not an RFC 5545 RRULE value: ";
    std::vector<std::string_view> parts;
    for (size_t begin = 0; begin <= rule.size();)
    {
        const size_t end = std::min(rule.find(';', begin), rule.size());
        if (end > begin)
            parts.push_back(rule.substr(begin, end - begin));
        begin = end + 1;
    }
    const auto name = [](std::string_view part)
    {
        const std::string_view key = part.substr(0, part.find('='));
        const size_t first = key.find_first_not_of(" \t");
        return first == std::string_view::npos
                   ? std::string()
                   : Upper(key.substr(first, key.find_last_not_of(" \t") + 1 - first));
    };
    const auto freq =
        std::find_if(parts.begin(), parts.end(), [&](std::string_view p) { return name(p) == "FREQ"; });
    if (freq == parts.end())
        return invalid + "it has no FREQ (such as FREQ=WEEKLY)";
    std::string taken(*freq);
    if (!Accepted(taken, start))
        return invalid + "'" + taken +
               "' is no frequency (SECONDLY, MINUTELY, HOURLY, DAILY, WEEKLY, MONTHLY, YEARLY)";
    std::set<std::string> seen{"FREQ"};
    for (auto part = parts.begin(); part != parts.end(); ++part)
    {
        if (part == freq)
            continue;
        const std::string partName = name(*part);
        if (seen.contains(partName))
            return invalid + partName + " is given twice";
        const std::string candidate = taken + ";" + std::string(*part);
        if (!Accepted(candidate, start))
        {
            const std::string_view value = part->substr(part->find('=') + 1);
            if (partName == "COUNT" && !value.empty() &&
                value.find_first_not_of('0') == std::string_view::npos)
                return quoted + " has COUNT=0: the series has no occurrence";
            if ((partName == "COUNT" && seen.contains("UNTIL")) ||
                (partName == "UNTIL" && seen.contains("COUNT")))
                return invalid + "COUNT and UNTIL cannot both be given";
            return invalid + "'" + std::string(*part) + "' is not valid there";
        }
        taken = candidate;
        seen.insert(partName);
    }
    return invalid + "libical does not take it";
}

// The latest time the series is followed to: the rule's UNTIL, when it comes before the end of a
// full cycle from the start.
icaltimetype FollowedUntil(const icalrecurrencetype& rule, icaltimetype start)
{
    icaltimetype end = start;
    switch (rule.freq)
    {
    case ICAL_SECONDLY_RECURRENCE:
    case ICAL_MINUTELY_RECURRENCE:
    case ICAL_HOURLY_RECURRENCE:
        end.is_date = 0;
        icaltime_adjust(&end, 0, rule.freq == ICAL_HOURLY_RECURRENCE ? kCycleDays : 0,
                        rule.freq == ICAL_MINUTELY_RECURRENCE ? kCycleDays : 0,
                        rule.freq == ICAL_SECONDLY_RECURRENCE ? kCycleDays : 0);
        break;
    default:
        end.year += kCycleYears;
        break;
    }
    return !icaltime_is_null_time(rule.until) && icaltime_compare(rule.until, end) < 0 ? rule.until : end;
}
} // namespace

std::string RuleProblem(std::string_view rule, SeriesStart start, std::span<const int> excluded)
{
    const std::string quoted = "the repeat rule '" + std::string(rule) + "'";
    const icaltimetype first = StartTime(start);
    std::optional<icalrecurrencetype> read = ReadRule(std::string(rule));
    Iterator iterator(read ? icalrecur_iterator_new(*read, first) : nullptr);
    if (!iterator)
        return Refusal(rule, quoted, first);
    if (!icaltime_is_null_time(read->until) &&
        DayNumberOf(read->until.year, read->until.month, read->until.day) < start.day)
        return quoted + " ends (UNTIL) before the event starts on " + DateText(start.day) +
               ": the series has no occurrence";
    // Followed again with an end of its own, so that a series with no occurrence ends.
    read->until = FollowedUntil(*read, first);
    iterator.reset(icalrecur_iterator_new(*read, first));
    bool any = false;
    for (icaltimetype next = icalrecur_iterator_next(iterator.get()); !icaltime_is_null_time(next);
         next = icalrecur_iterator_next(iterator.get()))
    {
        if (std::find(excluded.begin(), excluded.end(), DayNumberOf(next.year, next.month, next.day)) ==
            excluded.end())
            return std::string();
        any = true;
    }
    if (any)
        return "every occurrence of " + quoted + " is among the excluded dates: the series has no occurrence";
    return quoted + " gives no occurrence from " + DateText(start.day) + " on: the series has no occurrence";
}
