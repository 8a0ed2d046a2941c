// The value of one member as `show` writes it and `set` reads it: colours, the rectangle,
// numbers, texts; a value `set` cannot read throws HostError naming the member.
#pragma once

#include "host/record.h"

#include "platform/base/wintypes.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// The one member whose value no message or listing shows unasked.
inline constexpr std::string_view kSecretMember = "m_strMySQLPassword";

/// The font sizes the properties dialog offers, in points.
inline constexpr int kSmallestFont = 6;
inline constexpr int kLargestFont = 160;

/// "#RRGGBB", red first; a value with its high byte set is shown as 0xAABBGGRR.
[[nodiscard]] std::string FormatColour(std::uint32_t colorref);
/// "LEFT,TOP,RIGHT,BOTTOM".
[[nodiscard]] std::string FormatRect(const RECT& rect);

/// Throws HostError: `value` is no value of `member`, which takes `expected`. The secret
/// member's value is not repeated.
[[noreturn]] void Malformed(std::string_view member, std::string_view value, std::string_view expected);

/// An escaped value (UnescapeText) as a text; it must be UTF-8.
[[nodiscard]] CString ParseText(std::string_view member, std::string_view value);
/// "#RRGGBB" (red first), or 0xAABBGGRR for the four bytes as stored.
[[nodiscard]] std::uint32_t ParseColour(std::string_view member, std::string_view value);
/// A whole number, 0 or 1 for a Bool; within what the properties dialog offers for the
/// members it lists (FieldRanges) and for the font sizes, border width and radius.
[[nodiscard]] std::uint32_t ParseNumber(std::string_view member, FieldKind kind, std::string_view value);

/// The numbers of a record that `set` would not accept (ParseNumber's ranges, the breakpoints'
/// font sizes), one line each such as "m_nBorderWidth 32513 is outside what set accepts (0 to
/// 99)": a record made elsewhere may hold them, and the page gets them as they are.
[[nodiscard]] std::vector<std::string> OutOfRangeValues(const CalendarRecord& record);

/// The further settings of a record's m_strReserved that hold no value of theirs, one line each
/// such as "start 'sideways' is no value set accepts (start takes month, upcoming or auto): the
/// calendar uses month"; keys the calendar does not read are no fault.
[[nodiscard]] std::vector<std::string> FurtherSettingFaults(const CalendarRecord& record);

/// A warning line of `command` for each of OutOfRangeValues and FurtherSettingFaults, after `where`
/// ("calendar 1: ").
void WarnOutOfRange(std::string_view command, const std::string& where, const CalendarRecord& record);

/// The smallest size the object accepts (GetMinimumSize), for checking a new rectangle.
struct MinimumSize
{
    int width = 0;
    int height = 0;
};

/// "LEFT,TOP,RIGHT,BOTTOM", at least `minimum` wide and high.
[[nodiscard]] RECT ParseRect(std::string_view value, MinimumSize minimum);
