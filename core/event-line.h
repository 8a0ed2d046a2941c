// The event line: one event as the module stores it and hands it between its parts, seven
// fields separated by "|": name|start date|start time|end date|end time|colour|link, and two
// more for an event that repeats: |rule|excluded dates. Missing trailing fields read as empty
// (the sample events are stored with six). Fields hold no "|" and nothing in them is escaped.
#pragma once

#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// The fields of an event line, in their order.
enum EventField : int
{
    kEventName,
    kEventStartDate,
    kEventStartTime,
    kEventEndDate,
    kEventEndTime,
    kEventColor,
    kEventLink,
    /// The repeat rule: an RFC 5545 RRULE value such as FREQ=WEEKLY;BYDAY=TU. The event's start
    /// and end give the first occurrence and every occurrence's length.
    kEventRule,
    /// The days left out of the series (EXDATE): YYYY-MM-DD, separated by commas.
    kEventExcludedDates,
    kEventFieldCount
};

/// The fields of a line of an event that does not repeat; such a line is written with these alone.
inline constexpr int kEventPlainFieldCount = kEventRule;

/// What separates the fields of an event line.
inline constexpr char16_t kEventSeparator = u'|';

/// The fields of one event as SplitFields gives them, indexed by EventField.
using EventFields = std::array<std::u16string_view, kEventFieldCount>;

/// Field `index` (from 0) of `text` split on `separator`; empty when the text has fewer
/// than `index` separators. No trimming, no unescaping. Lines read from a CSV file or an
/// Access table split on their own separator, a stored breakpoint value on "|".
[[nodiscard]] CString ExtractField(const CString& text, int index, char16_t separator);

/// Fields 0 to fields.size() - 1 of `text` split on `separator`, each as ExtractField gives it,
/// as views into `text`: the line is looked at once, and no field is copied.
void SplitFields(std::u16string_view text, char16_t separator, std::span<std::u16string_view> fields);

/// The event line of `fields`: the first kEventPlainFieldCount fields, or all of them when the
/// rule or the excluded dates are not empty, joined on kEventSeparator.
[[nodiscard]] CString JoinEventFields(const EventFields& fields);

/// Whether the event of a line repeats: its rule is not empty. Excluded dates alone repeat nothing.
[[nodiscard]] bool EventRepeats(std::u16string_view line);

/// The dates of an excluded-dates field, each as written: split on commas, spaces and tabs
/// around each taken off, empty ones (",,", a comma at the end) left out. Views into `field`.
[[nodiscard]] std::vector<std::u16string_view> SplitExcludedDates(std::u16string_view field);

/// Appends `value` as the next field of a line joined on `separator` (the caller writes the
/// separators): a separator or a backslash in the value goes after a backslash, so that no
/// value's own text can move the fields after it. SplitJoinedFields reads the values back.
void AppendJoinedField(CString& line, std::u16string_view value, char16_t separator);

/// Fields 0 to fields.size() - 1 of a line of AppendJoinedField's fields, each as it was
/// appended: split on the separators that follow no backslash, every backslash pair read as the
/// character after it. A field without backslashes is a view into `line`; one with them is read
/// into `scratch`, which holds it until it is next handed in.
void SplitJoinedFields(std::u16string_view line, char16_t separator, std::span<std::u16string_view> fields,
                       std::u16string& scratch);

/// A date as the widget reads it, YYYY-MM-DD (month and day may have one digit), as a number of
/// days (consecutive days have consecutive numbers); nothing for a text that is no date or a
/// day that does not exist (2027-02-30). Nothing around the date, not even a space.
[[nodiscard]] std::optional<int> DayNumber(std::u16string_view date);

/// The day number (DayNumber) of a day that exists: month 1 to 12, day 1 to the month's last.
[[nodiscard]] int DayNumberOf(int year, int month, int day);

/// A day of the calendar: month 1 to 12, day of the month from 1.
struct CalendarDay
{
    int year;
    int month;
    int day;
};

/// The day of a day number, DayNumberOf turned round.
[[nodiscard]] CalendarDay DayOfNumber(int number);

/// The start or end of an event as the widget reads the text the initialisation script writes for
/// it (the date field, then a space and the time field when there is one).
struct EventMoment
{
    int day = 0;                // as DayNumber numbers it
    std::optional<int> seconds; // of the day, when the time is one (SecondsOfDay)
    std::u16string_view time;   // what follows the date, time or not; a view into the text
};

/// Reads `text` as the widget reads an event's date: white space around it passed over (as
/// JavaScript's \s matches it), a date as DayNumber reads it, then optionally spaces or "T" and a
/// time. Nothing when there is no such date; a moment without seconds when what follows the date
/// is no time ("2027-01-05 noon" is that day without a time), but nothing when it holds a line
/// break.
[[nodiscard]] std::optional<EventMoment> ReadEventMoment(std::u16string_view text);

/// Whether ReadEventMoment reads a moment from `text`, told without reading its time.
[[nodiscard]] bool IsEventMoment(std::u16string_view text);

/// A time H:MM, HH:MM or HH:MM:SS (hours to 23, minutes and seconds to 59) as seconds of the
/// day; nothing for any other text.
[[nodiscard]] std::optional<int> SecondsOfDay(std::u16string_view time);

/// "#RRGGBB" (as the page and the event line write a colour) in upper-case hexadecimal, red first; the top
/// byte of the COLORREF is ignored.
[[nodiscard]] CString ColorToHex(COLORREF color);

/// The colour of an event line's colour field: the number after its first "#" read as the C
/// library's wcstol reads base 16 (white space and a sign first, an optional 0x, up to the
/// first character that is no hexadecimal digit, 0 when there is none, clamped to 32 bits),
/// as red (bits 16-23), green and blue. −1 (every bit set) when the text has no "#".
[[nodiscard]] COLORREF ParseHexColor(const CString& text);
