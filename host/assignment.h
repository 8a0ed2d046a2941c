// The `member=value` changes of `set`.
#pragma once

#include "host/member-values.h"
#include "host/record.h"

#include "platform/base/wintypes.h"

#include <string>
#include <string_view>
#include <vector>

/// Applies one `member=value` change; throws HostError for an unknown member or a malformed
/// value, leaving the record as it was. Event lines the calendar will not show as intended are
/// stored as given, and a line for each is added to `warnings`.
void ApplyAssignment(CalendarRecord& record, RECT& rect, std::string_view assignment, MinimumSize minimum,
                     std::vector<std::string>& warnings);
