// A repeat rule (an RFC 5545 RRULE value, the event line's rule field) read into the few kinds
// the module can put into words and the event dialog into controls, and the rule in words.
#pragma once

#include "core/event-line.h"
#include "platform/base/cstring.h"

#include <optional>
#include <string_view>

/// The kinds of repeat, by their FREQ.
enum class RepeatFrequency
{
    kDaily,
    kWeekly,
    kMonthly,
    kYearly,
};

/// A rule of the kinds ReadRepeatRule reads. Weekdays count from Monday (0) to Sunday (6).
struct RepeatRule
{
    RepeatFrequency frequency = RepeatFrequency::kDaily;
    int interval = 1;
    /// Weekly: the days of BYDAY, bit 0 Monday; 0 when the rule names none (the start's day).
    unsigned weekdays = 0;
    /// Monthly or yearly: BYMONTHDAY, 0 when the rule has none.
    int monthDay = 0;
    /// Monthly: BYDAY with an ordinal (2TU, -1FR): 1 to 5 or -1; 0 when the rule has none.
    int weekdayOrdinal = 0;
    int weekday = 0;
    /// Yearly: BYMONTH (with BYMONTHDAY), 0 when the rule has none.
    int month = 0;
    /// The last day (UNTIL) or the number of occurrences (COUNT), at most one of them.
    std::optional<CalendarDay> until;
    int count = 0;
};

/// `rule` read as a RepeatRule; nothing for a rule of any other kind (BYSETPOS, BYHOUR, several
/// months, an ordinal weekday in a weekly rule, COUNT with UNTIL, a part given twice, ...).
/// Upper case as RFC 5545 writes it; UNTIL as a date (YYYYMMDD) or a UTC time after one.
[[nodiscard]] std::optional<RepeatRule> ReadRepeatRule(std::u16string_view rule);

/// The RRULE value of `rule`, its parts in the order FREQ, INTERVAL (when not 1), BYMONTH,
/// BYMONTHDAY, BYDAY, COUNT, UNTIL: ReadRepeatRule reads it back as `rule`.
[[nodiscard]] CString RepeatRuleText(const RepeatRule& rule);

/// A day as YYYY-MM-DD, as DayNumber reads it.
[[nodiscard]] CString DateText(const CalendarDay& day);

/// The weekday of a day, 0 Monday to 6 Sunday.
[[nodiscard]] int WeekdayOfNumber(int dayNumber);

/// "Monday" to "Sunday".
[[nodiscard]] const char16_t* WeekdayName(int weekday);

/// The ordinal of a day's weekday within its month as a monthly rule writes it: 1 to 4, or -1
/// for the last one of the month (the fifth is always the last).
[[nodiscard]] int WeekdayOrdinalOfDay(const CalendarDay& day);

/// "the second Tuesday", "the last Friday": the words of a monthly ordinal weekday.
[[nodiscard]] CString OrdinalWeekdayWords(int ordinal, int weekday);

/// The rule in English words for an event that starts on `startDate` (YYYY-MM-DD): "Every day",
/// "Every 2 weeks on Tuesday and Thursday, until 31 December 2027", "Every month on the last
/// Friday", "Every year on 24 December, 10 times". What the rule leaves to the start's day is
/// left out when `startDate` is no date ("Every year, 10 times"). The rule text itself when
/// ReadRepeatRule cannot read it; empty for an empty rule.
[[nodiscard]] CString RepeatRuleWords(std::u16string_view rule, std::u16string_view startDate);
