// The widget's initialisation script: the events section of the calendar's source, then its
// options.
#pragma once

#include "core/event-line.h"
#include "platform/base/cstring.h"

class CMarvaneExtension;

/// Appends the date text of one event from its start date, start time, end date and end time:
/// a string, or a start and end pair when the end date or the end time is set (an
/// end time alone ends on the start date). The texts are escaped as JavaScript strings, unless
/// `plain` says the fields are parts of a plain text (output/escape.h IsPlainJsText).
void AppendEventDate(CString& out, const EventFields& fields, bool plain = false);

/// Why the widget shows no event for these fields, or empty when it shows one: it shows an event
/// whose start date text (the start date, a space and the start time when there is one) it reads
/// as a day (core/event-line.h ReadEventMoment: a day that exists, written YYYY-MM-DD, with white
/// space around it, or followed by a space or "T" and anything but a line break).
[[nodiscard]] CString StartDateProblem(const EventFields& fields);

/// Appends the lines of a repeating event's object that follow its date, each after ",\r\n":
/// `rrule: 'RULE'` when the rule is set, `exdate: ['YYYY-MM-DD', ...]` when there are excluded
/// dates (core/event-line.h SplitExcludedDates), escaped as JavaScript strings unless `plain`
/// says as for AppendEventDate. Nothing for an event that does not repeat, whose object stays as
/// it was.
void AppendEventSeries(CString& out, const EventFields& fields, bool plain = false);

/// The script the page runs when its document is ready: the events, then the options, with
/// `icsUrl` (IcsPageAddress) for a calendar of an iCalendar source.
[[nodiscard]] CString DocumentReadyScript(const CMarvaneExtension& e);
