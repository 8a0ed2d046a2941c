#include "output/script.h"

#include "core/event-line.h"
#include "core/extension.h"
#include "core/further-settings.h"
#include "core/number-text.h"
#include "output/escape.h"
#include "output/events-section.h"
#include "output/ics-source.h"
#include "output/publish.h"
#include "output/server-feed.h"
#include "output/subscription.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace
{
// What one internal event adds beyond its line's own characters.
constexpr int kEventOverhead = 128;
constexpr int kOptionsLength = 640;

using namespace std::string_view_literals;

// A date, followed by a space and the time when there is one.
void AppendDateTime(CString& out, std::u16string_view date, std::u16string_view time, bool plain)
{
    AppendJsString(out, date, plain);
    if (!time.empty())
    {
        out += u' ';
        AppendJsString(out, time, plain);
    }
}

void AppendInternalEvents(const CStringArray& events, CString& out)
{
    out += u"   var events = [\r\n"sv;
    const INT_PTR count = events.GetSize();
    EventFields fields;
    for (INT_PTR i = 0; i < count; ++i)
    {
        SplitFields(events[i].view(), kEventSeparator, fields);
        out += u"   {\r\n      id: "sv;
        AppendInt(out, static_cast<int>(i + 1));
        out += u",\r\n      name: '"sv;
        AppendJsString(out, fields[kEventName]);
        out += u"',\r\n      date: "sv;
        AppendEventDate(out, fields);
        AppendEventSeries(out, fields);
        out += u",\r\n      color: '"sv;
        AppendJsString(out, fields[kEventColor]);
        out += u"',\r\n      type: 'event',\r\n      url: '"sv;
        AppendJsString(out, fields[kEventLink]);
        out += i + 1 < count ? u"'\r\n   },\r\n"sv : u"'\r\n   }\r\n"sv;
    }
    out += u"   ];\r\n"sv;
}

void AppendFlag(CString& out, std::u16string_view option, BOOL flag)
{
    out += u"      ";
    out += option;
    out += flag ? u": true,\r\n" : u": false,\r\n";
}

// The options of the widget's views script, only for a calendar that uses it, so that every
// other page keeps its script: the subscription's file, the view it starts with, the number of
// events of the upcoming list when it is not the widget's own.
void AppendViewOptions(const CMarvaneExtension& e, CString& out)
{
    if (!UsesViewsScript(e))
        return;
    if (OffersSubscription(e))
    {
        out += u"      subscribe: '";
        AppendJsString(out, SubscriptionFileName(e));
        out += u"',\r\n";
    }
    if (const CString start = FurtherSettingValue(e.m_strReserved, further::kStart);
        start != CString(u"month"))
    {
        out += u"      view: '";
        AppendJsString(out, start);
        out += u"',\r\n";
    }
    if (const CString upcoming = FurtherSettingValue(e.m_strReserved, further::kUpcoming);
        FurtherSetting(e.m_strReserved, further::kUpcoming) == upcoming)
    {
        out += u"      upcoming: ";
        out += upcoming;
        out += u",\r\n";
    }
}

void AppendOptions(const CMarvaneExtension& e, CString& out)
{
    out += u"   $('#$ID$').kaloCalendar({\r\n";
    out += e.m_nWeekStart != 0 ? u"      firstDayOfWeek: 1,\r\n" : u"      firstDayOfWeek: 0,\r\n";
    // The widget speaks English when no language is given.
    if (e.m_strLanguage.Compare(u"en") != 0)
    {
        out += u"         language: '";
        AppendJsString(out, e.m_strLanguage);
        out += u"',\r\n";
    }
    AppendFlag(out, u"sidebarToggler", e.m_bSidebarToggler);
    AppendFlag(out, u"eventListToggler", e.m_bEventListToggler);
    AppendFlag(out, u"sidebarDisplayDefault", e.m_bSidebarDisplayDefault);
    AppendFlag(out, u"eventDisplayDefault", e.m_bEventDisplayDefault);
    AppendFlag(out, u"todayHighlight", e.m_bTodayHighlight);
    // The iCalendar sources' text, which the widget fetches from beside the page.
    if (IsIcsSource(e))
    {
        out += u"      icsUrl: '";
        AppendJsString(out, IcsPageAddress(e));
        out += u"',\r\n";
    }
    AppendViewOptions(e, out);
    out += u"      calendarEvents: events\r\n"
           u"   });\r\n"
           u"   $('#$ID$').on('selectEvent', function(event, activeEvent)\r\n"
           u"   {\r\n"
           u"      if (activeEvent.url)\r\n"
           u"      {\r\n"
           u"         window.location.href = activeEvent.url;\r\n"
           u"      }\r\n"
           u"   });\r\n";
}
} // namespace

