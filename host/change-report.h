// The line of what `set` and `edit` changed.
#pragma once

#include "host/record.h"

#include "platform/base/wintypes.h"

#include <string>

/// One line of what changed between two states of a calendar, such as
/// "m_clrAccent #8773C1 -> #2E7D32, m_arrEvents 10 -> 3 events"; "nothing changed" when
/// nothing did. Event lines that differ only in empty fields at their ends (six fields written
/// anew with seven) are the same events: they are counted as rewritten, not changed. The MySQL
/// password's value is never written.
[[nodiscard]] std::string DescribeChanges(const CalendarRecord& before, const RECT& beforeRect,
                                          const CalendarRecord& after, const RECT& afterRect);
