// The `member = value` listing of `show`.
#pragma once

#include "host/record.h"

#include "platform/base/wintypes.h"

#include <string>

/// Every stored member, one `member = value` line each (LF-ended): the object's rectangle,
/// then the record's fields in record order, list and map entries one per line.
/// The MySQL password shows as "********" unless `revealPassword` is set. Texts are written
/// escaped as `set` reads them (EscapeText). When m_nFontSize, which the page's default
/// breakpoint uses, differs from m_mapBreakpoints[-1], which only --breakpoint -1 uses, a last
/// line starting with # says which size the page gets.
[[nodiscard]] std::string FormatMembers(const CalendarRecord& record, const RECT& rect, bool revealPassword);
