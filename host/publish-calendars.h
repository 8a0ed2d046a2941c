// The calendars of a publish: each loaded for output under its element identifier on the page,
// and what keeps its data source from giving events.
#pragma once

#include "host/calendar.h"
#include "host/record.h"

#include <string>
#include <vector>

struct PublishedCalendar
{
    CString element; // the element identifier that replaces "$ID$"
    ExtensionObjectPtr object;
    CalendarRecord record;
    RECT rect{}; // where the designer placed it on the page
};

/// The project's calendars, KaloCalendar1, KaloCalendar2, ..., each loaded for output with the
/// options applied. What keeps a calendar's data source from giving events (an empty setting, a
/// local file that cannot be read), and each number `set` would not accept, is added to
/// `warnings`, one line each.
[[nodiscard]] std::vector<PublishedCalendar>
LoadPublishedCalendars(const CExtensionModule& module, const Project& project, const std::string& projectPath,
                       const OutputOptions& options, std::vector<std::string>& warnings);

/// Whether a calendar reads an online source: those read their events on the web server, so
/// the page must run through PHP.
[[nodiscard]] bool NeedsPhp(const std::vector<PublishedCalendar>& calendars);
