// The calendar file's writer over any event line and any calendar text: an event's lines are
// never longer than 75 octets and never split a character, and another calendar's text passed on
// never ends the calendar early.
#include "output/subscription.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const CString line = CString::FromUtf8(bytes);
    EventFields fields;
    SplitFields(line.view(), kEventSeparator, fields);
    std::string out;
    CCalendarFileWriter writer(out, line, "20270101T000000Z", "P1D", 1);
    writer.Add(fields);
    for (size_t start = 0; start < out.size();)
    {
        const size_t end = out.find("\r\n", start);
        if (end == std::string::npos || end - start > 75 ||
            (end + 2 < out.size() && (static_cast<unsigned char>(out[end + 2]) & 0xC0) == 0x80))
            std::abort();
        start = end + 2;
    }
    const size_t before = out.size();
    writer.AddCalendarText(bytes);
    if (out.find("\r\nEND:VCALENDAR\r\n", before > 2 ? before - 2 : 0) != std::string::npos)
        std::abort();
    writer.Finish();
    return 0;
}
