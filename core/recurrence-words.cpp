#include "core/recurrence-words.h"

#include "core/number-text.h"

#include <array>
#include <charconv>
#include <string>

namespace
{
constexpr std::array<std::u16string_view, 7> kWeekdayCodes = {u"MO", u"TU", u"WE", u"TH",
                                                              u"FR", u"SA", u"SU"};
constexpr std::array<const char16_t*, 7> kWeekdayNames = {u"Monday", u"Tuesday",  u"Wednesday", u"Thursday",
                                                          u"Friday", u"Saturday", u"Sunday"};
constexpr std::array<const char16_t*, 12> kMonthNames = {u"January",   u"February", u"March",    u"April",
                                                         u"May",       u"June",     u"July",     u"August",
                                                         u"September", u"October",  u"November", u"December"};
constexpr std::array<const char16_t*, 5> kOrdinals = {u"first", u"second", u"third", u"fourth", u"fifth"};

// A whole number of digits alone, within [low, high].
std::optional<int> ReadNumber(std::u16string_view text, int low, int high)
{
    if (text.empty() || text.size() > 9)
        return std::nullopt;
    std::string digits;
    for (const char16_t c : text)
    {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        digits += static_cast<char>(c);
    }
    int value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (value < low || value > high)
        return std::nullopt;
    return value;
}

std::optional<int> WeekdayOfCode(std::u16string_view code)
{
    for (size_t day = 0; day < kWeekdayCodes.size(); ++day)
        if (kWeekdayCodes[day] == code)
            return static_cast<int>(day);
    return std::nullopt;
}

// UNTIL as a date, YYYYMMDD, or a time after one (YYYYMMDDTHHMMSS[Z]), whose date is taken.
std::optional<CalendarDay> ReadUntil(std::u16string_view text)
{
    if (text.size() != 8 && !(text.size() >= 15 && text[8] == u'T'))
        return std::nullopt;
    const std::optional<int> year = ReadNumber(text.substr(0, 4), 1, 9999);
    const std::optional<int> month = ReadNumber(text.substr(4, 2), 1, 12);
    const std::optional<int> day = ReadNumber(text.substr(6, 2), 1, 31);
    if (!year || !month || !day)
        return std::nullopt;
    const CalendarDay until{*year, *month, *day};
    const CalendarDay check = DayOfNumber(DayNumberOf(until.year, until.month, 1) + until.day - 1);
    if (check.month != until.month)
        return std::nullopt;
    return until;
}

// The parts of BYDAY for a weekly rule: plain weekday codes.
std::optional<unsigned> ReadWeekdays(std::u16string_view list)
{
    unsigned days = 0;
    while (true)
    {
        const size_t comma = list.find(u',');
        const std::optional<int> day = WeekdayOfCode(list.substr(0, comma));
        if (!day || (days & (1U << *day)))
            return std::nullopt;
        days |= 1U << *day;
        if (comma == std::u16string_view::npos)
            return days;
        list.remove_prefix(comma + 1);
    }
}

CString TwoDigits(int value)
{
    return value < 10 ? u"0" + IntToString(value) : IntToString(value);
}

CString DayWords(const CalendarDay& day)
{
    return IntToString(day.day) + u" " + kMonthNames[static_cast<size_t>(day.month - 1)] + u" " +
           IntToString(day.year);
}

// "Every day", "Every 2 weeks": the frequency and its interval.
CString EveryWords(const RepeatRule& rule)
{
    static constexpr std::array<const char16_t*, 4> kUnits = {u"day", u"week", u"month", u"year"};
    const CString unit = kUnits[static_cast<size_t>(rule.frequency)];
    if (rule.interval == 1)
        return u"Every " + unit;
    return u"Every " + IntToString(rule.interval) + u" " + unit + u"s";
}

CString WeekdayListWords(unsigned weekdays)
{
    CString words;
    int left = 0;
    for (unsigned days = weekdays; days; days &= days - 1)
        ++left;
    for (int day = 0; day < 7; ++day)
    {
        if (!(weekdays & (1U << day)))
            continue;
        if (!words.IsEmpty())
            words += left == 1 ? u" and " : u", ";
        words += kWeekdayNames[static_cast<size_t>(day)];
        --left;
    }
    return words;
}
} // namespace

