#include "core/number-text.h"

#include <charconv>
#include <limits>
#include <string>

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
