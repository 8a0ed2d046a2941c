// The colour of a stored event line as the event list reads it (ParseHexColor), over any
// text: every bit set without a "#", else a colour without its top byte; for plain ASCII the
// number after the first "#" is the C library's strtol in base 16, clamped to 32 bits.
#include "core/event-line.h"

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const CString text = CString::FromUtf8(bytes);
    const COLORREF color = ParseHexColor(text);
    const size_t hash = bytes.find('#');
    if (hash == std::string::npos)
    {
        if (color != 0xFFFFFFFFu)
            std::abort();
        return 0;
    }
    if (color >> 24)
        std::abort();
    bool ascii = true;
    for (const char c : bytes)
        ascii = ascii && c > 0 && static_cast<unsigned char>(c) < 0x80;
    if (!ascii)
        return 0;
    long long value = std::strtoll(bytes.c_str() + hash + 1, nullptr, 16);
    value = value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : value;
    const auto v = static_cast<std::uint32_t>(static_cast<std::int32_t>(value));
    if (color != RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF))
        std::abort();
    return 0;
}
