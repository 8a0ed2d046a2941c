#include "host/members.h"

#include "host/host-error.h"
#include "host/text.h"

#include <algorithm>
#include <cstdio>

namespace
{
// Numbers keep to what the properties dialog offers: the entries of its lists (FieldRanges,
// which reading a record checks too), the sizes of its size lists, the up-down ranges of the
// Style page.
constexpr int kSmallestFont = 6;
constexpr int kLargestFont = 160;
constexpr FieldRange kSizeRanges[] = {
    {"m_nFontSize", kSmallestFont, kLargestFont},
    {"m_nHeaderFontSize", kSmallestFont, kLargestFont},
    {"m_nBorderWidth", 0, 99},
    {"m_nBorderRadius", 0, 99},
};

// The one member whose value no message or listing shows unasked.
constexpr std::string_view kSecret = "m_strMySQLPassword";

void AppendLine(std::string& out, std::string_view name, std::string_view value)
{
    out.append(name).append(" = ").append(value).append("\n");
}

[[noreturn]] void Malformed(std::string_view member, std::string_view value, std::string_view expected)
{
    throw HostError((member == kSecret ? std::string("malformed value")
                                       : "malformed value '" + std::string(value) + "'") +
                    " for " + std::string(member) + ": expected " + std::string(expected));
}

CString ParseText(std::string_view member, std::string_view value)
{
    CString text;
    if (!DecodeUtf8(UnescapeText(value), text))
        Malformed(member, value, "UTF-8 text");
    return text;
}

// The value of a hexadecimal digit, or -1.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::uint32_t ParseColour(std::string_view member, std::string_view value)
{
    const auto hex = [&](std::string_view digits, std::uint32_t& out)
    {
        out = 0;
        for (const char c : digits)
        {
            const int d = HexDigit(c);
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
    for (const std::span<const FieldRange> ranges : {FieldRanges(), std::span<const FieldRange>(kSizeRanges)})
        for (const FieldRange& range : ranges)
            if (range.name == member && (*n < range.low || *n > range.high))
                Malformed(member, value,
                          "a number from " + std::to_string(range.low) + " to " + std::to_string(range.high));
    out = static_cast<std::uint32_t>(*n);
}

// The event lines of a file: one per line (LF, CR LF or a lone CR), blank lines left out; each
// line the calendar would not show as intended gives a warning with its line number.
TextList ReadEventLines(const std::string& path, std::vector<std::string>& warnings)
{
    if (path.empty())
        throw HostError("m_arrEvents=@ names no file: give m_arrEvents=@FILE");
    const CString text = ReadTextFile(path, "event file");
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
        if (const std::string problem = EventLineProblem(line); !problem.empty())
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
    if (const std::string problem = EventLineProblem(line); !problem.empty())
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
// A date as the widget reads it, YYYY-MM-DD (month and day may have one digit), as a number of
// days; nothing for a text that is no date or a day that does not exist.
std::optional<int> DayNumber(std::string_view text)
{
    int parts[3] = {};
    const size_t widths[3][2] = {{4, 4}, {1, 2}, {1, 2}};
    for (int i = 0; i < 3; ++i)
    {
        const size_t end = i < 2 ? text.find('-') : text.size();
        const std::string_view digits = text.substr(0, end);
        if (end == std::string_view::npos || digits.size() < widths[i][0] || digits.size() > widths[i][1] ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        parts[i] = *ParseInt(digits);
        text.remove_prefix(i < 2 ? end + 1 : end);
    }
    const auto [year, month, day] = parts;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (month < 1 || month > 12 || day < 1 || day > kDays[month - 1] + (month == 2 && leap ? 1 : 0))
        return std::nullopt;
    // Days since 0000-03-01: months counted from March put the leap day last.
    const int y = month <= 2 ? year - 1 : year;
    const int m = month <= 2 ? month + 9 : month - 3;
    return 365 * y + y / 4 - y / 100 + y / 400 + (153 * m + 2) / 5 + day - 1;
}

// A time H:MM or HH:MM:SS as seconds of the day.
std::optional<int> Seconds(std::string_view text)
{
    if (std::count(text.begin(), text.end(), ':') > 2)
        return std::nullopt;
    int parts[3] = {0, 0, 0};
    int count = 0;
    while (count < 3)
    {
        const size_t colon = text.find(':');
        const std::string_view digits = text.substr(0, colon);
        if (digits.empty() || digits.size() > 2 || (count > 0 && digits.size() != 2) ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        parts[count++] = *ParseInt(digits);
        if (colon == std::string_view::npos)
            break;
        text.remove_prefix(colon + 1);
    }
    if (count < 2 || parts[0] > 23 || parts[1] > 59 || parts[2] > 59)
        return std::nullopt;
    return parts[0] * 3600 + parts[1] * 60 + parts[2];
}

// Field n of a text split on one character.
CString ExtractField(const CString& text, int n, char16_t separator)
{
    int start = 0;
    for (int i = 0; i < n; ++i)
    {
        start = text.Find(separator, start);
        if (start < 0)
            return CString();
        ++start;
    }
    const int end = text.Find(separator, start);
    return text.Mid(start, (end < 0 ? text.GetLength() : end) - start);
}
} // namespace

namespace
{
// EscapeText of `text`, appended to `out`: plain ASCII, what texts hold most, copied as it is
// scanned, so that a long list is written in one pass over its texts.
void AppendEscaped(std::string& out, const CString& text)
{
    const std::u16string_view units = text.view();
    size_t at = out.size();
    out.resize(at + units.size());
    for (size_t i = 0; i < units.size();)
    {
        const char16_t c = units[i];
        if (c >= 0x20 && c < 0x7F && c != u'\\')
        {
            out[at++] = static_cast<char>(c);
            ++i;
            continue;
        }
        out.resize(at);
        size_t end = i + 1;
        if (c == u'\\')
            out += "\\\\";
        else if (c < 0x80)
        {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02X", static_cast<unsigned>(c));
            out += code;
        }
        else
        {
            // Only ASCII is ever escaped: what is beyond it goes to UTF-8 as it is.
            while (end < units.size() && units[end] >= 0x80)
                ++end;
            AppendUtf8(out, units.substr(i, end - i));
        }
        i = end;
        at = out.size();
        out.resize(at + (units.size() - i));
    }
    out.resize(at);
}
} // namespace

std::string EscapeText(const CString& text)
{
    std::string out;
    AppendEscaped(out, text);
    return out;
}

std::string UnescapeText(std::string_view value)
{
    std::string out;
    out.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i)
    {
        if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == '\\')
        {
            out += '\\';
            ++i;
        }
        else if (value[i] == '\\' && i + 3 < value.size() && value[i + 1] == 'x' &&
                 HexDigit(value[i + 2]) >= 0 && HexDigit(value[i + 3]) >= 0 && HexDigit(value[i + 2]) < 8)
        {
            out += static_cast<char>(HexDigit(value[i + 2]) * 16 + HexDigit(value[i + 3]));
            i += 3;
        }
        else
            out += value[i];
    }
    return out;
}

std::string EventLineProblem(const CString& line)
{
    const auto field = [&](int n) { return ExtractField(line, n, u'|').ToUtf8(); };
    const std::string startDate = field(1);
    const std::string startTime = field(2);
    const std::string endDate = field(3);
    const std::string endTime = field(4);
    if (startDate.empty())
        return "no start date (NAME|YYYY-MM-DD|...): the calendar does not show it";
    const std::optional<int> start = DayNumber(startDate);
    if (!start)
        return "'" + startDate + "' is not a date YYYY-MM-DD: the calendar does not show it";
    const std::optional<int> startSeconds = startTime.empty() ? std::optional<int>() : Seconds(startTime);
    if (!startTime.empty() && !startSeconds)
        return "'" + startTime + "' is not a time HH:MM: the event shows without its time";
    const std::optional<int> end = endDate.empty() ? start : DayNumber(endDate);
    if (!end)
        return "'" + endDate + "' is not a date YYYY-MM-DD: the event shows on its start day only";
    const std::optional<int> endSeconds = endTime.empty() ? std::optional<int>() : Seconds(endTime);
    if (!endTime.empty() && !endSeconds)
        return "'" + endTime + "' is not a time HH:MM: the event shows without its end time";
    if (*end < *start || (*end == *start && startSeconds && endSeconds && *endSeconds < *startSeconds))
        return "it ends before it starts: the event shows on its start day only";
    return std::string();
}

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
            const CString& text = std::get<CString>(value);
            // The database password is a secret: a listing says only whether one is set.
            AppendLine(out, field.name,
                       field.name == kSecret && !revealPassword && !text.IsEmpty() ? "********"
                                                                                   : EscapeText(text));
            break;
        }
        case FieldKind::TextList:
        {
            // One line per event: written straight into the listing, grown once for most lists.
            const TextList& list = std::get<TextList>(value);
            size_t units = 0;
            for (const CString& line : list)
                units += static_cast<size_t>(line.GetLength());
            out.reserve(out.size() + units + list.size() * (field.name.size() + 12));
            for (size_t j = 0; j < list.size(); ++j)
            {
                out.append(field.name).append("[").append(std::to_string(j)).append("] = ");
                AppendEscaped(out, list[j]);
                out += '\n';
            }
            break;
        }
        case FieldKind::TextMap:
            for (const auto& [key, entry] : std::get<TextMap>(value))
                AppendLine(out, std::string(field.name) + "[" + EscapeText(key) + "]", EscapeText(entry));
            break;
        }
    }
    return out;
}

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
        SetEvents(std::get<TextList>(slot), index, value, warnings);
        break;
    case FieldKind::TextMap:
        SetBreakpoint(std::get<TextMap>(slot), index, value);
        break;
    }
}

