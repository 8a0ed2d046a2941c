#include "output/events-section.h"

#include "core/event-line.h"
#include "core/extension.h"
#include "output/escape.h"
#include "output/event-import.h"
#include "output/script.h"

#include <string>

namespace
{
using namespace std::string_view_literals;

// What one event adds beyond its line's characters, escapes aside: its frame, the colour line
// and the date's brackets, less the separators.
constexpr size_t kEventFrame = 112;
// The section's frame and the options that follow it.
constexpr size_t kSectionFrame = 1024;

// One event of the array; every one after the first follows a comma.
void AppendEvent(CString& out, const EventFields& fields, bool first)
{
    if (!first)
        out += u",\r\n"sv;
    out += u"   {\r\n      name: '"sv;
    AppendJsString(out, fields[kEventName]);
    out += u"',\r\n"sv;
    if (!fields[kEventColor].empty())
    {
        out += u"      color: '"sv;
        AppendJsString(out, fields[kEventColor]);
        out += u"',\r\n"sv;
    }
    out += u"      date: "sv;
    AppendEventDate(out, fields);
    AppendEventSeries(out, fields);
    out += u",\r\n      type: 'event',\r\n      url: '"sv;
    // A link that runs script would run it in the visitor's page when the event is chosen.
    if (!IsScriptUrl(fields[kEventLink]))
        AppendJsString(out, fields[kEventLink]);
    out += u"'\r\n   }"sv;
}

// Room for the section once, from the size of what it is made of.
void Reserve(CString& out, size_t characters, size_t lines)
{
    out.Preallocate(out.str().size() + characters + lines * kEventFrame + kSectionFrame);
}

char16_t CsvSeparator(const CMarvaneExtension& e)
{
    return e.m_strSeparator.IsEmpty() ? u',' : e.m_strSeparator[0];
}
} // namespace

bool CsvEventsRepeat(const CMarvaneExtension& e)
{
    const char16_t separator = CsvSeparator(e);
    EventFields fields;
    std::u16string scratch;
    bool repeats = false;
    ForEachCsvFileLine(e.m_strFileName, {},
                       [&](std::u16string_view line)
                       {
                           SplitCsvEventFields(line, separator, fields, scratch);
                           repeats = repeats || !fields[kEventRule].empty();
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
        // No encoding has more characters than bytes, nor a file more lines than line feeds and one.
        EventFields fields;
        std::u16string scratch;
        ForEachCsvFileLine(
            e.m_strFileName, [&out](size_t bytes, size_t lineFeeds) { Reserve(out, bytes, lineFeeds + 1); },
            [&](std::u16string_view line)
            {
                SplitCsvEventFields(line, separator, fields, scratch);
                AppendEvent(out, fields, first);
                first = false;
            });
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
            AppendEvent(out, fields, first);
            first = false;
        }
    }
    if (!first)
        out += u"\r\n"sv;
    out += u"   ];\r\n"sv;
}
