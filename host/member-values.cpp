#include "host/member-values.h"

#include "host/escape.h"
#include "host/host-error.h"
#include "host/text.h"

#include "core/event-line.h"
#include "core/further-settings.h"

#include <cstdio>
#include <optional>
#include <span>

namespace
{
// Numbers keep to what the properties dialog offers: the entries of its lists (FieldRanges,
// which reading a record checks too), the sizes of its size lists, the up-down ranges of the
// Style page.
constexpr FieldRange kSizeRanges[] = {
    {"m_nFontSize", kSmallestFont, kLargestFont},
    {"m_nHeaderFontSize", kSmallestFont, kLargestFont},
    {"m_nBorderWidth", 0, 99},
    {"m_nBorderRadius", 0, 99},
};
} // namespace

std::string FormatColour(std::uint32_t colorref)
{
    if (!(colorref >> 24))
        return ColorToHex(colorref).ToUtf8();
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", colorref);
    return text;
}

std::string FormatRect(const RECT& rect)
{
    return std::to_string(rect.left) + "," + std::to_string(rect.top) + "," + std::to_string(rect.right) +
           "," + std::to_string(rect.bottom);
}

void Malformed(std::string_view member, std::string_view value, std::string_view expected)
{
    throw HostError((member == kSecretMember ? std::string("malformed value")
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

std::uint32_t ParseNumber(std::string_view member, FieldKind kind, std::string_view value)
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
    return static_cast<std::uint32_t>(*n);
}

std::vector<std::string> OutOfRangeValues(const CalendarRecord& record)
{
    const auto range = [](int low, int high)
    { return " is outside what set accepts (" + std::to_string(low) + " to " + std::to_string(high) + ")"; };
    std::vector<std::string> values;
    for (const FieldRange& size : kSizeRanges)
    {
        const auto value = static_cast<std::int32_t>(std::get<std::uint32_t>(record.Value(size.name)));
        if (value < size.low || value > size.high)
            values.push_back(std::string(size.name) + " " + std::to_string(value) +
                             range(size.low, size.high));
    }
    for (const auto& [width, value] : std::get<TextMap>(record.Value("m_mapBreakpoints")))
    {
        const std::string text = value.ToUtf8();
        const std::optional<std::int32_t> size = ParseInt(std::string_view(text).substr(0, text.find('|')));
        if (!size || *size < kSmallestFont || *size > kLargestFont)
            values.push_back("m_mapBreakpoints[" + EscapeText(width) + "] " + EscapeText(value) +
                             range(kSmallestFont, kLargestFont));
    }
    return values;
}

std::vector<std::string> FurtherSettingFaults(const CalendarRecord& record)
{
    const CString& settings = std::get<CString>(record.Value("m_strReserved"));
    std::vector<std::string> faults;
    for (const CFurtherSettingInfo& setting : FurtherSettings())
        if (const std::optional<CString> stored = FurtherSetting(settings, setting.key))
            if (const CString problem = FurtherSettingProblem(setting, *stored); !problem.IsEmpty())
                faults.push_back(CString(setting.key).ToUtf8() + " '" + EscapeText(*stored) +
                                 "' is no value set accepts (" + problem.ToUtf8() + "): the calendar uses " +
                                 (setting.kind == CFurtherSettingInfo::Kind::Text
                                      ? std::string("its default")
                                      : FurtherSettingDefault(setting).ToUtf8()));
    return faults;
}

void WarnOutOfRange(std::string_view command, const std::string& where, const CalendarRecord& record)
{
    for (const std::string& value : OutOfRangeValues(record))
        PrintWarning(command, where + value);
    for (const std::string& fault : FurtherSettingFaults(record))
        PrintWarning(command, where + fault);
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