namespace
{
// A value for the line of changes: escaped, long texts shortened.
std::string Brief(const CString& text)
{
    constexpr int kLongest = 40;
    if (text.IsEmpty())
        return "(empty)";
    return text.GetLength() > kLongest ? EscapeText(text.Left(kLongest)) + "..." : EscapeText(text);
}

std::string RectText(const RECT& rect)
{
    return std::to_string(rect.left) + "," + std::to_string(rect.top) + "," + std::to_string(rect.right) +
           "," + std::to_string(rect.bottom);
}

const CString* Find(const TextMap& map, const CString& key)
{
    for (const auto& [k, v] : map)
        if (k == key)
            return &v;
    return nullptr;
}
} // namespace

std::string DescribeChanges(const CalendarRecord& before, const RECT& beforeRect, const CalendarRecord& after,
                            const RECT& afterRect)
{
    std::vector<std::string> changes;
    const auto change = [&](std::string name, const std::string& from, const std::string& to)
    { changes.push_back(std::move(name) + " " + from + " -> " + to); };
    if (RectText(beforeRect) != RectText(afterRect))
        change("m_rect", RectText(beforeRect), RectText(afterRect));
    const auto fields = RecordFields();
    for (size_t i = 0; i < fields.size(); ++i)
    {
        const std::string name(fields[i].name);
        const FieldValue& from = before.values[i];
        const FieldValue& to = after.values[i];
        if (from == to)
            continue;
        switch (fields[i].kind)
        {
        case FieldKind::Int:
        case FieldKind::Bool:
            change(name, std::to_string(static_cast<std::int32_t>(std::get<std::uint32_t>(from))),
                   std::to_string(static_cast<std::int32_t>(std::get<std::uint32_t>(to))));
            break;
        case FieldKind::Colour:
            change(name, FormatColour(std::get<std::uint32_t>(from)),
                   FormatColour(std::get<std::uint32_t>(to)));
            break;
        case FieldKind::Text:
            if (name == kSecret)
                changes.push_back(name + (std::get<CString>(to).IsEmpty() ? " removed" : " changed"));
            else
                change(name, Brief(std::get<CString>(from)), Brief(std::get<CString>(to)));
            break;
        case FieldKind::TextList:
        {
            const TextList& a = std::get<TextList>(from);
            const TextList& b = std::get<TextList>(to);
            if (a.size() != b.size())
                change(name, std::to_string(a.size()),
                       std::to_string(b.size()) + (b.size() == 1 ? " event" : " events"));
            else
                for (size_t j = 0; j < a.size(); ++j)
                    if (a[j] != b[j])
                        change(name + "[" + std::to_string(j) + "]", Brief(a[j]), Brief(b[j]));
            break;
        }
        case FieldKind::TextMap:
        {
            const TextMap& a = std::get<TextMap>(from);
            const TextMap& b = std::get<TextMap>(to);
            const auto entry = [&](const CString& key)
            {
                const CString* old = Find(a, key);
                const CString* now = Find(b, key);
                if (!old || !now || *old != *now)
                    change(name + "[" + EscapeText(key) + "]", old ? Brief(*old) : "(none)",
                           now ? Brief(*now) : "(none)");
            };
            for (const auto& [key, value] : a)
                entry(key);
            for (const auto& [key, value] : b)
                if (!Find(a, key))
                    entry(key);
            break;
        }
        }
    }
    if (changes.empty())
        return "nothing changed";
    std::string line;
    for (const std::string& c : changes)
        line += (line.empty() ? "" : ", ") + c;
    return line;
}
