// The event line: one event as the module stores it and hands it between its parts, seven
// fields separated by "|": name|start date|start time|end date|end time|colour|link. Missing
// trailing fields read as empty (the sample events are stored with six). Fields hold no "|"
// and nothing in them is escaped.
#pragma once

#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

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
    kEventFieldCount
};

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
