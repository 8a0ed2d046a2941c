// The calendar's subscription: its events as an iCalendar file (RFC 5545, with the calendar
// properties of RFC 7986) that a visitor's calendar application subscribes to and reads again
// now and then, so that it follows the calendar.
#pragma once

#include "core/event-line.h"
#include "platform/base/cstring.h"
#include "platform/base/resources.h"

#include <string>
#include <string_view>
#include <unordered_map>

class CMarvaneExtension;

/// Whether the calendar offers a subscription: its further setting subscribe is 1.
[[nodiscard]] bool OffersSubscription(const CMarvaneExtension& e);

/// Whether publishing writes the subscription's file itself, from the events it reads now: the
/// calendar's own list, the local CSV file, the Access table, the local iCalendar file. The online
/// sources' file is built on the web server when it is asked for.
[[nodiscard]] bool SubscriptionReadAtPublish(const CMarvaneExtension& e);

/// The address, relative to the page, that a visitor subscribes to: a file beside the page named
/// after the calendar's element identifier (the host's unique name of the object, else
/// "KaloCalendar" and m_nID) with any character other than a letter, a digit, "-" or "_" left
/// out, then ".ics", or ".ics.php" for a source read on the web server; for an iCalendar feed the
/// script that passes on the page's cached copy of it (output/ics-source.h), so that the feed's own
/// address stays the owner's.
[[nodiscard]] CString SubscriptionFileName(const CMarvaneExtension& e);

/// The name subscribers see (X-WR-CALNAME, NAME): the further setting calname, else the title
/// kalo-host gives its pages, the module's application title.
[[nodiscard]] CString SubscriptionName(const CMarvaneExtension& e);

/// Writes iCalendar text into a buffer one event at a time: each event gets a UID that depends
/// on its fields and the calendar's number alone, so that an unchanged event keeps it from one
/// file to the next wherever it stands in the list (a second event of the same fields gets the
/// UID with "-2", and so on).
class CCalendarFileWriter
{
public:
    /// Begins the calendar named `name`, stamped `stamp` (YYYYMMDDTHHMMSSZ), whose readers are
    /// asked to read it again after `refresh` (an RFC 5545 duration such as PT1H).
    CCalendarFileWriter(std::string& out, const CString& name, std::string_view stamp,
                        std::string_view refresh, int calendarNumber);
    /// Adds the event of `fields` as the widget shows it: all day (dates, the end the day
    /// after the last) when neither the start nor the end has a time, else at local times
    /// without a zone; the repeat rule as RRULE (UNTIL made a date or a local time like the
    /// start) and the excluded dates as EXDATE at the start's time. Nothing for an event whose
    /// start the widget does not read; a rule the widget does not read is left out, so the
    /// event shows once, as in the widget. A link is written when it is an absolute http(s)
    /// address.
    void Add(const EventFields& fields);
    /// Adds what another calendar's text holds but its calendar properties that this one writes
    /// itself (VERSION, PRODID, CALSCALE, METHOD, X-WR-CALNAME, NAME, REFRESH-INTERVAL,
    /// X-PUBLISHED-TTL): its components and other properties as they are written, each line
    /// ended with CR LF. Nothing when the text does not begin a calendar; what follows the end of
    /// its calendar, and a calendar inside it, are left out.
    void AddCalendarText(std::string_view text);
    /// Ends the calendar.
    void Finish();

private:
    void Line(std::string_view name, const CString& value, bool text);
    std::string& m_out;
    std::string m_stamp;
    std::string m_calendar;
    std::unordered_map<std::string, int> m_uids; // how many events had each fingerprint
};

/// The calendar's events read now (SubscriptionReadAtPublish) as an iCalendar file.
[[nodiscard]] std::string SubscriptionText(const CMarvaneExtension& e);

/// Writes the calendar's subscription file into `folder` (SubscriptionFileName), when it offers
/// one: the events read now, or the script that reads them on the web server (its code the
/// resource PHP KALO-CALENDAR-SUBSCRIPTION.PHP of `module`); nothing for an iCalendar feed, whose
/// script is the page's own. Returns 0 when the file cannot be written.
[[nodiscard]] int WriteSubscriptionFile(const CMarvaneExtension& e, const CString& folder,
                                        const CResourceModule& module);
