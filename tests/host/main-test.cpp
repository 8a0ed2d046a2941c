// What every kalo-host command shares, run as a user runs it: the help, refusals in one line with
// status 2, and the README's examples.
#include "tests/support/host-cli.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>

// Bad input of every kind: one line on standard error, status 2, the project untouched.
TEST_F(HostCliTest, BadInputIsRefusedAndLeavesTheProjectAlone)
{
    const std::string p = dir / "p.kalo";
    MakeProject(p);
    const std::string good = ReadBytes(p);
    WriteBytes(dir / "bad-utf8.txt", "Caf\xE9|2024-01-01\n");
    const std::vector<std::vector<std::string>> cases = {
        {"set", p, "m_nNoSuchMember=1"},
        {"set", p, "m_nFontSize=12pt"},
        {"set", p, "m_nFontSize=99999999999"},
        {"set", p, "m_bShadows=2"},
        {"set", p, "m_nDataSource=8"},
        {"set", p, "m_clrAccent=#12345"},
        {"set", p, "m_clrAccent=red"},
        {"set", p, "m_arrEvents=events.txt"},
        {"set", p, "m_arrEvents=@" + (dir / "missing.txt")},
        {"set", p, "m_arrEvents=@" + (dir / "bad-utf8.txt")},
        {"set", p, "m_arrEvents[11]=x"},
        {"set", p, "m_mapBreakpoints[wide]=18"},
        {"set", p, "m_mapBreakpoints[768]=big"},
        {"set", p, "m_nID[0]=1"},
        {"set", p, "m_rect=0,0,50,50"},
        {"set", p, "m_nFontSize=16", "m_nWeekStart=7"},
        {"set", p, "no-equals-sign"},
        {"set", p},
        {"set", p, "--calendar", "2", "m_nFontSize=16"},
        {"show", p, "--bogus"},
        {"show", p, "--calendar"},
        {"show", p, "--calendar", "1", "--calendar", "1"},
        {"output", p, "everything"},
        {"output", p, "css", "--publish-folder", "js|../outside"},
        {"output", p, "css", "--publish-folder", "nobar"},
        {"output", p, "css", "--breakpoint", "wide"},
        {"output", p, "css", "--site", dir / "missing.xml"},
        {"publish", p, dir / "site", "--publish-folder", "js|/abs"},
        {"preview", p, dir / "x.png", "--size", "0x10"},
        {"preview", p, dir / "x.png", "--size", "wide"},
        {"new", p},
        {"record", "import", dir / "missing.bin", dir / "r.kalo"},
        {"record", "import", p, dir / "r.kalo"},
        {"record", "import", dir / "x.bin", p},
        {"record", "frobnicate"},
        {"frobnicate"},
    };
    WriteBytes(dir / "x.bin", "x");
    for (const auto& args : cases)
    {
        const HostRun run = RunHost(args);
        std::string joined;
        for (const std::string& a : args)
            joined += a + " ";
        EXPECT_EQ(run.status, 2) << joined;
        EXPECT_TRUE(run.err.starts_with("kalo-host")) << joined << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << joined << run.err;
        EXPECT_EQ(ReadBytes(p), good) << joined;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "r.kalo"));
    EXPECT_FALSE(std::filesystem::exists(dir / "site"));
}