std::optional<RepeatRule> ReadRepeatRule(std::u16string_view text)
{
    RepeatRule rule;
    bool haveFrequency = false;
    bool haveInterval = false;
    bool haveDays = false;
    std::u16string_view byDay;
    while (!text.empty())
    {
        const size_t semicolon = text.find(u';');
        const std::u16string_view part = text.substr(0, semicolon);
        text = semicolon == std::u16string_view::npos ? std::u16string_view() : text.substr(semicolon + 1);
        const size_t equals = part.find(u'=');
        if (equals == std::u16string_view::npos)
            return std::nullopt;
        const std::u16string_view name = part.substr(0, equals);
        const std::u16string_view value = part.substr(equals + 1);
        if (name == u"FREQ" && !haveFrequency)
        {
            static constexpr std::array<std::u16string_view, 4> kFrequencies = {u"DAILY", u"WEEKLY",
                                                                                u"MONTHLY", u"YEARLY"};
            size_t index = 0;
            while (index < kFrequencies.size() && kFrequencies[index] != value)
                ++index;
            if (index == kFrequencies.size())
                return std::nullopt;
            rule.frequency = static_cast<RepeatFrequency>(index);
            haveFrequency = true;
        }
        else if (name == u"INTERVAL" && !haveInterval)
        {
            const std::optional<int> interval = ReadNumber(value, 1, 999);
            if (!interval)
                return std::nullopt;
            rule.interval = *interval;
            haveInterval = true;
        }
        else if (name == u"COUNT" && rule.count == 0 && !rule.until)
        {
            const std::optional<int> count = ReadNumber(value, 1, 9999);
            if (!count)
                return std::nullopt;
            rule.count = *count;
        }
        else if (name == u"UNTIL" && rule.count == 0 && !rule.until)
        {
            rule.until = ReadUntil(value);
            if (!rule.until)
                return std::nullopt;
        }
        else if (name == u"BYDAY" && !haveDays)
        {
            byDay = value;
            haveDays = true;
        }
        else if (name == u"BYMONTHDAY" && rule.monthDay == 0)
        {
            const std::optional<int> day = ReadNumber(value, 1, 31);
            if (!day)
                return std::nullopt;
            rule.monthDay = *day;
        }
        else if (name == u"BYMONTH" && rule.month == 0)
        {
            const std::optional<int> month = ReadNumber(value, 1, 12);
            if (!month)
                return std::nullopt;
            rule.month = *month;
        }
        else
            return std::nullopt;
    }
    if (!haveFrequency)
        return std::nullopt;
    switch (rule.frequency)
    {
    case RepeatFrequency::kDaily:
        if (haveDays || rule.monthDay || rule.month)
            return std::nullopt;
        break;
    case RepeatFrequency::kWeekly:
        if (rule.monthDay || rule.month)
            return std::nullopt;
        if (haveDays)
        {
            const std::optional<unsigned> days = ReadWeekdays(byDay);
            if (!days)
                return std::nullopt;
            rule.weekdays = *days;
        }
        break;
    case RepeatFrequency::kMonthly:
        if (rule.month || (haveDays && rule.monthDay))
            return std::nullopt;
        if (haveDays)
        {
            // One weekday after its ordinal: 1 to 5, or -1 for the last.
            if (byDay.size() < 3)
                return std::nullopt;
            const std::optional<int> day = WeekdayOfCode(byDay.substr(byDay.size() - 2));
            const std::u16string_view ordinal = byDay.substr(0, byDay.size() - 2);
            const std::optional<int> number =
                ordinal == u"-1" ? std::optional<int>(-1) : ReadNumber(ordinal, 1, 5);
            if (!day || !number)
                return std::nullopt;
            rule.weekday = *day;
            rule.weekdayOrdinal = *number;
        }
        break;
    case RepeatFrequency::kYearly:
        // A day of the year is a month and a day of it together, or neither (the start's day).
        if (haveDays || (rule.month == 0) != (rule.monthDay == 0))
            return std::nullopt;
        break;
    }
    return rule;
}

