#include "core/further-settings.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace
{
// The byte of two hexadecimal digits at `at`, if they are there.
std::optional<char> HexByte(std::string_view text, size_t at)
{
    unsigned value = 0;
    const char* first = text.data() + at;
    if (at + 2 > text.size() || std::from_chars(first, first + 2, value, 16).ptr != first + 2)
        return std::nullopt;
    return static_cast<char>(value);
}

std::string Decoded(std::string_view encoded)
{
    std::string bytes;
    bytes.reserve(encoded.size());
    for (size_t i = 0; i < encoded.size(); ++i)
    {
        const char c = encoded[i];
        if (c == '+')
            bytes += ' ';
        else if (const std::optional<char> byte = c == '%' ? HexByte(encoded, i + 1) : std::nullopt)
        {
            bytes += *byte;
            i += 2;
        }
        else
            bytes += c;
    }
    return bytes;
}
} // namespace

std::optional<CString> FurtherSetting(const CString& settings, std::u16string_view key)
{
    const std::string text = settings.ToUtf8();
    const std::string wanted = CString(key).ToUtf8();
    for (size_t start = 0; start <= text.size();)
    {
        const size_t end = std::min(text.find('&', start), text.size());
        const std::string_view pair = std::string_view(text).substr(start, end - start);
        const size_t equals = std::min(pair.find('='), pair.size());
        if (!pair.empty() && Decoded(pair.substr(0, equals)) == wanted)
            return CString::FromUtf8(Decoded(pair.substr(std::min(equals + 1, pair.size()))));
        start = end + 1;
    }
    return std::nullopt;
}