TEST_F(HostCliTest, EveryCommandHasHelp)
{
    for (const char* command : {"new", "add", "list", "remove", "move", "show", "set", "output", "publish",
                                "preview", "record", "info"})
    {
        const HostRun run = RunHost({command, "--help"});
        EXPECT_EQ(run.status, 0) << command;
        EXPECT_TRUE(run.out.starts_with(std::string("usage: kalo-host ") + command)) << run.out;
    }
    const HostRun overview = RunHost({"--help"});
    EXPECT_EQ(overview.status, 0);
    // Every summary starts in the column after the longest name.
    for (const char* line : {"  publish      write the project's page", "  select-page  choose a page",
                             "  list         list the calendars", "  remove       remove a calendar",
                             "  move         move a calendar"})
        EXPECT_NE(overview.out.find(std::string("\n") + line), std::string::npos) << line << "\n"
                                                                                  << overview.out;
    EXPECT_EQ(RunHost({}).status, 2);
    const HostRun version = RunHost({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "kalo-host " KALO_VERSION "\n");
}

// Refusals say why, in one line, and change nothing.
TEST_F(HostCliTest, RefusalsSayWhy)
{
    const std::string p = dir / "p.kalo";
    MakeProject(p);
    const std::string good = ReadBytes(p);
    WriteBytes(dir / "afile", "x");
    WriteBytes(dir / "latin1.txt", "Fine|2024-01-01\nCaf\xE9|2024-01-02\n");
    struct Case
    {
        std::vector<std::string> args;
        std::string err;
    };
    const std::string missing = dir / "missing.txt";
    const std::vector<Case> cases = {
        {{"set", p, "m_arrEvents=@"}, "kalo-host set: m_arrEvents=@ names no file: give m_arrEvents=@FILE\n"},
        {{"set", p, "m_arrEvents=@" + missing},
         "kalo-host set: event file " + missing + " cannot be read: No such file or directory\n"},
        {{"set", p, "m_arrEvents=@" + dir.path().string()},
         "kalo-host set: event file " + dir.path().string() + " cannot be read: Is a directory\n"},
        {{"set", p, "m_arrEvents=@" + (dir / "latin1.txt")},
         "kalo-host set: event file " + (dir / "latin1.txt") +
             ": line 2 is not UTF-8 text (save the file as UTF-8)\n"},
        {{"show", p, "--calendar", "abc"},
         "kalo-host show: --calendar abc is not a number: calendars are counted from 1\n"},
        {{"publish", p, dir / "afile"},
         "kalo-host publish: cannot create the folder " + (dir / "afile") +
             ": a file of that name is in the way\n"},
        {{"publish", p, dir / "afile/site"},
         "kalo-host publish: cannot create the folder " + (dir / "afile") +
             ": a file of that name is in the way\n"},
        {{"publish", p, ""},
         "kalo-host publish: the target folder is empty: name the folder to publish into\n"},
        // The dialog's ranges: sizes of its size lists, up-down ranges of its edits.
        {{"set", p, "m_nFontSize=0"},
         "kalo-host set: malformed value '0' for m_nFontSize: expected a number from 6 to 160\n"},
        {{"set", p, "m_nFontSize=-5"},
         "kalo-host set: malformed value '-5' for m_nFontSize: expected a number from 6 to 160\n"},
        {{"set", p, "m_nFontSize=2147483647"},
         "kalo-host set: malformed value '2147483647' for m_nFontSize: expected a number from 6 to 160\n"},
        {{"set", p, "m_nHeaderFontSize=161"},
         "kalo-host set: malformed value '161' for m_nHeaderFontSize: expected a number from 6 to 160\n"},
        {{"set", p, "m_nBorderWidth=-3"},
         "kalo-host set: malformed value '-3' for m_nBorderWidth: expected a number from 0 to 99\n"},
        {{"set", p, "m_nBorderRadius=100"},
         "kalo-host set: malformed value '100' for m_nBorderRadius: expected a number from 0 to 99\n"},
        {{"set", p, "m_mapBreakpoints[768]=-4"},
         "kalo-host set: malformed value '-4' for m_mapBreakpoints: expected a font size in points from 6 to "
         "160, such as "
         "18\n"},
        {{"set", p, "m_mapBreakpoints[768]=5|x"},
         "kalo-host set: malformed value '5|x' for m_mapBreakpoints: expected a font size in points from 6 "
         "to 160, such "
         "as 18\n"},
        {{"set", p, "m_mapBreakpoints[0]=12"},
         "kalo-host set: malformed breakpoint '0': expected -1 or a page width in pixels such as 768\n"},
        {{"set", p, "m_mapBreakpoints[-2]=12"},
         "kalo-host set: malformed breakpoint '-2': expected -1 or a page width in pixels such as 768\n"},
        // A secret is never echoed, not even when it is malformed.
        {{"set", p, "m_strMySQLPassword=s3cr\xFFt"},
         "kalo-host set: malformed value for m_strMySQLPassword: expected UTF-8 text\n"},
        {{"remove", p}, "kalo-host remove: --calendar N is needed: the calendar to remove, counted from 1\n"},
        {{"remove", p, "--calendar", "1"},
         "kalo-host remove: calendar 1 is the project's only calendar; a project keeps at least one\n"},
        {{"move", p, "--calendar", "1", "--to", "2"},
         "kalo-host move: --to 2 is not a place in this project; it has 1 calendars, counted from 1\n"},
        {{"move", p, "--calendar", "1"},
         "kalo-host move: --to M is needed: the place to move the calendar to, counted from 1\n"},
        // Outputs never replace the project they read, nor any file unasked.
        {{"record", "export", p, p},
         "kalo-host record: " + p + " is the file this command reads; name another file\n"},
        {{"record", "export", p, p, "--force"},
         "kalo-host record: " + p + " is the file this command reads; name another file\n"},
        {{"record", "export", p, dir / "afile"},
         "kalo-host record: " + (dir / "afile") + " already exists (--force replaces it)\n"},
        {{"preview", p, p, "--force"},
         "kalo-host preview: " + p + " is the file this command reads; name another file\n"},
        {{"preview", p, p},
         "kalo-host preview: " + p + " is the file this command reads; name another file\n"},
        {{"preview", p, dir / "afile"},
         "kalo-host preview: " + (dir / "afile") + " already exists (--force replaces it)\n"},
        {{"info", "--bitmap", p}, "kalo-host info: " + p + " already exists (--force replaces it)\n"},
        {{"record", "import", p, p, "--force"},
         "kalo-host record: " + p + " is the file this command reads; name another file\n"},
    };
    for (const Case& c : cases)
    {
        const HostRun run = RunHost(c.args);
        EXPECT_EQ(run.status, 2) << c.args[1];
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(ReadBytes(p), good) << c.err;
    }
    EXPECT_EQ(ReadBytes(dir / "afile"), "x");
    EXPECT_EQ(Show(p), Show(p)); // still a project that opens
    // Asked to, the outputs replace an existing file that is not the project.
    EXPECT_EQ(RunHost({"record", "export", p, dir / "afile", "--force"}).status, 0);
    EXPECT_EQ(ReadBytes(dir / "afile").substr(0, 4), std::string("\x64\0\0\0", 4));
    EXPECT_EQ(RunHost({"preview", p, dir / "afile", "--force", "--size", "20x10"}).status, 0);
    EXPECT_EQ(RunHost({"info", "--bitmap", dir / "afile", "--force"}).status, 0);
    EXPECT_EQ(ReadBytes(dir / "afile").substr(1, 3), "PNG");
}

// The README's kalo-host examples run as written from the top folder of a fresh clone (here a
// folder holding the clone's examples/); those that open a window are left out.
TEST(HostCliReadme, ExamplesRunAsWritten)
{
    const ScratchFolder top;
    std::filesystem::create_directory_symlink(KALO_SOURCE_DIR "/examples", top / "examples");
    const std::string readme = ReadBytes(KALO_SOURCE_DIR "/README.md");
    const size_t section = readme.find("## Using kalo-host");
    ASSERT_NE(section, std::string::npos);
    const std::string prefix = "    build/bin/kalo-host ";
    int ran = 0;
    for (size_t start = readme.find(prefix, section);
         start != std::string::npos && start < readme.find("\n## ", section + 1);
         start = readme.find(prefix, start + 1))
    {
        std::string line =
            readme.substr(start + prefix.size(), readme.find('\n', start) - start - prefix.size());
        line = line.substr(0, line.find(" #"));
        std::vector<std::string> args;
        for (size_t at = 0; at < line.size();)
        {
            const size_t space = std::min(line.find(' ', at), line.size());
            if (space > at)
                args.push_back(line.substr(at, space - at));
            at = space + 1;
        }
        if (args[0] == "edit" || args[0] == "select-page")
            continue;
        const HostRun run = RunHost(args, top.path().string());
        EXPECT_EQ(run.status, 0) << line << "\n" << run.err;
        EXPECT_EQ(run.err, "") << line;
        ++ran;
    }
    EXPECT_GE(ran, 14);
    EXPECT_TRUE(std::filesystem::exists(top / "my-site/index.html"));
}

// What a command reads whole is a regular file of a sensible size: a device, a pipe or a huge
// file is one line, read no further, instead of the memory running out (or a wait for a writer).
TEST_F(HostCliTest, ReadersRefuseWhatIsNoFileAndHugeFiles)
{
    const std::string p = dir / "p.kalo";
    MakeProject(p);
    const std::string good = ReadBytes(p);
    const std::string pipe = dir / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // Sparse files: as large as they say, without the disk.
    const std::string big = dir / "big.txt";
    WriteBytes(big, "Party|2026-05-01\n");
    std::filesystem::resize_file(big, std::uint64_t{300} << 20);
    const std::string bigProject = dir / "big.kalo";
    WriteBytes(bigProject, "");
    std::filesystem::resize_file(bigProject, (std::uint64_t{256} << 20) + 1);
    const std::string device = " is a character device, not a file: name a file\n";
    struct Case
    {
        std::vector<std::string> args;
        std::string err;
    };
    const std::vector<Case> cases = {
        {{"set", p, "m_arrEvents=@/dev/zero"}, "kalo-host set: event file /dev/zero" + device},
        {{"publish", p, dir / "site", "--site", "/dev/zero"},
         "kalo-host publish: site structure /dev/zero" + device},
        {{"record", "import", "/dev/zero", dir / "new.kalo"}, "kalo-host record: record /dev/zero" + device},
        {{"show", "/dev/zero"}, "kalo-host show: project /dev/zero" + device},
        {{"show", pipe}, "kalo-host show: project " + pipe + " is a pipe, not a file: name a file\n"},
        {{"set", p, "m_arrEvents=@" + big},
         "kalo-host set: event file " + big + " is 300 MiB, more than kalo-host reads (64 MiB at most)\n"},
        {{"show", bigProject},
         "kalo-host show: project " + bigProject +
             " is 257 MiB, more than kalo-host reads (256 MiB at most)\n"},
    };
    for (const Case& c : cases)
    {
        const HostRun run = RunHost(c.args);
        EXPECT_EQ(run.status, 2) << c.args[0];
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(ReadBytes(p), good);
    EXPECT_FALSE(std::filesystem::exists(dir / "site"));
    EXPECT_FALSE(std::filesystem::exists(dir / "new.kalo"));
}
