// The events of an iCalendar file as libical expands them, beside which the browser test of
// feeds (tests/browser/ics-feed.test.mjs) puts what the widget shows. Arguments: the file, the
// calendar's zone (an IANA name) and a window's first and last day (YYYYMMDD, both included).
// Each line of standard output is one occurrence that starts within a day of the window:
//   START<TAB>END<TAB>SUMMARY
// a time with a TZID or in UTC as the calendar's zone's clock reads then (YYYYMMDDTHHMMSS), a
// floating time as written, a date as YYYYMMDD (the end the day after the last). libical resolves
// a TZID from the file's VTIMEZONE blocks, or its own zone data; RRULE, RDATE and EXDATE are its
// own expansion (RDATE's TZID applied first, which libical 3.0 leaves out); a VEVENT with a RECURRENCE-ID
// replaces the occurrence of its series that starts then, and STATUS:CANCELLED is left out.
#include <libical/ical.h>

#include <ctime>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <utility>

namespace
{
struct Context
{
    icaltimezone* zone = nullptr; // the calendar's
    bool floating = false;        // the series' times float (or are dates)
    bool date = false;            // the series is of dates
    const std::set<std::pair<std::string, time_t>>* replaced = nullptr;
    std::string uid;
    std::string summary;
};

std::string Text(time_t when, const Context& context)
{
    const icaltimetype time = icaltime_from_timet_with_zone(
        when, context.date ? 1 : 0, context.floating ? icaltimezone_get_utc_timezone() : context.zone);
    std::string text = icaltime_as_ical_string(time);
    if (!text.empty() && text.back() == 'Z')
        text.pop_back();
    return text;
}

void Print(icalcomponent* /*component*/, icaltime_span* span, void* data)
{
    const auto& context = *static_cast<const Context*>(data);
    if (context.replaced->count({context.uid, span->start}) != 0)
        return;
    std::cout << Text(span->start, context) << '\t' << Text(span->end, context) << '\t' << context.summary
              << '\n';
}

// The zone of a property's TZID: the file's VTIMEZONE of that name, else libical's own; null
// for none.
icaltimezone* ZoneOf(icalcomponent* calendar, icalproperty* property)
{
    icalparameter* tzid = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER);
    if (!tzid)
        return nullptr;
    const char* name = icalparameter_get_tzid(tzid);
    icaltimezone* zone = icalcomponent_get_timezone(calendar, name);
    return zone ? zone : icaltimezone_get_builtin_timezone(name);
}

// The instant a time stands for; a floating time or a date read as UTC, as libical's spans do.
time_t Instant(icaltimetype time, icaltimezone* zone)
{
    if (!zone)
        zone = time.zone ? const_cast<icaltimezone*>(time.zone) : icaltimezone_get_utc_timezone();
    return icaltime_as_timet_with_zone(time, zone);
}

// RDATEs with a TZID written in UTC, which libical's expansion (3.0) would otherwise read as UTC.
void RdatesInUtc(icalcomponent* calendar, icalcomponent* event)
{
    for (icalproperty* rdate = icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY); rdate;
         rdate = icalcomponent_get_next_property(event, ICAL_RDATE_PROPERTY))
    {
        icaltimezone* zone = ZoneOf(calendar, rdate);
        icaldatetimeperiodtype value = icalproperty_get_rdate(rdate);
        if (!zone || icaltime_is_null_time(value.time))
            continue;
        value.time =
            icaltime_from_timet_with_zone(Instant(value.time, zone), 0, icaltimezone_get_utc_timezone());
        icalproperty_remove_parameter_by_kind(rdate, ICAL_TZID_PARAMETER);
        icalproperty_set_rdate(rdate, value);
    }
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 5)
    {
        std::cerr << "usage: libical-feed FILE ZONE FIRST LAST\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    icalcomponent* calendar = icalparser_parse_string(text.str().c_str());
    icaltimezone* zone = icaltimezone_get_builtin_timezone(argv[2]);
    if (!calendar || !zone)
    {
        std::cerr << "cannot read " << argv[1] << " or the zone " << argv[2] << '\n';
        return 2;
    }
    icaltimetype first = icaltime_from_string(argv[3]);
    icaltimetype last = icaltime_from_string(argv[4]);
    icaltime_adjust(&first, -2, 0, 0, 0);
    icaltime_adjust(&last, 3, 0, 0, 0);

    // The occurrences that VEVENTs with a RECURRENCE-ID replace, by UID and start.
    std::set<std::pair<std::string, time_t>> replaced;
    for (icalcomponent* event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); event;
         event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT))
    {
        if (icalproperty* id = icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY))
            replaced.insert({icalcomponent_get_uid(event),
                             Instant(icalproperty_get_recurrenceid(id), ZoneOf(calendar, id))});
        RdatesInUtc(calendar, event);
    }
    for (icalcomponent* event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); event;
         event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT))
    {
        if (icalcomponent_get_status(event) == ICAL_STATUS_CANCELLED)
            continue;
        const icaltimetype start = icalcomponent_get_dtstart(event);
        const bool replacing = icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY) != nullptr;
        Context context;
        context.zone = zone;
        context.date = icaltime_is_date(start) != 0;
        context.floating = context.date || (!start.zone && !icaltime_is_utc(start));
        context.replaced = &replaced;
        context.uid = replacing ? std::string() : icalcomponent_get_uid(event);
        const char* summary = icalcomponent_get_summary(event);
        context.summary = summary ? summary : "";
        if (replacing)
        {
            // the replacing VEVENT alone, not the series it may carry
            icalproperty* rule = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY);
            if (rule)
                icalcomponent_remove_property(event, rule);
        }
        icalcomponent_foreach_recurrence(event, first, last, Print, &context);
    }
    icalcomponent_free(calendar);
    return 0;
}
