// Members by name: the `member = value` lines of `show` and the `member=value` changes of `set`.
#pragma once

#include "host/record.h"

#include "platform/wintypes.h"

#include <string>
#include <string_view>

/// Every stored member, one `member = value` line each (LF-ended): the object's rectangle,
/// then the record's fields in record order, list and map entries one per line.
/// The `member = value` listing of `show`; the MySQL password shows as "********" unless
/// `revealPassword` is set.
[[nodiscard]] std::string FormatMembers(const CalendarRecord& record, const RECT& rect, bool revealPassword);

/// "#RRGGBB", red first; a value with its high byte set is shown as 0xAABBGGRR.
[[nodiscard]] std::string FormatColour(std::uint32_t colorref);

/// The smallest size the object accepts (GetMinimumSize), for checking a new rectangle.
struct MinimumSize
{
    int width = 0;
    int height = 0;
};

/// Applies one `member=value` change; throws HostError for an unknown member or a malformed
/// value, leaving the record as it was.
void ApplyAssignment(CalendarRecord& record, RECT& rect, std::string_view assignment, MinimumSize minimum);
