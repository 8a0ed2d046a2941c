#include "host/assignment.h"

#include "host/event-checks.h"
#include "host/host-error.h"
#include "host/text.h"

#include "core/further-settings.h"

#include <algorithm>
#include <optional>

namespace
{
// The event lines of a file: one per line (LF, CR LF or a lone CR), blank lines left out; each
// line the calendar would not show as intended gives a warning with its line number.
TextList ReadEventLines(const std::string& path, std::vector<std::string>& warnings)
{
    if (path.empty())
        throw HostError("m_arrEvents=@ names no file: give m_arrEvents=@FILE");
    const CString text = ReadTextFile(path, kEventFile);
    TextList lines;
    int start = 0;
    int number = 0;
    while (start <= text.GetLength())
    {
        ++number;
        int end = start;
        while (end < text.GetLength() && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        CString line = text.Mid(start, end - start);
        start = end + (end + 1 < text.GetLength() && text[end] == u'\r' && text[end + 1] == u'\n' ? 2 : 1);
        if (CString(line).Trim().IsEmpty())
            continue;
        for (const std::string& problem : EventLineProblems(line))
            warnings.push_back(path + " line " + std::to_string(number) + ": " + problem);
        lines.push_back(std::move(line));
    }
    if (lines.empty())
        warnings.push_back(path + " holds no event lines: the calendar's own list is now empty");
    return lines;
}

void SetEvents(TextList& events, std::optional<std::string_view> index, std::string_view value,
               std::vector<std::string>& warnings)
{
    constexpr std::string_view member = "m_arrEvents";
    if (!index)
    {
        if (value.empty())
            events.clear();
        else if (value.starts_with('@'))
            events = ReadEventLines(std::string(value.substr(1)), warnings);
        else
            Malformed(member, value, "@FILE (one event line per line), or m_arrEvents[N]=LINE");
        return;
    }
    const std::optional<std::int32_t> n = ParseInt(*index);
    if (!n || *n < 0 || static_cast<size_t>(*n) > events.size())
        throw HostError("m_arrEvents has " + std::to_string(events.size()) + " lines: index '" +
                        std::string(*index) + "' is not one of them nor the next");
    CString line = ParseText(member, value);
    if (line.Find(u'\n') >= 0 || line.Find(u'\r') >= 0)
        Malformed(member, value, "one line");
    for (const std::string& problem : EventLineProblems(line))
        warnings.push_back("m_arrEvents[" + std::to_string(*n) + "]: " + problem);
    if (static_cast<size_t>(*n) == events.size())
        events.push_back(std::move(line));
    else
        events[static_cast<size_t>(*n)] = std::move(line);
}

void SetBreakpoint(TextMap& map, std::optional<std::string_view> index, std::string_view value)
{
    constexpr std::string_view member = "m_mapBreakpoints";
    if (!index)
        throw HostError("m_mapBreakpoints takes a breakpoint: m_mapBreakpoints[768]=18");
    const std::optional<std::int32_t> breakpoint = ParseInt(*index);
    if (!breakpoint || std::to_string(*breakpoint) != *index || (*breakpoint < 1 && *breakpoint != -1))
        throw HostError("malformed breakpoint '" + std::string(*index) +
                        "': expected -1 or a page width in pixels such as 768");
    const std::optional<std::int32_t> size = ParseInt(value.substr(0, value.find('|')));
    if (!value.empty() && (!size || *size < kSmallestFont || *size > kLargestFont))
        Malformed(member, value,
                  "a font size in points from " + std::to_string(kSmallestFont) + " to " +
                      std::to_string(kLargestFont) + ", such as 18");
    CString text = ParseText(member, value);
    const CString key = CString::FromUtf8(*index);
    std::erase_if(map, [&](const auto& entry) { return entry.first == key; });
    if (!text.IsEmpty()) // an empty value removes the entry
        map.emplace_back(key, std::move(text));
}
} // namespace

void ApplyAssignment(CalendarRecord& record, RECT& rect, std::string_view assignment, MinimumSize minimum,
                     std::vector<std::string>& warnings)
{
    const size_t equals = assignment.find('=');
    if (equals == std::string_view::npos || equals == 0)
        throw HostError("'" + std::string(assignment) + "' is not MEMBER=VALUE");
    std::string_view name = assignment.substr(0, equals);
    const std::string_view value = assignment.substr(equals + 1);
    std::optional<std::string_view> index;
    if (const size_t open = name.find('['); open != std::string_view::npos)
    {
        if (!name.ends_with(']'))
            throw HostError("unknown member '" + std::string(name) + "'");
        index = name.substr(open + 1, name.size() - open - 2);
        name = name.substr(0, open);
    }
    if (name == "m_rect" && !index)
    {
        rect = ParseRect(value, minimum);
        return;
    }
    const int field = FindRecordField(name);
    if (const CFurtherSettingInfo* further = FindFurtherSetting(CString::FromUtf8(name).view());
        field < 0 && further)
    {
        if (index)
            throw HostError(std::string(name) + " takes no index");
        const CString text = ParseText(name, value);
        if (const CString problem = FurtherSettingProblem(*further, text); !problem.IsEmpty())
            throw HostError("malformed value '" + std::string(value) + "': " + problem.ToUtf8());
        CString& settings = std::get<CString>(record.Value("m_strReserved"));
        settings = WithFurtherSetting(settings, *further, text);
        return;
    }
    if (field < 0)
        throw HostError("unknown member '" + std::string(name) + "' (kalo-host show lists them)");
    const FieldKind kind = RecordFields()[static_cast<size_t>(field)].kind;
    FieldValue& slot = record.values[static_cast<size_t>(field)];
    if (index && kind != FieldKind::TextList && kind != FieldKind::TextMap)
        throw HostError(std::string(name) + " takes no index");
    switch (kind)
    {
    case FieldKind::Int:
    case FieldKind::Bool:
        std::get<std::uint32_t>(slot) = ParseNumber(name, kind, value);
        break;
    case FieldKind::Colour:
        std::get<std::uint32_t>(slot) = ParseColour(name, value);
        break;
    case FieldKind::Text:
        std::get<CString>(slot) = ParseText(name, value);
        // The web server's CSV reader takes a separator of one byte.
        if (name == "m_strSeparator" && !value.empty() && static_cast<unsigned char>(value[0]) >= 0x80)
            throw HostError("m_strSeparator must start with one ASCII character, such as ; or , or a tab: "
                            "the web server's CSV reader takes no other");
        break;
    case FieldKind::TextList:
        SetEvents(std::get<TextList>(slot), index, value, warnings);
        break;
    case FieldKind::TextMap:
        SetBreakpoint(std::get<TextMap>(slot), index, value);
        break;
    }
}
