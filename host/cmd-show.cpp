// kalo-host show: every stored member of a calendar by name.
#include "host/calendar.h"
#include "host/commands.h"
#include "host/member-listing.h"
#include "host/member-values.h"
#include "host/text.h"

#include <cstdint>

namespace
{
int RunShow(const std::vector<std::string>& words)
{
    const ParsedArgs args = ParseArgs("show", words, {{"calendar"}, {"reveal-password", false}});
    ExpectPositional("show", args, 1, 1, "PROJECT [--calendar N] [--reveal-password]");
    Project project = LoadProject(args.positional[0]);
    const size_t selected = SelectedCalendar(args, project);
    ProjectCalendar& calendar = project.calendars[selected];
    // The event lines are listed as they are read, never kept.
    MemberListing listing(calendar.record.size());
    const CalendarRecord record =
        DecodeRecord(calendar.record, [&](const CString& line) { listing.AddEventLine(line); });
    WarnOutOfRange("show", "calendar " + std::to_string(selected + 1) + ": ", record);
    Print(listing.Finish(record, calendar.rect, args.Has("reveal-password")));
    // The file the page's icsUrl names, which publish writes beside the page.
    const auto source = std::get<std::uint32_t>(record.Value("m_nDataSource"));
    const std::string id =
        std::to_string(static_cast<std::int32_t>(std::get<std::uint32_t>(record.Value("m_nID"))));
    if (source == 6)
        Print("# the page reads the feed of m_strURL through kalo-calendar-events-" + id +
              ".php, published beside it, which alone holds the address\n");
    else if (source == 7)
        Print("# publish writes m_strFileName beside the page as kalo-calendar-events-" + id + ".ics\n");
    const std::string name = std::get<CString>(record.Value("m_strFileName")).ToUtf8();
    if (!name.empty() && !name.starts_with('/'))
        Print("# m_strFileName is read from the project's folder: " +
              ResolvedFileName(record, args.positional[0]) + "\n");
    return 0;
}
} // namespace

const Command kShowCommand{
    "show", "print every stored member of a calendar, one `member = value` line each",
    "usage: kalo-host show PROJECT [--calendar N] [--reveal-password]\n"
    "Prints every member the project stores for the calendar, one `member = value` line each:\n"
    "m_rect (left,top,right,bottom on the page), then the members of its archive record in record\n"
    "order. Colours are #RRGGBB, red first; event lines are m_arrEvents[0], m_arrEvents[1], ...;\n"
    "breakpoint font sizes are m_mapBreakpoints[-1], m_mapBreakpoints[768], ...; after\n"
    "m_strReserved, each further setting it holds by its own key (fontlink, subscribe, calname,\n"
    "start, upcoming), its default when it is not stored. Control characters\n"
    "inside a text are shown as \\xHH and a backslash as \\\\, as kalo-host set reads them back. A MySQL\n"
    "password that is set shows as ******** unless --reveal-password is given. A relative\n"
    "m_strFileName is read from the project file's folder; a last line starting with # says where.\n"
    "When m_nFontSize, which the page's default breakpoint uses, differs from m_mapBreakpoints[-1],\n"
    "which only --breakpoint -1 uses, a line starting with # says so; so does one for an iCalendar\n"
    "source, naming the file the page reads it from.\n"
    "  --calendar N        the calendar to show, counted from 1 (default 1)\n"
    "  --reveal-password   print the MySQL password itself\n",
    RunShow};
