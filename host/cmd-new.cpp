// kalo-host new / add: a project with a new calendar, or one more calendar in a project.
#include "host/calendar.h"
#include "host/commands.h"
#include "host/host-error.h"
#include "host/text.h"

#include <filesystem>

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
    std::error_code error;
    if (std::filesystem::exists(path, error) && !args.Has("force"))
        throw HostError(path + " already exists (--force replaces it)");
    const CExtensionModule module(CExtensionModule::DefaultPath());
    Project project;
    project.calendars.push_back(NewCalendar(module, 1));
    SaveProject(path, project);
    Print(path + ": new project with calendar 1\n");
    return 0;
}

int RunAdd(const std::vector<std::string>& words)
{
    const ParsedArgs args = ParseArgs("add", words, {});
    ExpectPositional("add", args, 1, 1, "PROJECT");
    const std::string& path = args.positional[0];
    Project project = LoadProject(path);
    const CExtensionModule module(CExtensionModule::DefaultPath());
    const int id = static_cast<int>(project.calendars.size()) + 1;
    project.calendars.push_back(NewCalendar(module, id));
    SaveProject(path, project);
    Print(path + ": added calendar " + std::to_string(id) + "\n");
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
    "in the order they were added; other commands take --calendar N to choose one.\n",
    RunAdd};
