#include "host/escape.h"

#include "host/text.h"

#include <cstdio>

std::string EscapeText(const CString& text)
{
    std::string out;
    for (const char c : text.ToUtf8())
    {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\\')
            out += "\\\\";
        else if (u < 0x20 || u == 0x7F)
        {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", u);
            out += escaped;
        }
        else
            out += c;
    }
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
