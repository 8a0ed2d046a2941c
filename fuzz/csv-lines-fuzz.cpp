// The local CSV reader over any bytes: every encoding path, line splitting and trimming, the
// splitting of a line into event fields, the repeat check of a line and of a file, and the link
// check each imported event's link goes through.
#include "output/event-import.h"

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
// The file the input is written to for the reading of a file, one per run, removed at its end.
struct InputFile
{
    InputFile() : path("/tmp/kalo-fuzz-csv-" + std::to_string(getpid()) + ".csv") {}
    ~InputFile() { std::remove(path.c_str()); }
    std::string path;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const InputFile file;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    CStringArray lines;
    AppendCsvLines(bytes, lines);
    if (FILE* out = std::fopen(file.path.c_str(), "wb"))
    {
        const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
        if (std::fclose(out) == 0 && written)
            // A file of a line that holds seven separators may hold them.
            for (const char16_t separator : {u';', u',', u'\t', u'\u00A7'})
            {
                const bool held = std::any_of(lines.begin(), lines.end(),
                                              [separator](const CString& line) {
                                                  return std::count(line.view().begin(), line.view().end(),
                                                                    separator) >= kEventPlainFieldCount;
                                              });
                if (held && !CsvLinesMayHold(CString::FromUtf8(file.path), separator, kEventPlainFieldCount))
                    std::abort();
            }
    }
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
            if (CsvEventRepeats(line.view(), separator) == rule.empty())
                std::abort();
        }
    }
    return 0;
}
