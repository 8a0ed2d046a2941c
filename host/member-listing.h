// The `member = value` listing of `show`.
#pragma once

#include "host/record.h"

#include "platform/base/wintypes.h"

#include <string>

/// Every stored member, one `member = value` line each (LF-ended): the object's rectangle,
/// then the record's fields in record order, list and map entries one per line.
/// The MySQL password shows as "********" unless `revealPassword` is set. Texts are written
/// escaped as `set` reads them (EscapeText).
[[nodiscard]] std::string FormatMembers(const CalendarRecord& record, const RECT& rect, bool revealPassword);
