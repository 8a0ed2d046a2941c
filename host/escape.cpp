#include "host/escape.h"

#include "host/text.h"

#include <cstdio>

void AppendEscaped(std::string& out, const CString& text)
{
    // Plain ASCII, what texts hold most, is copied as it is scanned.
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
