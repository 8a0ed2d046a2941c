#include "output/subscription.h"

#include "core/event-line.h"
#include "core/extension.h"
#include "core/further-settings.h"
#include "output/events-section.h"
#include "output/ics-source.h"
#include "output/server-feed.h"

#include "platform/base/file-system.h"
#include "platform/base/file.h"
#include "platform/base/message-box.h"

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <vector>

namespace
{
using namespace std::string_view_literals;

// The parts an RRULE value may have (RFC 5545 3.3.10, RFC 7529's RSCALE and SKIP).
constexpr std::string_view kRuleParts[] = {
    "FREQ",       "UNTIL",     "COUNT",    "INTERVAL", "BYSECOND", "BYMINUTE", "BYHOUR", "BYDAY",
    "BYMONTHDAY", "BYYEARDAY", "BYWEEKNO", "BYMONTH",  "BYSETPOS", "WKST",     "RSCALE", "SKIP"};
constexpr std::string_view kFrequencies[] = {"SECONDLY", "MINUTELY", "HOURLY", "DAILY",
                                             "WEEKLY",   "MONTHLY",  "YEARLY"};

// The octets of a UTF-8 sequence that starts with `lead`.
size_t SequenceLength(unsigned char lead)
{
    return lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

// A content line, folded after at most 75 octets (RFC 5545 3.1) and never inside a character:
// each further line starts with a space, which counts among its octets.
void AppendFolded(std::string& out, std::string_view line)
{
    size_t octets = 0;
    for (size_t i = 0; i < line.size();)
    {
        const size_t size = std::min(SequenceLength(static_cast<unsigned char>(line[i])), line.size() - i);
        if (octets + size > 75)
        {
            out += "\r\n "sv;
            octets = 1;
        }
        out.append(line.substr(i, size));
        octets += size;
        i += size;
    }
    out += "\r\n"sv;
}

// A TEXT value (RFC 5545 3.3.11): backslash, ";" and "," escaped, a line break as \n; other
// control characters, which the format does not allow, left out.
void AppendText(std::string& out, std::string_view text)
{
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (c == '\\' || c == ';' || c == ',')
        {
            out += '\\';
            out += c;
        }
        else if (c == '\r' || c == '\n')
        {
            out += "\\n"sv;
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        }
        else if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F)
            out += c;
        else if (c == '\t')
            out += ' ';
    }
}

std::string Digits(int value, int width)
{
    char text[16];
    std::snprintf(text, sizeof text, "%0*d", width, value);
    return text;
}

// YYYYMMDD of a day number.
std::string DateValue(int dayNumber)
{
    const CalendarDay day = DayOfNumber(dayNumber);
    return Digits(day.year, 4) + Digits(day.month, 2) + Digits(day.day, 2);
}

// YYYYMMDDTHHMMSS, a local time without a zone (RFC 5545 3.3.5, form 1).
std::string TimeValue(int dayNumber, int seconds)
{
    return DateValue(dayNumber) + "T" + Digits(seconds / 3600, 2) + Digits(seconds / 60 % 60, 2) +
           Digits(seconds % 60, 2);
}

