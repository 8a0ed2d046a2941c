// The iCalendar sources: the feed read by a PHP script on the web server (online) and the .ics
// file published beside the page (local). The widget fetches either from the page's `icsUrl`.
#pragma once

#include "output/events-section.h"
#include "platform/base/cstring.h"
#include "platform/base/resources.h"

#include <string>
#include <string_view>

class CMarvaneExtension;

/// Whether the calendar reads an iCalendar source, online or local.
[[nodiscard]] bool IsIcsSource(const CMarvaneExtension& e);

/// The address, relative to the page, that the widget fetches the calendar's iCalendar text from:
/// the published copy of the local file, `kalo-calendar-events-ID.ics`, or the script that
/// answers with the feed, `kalo-calendar-events-ID.php` (ID the calendar's m_nID), each in the
/// sub-folder the host configured for its type. Empty for the other sources.
[[nodiscard]] CString IcsPageAddress(const CMarvaneExtension& e);

/// The PHP script that answers with the calendar's feed (m_strURL; webcal:// is fetched as
/// https://), which it keeps in a cache under the system's temporary folder, named from a hash of
/// the address: the copy is reused for the feed's REFRESH-INTERVAL (else X-PUBLISHED-TTL, else
/// 15 minutes; kept between 1 minute and 1 week), then revalidated with the ETag and
/// Last-Modified it came with. A fetch takes at most 5 s to connect and 10 s in all, 20 MB and
/// 5 redirects, each to an http or https address. An answer that is no whole iCalendar text (a
/// login page, a cut-off transfer) or a failed fetch keeps the last good copy, which is then
/// served for another refresh time; the reason goes to the server's error log. With no copy the
/// script answers 503 with an empty body. A new copy is written beside the old and renamed over
/// it, so a visit never reads half of one. The address appears in nothing but this script's code.
/// The script's code after the address is the resource PHP KALO-CALENDAR-FEED.PHP of `module`
/// (resources/ics-feed.php); empty when the module holds none.
[[nodiscard]] CString IcsFeedScript(const CMarvaneExtension& e, const CResourceModule& module);

/// Writes what the page's `icsUrl` names into `publishFolder` (in the sub-folder of its type):
/// the feed's script, or the local file's text, copied as it is while libical checks it event by
/// event. What the widget cannot show from the local file (no BEGIN:VCALENDAR, an event without
/// DTSTART or with a rule libical refuses, a file cut short) is told in one warning box, as for
/// the lines of a local CSV file. A file that cannot be read writes nothing (the host tells it, as
/// for a CSV file); nor do the other sources. Returns 0 when the file cannot be written, else 1.
int CopyIcsSource(CMarvaneExtension& e, const CString& publishFolder, const CResourceModule& module);

/// Follows a local calendar's lines (each without its line feed) as they are copied: the first
/// that is not blank must begin the calendar, each event is checked by libical once its END:VEVENT
/// comes (one larger than 1 MB is not), and the end must close what was begun. What the widget
/// cannot show is told as CNoEventLines tells it, naming `file` and the line.
class CIcsChecker
{
public:
    explicit CIcsChecker(const CString& file) : m_problems(file) {}

    void Line(std::string_view line);
    /// Tells what was found, after the last line.
    void Finish();

private:
    void Keep(std::string_view line);

    CNoEventLines m_problems;
    size_t m_number = 0;
    bool m_begun = false;
    bool m_refused = false;
    bool m_ended = false;
    int m_depth = 0;
    size_t m_eventLine = 0;
    bool m_checked = true;
    std::string m_event;
};
