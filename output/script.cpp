#include "output/script.h"

#include "core/extension.h"
#include "core/fields.h"
#include "output/escape.h"
#include "output/events-section.h"
#include "output/server-feed.h"

namespace
{
// What one internal event adds beyond its line's own characters.
constexpr int kEventOverhead = 128;
constexpr int kOptionsLength = 640;

// A date, followed by a space and the time when there is one.
void AppendDateTime(CString& out, const CString& date, const CString& time)
{
    AppendJsString(out, date);
    if (!time.IsEmpty())
    {
        out += u' ';
        AppendJsString(out, time);
    }
}

void AppendInternalEvents(const CStringArray& events, CString& out)
{
    out += u"   var events = [\r\n";
    const INT_PTR count = events.GetSize();
    for (INT_PTR i = 0; i < count; ++i)
    {
        const CString& line = events[i];
        out += u"   {\r\n      id: ";
        out += IntToString(static_cast<int>(i + 1));
        out += u",\r\n      name: '";
        AppendJsString(out, ExtractField(line, 0, u'|'));
        out += u"',\r\n      date: ";
        AppendEventDate(out, line, u'|');
        out += u",\r\n      color: '";
        AppendJsString(out, ExtractField(line, 5, u'|'));
        out += u"',\r\n      type: 'event',\r\n      url: '";
        AppendJsString(out, ExtractField(line, 6, u'|'));
        out += i + 1 < count ? u"'\r\n   },\r\n" : u"'\r\n   }\r\n";
    }
    out += u"   ];\r\n";
}

void AppendFlag(CString& out, std::u16string_view option, BOOL flag)
{
    out += u"      ";
    out += option;
    out += flag ? u": true,\r\n" : u": false,\r\n";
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

void AppendEventDate(CString& out, const CString& line, char16_t separator)
{
    const CString startDate = ExtractField(line, 1, separator);
    const CString endDate = ExtractField(line, 3, separator);
    const CString endTime = ExtractField(line, 4, separator);
    // An end time without an end date ends on the start day.
    const bool range = !endDate.IsEmpty() || !endTime.IsEmpty();
    out += range ? u"['" : u"'";
    AppendDateTime(out, startDate, ExtractField(line, 2, separator));
    if (range)
    {
        out += u"', '";
        AppendDateTime(out, endDate.IsEmpty() ? startDate : endDate, endTime);
        out += u"']";
    }
    else
        out += u'\'';
}

CString DocumentReadyScript(const CMarvaneExtension& e)
{
    size_t length = static_cast<size_t>(kOptionsLength + e.m_strLanguage.GetLength());
    if (e.m_nDataSource == kSourceNone)
        for (const CString& line : e.m_arrEvents)
            length += static_cast<size_t>(line.GetLength() + kEventOverhead);
    CString script;
    script.str().reserve(length);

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
        // An unknown source has no events, but the options below still name the variable.
        AppendInternalEvents(CStringArray(), script);
        break;
    }
    AppendOptions(e, script);
    return script;
}