// The rule as the widget reads it (trimmed, upper case, without "RRULE:"), its UNTIL made the
// kind of value the start is: a date for an all-day event, else a local time, a date's being the
// end of its day. Empty when it is no rule the widget would read: parts that are no RRULE parts,
// no FREQ, characters no rule has.
std::string SeriesRule(std::u16string_view field, bool allDay)
{
    std::string rule = CString(field).Trim().MakeUpper().ToUtf8();
    if (rule.starts_with("RRULE:"))
        rule.erase(0, 6);
    std::string out;
    bool frequency = false;
    for (size_t start = 0; start < rule.size();)
    {
        const size_t end = std::min(rule.find(';', start), rule.size());
        const std::string_view part = std::string_view(rule).substr(start, end - start);
        start = end + 1;
        const size_t equals = part.find('=');
        if (equals == std::string_view::npos || equals + 1 == part.size())
            return std::string();
        const std::string_view name = part.substr(0, equals);
        std::string value(part.substr(equals + 1));
        if (std::find(std::begin(kRuleParts), std::end(kRuleParts), name) == std::end(kRuleParts) ||
            value.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789,+-") != std::string::npos)
            return std::string();
        if (name == "FREQ")
        {
            if (std::find(std::begin(kFrequencies), std::end(kFrequencies), value) == std::end(kFrequencies))
                return std::string();
            frequency = true;
        }
        if (name == "UNTIL")
        {
            if (value.size() < 8 || value.find_first_not_of("0123456789") < 8)
                return std::string();
            if (value.ends_with('Z'))
                value.pop_back();
            if (allDay)
                value.resize(8);
            else if (value.size() == 8)
                value += "T235959";
        }
        if (!out.empty())
            out += ';';
        out.append(name).append("=").append(value);
    }
    return frequency ? out : std::string();
}

// Names in iCalendar heed no case (RFC 5545 3.1).
std::string AsciiUpper(std::string_view text)
{
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

// An address a subscriber's application can open from anywhere.
bool IsAbsoluteWebAddress(std::u16string_view link)
{
    const CString lower = CString(link).MakeLower();
    return lower.view().starts_with(u"http://") || lower.view().starts_with(u"https://");
}

// 64 bits of FNV-1a over the bytes, in hexadecimal.
std::string Fingerprint(std::string_view bytes)
{
    std::uint64_t hash = 0xCBF29CE484222325ULL;
    for (const char c : bytes)
    {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001B3ULL;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// The moment the file is written, in UTC.
std::string StampNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[20];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}
} // namespace

bool OffersSubscription(const CMarvaneExtension& e)
{
    return FurtherSettingValue(e.m_strReserved, further::kSubscribe) == CString(u"1");
}

bool SubscriptionReadAtPublish(const CMarvaneExtension& e)
{
    return e.m_nDataSource == kSourceNone || e.m_nDataSource == kSourceCsvLocal ||
           e.m_nDataSource == kSourceAccess || e.m_nDataSource == kSourceIcsLocal;
}

CString SubscriptionFileName(const CMarvaneExtension& e)
{
    if (e.m_nDataSource == kSourceIcsOnline)
        return IcsPageAddress(e);
    CString name;
    const CString element = e.m_strUniqueName.IsEmpty()
                                ? CString::FromUtf8("KaloCalendar" + std::to_string(e.m_nID))
                                : e.m_strUniqueName;
    for (const char16_t c : element.view())
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' ||
            c == u'_')
            name += c;
    name += SubscriptionReadAtPublish(e) ? u".ics" : u".ics.php";
    return name;
}

CString SubscriptionName(const CMarvaneExtension& e)
{
    const CString name = FurtherSettingValue(e.m_strReserved, further::kCalendarName);
    return name.IsEmpty() ? ApplicationTitle() : name;
}

CCalendarFileWriter::CCalendarFileWriter(std::string& out, const CString& name, std::string_view stamp,
                                         std::string_view refresh, int calendarNumber)
    : m_out(out), m_stamp(stamp), m_calendar(std::to_string(calendarNumber))
{
    m_out += "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Kalo Calendar//EN\r\nCALSCALE:GREGORIAN\r\n"
             "METHOD:PUBLISH\r\n"sv;
    Line("X-WR-CALNAME", name, true);
    Line("NAME", name, true);
    const CString interval = CString::FromUtf8(std::string(refresh));
    Line("REFRESH-INTERVAL;VALUE=DURATION", interval, false);
    Line("X-PUBLISHED-TTL", interval, false);
}

void CCalendarFileWriter::Line(std::string_view name, const CString& value, bool text)
{
    std::string line(name);
    line += ':';
    if (text)
        AppendText(line, value.ToUtf8());
    else
        line += value.ToUtf8();
    AppendFolded(m_out, line);
}

void CCalendarFileWriter::Add(const EventFields& fields)
{
    std::u16string startText(fields[kEventStartDate]);
    if (!fields[kEventStartTime].empty())
        startText.append(u" ").append(fields[kEventStartTime]);
    const std::optional<EventMoment> start = ReadEventMoment(startText);
    if (!start)
        return;
    // The end as the widget reads it: an end time alone ends on the start day, an end before
    // the start is none.
    std::optional<EventMoment> end;
    if (!fields[kEventEndDate].empty() || !fields[kEventEndTime].empty())
    {
        std::u16string endText(fields[kEventEndDate].empty() ? fields[kEventStartDate]
                                                             : fields[kEventEndDate]);
        if (!fields[kEventEndTime].empty())
            endText.append(u" ").append(fields[kEventEndTime]);
        end = ReadEventMoment(endText);
        if (end && (end->day < start->day || (end->day == start->day && end->seconds && start->seconds &&
                                              *end->seconds < *start->seconds)))
            end.reset();
    }
    const int lastDay = end ? end->day : start->day;
    const bool endTimed = end && end->seconds;
    const int endSeconds = endTimed ? *end->seconds : 0;
    const bool allDay = !start->seconds && !endTimed;

    // The UID names the event by what it is, so that it stays when others come or go.
    std::string identity = m_calendar;
    for (const std::u16string_view field : fields)
    {
        identity += '\x1F';
        identity += CString(field).ToUtf8();
    }
    const std::string fingerprint = Fingerprint(identity);
    const int repeat = ++m_uids[fingerprint];

    std::string event = "BEGIN:VEVENT\r\nUID:kalo-" + fingerprint;
    if (repeat > 1)
        event += "-" + std::to_string(repeat);
    event += "\r\nDTSTAMP:" + m_stamp + "\r\n";
    m_out += event;
    if (allDay)
    {
        m_out += "DTSTART;VALUE=DATE:" + DateValue(start->day) +
                 "\r\nDTEND;VALUE=DATE:" + DateValue(lastDay + 1) + "\r\n";
    }
    else
    {
        const int startSeconds = start->seconds.value_or(0);
        m_out += "DTSTART:" + TimeValue(start->day, startSeconds) + "\r\n";
        if (endTimed || lastDay > start->day)
            m_out +=
                "DTEND:" + (endTimed ? TimeValue(lastDay, endSeconds) : TimeValue(lastDay + 1, 0)) + "\r\n";
    }
    if (const std::string rule = SeriesRule(fields[kEventRule], allDay); !rule.empty())
    {
        AppendFolded(m_out, "RRULE:" + rule);
        std::string excluded;
        for (const std::u16string_view date : SplitExcludedDates(fields[kEventExcludedDates]))
            if (const std::optional<int> day = DayNumber(date))
                excluded += (excluded.empty() ? "" : ",") +
                            (allDay ? DateValue(*day) : TimeValue(*day, start->seconds.value_or(0)));
        if (!excluded.empty())
            AppendFolded(m_out, (allDay ? "EXDATE;VALUE=DATE:" : "EXDATE:") + excluded);
    }
    Line("SUMMARY", CString(fields[kEventName]), true);
    if (IsAbsoluteWebAddress(fields[kEventLink]))
        Line("URL", CString(fields[kEventLink]), false);
    m_out += "END:VEVENT\r\n"sv;
}

void CCalendarFileWriter::AddCalendarText(std::string_view text)
{
    constexpr std::string_view kOwn[] = {"VERSION",      "PRODID", "CALSCALE",         "METHOD",
                                         "X-WR-CALNAME", "NAME",   "REFRESH-INTERVAL", "X-PUBLISHED-TTL"};
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    std::vector<std::string> open; // the components begun, the calendar first
    size_t nested = 0;             // how many were open before a calendar inside the calendar, left out
    bool skipping = false;         // the lines of what is left out, folded ones included
    for (size_t start = 0; start < text.size();)
    {
        const size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (!line.empty() && (line[0] == ' ' || line[0] == '\t'))
        {
            if (!open.empty() && !skipping)
                m_out.append(line).append("\r\n");
            continue;
        }
        const std::string name = AsciiUpper(line.substr(0, line.find_first_of(":;")));
        const bool begin = name == "BEGIN";
        const bool ending = name == "END";
        const std::string component = begin || ending
                                          ? AsciiUpper(line.substr(std::min(line.find(':') + 1, line.size())))
                                          : std::string();
        if (open.empty())
        {
            if (!begin || component != "VCALENDAR")
            {
                if (line.find_first_not_of(" \t") == std::string_view::npos)
                    continue;
                return;
            }
            open.push_back(component);
            continue;
        }
        if (ending)
        {
            // An end of what was not begun would end another component: it is left out.
            skipping = component != open.back() || nested != 0;
            if (component != open.back())
                continue;
            open.pop_back();
            if (open.empty())
                return;
            if (nested >= open.size())
                nested = 0;
        }
        else if (begin)
        {
            // A calendar inside the calendar would end this one where it ends: it is left out whole.
            if (component == "VCALENDAR" && nested == 0)
                nested = open.size();
            open.push_back(component);
            skipping = nested != 0;
        }
        else
            skipping = nested != 0 || (open.size() == 1 &&
                                       std::find(std::begin(kOwn), std::end(kOwn), name) != std::end(kOwn));
        if (!skipping)
            m_out.append(line).append("\r\n");
    }
}

void CCalendarFileWriter::Finish()
{
    m_out += "END:VCALENDAR\r\n"sv;
}

std::string SubscriptionText(const CMarvaneExtension& e)
{
    std::string text;
    // A file written at publish time changes only when the site is published again.
    CCalendarFileWriter writer(text, SubscriptionName(e), StampNow(), "P1D", e.m_nID);
    if (e.m_nDataSource == kSourceIcsLocal)
    {
        // The page's copy of the file has been checked as it was published.
        std::string calendar;
        if (ReadWholeFile(ToNativePath(e.m_strFileName), calendar))
            writer.AddCalendarText(calendar);
    }
    // The events section has told of a database error already.
    ForEachPageEvent(e, DatabaseErrors::Unshown,
                     [&](const EventFields& fields)
                     {
                         writer.Add(fields);
                         return true;
                     });
    writer.Finish();
    return text;
}

int WriteSubscriptionFile(const CMarvaneExtension& e, const CString& folder, const CResourceModule& module)
{
    if (!OffersSubscription(e) || e.m_nDataSource == kSourceIcsOnline)
        return 1;
    CString path(folder);
    path.TrimRight(u'/');
    path += u'/';
    path += SubscriptionFileName(e);
    const std::string text =
        SubscriptionReadAtPublish(e) ? SubscriptionText(e) : SubscriptionScript(e, module).ToUtf8();
    if (text.empty())
        return 1;
    return WriteFileAtomically(ToNativePath(path), text.data(), text.size()) ? 1 : 0;
}
