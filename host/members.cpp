#include "host/members.h"

#include "host/host-error.h"
#include "host/text.h"

#include <cstdio>

namespace
{
// Keeps each member on one line: control characters are shown as \xHH.
void AppendShown(std::string& out, const CString& text)
{
    for (const char c : text.ToUtf8())
    {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F)
        {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", u);
            out += escaped;
        }
        else
            out += c;
    }
}

void AppendLine(std::string& out, std::string_view name, std::string_view value)
{
    out.append(name).append(" = ").append(value).append("\n");
}

[[noreturn]] void Malformed(std::string_view member, std::string_view value, std::string_view expected)
{
    throw HostError("malformed value '" + std::string(value) + "' for " + std::string(member) +
                    ": expected " + std::string(expected));
}

CString ParseText(std::string_view member, std::string_view value)
{
    CString text;
    if (!DecodeUtf8(value, text))
        Malformed(member, value, "UTF-8 text");
    return text;
}

std::uint32_t ParseColour(std::string_view member, std::string_view value)
{
    const auto hex = [&](std::string_view digits, std::uint32_t& out)
    {
        out = 0;
        for (const char c : digits)
        {
            int d = -1;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            if (d < 0)
                return false;
            out = out * 16 + static_cast<std::uint32_t>(d);
        }
        return true;
    };
    std::uint32_t n = 0;
    if (value.size() == 7 && value[0] == '#' && hex(value.substr(1), n))
        return RGB(n >> 16, n >> 8, n); // #RRGGBB is red first; COLORREF keeps red in the low byte
    if (value.size() == 10 && value.starts_with("0x") && hex(value.substr(2), n))
        return n;
    Malformed(member, value, "a colour #RRGGBB");
}

void SetInt(std::string_view member, FieldKind kind, std::string_view value, std::uint32_t& out)
{
    const std::optional<std::int32_t> n = ParseInt(value);
    if (kind == FieldKind::Bool)
    {
        if (!n || (*n != 0 && *n != 1))
            Malformed(member, value, "0 or 1");
    }
    else if (!n)
        Malformed(member, value, "a whole number");
    for (const FieldRange& range : FieldRanges())
        if (range.name == member && (*n < range.low || *n > range.high))
            Malformed(member, value,
                      "a number from " + std::to_string(range.low) + " to " + std::to_string(range.high));
    out = static_cast<std::uint32_t>(*n);
}

// The event lines of a file: one per line, blank lines left out.
TextList ReadEventLines(const std::string& path)
{
    const CString text = ReadTextFile(path, "event file");
    TextList lines;
    int start = 0;
    while (start <= text.GetLength())
    {
        int end = text.Find(u'\n', start);
        if (end < 0)
            end = text.GetLength();
        CString line = text.Mid(start, end - start);
        line.TrimRight(u'\r');
        if (!CString(line).Trim().IsEmpty())
            lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

void SetEvents(TextList& events, std::optional<std::string_view> index, std::string_view value)
{
    constexpr std::string_view member = "m_arrEvents";
    if (!index)
    {
        if (value.empty())
            events.clear();
        else if (value.starts_with('@'))
            events = ReadEventLines(std::string(value.substr(1)));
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
    if (!breakpoint || std::to_string(*breakpoint) != *index)
        throw HostError("malformed breakpoint '" + std::string(*index) +
                        "': expected a whole number such as 768 or -1");
    if (!value.empty() && !ParseInt(value.substr(0, value.find('|'))))
        Malformed(member, value, "a font size in points, such as 18");
    CString text = ParseText(member, value);
    const CString key = CString::FromUtf8(*index);
    std::erase_if(map, [&](const auto& entry) { return entry.first == key; });
    if (!text.IsEmpty()) // an empty value removes the entry
        map.emplace_back(key, std::move(text));
}

RECT ParseRect(std::string_view value, MinimumSize minimum)
{
    LONG parts[4] = {};
    std::string_view rest = value;
    for (int i = 0; i < 4; ++i)
    {
        const size_t comma = i < 3 ? rest.find(',') : rest.size();
        const std::optional<std::int32_t> n =
            comma == std::string_view::npos ? std::nullopt : ParseInt(rest.substr(0, comma));
        if (!n)
            Malformed("m_rect", value, "LEFT,TOP,RIGHT,BOTTOM");
        parts[i] = *n;
        rest = comma < rest.size() ? rest.substr(comma + 1) : std::string_view();
    }
    const RECT rect{parts[0], parts[1], parts[2], parts[3]};
    const std::int64_t width = std::int64_t{rect.right} - rect.left;
    const std::int64_t height = std::int64_t{rect.bottom} - rect.top;
    if (width < minimum.width || height < minimum.height)
        throw HostError("m_rect " + std::string(value) + " is smaller than the calendar's minimum size of " +
                        std::to_string(minimum.width) + "x" + std::to_string(minimum.height));
    return rect;
}
} // namespace

std::string FormatColour(std::uint32_t colorref)
{
    char text[16];
    if (colorref >> 24)
        std::snprintf(text, sizeof text, "0x%08X", colorref);
    else
        std::snprintf(text, sizeof text, "#%02X%02X%02X", GetRValue(colorref), GetGValue(colorref),
                      GetBValue(colorref));
    return text;
}

std::string FormatMembers(const CalendarRecord& record, const RECT& rect, bool revealPassword)
{
    std::string out;
    out.reserve(4096);
    AppendLine(out, "m_rect",
               std::to_string(rect.left) + "," + std::to_string(rect.top) + "," + std::to_string(rect.right) +
                   "," + std::to_string(rect.bottom));
    const auto fields = RecordFields();
    for (size_t i = 0; i < fields.size(); ++i)
    {
        const RecordField& field = fields[i];
        const FieldValue& value = record.values[i];
        switch (field.kind)
        {
        case FieldKind::Int:
        case FieldKind::Bool:
            AppendLine(out, field.name,
                       std::to_string(static_cast<std::int32_t>(std::get<std::uint32_t>(value))));
            break;
        case FieldKind::Colour:
            AppendLine(out, field.name, FormatColour(std::get<std::uint32_t>(value)));
            break;
        case FieldKind::Text:
        {
            std::string shown;
            const CString& text = std::get<CString>(value);
            // The database password is a secret: a listing says only whether one is set.
            if (field.name == "m_strMySQLPassword" && !revealPassword && !text.IsEmpty())
                shown = "********";
            else
                AppendShown(shown, text);
            AppendLine(out, field.name, shown);
            break;
        }
        case FieldKind::TextList:
        {
            const TextList& list = std::get<TextList>(value);
            for (size_t j = 0; j < list.size(); ++j)
            {
                std::string shown;
                AppendShown(shown, list[j]);
                AppendLine(out, std::string(field.name) + "[" + std::to_string(j) + "]", shown);
            }
            break;
        }
        case FieldKind::TextMap:
            for (const auto& [key, entry] : std::get<TextMap>(value))
            {
                std::string name(field.name);
                name += "[";
                AppendShown(name, key);
                name += "]";
                std::string shown;
                AppendShown(shown, entry);
                AppendLine(out, name, shown);
            }
            break;
        }
    }
    return out;
}

void ApplyAssignment(CalendarRecord& record, RECT& rect, std::string_view assignment, MinimumSize minimum)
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
        SetInt(name, kind, value, std::get<std::uint32_t>(slot));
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
        SetEvents(std::get<TextList>(slot), index, value);
        break;
    case FieldKind::TextMap:
        SetBreakpoint(std::get<TextMap>(slot), index, value);
        break;
    }
}
