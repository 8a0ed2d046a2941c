// The calendars of a publish: each loaded for output under its element identifier on the page,
// and what keeps its data source from giving events.
#pragma once

#include "host/calendar.h"
#include "host/record.h"

#include <string>
#include <utility>
#include <vector>

struct PublishedCalendar
{
    CString element; // the element identifier that replaces "$ID$"
    ExtensionObjectPtr object;
    CalendarRecord record;
    RECT rect{}; // where the designer placed it on the page
    /// For a page that follows the designer's breakpoints: the stylesheet of each other
    /// breakpoint of the calendar's map, widest first, with its page width.
    std::vector<std::pair<int, CString>> breakpointCss;
};

/// The project's calendars, KaloCalendar1, KaloCalendar2, ..., each loaded for output with the
/// options applied. What keeps a calendar's data source from giving events (an empty setting, a
/// local file that cannot be read), and each number `set` would not accept, is added to
/// `warnings`, one line each.
[[nodiscard]] std::vector<PublishedCalendar>
LoadPublishedCalendars(const CExtensionModule& module, const Project& project, const std::string& projectPath,
                       const OutputOptions& options, std::vector<std::string>& warnings);

/// A line the database driver wrote while a calendar read its source, made plain where it misleads:
/// "Unable to locate database FILE" for a file that is there but is no Access database says
/// what the file is instead ("... is not an Access database: it holds text").
[[nodiscard]] std::string ExplainDriverLine(const std::string& line);

/// Adds the lines calendar `index` (from 0) wrote to standard error during one of its operations
/// to `warnings` as that calendar's, each explained by ExplainDriverLine, leaving out those it
/// already has: the module reads a local source for its head lines and its files too, to learn
/// whether an event repeats, and the driver says the same of it each time.
void AddCalendarWarnings(std::vector<std::string>& warnings, size_t index,
                         const std::vector<std::string>& lines);

/// Whether a calendar reads an online source: those read their events on the web server, so
/// the page must run through PHP.
[[nodiscard]] bool NeedsPhp(const std::vector<PublishedCalendar>& calendars);
