// Members by name: the `member = value` lines of `show` and the `member=value` changes of `set`.
#pragma once

#include "host/record.h"

#include "platform/base/wintypes.h"

#include <string>
#include <string_view>
#include <vector>

/// Every stored member, one `member = value` line each (LF-ended): the object's rectangle,
/// then the record's fields in record order, list and map entries one per line.
/// The `member = value` listing of `show`; the MySQL password shows as "********" unless
/// `revealPassword` is set. Texts are written escaped as `set` reads them (EscapeText).
[[nodiscard]] std::string FormatMembers(const CalendarRecord& record, const RECT& rect, bool revealPassword);

/// A text on one line: a backslash as \\, control characters as \xHH; UnescapeText reads it back.
[[nodiscard]] std::string EscapeText(const CString& text);
/// The text of an escaped value: \\ and \xHH are read, any other backslash is kept as it is.
[[nodiscard]] std::string UnescapeText(std::string_view value);

/// What an event line holds that the calendar will not show as intended ("2026-02-30 is not a
/// date"), or empty when it is fine.
[[nodiscard]] std::string EventLineProblem(const CString& line);

/// One line of what changed between two states of a calendar, such as
/// "m_clrAccent #8773C1 -> #2E7D32, m_arrEvents 10 -> 3 events"; "nothing changed" when
/// nothing did. The MySQL password's value is never written.
[[nodiscard]] std::string DescribeChanges(const CalendarRecord& before, const RECT& beforeRect,
                                          const CalendarRecord& after, const RECT& afterRect);

/// "#RRGGBB", red first; a value with its high byte set is shown as 0xAABBGGRR.
[[nodiscard]] std::string FormatColour(std::uint32_t colorref);

/// The smallest size the object accepts (GetMinimumSize), for checking a new rectangle.
struct MinimumSize
{
    int width = 0;
    int height = 0;
};

/// Applies one `member=value` change; throws HostError for an unknown member or a malformed
/// value, leaving the record as it was. Event lines the calendar will not show as intended are
/// stored as given, and a line for each is added to `warnings`.
void ApplyAssignment(CalendarRecord& record, RECT& rect, std::string_view assignment, MinimumSize minimum,
                     std::vector<std::string>& warnings);
