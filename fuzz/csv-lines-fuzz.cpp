// The local CSV reader over any bytes: every encoding path, line splitting and trimming, and
// the link check each imported event's link goes through.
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
    }
    return 0;
}
