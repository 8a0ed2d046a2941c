// What `set` says about an event line the calendar will not show as intended.
#pragma once

#include "platform/base/cstring.h"

#include <string>
#include <vector>

/// What an event line holds that the calendar will not show as intended, one text each
/// ("2026-02-30 is not a date"), or none when it is fine. The dates and times are read as the
/// widget reads them from the page; of them the first problem is told. A problem that ends in
/// "the calendar does not show it" is one the widget drops the event for; any other leaves the
/// event shown, less its time or end. Then the repeat rule (host/recurrence-check.h), and each
/// excluded date that is no date.
[[nodiscard]] std::vector<std::string> EventLineProblems(const CString& line);
