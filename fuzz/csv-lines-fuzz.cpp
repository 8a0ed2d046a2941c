// The local CSV reader over any bytes: every encoding path, line splitting and trimming, the
// splitting of a line into event fields, and the link check each imported event's link goes
// through.
#include "output/event-import.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CStringArray lines;
    AppendCsvLines(std::string(reinterpret_cast<const char*>(data), size), lines);
    for (const CString& line : lines)
    {
        // A line is never empty, never starts or ends with white space and holds no CR.
        if (line.IsEmpty() || line.Find(u'\r') >= 0 || line[0] == u' ' || line[line.GetLength() - 1] == u' ')
            std::abort();
        (void)IsScriptUrl(line.view());
        // A repeating event's rule is a piece of its line, its dates never hold the separator.
        for (const char16_t separator : {u';', u','})
        {
            EventFields fields;
            std::u16string scratch;
            SplitCsvEventFields(line.view(), separator, fields, scratch);
            const std::u16string_view rule = fields[kEventRule];
            if (!rule.empty() && (rule.data() < line.view().data() ||
                                  rule.data() + rule.size() > line.view().data() + line.view().size()))
                std::abort();
            if (separator != u',' && fields[kEventExcludedDates].find(separator) != std::u16string_view::npos)
                std::abort();
        }
    }
    return 0;
}
