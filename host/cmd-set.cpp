// kalo-host set: change members of a calendar by name.
#include "host/assignment.h"
#include "host/calendar.h"
#include "host/change-report.h"
#include "host/commands.h"
#include "host/host-error.h"
#include "host/member-values.h"
#include "host/text.h"

#include <cstdint>

namespace
{
int RunSet(const std::vector<std::string>& words)
{
    const ParsedArgs args = ParseArgs("set", words, {{"calendar"}, {"strict", false}});
    ExpectPositional("set", args, 2, SIZE_MAX, "PROJECT MEMBER=VALUE... [--calendar N] [--strict]");
    const std::string& path = args.positional[0];
    LockedProject locked(path, "set");
    Project& project = locked.project;
    const size_t selected = SelectedCalendar(args, project);
    ProjectCalendar& calendar = project.calendars[selected];

    const CExtensionModule module(CExtensionModule::DefaultPath());
    MinimumSize minimum;
    module.Create()->GetMinimumSize(minimum.width, minimum.height);

    // Every change is checked before anything is written: one bad value changes nothing. Each
    // form of the changed record is let go as soon as the next is made, so that a long event
    // list is held about twice at most: as the object's and as bytes.
    const CalendarRecord before = DecodeRecord(calendar.record);
    RECT rect = calendar.rect;
    std::vector<std::string> warnings;
    const std::string where = "calendar " + std::to_string(selected + 1) + ": ";
    Bytes changed;
    {
        CalendarRecord record = before;
        for (size_t i = 1; i < args.positional.size(); ++i)
            ApplyAssignment(record, rect, args.positional[i], minimum, warnings);
        const auto id = std::get<std::uint32_t>(record.Value("m_nID"));
        for (size_t i = 0;
             i < project.calendars.size() && id != std::get<std::uint32_t>(before.Value("m_nID")); ++i)
            if (i != selected &&
                std::get<std::uint32_t>(DecodeRecord(project.calendars[i].record).Value("m_nID")) == id)
                throw HostError("m_nID " + std::to_string(static_cast<std::int32_t>(id)) + " is calendar " +
                                std::to_string(i + 1) + "'s; each calendar has its own");
        if (args.Has("strict"))
        {
            for (const std::string& value : OutOfRangeValues(record))
                warnings.push_back(where + value);
            for (const std::string& fault : FurtherSettingFaults(record))
                warnings.push_back(where + fault);
            if (!warnings.empty())
            {
                for (const std::string& warning : warnings)
                    PrintWarning("set", warning);
                throw HostError(std::to_string(warnings.size()) +
                                (warnings.size() == 1 ? " warning" : " warnings") +
                                " (--strict); nothing was changed");
            }
        }
        changed = EncodeRecord(record);
    }

    // The object reads the changed record and writes it again, so the project holds exactly
    // what the module stores.
    const RECT beforeRect = calendar.rect;
    {
        const size_t size = changed.size();
        ExtensionObjectPtr object = LoadCalendar(module, ProjectCalendar{rect, std::move(changed)});
        calendar.rect = rect;
        calendar.record = StoreRecord(*object, size);
    }
    locked.Save();
    for (const std::string& warning : warnings)
        PrintWarning("set", warning);
    const CalendarRecord after = DecodeRecord(std::move(calendar.record));
    WarnOutOfRange("set", where, after);
    Print("calendar " + std::to_string(selected + 1) + ": " +
          DescribeChanges(before, beforeRect, after, calendar.rect) + "\n");
    return 0;
}
} // namespace

const Command kSetCommand{
    "set", "change members of a calendar by name",
    "usage: kalo-host set PROJECT MEMBER=VALUE... [--calendar N] [--strict]\n"
    "Changes members of the calendar, named as `kalo-host show` prints them, and prints one line\n"
    "saying what changed. Either every change is made or, when one is wrong, none.\n"
    "  numbers        m_nFontSize=18 and m_nHeaderFontSize 6-160 (points), m_nBorderWidth and\n"
    "                 m_nBorderRadius 0-99 (pixels), m_nDataSource 0-7, m_nWeekStart 0-1,\n"
    "                 m_nDisplayMode 0-1, m_nHeaderFontStyle 0-3; flags m_bShadows=0 or 1;\n"
    "                 m_nID, a number no other calendar of the project has\n"
    "  colours        m_clrAccent=#8773C1 (red first)\n"
    "  texts          m_strURL=https://example.com/events.csv (UTF-8). Written as show prints\n"
    "                 them: \\\\ is one backslash, \\xHH the character HH (00-7F, such as \\x09 for\n"
    "                 a tab); any other backslash is kept as it is\n"
    "  event lines    m_arrEvents=@FILE replaces the list with the lines of a UTF-8 file, one event\n"
    "                 NAME|YYYY-MM-DD|HH:MM|YYYY-MM-DD|HH:MM|#RRGGBB|URL per line (blank lines left\n"
    "                 out), followed by |RULE|YYYY-MM-DD,... for an event that repeats (an RFC 5545\n"
    "                 RRULE value such as FREQ=WEEKLY;BYDAY=TU, and the dates left out);\n"
    "                 m_arrEvents= empties it; m_arrEvents[N]=LINE replaces line N or, for N equal\n"
    "                 to the count, appends. A line the calendar will not show as intended (no date,\n"
    "                 2026-02-30, 25:99, an end before the start, a rule that is none or gives no\n"
    "                 day, an excluded date that is none) is stored as given, with a warning naming\n"
    "                 its line\n"
    "  breakpoints    m_mapBreakpoints[768]=18 stores a font size (6-160) for the page width 768\n"
    "                 (-1 is the default); an empty value removes the entry (the object always\n"
    "                 keeps one for -1)\n"
    "  rectangle      m_rect=LEFT,TOP,RIGHT,BOTTOM, at least the calendar's minimum size\n"
    "  further        the further settings kept in m_strReserved, each by its own key:\n"
    "                 subscribe=0|1, calname=TEXT (empty: the page's title), start=month|upcoming|auto,\n"
    "                 upcoming=1-100, fontlink=google (or empty); a default value removes its key\n"
    "                 from m_strReserved, whose other pairs stay as they are\n"
    "Changing m_nFontSize does not change m_mapBreakpoints: publishing with --breakpoint N takes the\n"
    "size stored for N when there is one.\n"
    "  --calendar N   the calendar to change, counted from 1 (default 1)\n"
    "  --strict       fail (exit 2, nothing changed) on any warning\n",
    RunSet};
