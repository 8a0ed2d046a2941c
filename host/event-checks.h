// What `set` says about an event line the calendar will not show as intended.
#pragma once

#include "platform/base/cstring.h"

#include <string>

/// What an event line holds that the calendar will not show as intended ("2026-02-30 is not a
/// date"), or empty when it is fine. A problem that ends in "the calendar does not show it" is
/// one the widget drops the event for; any other leaves the event shown, less its time or end.
[[nodiscard]] std::string EventLineProblem(const CString& line);
