// The days of a calendar file's events as libical reads them, beside which the test of the
// published file (tests/output/subscription-file.test.mjs) puts the widget's and ical.js's:
//   libical-days FILE FIRST LAST      (the window's first and last day, YYYYMMDD, both included)
// prints one line "YYYY-MM-DD SUMMARY" for each day an occurrence covers in the window (a series'
// occurrences as its RRULE and EXDATE give them), in the order found, and a line starting with
// "error:" for each fault libical marks in the file (its X-LIC-ERROR properties). An occurrence
// covers the days from its start to the moment before its end, its start's day when it has no end.
#include <libical/ical.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

namespace
{
struct ComponentFree
{
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};

std::string DayText(time_t moment)
{
    std::tm utc{};
    gmtime_r(&moment, &utc);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &utc);
    return text;
}

struct Occurrences
{
    const char* summary;
    bool allDay; // a DTSTART that is a date
    time_t first;
    time_t last; // the moment after the window
};

// libical gives the span of a time without a zone as if it were UTC, so its days are the file's;
// the span of an all-day event ends at the last second of its DTEND's day, the day after its own.
void PrintDays(icalcomponent*, struct icaltime_span* span, void* data)
{
    const auto& event = *static_cast<const Occurrences*>(data);
    const time_t end = event.allDay              ? span->end - 86400
                       : span->end > span->start ? span->end - 1
                                                 : span->start;
    for (time_t day = span->start - span->start % 86400; day <= end; day += 86400)
        if (day >= event.first && day < event.last)
            std::cout << DayText(day) << ' ' << event.summary << '\n';
}

void PrintErrors(icalcomponent* component)
{
    for (icalproperty* p = icalcomponent_get_first_property(component, ICAL_XLICERROR_PROPERTY); p;
         p = icalcomponent_get_next_property(component, ICAL_XLICERROR_PROPERTY))
        std::cout << "error: " << icalproperty_get_xlicerror(p) << '\n';
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
    {
        std::cerr << "usage: libical-days FILE FIRST LAST\n";
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    const std::unique_ptr<icalcomponent, ComponentFree> calendar(icalparser_parse_string(text.str().c_str()));
    if (!calendar || icalcomponent_isa(calendar.get()) != ICAL_VCALENDAR_COMPONENT)
    {
        std::cout << "error: no calendar\n";
        return 0;
    }
    PrintErrors(calendar.get());
    const icaltimetype first = icaltime_from_string(argv[2]);
    icaltimetype last = icaltime_from_string(argv[3]);
    icaltime_adjust(&last, 1, 0, 0, 0);
    for (icalcomponent* event = icalcomponent_get_first_component(calendar.get(), ICAL_VEVENT_COMPONENT);
         event; event = icalcomponent_get_next_component(calendar.get(), ICAL_VEVENT_COMPONENT))
    {
        PrintErrors(event);
        const char* summary = icalcomponent_get_summary(event);
        Occurrences occurrences{summary ? summary : "", icalcomponent_get_dtstart(event).is_date != 0,
                                icaltime_as_timet(first), icaltime_as_timet(last)};
        // Occurrences that start before the window may run into it: look a year further back.
        icaltimetype from = first;
        icaltime_adjust(&from, -366, 0, 0, 0);
        icalcomponent_foreach_recurrence(event, from, last, PrintDays, &occurrences);
    }
    return 0;
}
