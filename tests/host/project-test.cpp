// The project file of kalo-host: the form it writes (version 2) byte for byte, the JSON form
// earlier versions wrote (version 1) read as they read it, and through the commands that read
// and change it: damaged projects refused, replaced files that keep their mode and links,
// changes at the same time all kept.
#include "host/host-error.h"
#include "host/member-listing.h"
#include "host/project.h"
#include "tests/support/host-cli.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

namespace
{
const std::string kData = KALO_SOURCE_DIR "/tests/data/";

Bytes ToBytes(const std::string& bytes)
{
    const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
    return Bytes(at, at + bytes.size());
}

std::string Text(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// What `show --reveal-password` prints for each calendar, one after the other.
std::string Shown(const Project& project)
{
    std::string shown;
    for (const ProjectCalendar& calendar : project.calendars)
        shown += FormatMembers(DecodeRecord(calendar.record), calendar.rect, true);
    return shown;
}

std::string ErrorOf(const std::string& bytes)
{
    try
    {
        (void)ParseProject(bytes);
    }
    catch (const HostError& e)
    {
        return e.what();
    }
    return "(read without an error)";
}
} // namespace

TEST(ProjectFile, WritesLinesWithEachRecordRawAfterItsLine)
{
    const std::string record = ReadBytes(kData + "records/new-object.bin");
    const std::string other = ReadBytes(kData + "records/every-field.bin");
    Project project;
    project.calendars.push_back({RECT{0, 0, 800, 600}, ToBytes(record)});
    project.calendars.push_back({RECT{-5, 2147483647, -2147483647 - 1, 7}, ToBytes(other)});
    const std::string written = "kalo-host project 2\n"
                                "calendars 2\n"
                                "calendar 1 rect 0 0 800 600 record " +
                                std::to_string(record.size()) + "\n" + record +
                                "\n"
                                "calendar 2 rect -5 2147483647 -2147483648 7 record " +
                                std::to_string(other.size()) + "\n" + other + "\n";
    EXPECT_EQ(FormatProject(project), written);

    const Project read = ParseProject(written);
    ASSERT_EQ(read.calendars.size(), 2u);
    for (size_t i = 0; i < 2; ++i)
    {
        const RECT& r = read.calendars[i].rect;
        const RECT& expected = project.calendars[i].rect;
        EXPECT_EQ(std::vector<LONG>({r.left, r.top, r.right, r.bottom}),
                  std::vector<LONG>({expected.left, expected.top, expected.right, expected.bottom}));
        EXPECT_EQ(Text(read.calendars[i].record), Text(project.calendars[i].record));
    }
}

TEST(ProjectFile, ReadsTheJsonFormEarlierVersionsWrote)
{
    const Project project = ParseProject(ReadBytes(kData + "projects/version-1.kalo"));
    ASSERT_EQ(project.calendars.size(), 2u);
    EXPECT_EQ(Shown(project), ReadBytes(kData + "projects/version-1.show"));
    // Written anew, every record keeps its bytes.
    const Project again = ParseProject(FormatProject(project));
    ASSERT_EQ(again.calendars.size(), 2u);
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ(Text(again.calendars[i].record), Text(project.calendars[i].record));
    EXPECT_EQ(Shown(again), Shown(project));
}

TEST(ProjectFile, DamagedProjectsSayWhatIsWrong)
{
    const std::string record = ReadBytes(kData + "records/new-object.bin");
    const std::string size = std::to_string(record.size());
    const std::string head = "kalo-host project 2\ncalendars 1\n";
    // A project of one calendar whose line ends with `rest` (after "calendar 1 rect ").
    const auto withLine = [&](const std::string& rest, const std::string& bytes)
    { return head + "calendar 1 rect " + rest + "\n" + bytes + "\n"; };
    const std::string good = withLine("0 0 800 600 record " + size, record);
    ASSERT_EQ(ErrorOf(good), "(read without an error)");
    const std::string expectedLine =
        "calendar 1: expected its line `calendar 1 rect LEFT TOP RIGHT BOTTOM record LENGTH`";
    const std::string wholeNumbers = "calendar 1: rect must hold four whole numbers";
    const std::string lengthNumber = "calendar 1: the record's length must be a whole number of bytes";
    struct Case
    {
        std::string bytes;
        std::string message;
    };
    const std::vector<Case> cases = {
        // Neither form: read as JSON, which it is not either.
        {"", "not a kalo-host project (no JSON object)"},
        {"kalo-host projects\n", "not a kalo-host project (no JSON object)"},
        {"kalo-host project 3\ncalendars 1\n",
         "a project of an unknown version; this kalo-host reads versions 1 and 2"},
        {"kalo-host project 2\n", "expected the line `calendars N` after the first"},
        {"kalo-host project 2\ncalendars one\n", "expected the line `calendars N` after the first"},
        {"kalo-host project 2\ncalendars 0\n", "the project holds no calendars"},
        // The lines of a calendar: its number, the words and single spaces, nothing more.
        {"kalo-host project 2\ncalendars 1\n", expectedLine},
        {std::string(good).replace(head.size() + 9, 1, "2"), expectedLine},
        {withLine("0 0 800 600  record " + size, record), expectedLine},
        {withLine("0 0 800 record " + size, record), expectedLine},
        {withLine("0 0 800 600 record " + size + " more", record), expectedLine},
        {withLine("0 0 800 600 bytes " + size, record), expectedLine},
        {head + "calendar 1 rect " + std::string(300, '0'), expectedLine},
        // Coordinates of 32 bits, whole and written plainly.
        {withLine("2147483648 0 800 600 record " + size, record), wholeNumbers},
        {withLine("0 -2147483649 800 600 record " + size, record), wholeNumbers},
        {withLine("0 0 +800 600 record " + size, record), wholeNumbers},
        {withLine("0 0 800 0.5 record " + size, record), wholeNumbers},
        {withLine("0 0 800 6e2 record " + size, record), wholeNumbers},
        {withLine("0 0 800 600 record -1", record), lengthNumber},
        {withLine("0 0 800 600 record 18446744073709551616", record), lengthNumber},
        {withLine("0 0 800 600 record 0x10", record), lengthNumber},
        // Lengths that do not fit the file: none is allocated.
        {withLine("0 0 800 600 record 18446744073709551615", record),
         "calendar 1: the file ends inside its record of 18446744073709551615 bytes"},
        {good.substr(0, good.size() - 2),
         "calendar 1: the file ends inside its record of " + size + " bytes"},
        {withLine("0 0 800 600 record " + std::to_string(record.size() - 1), record),
         "calendar 1: no line end after its record of " + std::to_string(record.size() - 1) + " bytes"},
        {good.substr(0, good.size() - 1), "calendar 1: no line end after its record of " + size + " bytes"},
        // The calendars the second line counts, no fewer and no more.
        {"kalo-host project 2\ncalendars 2\n" + good.substr(head.size()),
         "calendar 2: expected its line `calendar 2 rect LEFT TOP RIGHT BOTTOM record LENGTH`"},
        {good + "\n", "the file goes on after calendar 1, the last its second line counts"},
        // Records that are not exactly one calendar record.
        {withLine("0 0 800 600 record 2", std::string("d\0", 2)),
         "calendar 1: the record ends early in its version"},
        {withLine("0 0 800 600 record " + std::to_string(record.size() + 1), record + "x"),
         "calendar 1: the record has 1 bytes after its last field"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf(c.bytes), c.message) << c.bytes.substr(0, 80);
}

TEST_F(HostCliTest, DamagedProjectsAreRefusedAndKept)
{
    const std::string p = dir / "p.kalo";
    MakeProject(p);
    const std::string raw = ReadBytes(p);
    const size_t length = raw.find(" record ") + 8;
    const std::string claimed = raw.substr(length, raw.find('\n', length) - length);
    // The JSON form earlier versions wrote, whose first calendar's rect starts with 0.
    const std::string good = ReadBytes(KALO_SOURCE_DIR "/tests/data/projects/version-1.kalo");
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
         "a project of an unknown version; this kalo-host reads versions 1 and 2"},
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
        // The form this kalo-host writes, cut inside its record, and claiming a record longer
        // than any file.
        {raw.substr(0, raw.size() - 3),
         "calendar 1: the file ends inside its record of " + claimed + " bytes"},
        {raw.substr(0, length) + "18446744073709551615" + raw.substr(length + claimed.size()),
         "calendar 1: the file ends inside its record of 18446744073709551615 bytes"},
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

TEST_F(HostCliTest, AnOldProjectShowsAsBeforeAndIsWrittenAnewWhenChanged)
{
    const std::string p = dir / "p.kalo";
    const std::string old = ReadBytes(kData + "projects/version-1.kalo");
    WriteBytes(p, old);
    const auto show = [&]
    {
        std::string shown;
        for (const std::string n : {"1", "2"})
        {
            const HostRun run = RunHost({"show", p, "--calendar", n, "--reveal-password"});
            EXPECT_EQ(run.status, 0) << run.err;
            shown += run.out;
        }
        return shown;
    };
    const std::string expected = ReadBytes(kData + "projects/version-1.show");
    EXPECT_EQ(show(), expected);
    ASSERT_EQ(RunHost({"record", "export", p, dir / "2.bin", "--calendar", "2"}).status, 0);
    EXPECT_EQ(ReadBytes(dir / "2.bin"), Text(ParseProject(old).calendars[1].record));

    const HostRun set = RunHost({"set", p, "m_nFontSize=20"});
    ASSERT_EQ(set.status, 0) << set.err;
    EXPECT_TRUE(
        ReadBytes(p).starts_with("kalo-host project 2\ncalendars 2\ncalendar 1 rect 0 20 650 500 record "));
    std::string changed = expected;
    for (const std::string size : {"m_nFontSize = 18", "m_nFontSize 18"})
        changed.replace(changed.find(size), size.size(), std::string(size).replace(size.size() - 2, 2, "20"));
    EXPECT_EQ(show(), changed);

    // What is no file is refused as a file that cannot be read.
    EXPECT_EQ(RunHost({"show", dir.path().string()}).err,
              "kalo-host show: project " + dir.path().string() + " cannot be read: Is a directory\n");
}

// A project that cannot be written says what is in the way: the folder its new file goes into,
// or a read-only file system, each a real one (another user, a read-only mount of its own).
TEST_F(HostCliTest, AProjectThatCannotBeWrittenSaysWhy)
{
    namespace fs = std::filesystem;
    fs::create_directories(dir / "mine");
    const std::string p = dir / "mine/p.kalo";
    MakeProject(p);
    const std::string before = ReadBytes(p);
    // The file anyone may write, in a folder only its owner may.
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::others_exec);
    fs::permissions(dir / "mine", fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(p, fs::perms::all & ~fs::perms::owner_exec & ~fs::perms::group_exec &
                           ~fs::perms::others_exec);
    const std::vector<std::string> anotherUser =
        geteuid() == 0
            ? std::vector<std::string>{"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"}
            : std::vector<std::string>{"env"};
    if (geteuid() != 0)
        fs::permissions(dir / "mine", fs::perms::owner_read | fs::perms::owner_exec);
    const HostRun folder = RunHostUnder(anotherUser, {"set", p, "m_nWeekStart=1"});
    EXPECT_EQ(folder.status, 2);
    EXPECT_EQ(folder.err,
              "kalo-host set: cannot write the project " + p + ": its folder " + (dir / "mine") +
                  " is not writable (kalo-host writes the new file beside the old one, then renames "
                  "it over it)\n");
    fs::permissions(dir / "mine", fs::perms::owner_all);

    // The folder mounted read-only for kalo-host alone.
    const HostRun readOnly = RunHostUnder(
        {"unshare", "-rm", "sh", "-c",
         "mount --bind \"$0\" \"$0\" && mount -o remount,bind,ro \"$0\" \"$0\" && exec \"$@\"", dir / "mine"},
        {"set", p, "m_nWeekStart=1"});
    EXPECT_EQ(readOnly.status, 2);
    EXPECT_EQ(readOnly.err, "kalo-host set: cannot write the project " + p + ": Read-only file system\n");
    EXPECT_EQ(ReadBytes(p), before);
}

// A command that has to wait for another one changing the project says what it waits for, on
// standard error, and only then.
TEST_F(HostCliTest, ACommandThatWaitsForTheProjectSaysSo)
{
    const std::string p = dir / "p.kalo";
    MakeProject(p);
    const int held = open(p.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    std::future<HostRun> waiting = std::async(std::launch::async,
                                              [&] {
                                                  return RunHost({"set", p, "m_nWeekStart=1"});
                                              });
    // Released once the command waits for it: the kernel lists it as waiting for the lock.
    struct stat file
    {
    };
    ASSERT_EQ(fstat(held, &file), 0);
    const std::string inode = ":" + std::to_string(file.st_ino) + " ";
    bool blocked = false;
    for (int i = 0; i < 3000 && !blocked; ++i)
    {
        const std::string locks = ReadBytes("/proc/locks");
        for (size_t at = locks.find("-> FLOCK"); at != std::string::npos && !blocked;
             at = locks.find("-> FLOCK", at + 1))
            blocked = locks.substr(at, locks.find('\n', at) - at).find(inode) != std::string::npos;
        if (!blocked)
            usleep(10000);
    }
    EXPECT_TRUE(blocked);
    close(held);
    const HostRun run = waiting.get();
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err,
              "kalo-host set: waiting for " + p +
                  ": another kalo-host command is changing it (an open properties dialog keeps it until "
                  "OK or Cancel)\n");
    const HostRun free = RunHost({"set", p, "m_nWeekStart=0"});
    EXPECT_EQ(free.status, 0);
    EXPECT_EQ(free.err, "");
}
