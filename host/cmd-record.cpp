// kalo-host record export / import: a calendar's archive record alone, byte for byte.
#include "host/calendar.h"
#include "host/commands.h"
#include "host/host-error.h"
#include "host/member-values.h"
#include "host/text.h"

namespace
{
int Export(const std::vector<std::string>& words)
{
    const ParsedArgs args = ParseArgs("record", words, {{"calendar"}, {"force", false}});
    ExpectPositional("record", args, 2, 2, "export PROJECT OUT.bin [--calendar N] [--force]");
    const std::string& out = args.positional[1];
    Project project = LoadProject(args.positional[0]);
    const size_t n = SelectedCalendar(args, project);
    WarnOutOfRange("record", "calendar " + std::to_string(n + 1) + ": ",
                   DecodeRecordWithoutLines(project.calendars[n].record));
    CheckOutputFile(out, args.Has("force"), {args.positional[0]});
    const CExtensionModule module(CExtensionModule::DefaultPath());
    ExtensionObjectPtr object = LoadCalendar(module, std::move(project.calendars[n]));
    const size_t size = WriteRecordFile(*object, out);
    Print("calendar " + std::to_string(n + 1) + ": record of " + std::to_string(size) + " bytes written to " +
          out + "\n");
    return 0;
}

int Import(const std::vector<std::string>& words)
{
    const ParsedArgs args = ParseArgs("record", words, {{"force", false}, {"strict", false}});
    ExpectPositional("record", args, 2, 2, "import IN.bin PROJECT [--force] [--strict]");
    const std::string& in = args.positional[0];
    const std::string& path = args.positional[1];
    CheckOutputFile(path, args.Has("force"), {in});
    const std::string bytes = ReadFileBytes(in, kRecordFile);
    ProjectCalendar calendar;
    const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
    calendar.record.assign(at, at + bytes.size());
    std::vector<std::string> outOfRange;
    try
    {
        outOfRange = OutOfRangeValues(DecodeRecord(calendar.record));
    }
    catch (const HostError& e)
    {
        throw HostError(in + ": " + e.what());
    }
    for (const std::string& value : outOfRange)
        PrintWarning("record", in + ": " + value);
    if (!outOfRange.empty() && args.Has("strict"))
        throw HostError(std::to_string(outOfRange.size()) +
                        (outOfRange.size() == 1 ? " warning" : " warnings") +
                        " (--strict); no project was written");
    const CExtensionModule module(CExtensionModule::DefaultPath());
    ExtensionObjectPtr object = LoadCalendar(module, calendar);
    calendar.record = StoreRecord(*object);
    Project project;
    project.calendars.push_back(std::move(calendar));
    ReplaceProject(path, project, "record");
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
    "usage: kalo-host record export PROJECT OUT.bin [--calendar N] [--force]\n"
    "       kalo-host record import IN.bin PROJECT [--force] [--strict]\n"
    "export writes the calendar's archive record alone, as its Serialize writes it.\n"
    "import makes the project PROJECT whose one calendar is a new object loaded from the record\n"
    "IN.bin (through Serialize); a file that is not exactly one record is refused. A number that\n"
    "kalo-host set would not accept (such as m_nBorderWidth 32513) is a warning.\n"
    "  --calendar N   the calendar to export, counted from 1 (default 1)\n"
    "  --force        replace OUT.bin or PROJECT if it exists (never the file read)\n"
    "  --strict       fail (exit 2, no project written) on any warning\n",
    RunRecord};
