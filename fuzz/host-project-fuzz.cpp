// kalo-host's readers of outside input: a project file, the same bytes as a bare calendar
// record, and as a `set` assignment. None may crash; a record they accept must write and read
// back to the same members, and an assignment that is accepted must show as it reads back.
#include "host/assignment.h"
#include "host/event-checks.h"
#include "host/host-error.h"
#include "host/member-listing.h"
#include "host/project.h"
#include "host/record.h"
#include "host/text.h"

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
// A record of empty values, for the assignments to change.
CalendarRecord EmptyRecord()
{
    CalendarRecord record;
    for (const RecordField& field : RecordFields())
    {
        switch (field.kind)
        {
        case FieldKind::Text:
            record.values.emplace_back(CString());
            break;
        case FieldKind::TextList:
            record.values.emplace_back(TextList());
            break;
        case FieldKind::TextMap:
            record.values.emplace_back(TextMap());
            break;
        default:
            record.values.emplace_back(std::uint32_t{0});
            break;
        }
    }
    return record;
}

void CheckAssignment(std::string_view text)
{
    // A file named by the input could be any file of the machine: not read here.
    if (text.find("=@") != std::string_view::npos)
        return;
    CalendarRecord record = EmptyRecord();
    RECT rect{0, 0, 100, 100};
    std::vector<std::string> warnings;
    ApplyAssignment(record, rect, text, MinimumSize{10, 10}, warnings);
    const std::string shown = FormatMembers(record, rect, true);
    if (FormatMembers(DecodeRecord(EncodeRecord(record)), rect, true) != shown)
        std::abort();
    CString value;
    if (DecodeUtf8(text, value))
        (void)EventLineProblem(value);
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
    try
    {
        CheckAssignment(text);
    }
    catch (const HostError&)
    {
    }
    return 0;
}
