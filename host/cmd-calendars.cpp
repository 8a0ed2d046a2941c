// kalo-host list / remove / move: the calendars of a project and their order on the page.
#include "host/calendar.h"
#include "host/commands.h"
#include "host/host-error.h"
#include "host/text.h"

#include <cstdint>

namespace
{
// The data-source names of the properties dialog, by number.
constexpr std::string_view kSources[] = {
    "CSV (local)",   "CSV (online)", "MySQL (online)",     "MS Access Database (local)",
    "JSON (online)", "(none)",       "iCalendar (online)", "iCalendar (local)"};

std::string Describe(const ProjectCalendar& calendar)
{
    const CalendarRecord record = DecodeRecord(calendar.record);
    const auto number = [&](std::string_view name)
    { return static_cast<std::int32_t>(std::get<std::uint32_t>(record.Value(name))); };
    const auto text = [&](std::string_view name) { return std::get<CString>(record.Value(name)).ToUtf8(); };
    const std::int32_t source = number("m_nDataSource");
    std::string line = "m_nID " + std::to_string(number("m_nID")) + ", ";
    line += source >= 0 && source <= 7 ? std::string(kSources[source]) : "source " + std::to_string(source);
    switch (source)
    {
    case 0:
    case 3:
    case 7:
        line += " " + (text("m_strFileName").empty() ? std::string("(no file)") : text("m_strFileName"));
        break;
    case 1:
    case 4:
    case 6:
        line += " " + (text("m_strURL").empty() ? std::string("(no address)") : text("m_strURL"));
        break;
    case 2:
        line += " " + text("m_strMySQLTable") + " on " + text("m_strMySQLServer");
        break;
    default:
        line += ", " + std::to_string(std::get<TextList>(record.Value("m_arrEvents")).size()) + " events";
        break;
    }
    const RECT& r = calendar.rect;
    return line + ", " + std::to_string(std::int64_t{r.right} - r.left) + "x" +
           std::to_string(std::int64_t{r.bottom} - r.top) + " at " + std::to_string(r.left) + "," +
           std::to_string(r.top);
}

int RunList(const std::vector<std::string>& words)
{
    const ParsedArgs args = ParseArgs("list", words, {});
    ExpectPositional("list", args, 1, 1, "PROJECT");
    const Project project = LoadProject(args.positional[0]);
    for (size_t i = 0; i < project.calendars.size(); ++i)
        Print("calendar " + std::to_string(i + 1) + ": " + Describe(project.calendars[i]) + "\n");
    return 0;
}

// --calendar is required: removing or moving "the first" unasked would be a surprise.
size_t RequiredCalendar(std::string_view command, const ParsedArgs& args, const Project& project)
{
    if (!args.Has("calendar"))
        throw HostError("--calendar N is needed: the calendar to " + std::string(command) +
                        ", counted from 1");
    return SelectedCalendar(args, project);
}

int RunRemove(const std::vector<std::string>& words)
{
    const ParsedArgs args = ParseArgs("remove", words, {{"calendar"}});
    ExpectPositional("remove", args, 1, 1, "PROJECT --calendar N");
    const std::string& path = args.positional[0];
    LockedProject locked(path, "remove");
    std::vector<ProjectCalendar>& calendars = locked.project.calendars;
    const size_t n = RequiredCalendar("remove", args, locked.project);
    if (calendars.size() == 1)
        throw HostError("calendar 1 is the project's only calendar; a project keeps at least one");
    calendars.erase(calendars.begin() + static_cast<std::ptrdiff_t>(n));
    locked.Save();
    Print(path + ": removed calendar " + std::to_string(n + 1) + "; " + std::to_string(calendars.size()) +
          (calendars.size() == 1 ? " calendar" : " calendars") + " left\n");
    return 0;
}

int RunMove(const std::vector<std::string>& words)
{
    const ParsedArgs args = ParseArgs("move", words, {{"calendar"}, {"to"}});
    ExpectPositional("move", args, 1, 1, "PROJECT --calendar N --to M");
    const std::string& path = args.positional[0];
    LockedProject locked(path, "move");
    std::vector<ProjectCalendar>& calendars = locked.project.calendars;
    const size_t from = RequiredCalendar("move", args, locked.project);
    const std::string* given = args.Value("to");
    if (!given)
        throw HostError("--to M is needed: the place to move the calendar to, counted from 1");
    const std::optional<std::int32_t> to = ParseInt(*given);
    if (!to || *to < 1 || static_cast<size_t>(*to) > calendars.size())
        throw HostError("--to " + *given + " is not a place in this project; it has " +
                        std::to_string(calendars.size()) + " calendars, counted from 1");
    ProjectCalendar moved = std::move(calendars[from]);
    calendars.erase(calendars.begin() + static_cast<std::ptrdiff_t>(from));
    calendars.insert(calendars.begin() + (*to - 1), std::move(moved));
    locked.Save();
    Print(path + ": calendar " + std::to_string(from + 1) + " is now calendar " + std::to_string(*to) + "\n");
    return 0;
}
} // namespace

const Command kListCommand{
    "list", "list the calendars of a project in their order on the page",
    "usage: kalo-host list PROJECT\n"
    "Prints one line per calendar, in the order they are placed on the page: its number (for\n"
    "--calendar N), its m_nID, where its events come from and its size and place (m_rect).\n",
    RunList};

const Command kRemoveCommand{
    "remove", "remove a calendar from a project",
    "usage: kalo-host remove PROJECT --calendar N\n"
    "Removes calendar N (counted from 1); the calendars after it move up one place. The last\n"
    "calendar of a project cannot be removed.\n",
    RunRemove};

const Command kMoveCommand{
    "move", "move a calendar to another place on the page",
    "usage: kalo-host move PROJECT --calendar N --to M\n"
    "Moves calendar N to place M (both counted from 1); the calendars between move one place.\n"
    "The page shows calendars in this order, as KaloCalendar1, KaloCalendar2, ...\n",
    RunMove};
