// A font file's table directory and OS/2 table (ReadFontFileFacts), over any bytes: facts only
// for a single-font sfnt whose OS/2 table lies inside the bytes, and the same facts again.
#include "platform/base/font-tables.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::optional<CFontFileFacts> facts = ReadFontFileFacts(bytes);
    if (!facts)
        return 0;
    const std::string_view version = bytes.substr(0, 4);
    if (version != std::string_view("\0\1\0\0", 4) && version != "true" && version != "OTTO")
        std::abort();
    if (facts->postScriptOutlines != (version == "OTTO"))
        std::abort();
    const std::optional<CFontFileFacts> again = ReadFontFileFacts(bytes);
    if (!again || again->fsType != facts->fsType || again->kind != facts->kind)
        std::abort();
    (void)AllowsWebEmbedding(facts->fsType);
    return 0;
}
