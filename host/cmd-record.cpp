// kalo-host record export / import: a calendar's archive record alone, byte for byte.
#include "host/calendar.h"
#include "host/commands.h"
#include "host/host-error.h"
#include "host/text.h"

#include "platform/file.h"

#include <filesystem>

namespace
{
int Export(const std::vector<std::string>& words)
{
    const ParsedArgs args = ParseArgs("record", words, {{"calendar"}});
    ExpectPositional("record", args, 2, 2, "export PROJECT OUT.bin [--calendar N]");
    const Project project = LoadProject(args.positional[0]);
    const CExtensionModule module(CExtensionModule::DefaultPath());
    ExtensionObjectPtr object = LoadCalendar(module, project.calendars[SelectedCalendar(args, project)]);
    const Bytes record = StoreRecord(*object);
    if (!WriteFileAtomically(args.positional[1], record.data(), record.size()))
        throw HostError("cannot write " + args.positional[1]);
    return 0;
}

int Import(const std::vector<std::string>& words)
{
    const ParsedArgs args = ParseArgs("record", words, {{"force", false}});
    ExpectPositional("record", args, 2, 2, "import IN.bin PROJECT [--force]");
    const std::string& in = args.positional[0];
    const std::string& path = args.positional[1];
    std::error_code error;
    if (std::filesystem::exists(path, error) && !args.Has("force"))
        throw HostError(path + " already exists (--force replaces it)");
    const std::string bytes = ReadFileBytes(in, "record");
    ProjectCalendar calendar;
    calendar.record.assign(bytes.begin(), bytes.end());
    try
    {
        (void)DecodeRecord(calendar.record);
    }
    catch (const HostError& e)
    {
        throw HostError(in + ": " + e.what());
    }
    const CExtensionModule module(CExtensionModule::DefaultPath());
    ExtensionObjectPtr object = LoadCalendar(module, calendar);
    calendar.record = StoreRecord(*object);
    Project project;
    project.calendars.push_back(std::move(calendar));
    SaveProject(path, project);
    Print(path + ": new project with calendar 1 from " + in + "\n");
    return 0;
}

int RunRecord(const std::vector<std::string>& words)
{
    if (words.empty() || (words[0] != "export" && words[0] != "import"))
        throw HostError("usage: kalo-host record export PROJECT OUT.bin | record import IN.bin PROJECT");
    const std::vector<std::string> rest(words.begin() + 1, words.end());
    return words[0] == "export" ? Export(rest) : Import(rest);
}
} // namespace

const Command kRecordCommand{
    "record", "export a calendar's archive record, or make a project from one",
    "usage: kalo-host record export PROJECT OUT.bin [--calendar N]\n"
    "       kalo-host record import IN.bin PROJECT [--force]\n"
    "export writes the calendar's archive record alone, as its Serialize writes it.\n"
    "import makes the project PROJECT whose one calendar is a new object loaded from the record\n"
    "IN.bin (through Serialize); a file that is not exactly one record is refused.\n"
    "  --calendar N   the calendar to export, counted from 1 (default 1)\n"
    "  --force        replace PROJECT if it exists\n",
    RunRecord};
