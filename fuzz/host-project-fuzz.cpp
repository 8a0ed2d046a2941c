// kalo-host's readers of outside input: a project file, and the same bytes as a bare calendar
// record. Neither may crash; a record they accept must write and read back to the same members.
#include "host/host-error.h"
#include "host/members.h"
#include "host/project.h"
#include "host/record.h"

#include <cstdint>
#include <cstdlib>

namespace
{
void CheckRoundTrip(std::span<const unsigned char> bytes)
{
    const CalendarRecord record = DecodeRecord(bytes);
    const RECT rect{0, 0, 100, 100};
    const std::string shown = FormatMembers(record, rect, true);
    if (FormatMembers(DecodeRecord(EncodeRecord(record)), rect, true) != shown)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try
    {
        for (const ProjectCalendar& calendar : ParseProject(text).calendars)
            CheckRoundTrip(calendar.record);
    }
    catch (const HostError&)
    {
    }
    try
    {
        CheckRoundTrip(std::span<const unsigned char>(data, size));
    }
    catch (const HostError&)
    {
    }
    return 0;
}
