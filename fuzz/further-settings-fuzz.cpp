// The further settings of a calendar's reserved text (FurtherSetting), over any text; any value
// written percent-encoded after other pairs is read back as it was; and a setting written into
// any text (WithFurtherSetting) reads back, leaving every other setting as it was.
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

    // Written into any text, a value of its setting reads back, and so does every other key.
    const CString settings = CString::FromUtf8(bytes);
    CString line(value);
    line.Remove(u'\n');
    line.Remove(u'\r');
    for (const CFurtherSettingInfo& setting : FurtherSettings())
    {
        const CString written =
            setting.kind == CFurtherSettingInfo::Kind::Text ? line : FurtherSettingDefault(setting);
        if (!FurtherSettingProblem(setting, written).IsEmpty())
            continue;
        const CString after = WithFurtherSetting(settings, setting, written);
        if (FurtherSettingValue(after, setting) != written)
            std::abort();
        for (const CFurtherSettingInfo& other : FurtherSettings())
            if (other.key != setting.key &&
                FurtherSettingValue(after, other) != FurtherSettingValue(settings, other))
                std::abort();
    }
    return 0;
}
