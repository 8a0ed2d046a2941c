// kalo-host set: change members of a calendar by name.
#include "host/calendar.h"
#include "host/commands.h"
#include "host/members.h"

#include <cstdint>

namespace
{
int RunSet(const std::vector<std::string>& words)
{
    const ParsedArgs args = ParseArgs("set", words, {{"calendar"}});
    ExpectPositional("set", args, 2, SIZE_MAX, "PROJECT MEMBER=VALUE... [--calendar N]");
    const std::string& path = args.positional[0];
    Project project = LoadProject(path);
    ProjectCalendar& calendar = project.calendars[SelectedCalendar(args, project)];

    const CExtensionModule module(CExtensionModule::DefaultPath());
    MinimumSize minimum;
    module.Create()->GetMinimumSize(minimum.width, minimum.height);

    // Every change is checked before anything is written: one bad value changes nothing.
    CalendarRecord record = DecodeRecord(calendar.record);
    RECT rect = calendar.rect;
    for (size_t i = 1; i < args.positional.size(); ++i)
        ApplyAssignment(record, rect, args.positional[i], minimum);

    // The object reads the changed record and writes it again, so the project holds exactly
    // what the module stores.
    ProjectCalendar changed{rect, EncodeRecord(record)};
    ExtensionObjectPtr object = LoadCalendar(module, changed);
    calendar.rect = rect;
    calendar.record = StoreRecord(*object);
    SaveProject(path, project);
    return 0;
}
} // namespace

const Command kSetCommand{
    "set", "change members of a calendar by name",
    "usage: kalo-host set PROJECT MEMBER=VALUE... [--calendar N]\n"
    "Changes members of the calendar, named as `kalo-host show` prints them. Either every change is\n"
    "made or, when one is wrong, none.\n"
    "  numbers        m_nFontSize=18 (m_nDataSource 0-5, m_nWeekStart 0-1, m_nDisplayMode 0-1,\n"
    "                 m_nHeaderFontStyle 0-3); flags m_bShadows=0 or 1\n"
    "  colours        m_clrAccent=#8773C1 (red first)\n"
    "  texts          m_strURL=https://example.com/events.csv (UTF-8, taken as it is)\n"
    "  event lines    m_arrEvents=@FILE replaces the list with the lines of a UTF-8 file, one event\n"
    "                 per line (blank lines left out); m_arrEvents= empties it;\n"
    "                 m_arrEvents[N]=LINE replaces line N or, for N equal to the count, appends\n"
    "  breakpoints    m_mapBreakpoints[768]=18 stores a font size for a breakpoint; an empty value\n"
    "                 removes the entry (the object always keeps one for -1)\n"
    "  rectangle      m_rect=LEFT,TOP,RIGHT,BOTTOM, at least the calendar's minimum size\n"
    "Changing m_nFontSize does not change m_mapBreakpoints: publishing with --breakpoint N takes the\n"
    "size stored for N when there is one.\n"
    "  --calendar N   the calendar to change, counted from 1 (default 1)\n",
    RunSet};
