// The further settings of a calendar's reserved text (FurtherSetting), over any text; and any
// value written percent-encoded after other pairs is read back as it was.
#include "core/further-settings.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    (void)FurtherSetting(CString::FromUtf8(bytes), u"fontlink");

    const CString value = CString::FromUtf8(bytes);
    std::string encoded = "subscribe=1&fontlink=";
    for (const char c : value.ToUtf8())
    {
        constexpr char kHex[] = "0123456789ABCDEF";
        const auto u = static_cast<unsigned char>(c);
        encoded += '%';
        encoded += kHex[u >> 4];
        encoded += kHex[u & 15];
    }
    const std::optional<CString> read = FurtherSetting(CString::FromUtf8(encoded + "&x=y"), u"fontlink");
    if (!read || *read != value)
        std::abort();
    return 0;
}
