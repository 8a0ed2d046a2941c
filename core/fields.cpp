#include "core/fields.h"

#include "platform/base/scan.h"

#include <charconv>
#include <limits>
#include <string>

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

CString IntToString(int value)
{
    CString text;
    AppendInt(text, value);
    return text;
}

void AppendInt(CString& out, int value)
{
    char digits[16];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    (void)error; // sixteen characters hold every 32-bit value
    for (const char* at = digits; at != end; ++at)
        out += static_cast<char16_t>(*at);
}

CString YearMonthText(int year, int month)
{
    CString text = IntToString(year);
    text += u'-';
    if (month >= 0 && month < 10)
        text += u'0';
    text += IntToString(month);
    return text;
}

int StringToInt(const CString& text)
{
    const std::u16string_view view = text.view();
    size_t i = 0;
    while (i < view.size() && (view[i] == u' ' || (view[i] >= u'\t' && view[i] <= u'\r')))
        ++i;
    bool negative = false;
    if (i < view.size() && (view[i] == u'+' || view[i] == u'-'))
        negative = view[i++] == u'-';
    long long value = 0;
    for (; i < view.size() && view[i] >= u'0' && view[i] <= u'9'; ++i)
    {
        value = value * 10 + (view[i] - u'0');
        if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1)
            break; // out of range: saturate as the C library does
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

bool IsSingleByteSeparator(const CString& separator)
{
    return separator.IsEmpty() || separator[0] < 0x80;
}

namespace
{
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
