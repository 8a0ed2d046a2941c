// The project file: the form kalo-host writes (version 2) byte for byte, the JSON form earlier
// versions wrote (version 1) read as they read it, and damaged files refused with what is wrong.
#include "host/host-error.h"
#include "host/members.h"
#include "host/project.h"
#include "tests/support/host-test-support.h"

#include <gtest/gtest.h>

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

TEST(ProjectFileCli, AnOldProjectShowsAsBeforeAndIsWrittenAnewWhenChanged)
{
    ScratchFolder dir;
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
    EXPECT_EQ(show(),
              std::string(expected).replace(expected.find("m_nFontSize = 18"), 16, "m_nFontSize = 20"));

    // What is no file is refused as a file that cannot be read.
    EXPECT_EQ(RunHost({"show", dir.path().string()}).err,
              "kalo-host show: project " + dir.path().string() + " cannot be read: Is a directory\n");
}
