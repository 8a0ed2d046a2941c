// kalo-host's readers of outside input: a project file of either form, the same bytes as a bare
// calendar record, and as a `set` assignment. None may crash; a project they accept must write
// and read back to the same calendars, a record they accept must write and read back to the
// same members (also with a text member rewritten in its bytes, and listed as its event lines
// are read), and an assignment that is accepted must show as it reads back.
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
    MemberListing listing;
    Bytes read(bytes.begin(), bytes.end());
    const CalendarRecord rest = DecodeRecord(read, [&](const CString& line) { listing.AddEventLine(line); });
    if (listing.Finish(rest, rect, true) != shown)
        std::abort();
    Bytes changed(bytes.begin(), bytes.end());
    ChangeRecordText(changed, "m_strFileName", [](const CString& name) { return name; });
    if (FormatMembers(DecodeRecord(changed), rect, true) != shown)
        std::abort();
}

void CheckProject(std::string_view text)
{
    const Project project = ParseProject(text);
    const Project again = ParseProject(FormatProject(project));
    if (again.calendars.size() != project.calendars.size())
        std::abort();
    for (size_t i = 0; i < project.calendars.size(); ++i)
    {
        const ProjectCalendar& a = project.calendars[i];
        const ProjectCalendar& b = again.calendars[i];
        if (a.record != b.record || a.rect.left != b.rect.left || a.rect.top != b.rect.top ||
            a.rect.right != b.rect.right || a.rect.bottom != b.rect.bottom)
            std::abort();
        CheckRoundTrip(a.record);
    }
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
        (void)EventLineProblems(value);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try
    {
        CheckProject(text);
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
