#include "core/event-line.h"

#include "platform/base/scan.h"

#include <algorithm>
#include <cstdint>

CString ExtractField(const CString& text, int index, char16_t separator)
{
    const std::u16string_view view = text.view();
    size_t begin = 0;
    for (int i = 0; i < index; ++i)
    {
        const size_t at = view.find(separator, begin);
        if (at == std::u16string_view::npos)
            return CString();
        begin = at + 1;
    }
    const size_t end = view.find(separator, begin);
    return CString(
        view.substr(begin, end == std::u16string_view::npos ? std::u16string_view::npos : end - begin));
}

void SplitFields(std::u16string_view text, char16_t separator, std::span<std::u16string_view> fields)
{
    size_t begin = 0;
    for (std::u16string_view& field : fields)
    {
        if (begin > text.size())
        {
            field = {}; // fewer separators than the field's index
            continue;
        }
        const size_t at = FindUnit(text, separator, begin);
        const size_t end = at == std::u16string_view::npos ? text.size() : at;
        field = text.substr(begin, end - begin);
        begin = end + 1;
    }
}

void AppendJoinedField(CString& line, std::u16string_view value, char16_t separator)
{
    for (const char16_t c : value)
    {
        if (c == separator || c == u'\\')
            line += u'\\';
        line += c;
    }
}

void SplitJoinedFields(std::u16string_view line, char16_t separator, std::span<std::u16string_view> fields,
                       std::u16string& scratch)
{
    // Reading back never lengthens a field, so the scratch never moves under the views into it.
    scratch.clear();
    scratch.reserve(line.size());
    size_t at = 0;
    for (std::u16string_view& field : fields)
    {
        if (at > line.size())
        {
            field = {}; // fewer fields than the index
            continue;
        }
        const size_t begin = at;
        bool escaped = false;
        while (at < line.size() && line[at] != separator)
        {
            escaped = escaped || line[at] == u'\\';
            at += line[at] == u'\\' && at + 1 < line.size() ? size_t{2} : size_t{1};
        }
        field = line.substr(begin, at - begin);
        if (escaped)
        {
            const size_t start = scratch.size();
            for (size_t i = 0; i < field.size(); ++i)
                scratch += field[i] == u'\\' && i + 1 < field.size() ? field[++i] : field[i];
            field = std::u16string_view(scratch).substr(start);
        }
        ++at;
    }
}

namespace
{
// The value of a run of decimal digits, or nothing when it is empty, longer than `longest` or
// holds anything else.
std::optional<int> Digits(std::u16string_view text, size_t longest)
{
    if (text.empty() || text.size() > longest ||
        !std::all_of(text.begin(), text.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    int value = 0;
    for (const char16_t c : text)
        value = value * 10 + (c - u'0');
    return value;
}
} // namespace

std::optional<int> DayNumber(std::u16string_view date)
{
    int parts[3] = {};
    const size_t widths[3][2] = {{4, 4}, {1, 2}, {1, 2}};
    for (int i = 0; i < 3; ++i)
    {
        const size_t end = i < 2 ? date.find(u'-') : date.size();
        if (end == std::u16string_view::npos)
            return std::nullopt;
        const std::u16string_view digits = date.substr(0, end);
        const std::optional<int> value = Digits(digits, widths[i][1]);
        if (!value || digits.size() < widths[i][0])
            return std::nullopt;
        parts[i] = *value;
        date.remove_prefix(i < 2 ? end + 1 : end);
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

std::optional<int> SecondsOfDay(std::u16string_view time)
{
    if (std::count(time.begin(), time.end(), u':') > 2)
        return std::nullopt;
    int parts[3] = {0, 0, 0};
    int count = 0;
    while (count < 3)
    {
        const size_t colon = time.find(u':');
        const std::u16string_view digits = time.substr(0, colon);
        const std::optional<int> value = Digits(digits, 2);
        if (!value || (count > 0 && digits.size() != 2))
            return std::nullopt;
        parts[count++] = *value;
        if (colon == std::u16string_view::npos)
            break;
        time.remove_prefix(colon + 1);
    }
    if (count < 2 || parts[0] > 23 || parts[1] > 59 || parts[2] > 59)
        return std::nullopt;
    return parts[0] * 3600 + parts[1] * 60 + parts[2];
}

namespace
{
int HexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// wcstol(text, nullptr, 16) with a 32-bit long, as the designer's platform has it.
long ReadHexLong(std::u16string_view text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    // "0x" belongs to the number only when a digit follows it.
    if (i + 2 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X') &&
        HexDigit(text[i + 2]) >= 0)
        i += 2;
    long long magnitude = 0;
    for (; i < text.size() && HexDigit(text[i]) >= 0; ++i)
        magnitude = std::min<long long>(magnitude * 16 + HexDigit(text[i]), 0x100000000LL);
    if (negative)
        return magnitude > 0x80000000LL ? INT32_MIN : static_cast<long>(-magnitude);
    return magnitude > 0x7FFFFFFFLL ? INT32_MAX : static_cast<long>(magnitude);
}

void AppendHexByte(CString& out, unsigned value)
{
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    out += kDigits[(value >> 4) & 0xF];
    out += kDigits[value & 0xF];
}
} // namespace

CString ColorToHex(COLORREF color)
{
    CString text;
    text.Preallocate(7);
    text += u'#';
    AppendHexByte(text, GetRValue(color));
    AppendHexByte(text, GetGValue(color));
    AppendHexByte(text, GetBValue(color));
    return text;
}

COLORREF ParseHexColor(const CString& text)
{
    const int hash = text.Find(u'#');
    if (hash < 0)
        return static_cast<COLORREF>(-1);
    const auto v = static_cast<unsigned long>(ReadHexLong(text.view().substr(static_cast<size_t>(hash) + 1)));
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}
