// The widget's initialisation script: the events section of the calendar's source, then its
// options.
#pragma once

#include "core/event-line.h"
#include "platform/base/cstring.h"

class CMarvaneExtension;

/// Appends the date text of one event from its start date, start time, end date and end time:
/// a string, or a start and end pair when the end date or the end time is set (an
/// end time alone ends on the start date). The texts are escaped as JavaScript strings.
void AppendEventDate(CString& out, const EventFields& fields);

/// The script the page runs when its document is ready: the events, then the options.
[[nodiscard]] CString DocumentReadyScript(const CMarvaneExtension& e);