CString RepeatRuleText(const RepeatRule& rule)
{
    static constexpr std::array<const char16_t*, 4> kFrequencies = {u"DAILY", u"WEEKLY", u"MONTHLY",
                                                                    u"YEARLY"};
    CString text = CString(u"FREQ=") + kFrequencies[static_cast<size_t>(rule.frequency)];
    if (rule.interval != 1)
        text += u";INTERVAL=" + IntToString(rule.interval);
    if (rule.month)
        text += u";BYMONTH=" + IntToString(rule.month);
    if (rule.monthDay)
        text += u";BYMONTHDAY=" + IntToString(rule.monthDay);
    if (rule.weekdayOrdinal)
        text +=
            u";BYDAY=" + IntToString(rule.weekdayOrdinal) + kWeekdayCodes[static_cast<size_t>(rule.weekday)];
    if (rule.weekdays)
    {
        text += u";BYDAY=";
        bool first = true;
        for (size_t day = 0; day < kWeekdayCodes.size(); ++day)
            if (rule.weekdays & (1U << day))
            {
                if (!first)
                    text += u',';
                text += kWeekdayCodes[day];
                first = false;
            }
    }
    if (rule.count)
        text += u";COUNT=" + IntToString(rule.count);
    if (rule.until)
        text += u";UNTIL=" + IntToString(rule.until->year) + TwoDigits(rule.until->month) +
                TwoDigits(rule.until->day);
    return text;
}

CString DateText(const CalendarDay& day)
{
    return YearMonthText(day.year, day.month) + u"-" + TwoDigits(day.day);
}

int WeekdayOfNumber(int dayNumber)
{
    // 4 January 2027 is a Monday.
    static const int monday = DayNumberOf(2027, 1, 4);
    return ((dayNumber - monday) % 7 + 7) % 7;
}

const char16_t* WeekdayName(int weekday)
{
    return kWeekdayNames[static_cast<size_t>(weekday)];
}

int WeekdayOrdinalOfDay(const CalendarDay& day)
{
    const CalendarDay weekLater = DayOfNumber(DayNumberOf(day.year, day.month, day.day) + 7);
    if (weekLater.month != day.month)
        return -1;
    return (day.day - 1) / 7 + 1;
}

CString OrdinalWeekdayWords(int ordinal, int weekday)
{
    const CString which = ordinal < 0 ? u"last" : kOrdinals[static_cast<size_t>(ordinal - 1)];
    return u"the " + which + u" " + kWeekdayNames[static_cast<size_t>(weekday)];
}

CString RepeatRuleWords(std::u16string_view text, std::u16string_view startDate)
{
    if (text.empty())
        return {};
    const std::optional<RepeatRule> rule = ReadRepeatRule(text);
    if (!rule)
        return CString(text);
    // What the rule leaves to the start's day is left out of the words when the start is no date.
    const std::optional<int> startNumber = DayNumber(startDate);
    const CalendarDay start = startNumber ? DayOfNumber(*startNumber) : CalendarDay{0, 0, 0};
    CString words = EveryWords(*rule);
    switch (rule->frequency)
    {
    case RepeatFrequency::kDaily:
        break;
    case RepeatFrequency::kWeekly:
    {
        const unsigned days = rule->weekdays ? rule->weekdays
                              : startNumber  ? 1U << WeekdayOfNumber(*startNumber)
                                             : 0;
        // "Every Tuesday and Thursday"; with an interval, "Every 2 weeks on Tuesday".
        if (days)
            words = rule->interval == 1 ? u"Every " + WeekdayListWords(days)
                                        : words + u" on " + WeekdayListWords(days);
        break;
    }
    case RepeatFrequency::kMonthly:
        if (rule->weekdayOrdinal)
            words += u" on " + OrdinalWeekdayWords(rule->weekdayOrdinal, rule->weekday);
        else if (rule->monthDay || startNumber)
            words += u" on day " + IntToString(rule->monthDay ? rule->monthDay : start.day);
        break;
    case RepeatFrequency::kYearly:
        if (rule->month)
            words += u" on " + IntToString(rule->monthDay) + u" " +
                     kMonthNames[static_cast<size_t>(rule->month - 1)];
        else if (startNumber)
            words +=
                u" on " + IntToString(start.day) + u" " + kMonthNames[static_cast<size_t>(start.month - 1)];
        break;
    }
    if (rule->count == 1)
        words += u", once";
    else if (rule->count)
        words += u", " + IntToString(rule->count) + u" times";
    if (rule->until)
        words += u", until " + DayWords(*rule->until);
    return words;
}
