#include "output/events-section.h"

#include "core/event-line.h"
#include "core/extension.h"
#include "core/number-text.h"
#include "output/escape.h"
#include "output/event-import.h"
#include "output/script.h"

#include "platform/base/message-box.h"
#include "platform/base/scan.h"

#include <algorithm>
#include <string>

namespace
{
using namespace std::string_view_literals;

// What one event adds beyond its line's characters, escapes aside: its frame, the colour line
// and the date's brackets, less the separators.
constexpr size_t kEventFrame = 112;
// The section's frame and the options that follow it.
constexpr size_t kSectionFrame = 1024;

// One event of the array; every one after the first follows a comma. The fields are escaped
// unless `plain` says they are parts of a plain text (IsPlainJsText).
void AppendEvent(CString& out, const EventFields& fields, bool first, bool plain)
{
    if (!first)
        out += u",\r\n"sv;
    out += u"   {\r\n      name: '"sv;
    AppendJsString(out, fields[kEventName], plain);
    out += u"',\r\n"sv;
    if (!fields[kEventColor].empty())
    {
        out += u"      color: '"sv;
        AppendJsString(out, fields[kEventColor], plain);
        out += u"',\r\n"sv;
    }
    out += u"      date: "sv;
    AppendEventDate(out, fields, plain);
    AppendEventSeries(out, fields, plain);
    out += u",\r\n      type: 'event',\r\n      url: '"sv;
    // A link that runs script would run it in the visitor's page when the event is chosen.
    if (!IsScriptUrl(fields[kEventLink]))
        AppendJsString(out, fields[kEventLink], plain);
    out += u"'\r\n   }"sv;
}

// Room for the section once, from the size of what it is made of.
void Reserve(CString& out, size_t characters, size_t lines)
{
    out.Preallocate(out.str().size() + characters + lines * kEventFrame + kSectionFrame);
}
} // namespace

char16_t CsvSeparator(const CMarvaneExtension& e)
{
    return e.m_strSeparator.IsEmpty() ? u',' : e.m_strSeparator[0];
}

void CNoEventLines::Add(size_t number, const CString& problem)
{
    if (++m_count > kListed)
        return;
    if (!m_text.IsEmpty())
        m_text += u'\n';
    m_text += m_file;
    m_text += u" line "sv;
    AppendInt(m_text, static_cast<int>(number));
    m_text += u": "sv;
    m_text += problem;
    m_text += u": the calendar does not show it"sv;
}

void CNoEventLines::Tell()
{
    if (m_count == 0)
        return;
    if (m_count > kListed)
    {
        m_text += u'\n';
        m_text += m_file;
        m_text += u": "sv;
        AppendInt(m_text, static_cast<int>(m_count - kListed));
        m_text += u" more lines give no event ("sv;
        AppendInt(m_text, static_cast<int>(m_count));
        m_text += u" in all)"sv;
    }
    AfxMessageBox(m_text, MB_ICONEXCLAMATION);
}

void ForEachPageEvent(const CMarvaneExtension& e, DatabaseErrors errors,
                      const std::function<bool(const EventFields&)>& event)
{
    EventFields fields;
    std::u16string scratch;
    bool going = true;
    switch (e.m_nDataSource)
    {
    case kSourceNone:
        for (const CString& line : e.m_arrEvents)
        {
            SplitFields(line.view(), kEventSeparator, fields);
            if (!event(fields))
                break;
        }
        break;
    case kSourceCsvLocal:
    {
        const char16_t separator = CsvSeparator(e);
        ForEachCsvFileLine(e.m_strFileName, {},
                           [&](std::u16string_view line, size_t)
                           {
                               if (!going)
                                   return;
                               SplitCsvEventFields(line, separator, fields, scratch);
                               going = event(fields);
                           });
        break;
    }
    case kSourceAccess:
    {
        CStringArray lines;
        ReadAccessRows(e.m_strFileName, e.m_strTable, lines, errors);
        for (const CString& line : lines)
        {
            SplitJoinedFields(line.view(), kAccessSeparator, fields, scratch);
            if (!event(fields))
                break;
        }
        break;
    }
    default:
        break;
    }
}

bool PageEventsRepeat(const CMarvaneExtension& e)
{
    bool repeats = false;
    if (e.m_nDataSource == kSourceCsvLocal)
    {
        // A large file's lines are looked at for this before the page is written, so cheaply: a
        // rule follows the seventh separator, which most files hold on no line.
        const char16_t separator = CsvSeparator(e);
        if (!CsvLinesMayHold(e.m_strFileName, separator, kEventPlainFieldCount))
            return false;
        ForEachCsvFileLine(e.m_strFileName, {},
                           [&](std::u16string_view line, size_t)
                           { repeats = repeats || CsvEventRepeats(line, separator); });
        return repeats;
    }
    ForEachPageEvent(e, DatabaseErrors::Unshown,
                     [&](const EventFields& fields)
                     {
                         repeats = !fields[kEventRule].empty();
                         return !repeats;
                     });
    return repeats;
}

void AppendImportedEvents(const CMarvaneExtension& e, CString& out)
{
    out += u"   var events = [\r\n"sv;
    bool first = true;
    if (e.m_nDataSource == kSourceCsvLocal)
    {
        const char16_t separator = CsvSeparator(e);
        EventFields fields;
        CNoEventLines unshown(e.m_strFileName);
        std::u16string scratch;
        // No encoding has more characters than bytes, nor a file more lines than line ends and one.
        ForEachCsvFileLine(
            e.m_strFileName, [&out](size_t bytes, size_t lineEnds) { Reserve(out, bytes, lineEnds + 1); },
            [&](std::u16string_view line, size_t number)
            {
                SplitCsvEventFields(line, separator, fields, scratch);
                // The fields and the excluded dates, joined on commas, are parts of the line.
                AppendEvent(out, fields, first, IsPlainJsText(line));
                first = false;
                if (CString problem = StartDateProblem(fields); !problem.IsEmpty())
                {
                    // A wrong separator leaves the whole line in the name.
                    if (FindUnit(line, separator) == std::u16string_view::npos)
                    {
                        problem = u"it holds no '";
                        problem += separator;
                        problem += u"', the separator";
                    }
                    unshown.Add(number, problem);
                }
            });
        unshown.Tell();
    }
    else
    {
        CStringArray lines;
        ReadAccessRows(e.m_strFileName, e.m_strTable, lines);
        size_t characters = 0;
        for (const CString& line : lines)
            characters += static_cast<size_t>(line.GetLength());
        Reserve(out, characters, static_cast<size_t>(lines.GetSize()));
        EventFields fields;
        std::u16string scratch;
        for (const CString& line : lines)
        {
            SplitJoinedFields(line.view(), kAccessSeparator, fields, scratch);
            AppendEvent(out, fields, first, false);
            first = false;
        }
    }
    if (!first)
        out += u"\r\n"sv;
    out += u"   ];\r\n"sv;
}
