#include "output/events-section.h"

#include "core/extension.h"
#include "core/fields.h"
#include "output/escape.h"
#include "output/event-import.h"
#include "output/script.h"

#include <algorithm>

void AppendImportedEvents(const CMarvaneExtension& e, CString& out)
{
    CStringArray lines;
    char16_t separator = u';';
    if (e.m_nDataSource == kSourceCsvLocal)
    {
        separator = e.m_strSeparator.IsEmpty() ? u',' : e.m_strSeparator[0];
        ReadCsvLines(e.m_strFileName, lines);
    }
    else
    {
        ReadAccessRows(e.m_strFileName, e.m_strTable, lines);
    }

    size_t size = 1024; // the section's frame and the options that follow it
    for (const CString& line : lines)
        size += static_cast<size_t>(line.GetLength()) + 96;
    out.Preallocate(out.GetLength() + static_cast<int>(std::min<size_t>(size, 1U << 30)));

    out += u"   var events = [\r\n";
    const INT_PTR count = lines.GetSize();
    for (INT_PTR i = 0; i < count; ++i)
    {
        const CString& line = lines[i];
        out += u"   {\r\n      name: '";
        AppendJsString(out, ExtractField(line, 0, separator));
        out += u"',\r\n";
        const CString color = ExtractField(line, 5, separator);
        if (!color.IsEmpty())
        {
            out += u"      color: '";
            AppendJsString(out, color);
            out += u"',\r\n";
        }
        out += u"      date: ";
        AppendEventDate(out, line, separator);
        out += u",\r\n      type: 'event',\r\n      url: '";
        // A link that runs script would run it in the visitor's page when the event is chosen.
        const CString url = ExtractField(line, 6, separator);
        if (!IsScriptUrl(url))
            AppendJsString(out, url);
        out += i + 1 < count ? u"'\r\n   },\r\n" : u"'\r\n   }\r\n";
    }
    out += u"   ];\r\n";
}
