// The project file of kalo-host, through the commands that read and change it: damaged projects
// refused, replaced files that keep their mode and links, changes at the same time all kept.
#include "tests/support/host-cli.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

TEST_F(HostCliTest, DamagedProjectsAreRefusedAndKept)
{
    const std::string p = dir / "p.kalo";
    MakeProject(p);
    const std::string good = ReadBytes(p);
    const size_t record = good.find("\"record\": \"") + 11;
    // The project with the first calendar's left coordinate written as `left`.
    const auto withLeft = [&](const std::string& left)
    { return std::string(good).replace(good.find('0', good.find("\"rect\": [")), 1, left); };
    struct Case
    {
        std::string bytes;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"", "not a kalo-host project (no JSON object)"},
        {good.substr(0, good.size() / 2), "not a kalo-host project (no JSON object)"},
        {"{\"format\": \"other\"}", "not a kalo-host project (no \"format\": \"kalo-host project\")"},
        {"{\"format\": \"kalo-host project\", \"version\": 2, \"calendars\": []}",
         "a project of an unknown version; this kalo-host reads version 1"},
        {"{\"format\": \"kalo-host project\", \"version\": 1, \"calendars\": []}",
         "the project holds no calendars"},
        // The record cut after its version and id.
        {good.substr(0, record) + "ZAAAAAEAAAA=" + good.substr(good.find('"', record)),
         "calendar 1: the record ends early in m_nDataSource"},
        {good.substr(0, record) + "!!" + good.substr(record), "calendar 1: the record is not base64 text"},
        // Cut inside the version field itself.
        {good.substr(0, record) + "ZAA=" + good.substr(good.find('"', record)),
         "calendar 1: the record ends early in its version"},
        // Coordinates beyond 32 bits, or not whole, are refused before any conversion.
        {withLeft("4294967296"), "calendar 1: rect must hold four whole numbers"},
        {withLeft("-2147483649"), "calendar 1: rect must hold four whole numbers"},
        {withLeft("1e300"), "calendar 1: rect must hold four whole numbers"},
        {withLeft("0.5"), "calendar 1: rect must hold four whole numbers"},
    };
    for (const Case& c : cases)
    {
        WriteBytes(p, c.bytes);
        for (const std::vector<std::string>& args : {std::vector<std::string>{"show", p},
                                                     {"set", p, "m_nFontSize=16"},
                                                     {"add", p},
                                                     {"publish", p, dir / "out"}})
        {
            const HostRun run = RunHost(args);
            EXPECT_EQ(run.status, 2) << args[0] << " " << c.message;
            EXPECT_EQ(run.err, "kalo-host " + args[0] + ": " + p + ": " + c.message + "\n");
            EXPECT_EQ(ReadBytes(p), c.bytes);
        }
    }
    EXPECT_EQ(RunHost({"show", dir / "missing.kalo"}).err,
              "kalo-host show: project " + (dir / "missing.kalo") +
                  " cannot be read: No such file or directory\n");
}

// Commands changing one project at the same time take turns: no change is lost. Without the
// lock nearly every round loses one of the two changes, so fifty rounds cannot pass by luck.
TEST(HostCliConcurrency, ConcurrentChangesAreAllKept)
{
    const ScratchFolder dir;
    const std::string p = dir / "p.kalo";
    ASSERT_EQ(RunHost({"new", p}).status, 0);
    for (int round = 0; round < 50; ++round)
    {
        const std::string size = std::to_string(6 + round);
        const std::string width = std::to_string(round % 99);
        const std::vector<HostRun> runs =
            RunHostsTogether({{"set", p, "m_nFontSize=" + size}, {"set", p, "m_nBorderWidth=" + width}});
        for (const HostRun& run : runs)
            ASSERT_EQ(run.status, 0) << run.err;
        const std::string shown = RunHost({"show", p}).out;
        ASSERT_NE(shown.find("\nm_nFontSize = " + size + "\n"), std::string::npos) << "round " << round;
        ASSERT_NE(shown.find("\nm_nBorderWidth = " + width + "\n"), std::string::npos) << "round " << round;
    }

    // Forty calendars added at once: all of them are there, each with its own m_nID.
    const std::vector<HostRun> adds = RunHostsTogether(std::vector<std::vector<std::string>>(40, {"add", p}));
    for (const HostRun& run : adds)
        ASSERT_EQ(run.status, 0) << run.err;
    const std::string listed = RunHost({"list", p}).out;
    EXPECT_EQ(std::count(listed.begin(), listed.end(), '\n'), 41) << listed;
    for (int id = 1; id <= 41; ++id)
        EXPECT_NE(listed.find(": m_nID " + std::to_string(id) + ","), std::string::npos) << id << "\n"
                                                                                         << listed;
}

// The project keeps its mode and owner, a link stays a link, a read-only project is not
// replaced; the same for the files publishing replaces.
TEST_F(HostCliTest, ReplacedFilesKeepModeOwnerAndLinks)
{
    namespace fs = std::filesystem;
    const std::string p = dir / "p.kalo";
    MakeProject(p);
    fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_EQ(RunHost({"set", p, "m_strMySQLPassword=secret"}).status, 0);
    EXPECT_EQ(fs::status(p).permissions(), fs::perms::owner_read | fs::perms::owner_write);

    fs::create_symlink("p.kalo", dir / "link.kalo");
    ASSERT_EQ(RunHost({"set", dir / "link.kalo", "m_nWeekStart=1"}).status, 0);
    EXPECT_TRUE(fs::is_symlink(dir / "link.kalo"));
    EXPECT_EQ(LinesStartingWith(Show(p), "m_nWeekStart"), "m_nWeekStart = 1\n");
    EXPECT_EQ(fs::status(p).permissions(), fs::perms::owner_read | fs::perms::owner_write);

    fs::permissions(p, fs::perms::owner_read | fs::perms::group_read);
    const std::string before = ReadBytes(p);
    for (const std::string& path : {p, dir / "link.kalo"})
    {
        const HostRun refused = RunHost({"set", path, "m_nWeekStart=0"});
        EXPECT_EQ(refused.status, 2);
        EXPECT_EQ(refused.err, "kalo-host set: cannot write the project " + path + ": Permission denied\n");
        EXPECT_EQ(ReadBytes(p), before);
    }
    EXPECT_EQ(RunHost({"new", p, "--force"}).status, 2);
    EXPECT_EQ(ReadBytes(p), before);

    // A published page that is a link to the designer's own file, and a widget file of its own mode,
    // replaced as --force replaces files kalo-host did not write.
    const std::string site = dir / "site";
    fs::create_directories(site);
    fs::create_directories(dir / "pages");
    WriteBytes(dir / "pages/calendar.html", "old");
    fs::permissions(dir / "pages/calendar.html",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink("../pages/calendar.html", site + "/index.html");
    WriteBytes(site + "/kalo-calendar.min.js", "old");
    fs::permissions(site + "/kalo-calendar.min.js", fs::perms::owner_all | fs::perms::others_read);
    ASSERT_EQ(RunHost({"publish", p, site, "--force"}).status, 0);
    EXPECT_TRUE(fs::is_symlink(site + "/index.html"));
    EXPECT_TRUE(ReadBytes(dir / "pages/calendar.html").starts_with("<!DOCTYPE html>"));
    EXPECT_EQ(fs::status(dir / "pages/calendar.html").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_NE(ReadBytes(site + "/kalo-calendar.min.js"), "old");
    EXPECT_EQ(fs::status(site + "/kalo-calendar.min.js").permissions(),
              fs::perms::owner_all | fs::perms::others_read);
}
