// The fields of an Access row joined into one text and split again: whatever the values hold,
// each comes back as it was, and a text no join made splits without reading past its end.
#include "core/event-line.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The input's bytes are the characters; a 0 byte ends a value.
    std::vector<std::u16string> values(1);
    std::u16string text;
    for (std::size_t i = 0; i < size; ++i)
    {
        const auto c = static_cast<char16_t>(data[i] == 1 ? u'\\' : data[i] == 2 ? u';' : data[i]);
        text += c;
        if (data[i] == 0)
            values.emplace_back();
        else
            values.back() += c;
    }
    CString line;
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        if (i > 0)
            line += u';';
        AppendJoinedField(line, values[i], u';');
    }
    std::vector<std::u16string_view> fields(values.size() + 1);
    std::u16string scratch;
    SplitJoinedFields(line.view(), u';', fields, scratch);
    for (std::size_t i = 0; i < values.size(); ++i)
        if (fields[i] != values[i])
            std::abort();
    if (!fields.back().empty())
        std::abort();
    SplitJoinedFields(text, u';', fields, scratch);
    return 0;
}
