// Resource script text as a dialog template: any text either parses into a template whose
// list entries belong to its combo boxes, or is refused with CTemplateError.
#include "platform/gui/dialog-template.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view script(reinterpret_cast<const char*>(data), size);
    try
    {
        const CDialogTemplate parsed = ParseDialogTemplate(script, 1);
        for (const CDialogItemTemplate& item : parsed.items)
            if (!item.initialStrings.empty() && item.controlClass != CControlClass::ComboBox)
                std::abort();
    }
    catch (const CTemplateError&)
    {
    }
    return 0;
}
