// kalo-host new / add: a project with a new calendar, or one more calendar in a project.
#include "host/calendar.h"
#include "host/commands.h"
#include "host/host-error.h"
#include "host/text.h"

#include <algorithm>
#include <limits>

namespace
{
// A calendar as the designer places a new one: defaults, the host's number, a rectangle.
ProjectCalendar NewCalendar(const CExtensionModule& module, int id)
{
    ProjectCalendar calendar;
    ExtensionObjectPtr object = module.Create();
    object->SetID(id);
    object->Move(calendar.rect);
    calendar.record = StoreRecord(*object);
    return calendar;
}

int RunNew(const std::vector<std::string>& words)
{
    const ParsedArgs args = ParseArgs("new", words, {{"force", false}});
    ExpectPositional("new", args, 1, 1, "PROJECT [--force]");
    const std::string& path = args.positional[0];
    CheckOutputFile(path, args.Has("force"), {});
    const CExtensionModule module(CExtensionModule::DefaultPath());
    Project project;
    project.calendars.push_back(NewCalendar(module, 1));
    ReplaceProject(path, project, "new");
    Print(path + ": new project with calendar 1\n");
    return 0;
}

int RunAdd(const std::vector<std::string>& words)
{
    const ParsedArgs args = ParseArgs("add", words, {});
    ExpectPositional("add", args, 1, 1, "PROJECT");
    const std::string& path = args.positional[0];
    LockedProject locked(path, "add");
    Project& project = locked.project;
    const CExtensionModule module(CExtensionModule::DefaultPath());
    // The host's number of an object is its own: one more than the highest in the project.
    std::int64_t highest = 0;
    for (const ProjectCalendar& calendar : project.calendars)
        highest = std::max<std::int64_t>(highest, static_cast<std::int32_t>(std::get<std::uint32_t>(
                                                      DecodeRecord(calendar.record).Value("m_nID"))));
    if (highest >= std::numeric_limits<std::int32_t>::max())
        throw HostError("no number is left for a new calendar (m_nID " + std::to_string(highest) +
                        " is the highest)");
    const int id = static_cast<int>(highest + 1);
    project.calendars.push_back(NewCalendar(module, id));
    locked.Save();
    Print(path + ": added calendar " + std::to_string(project.calendars.size()) +
          (id == static_cast<int>(project.calendars.size()) ? std::string()
                                                            : " (m_nID " + std::to_string(id) + ")") +
          "\n");
    return 0;
}
} // namespace

const Command kNewCommand{
    "new", "make a project with one calendar with its defaults",
    "usage: kalo-host new PROJECT [--force]\n"
    "Makes the project file PROJECT with one calendar placed on its page, as the module creates it:\n"
    "its defaults and ten sample events in the current month.\n"
    "  --force   replace PROJECT if it exists (otherwise an existing file is an error)\n",
    RunNew};

const Command kAddCommand{
    "add", "add another calendar with its defaults to a project",
    "usage: kalo-host add PROJECT\n"
    "Appends a new calendar with its defaults to the page of PROJECT. Calendars are numbered from 1\n"
    "in their order on the page (kalo-host list shows it); other commands take --calendar N to\n"
    "choose one. The new calendar's m_nID is one more than the highest of the project.\n",
    RunAdd};
