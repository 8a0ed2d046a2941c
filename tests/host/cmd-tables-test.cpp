// kalo-host tables over the Access databases of tests/data/access, through the built module.
#include "tests/support/host-test-support.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
std::string Fixture(const std::string& name)
{
    return std::string(KALO_SOURCE_DIR) + "/tests/data/access" + (name.empty() ? "" : "/" + name);
}
} // namespace

TEST(TablesCommand, ListsThePlainTablesAndTheOneSelectedForTheStoredName)
{
    const std::string tables = "Events\nEventsArchive\nHolidays\n";
    const struct
    {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"tables", Fixture("events.mdb"), "--table", "Events"}, tables + "selected: Events\n"},
        {{"tables", Fixture("events.mdb"), "--table", "HOL"}, tables + "selected: Holidays\n"},
        {{"tables", Fixture("events.mdb"), "--table=Nope"}, tables + "selected: Events\n"},
        // With no stored name every table begins with it; the search starts at the second.
        {{"tables", Fixture("events.mdb")}, tables + "selected: EventsArchive\n"},
        {{"tables", Fixture("empty.mdb"), "--table", "Events"}, ""},
    };
    for (const auto& c : cases)
    {
        const HostRun run = RunHost(c.args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, c.out) << c.args.back();
        EXPECT_EQ(run.err, "");
    }
}

TEST(TablesCommand, BadInputIsOneLineOnStandardErrorAndStatusTwo)
{
    const ScratchFolder folder;
    std::filesystem::create_directory(folder / "a;b");
    const std::string semicolon = folder / "a;b/events.mdb";
    std::filesystem::copy_file(Fixture("events.mdb"), semicolon);
    const struct
    {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"tables", Fixture("notadb.mdb")},
         "kalo-host tables: \"" + Fixture("notadb.mdb") + "\" could not be opened as an Access database.\n"},
        {{"tables", Fixture("missing.mdb"), "--table", "Events"},
         "kalo-host tables: no such file: " + Fixture("missing.mdb") + "\n"},
        {{"tables", Fixture("")}, "kalo-host tables: a folder, not a database file: " + Fixture("") + "\n"},
        {{"tables"}, "kalo-host tables: missing arguments; usage: kalo-host tables FILE [--table NAME]\n"},
        {{"tables", Fixture("events.mdb"), "--table"},
         "kalo-host tables: option --table needs a value (see kalo-host tables --help)\n"},
        {{"tables", semicolon},
         "kalo-host tables: \"" + semicolon +
             "\" could not be opened as an Access database: the ODBC driver cannot take a file name with "
             "\";\" in "
             "it.\n"},
        {{"tables", "a.mdb", "b.mdb"},
         "kalo-host tables: too many arguments; usage: kalo-host tables FILE [--table NAME]\n"},
    };
    for (const auto& c : cases)
    {
        const HostRun run = RunHost(c.args);
        EXPECT_EQ(run.status, 2) << c.err;
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
    }
}