void AppendEventDate(CString& out, const EventFields& fields, bool plain)
{
    const std::u16string_view startDate = fields[kEventStartDate];
    const std::u16string_view endDate = fields[kEventEndDate];
    const std::u16string_view endTime = fields[kEventEndTime];
    // An end time without an end date ends on the start day.
    const bool range = !endDate.empty() || !endTime.empty();
    out += range ? u"['"sv : u"'"sv;
    AppendDateTime(out, startDate, fields[kEventStartTime], plain);
    if (range)
    {
        out += u"', '"sv;
        AppendDateTime(out, endDate.empty() ? startDate : endDate, endTime, plain);
        out += u"']"sv;
    }
    else
        out += u'\'';
}

CString StartDateProblem(const EventFields& fields)
{
    // The text the widget reads, as AppendEventDate writes it: the date field, or that, a space
    // and the time, joined on the stack unless they are long.
    const std::u16string_view date = fields[kEventStartDate];
    const std::u16string_view time = fields[kEventStartTime];
    std::u16string_view text = date;
    char16_t joined[64];
    std::u16string longer;
    if (!time.empty())
    {
        const size_t length = date.size() + 1 + time.size();
        if (length > std::size(joined))
            longer.resize(length);
        char16_t* const at = longer.empty() ? joined : longer.data();
        std::copy(date.begin(), date.end(), at);
        at[date.size()] = u' ';
        std::copy(time.begin(), time.end(), at + date.size() + 1);
        text = std::u16string_view(at, length);
    }
    if (IsEventMoment(text))
        return CString();
    if (fields[kEventStartDate].empty())
        return CString(u"no start date");
    CString problem(u"'");
    problem += fields[kEventStartDate];
    problem += u"' is not a date YYYY-MM-DD";
    return problem;
}

void AppendEventSeries(CString& out, const EventFields& fields, bool plain)
{
    if (!fields[kEventRule].empty())
    {
        out += u",\r\n      rrule: '"sv;
        AppendJsString(out, fields[kEventRule], plain);
        out += u'\'';
    }
    if (fields[kEventExcludedDates].empty())
        return;
    const std::vector<std::u16string_view> dates = SplitExcludedDates(fields[kEventExcludedDates]);
    if (dates.empty())
        return;
    out += u",\r\n      exdate: ["sv;
    for (size_t i = 0; i < dates.size(); ++i)
    {
        out += i == 0 ? u"'"sv : u", '"sv;
        AppendJsString(out, dates[i], plain);
        out += u'\'';
    }
    out += u']';
}

CString DocumentReadyScript(const CMarvaneExtension& e)
{
    size_t length = static_cast<size_t>(kOptionsLength) + static_cast<size_t>(e.m_strLanguage.GetLength());
    if (e.m_nDataSource == kSourceNone)
        for (const CString& line : e.m_arrEvents)
            length += static_cast<size_t>(line.GetLength() + kEventOverhead);
    CString script;
    script.Preallocate(length);

    switch (e.m_nDataSource)
    {
    case kSourceNone:
        AppendInternalEvents(e.m_arrEvents, script);
        break;
    case kSourceCsvLocal:
    case kSourceAccess:
        AppendImportedEvents(e, script);
        break;
    case kSourceCsvOnline:
    case kSourceMySql:
    case kSourceJson:
        AppendServerFeed(e, script);
        break;
    default:
        // An unknown source has no events, nor has the page of an iCalendar one (the widget
        // fetches them), but the options below still name the variable.
        AppendInternalEvents(CStringArray(), script);
        break;
    }
    AppendOptions(e, script);
    return script;
}
