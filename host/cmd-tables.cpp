// kalo-host tables: the tables an Access database offers in the General page's "Table:" list,
// through the module's own table discovery.
#include "host/args.h"
#include "host/commands.h"
#include "host/host-error.h"
#include "host/module.h"
#include "host/text.h"

#include "platform/base/collections.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

namespace
{
// The module's harness entry point: 0 read, 1 no such file, 2 not readable as a database.
using ListTablesFn = int (*)(const char16_t* fileName, const char16_t* table, CStringArray* names,
                             int* selected, CString* error);
constexpr int kNoSuchFile = 1;
constexpr int kNotADatabase = 2;

// Standard error sent nowhere for the object's lifetime.
class QuietStandardError
{
public:
    QuietStandardError() : m_saved(dup(STDERR_FILENO))
    {
        std::fflush(stderr);
        if (const int null = open("/dev/null", O_WRONLY); null >= 0)
        {
            dup2(null, STDERR_FILENO);
            close(null);
        }
    }
    ~QuietStandardError()
    {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int m_saved;
};

int RunTables(const std::vector<std::string>& words)
{
    const ParsedArgs args = ParseArgs("tables", words, {{"table"}});
    ExpectPositional("tables", args, 1, 1, "FILE [--table NAME]");
    const std::string& path = args.positional[0];
    CString file;
    CString table;
    if (!DecodeUtf8(path, file))
        throw HostError("the file name is not valid UTF-8");
    if (const std::string* name = args.Value("table"); name && !DecodeUtf8(*name, table))
        throw HostError("--table is not valid UTF-8");

    const CExtensionModule module(CExtensionModule::DefaultPath());
    const auto list = reinterpret_cast<ListTablesFn>(module.HarnessExport("KaloListTables"));
    CStringArray names;
    int selected = -1;
    CString error;
    int status = 0;
    {
        // The driver notes its failures on standard error as well; the command says it once.
        const QuietStandardError quiet;
        status = list(file.GetString(), table.GetString(), &names, &selected, &error);
    }
    switch (status)
    {
    case 0:
        break;
    case kNoSuchFile:
        throw HostError(
            (std::filesystem::is_directory(path) ? "a folder, not a database file: " : "no such file: ") +
            path);
    case kNotADatabase:
        // The driver's text may run over lines; the error is one.
        error.Replace(u"\n", u" ");
        throw HostError(error.ToUtf8());
    default:
        throw HostError("the module's table discovery failed");
    }
    CString out;
    for (const CString& name : names)
        out += name + u"\n";
    if (selected >= 0)
        out += u"selected: " + names[selected] + u"\n";
    PrintUtf8(out);
    return 0;
}
} // namespace

const Command kTablesCommand{
    "tables", "list the tables of an Access database as the properties dialog offers them",
    "usage: kalo-host tables FILE [--table NAME]\n"
    "Prints the tables of the Access database FILE that the General page's \"Table:\" list offers,\n"
    "one per line in the database's order (no system tables, no saved queries), then\n"
    "\"selected: \" and the table the list selects for a calendar whose stored table is NAME:\n"
    "the table of that name, else the first whose name begins with NAME (looking from the\n"
    "second table on), else the first. A database without tables prints nothing.\n"
    "  --table NAME    the calendar's stored table name (default: none)\n",
    RunTables};
