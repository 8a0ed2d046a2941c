// kalo-host record, run as a user runs it: a calendar's record exported and imported.
#include "tests/support/event-file.h"
#include "tests/support/file-size-limit.h"
#include "tests/support/host-cli.h"

#include "host/record.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <utility>
#include <vector>

TEST_F(HostCliTest, RecordExportAndImportKeepEveryByte)
{
    const std::string p = dir / "p.kalo";
    MakeProject(p);
    ASSERT_EQ(RunHost({"set", p,
                       "m_strMySQLPassword=s\xC3\xA9"
                       "cret",
                       "m_mapBreakpoints[1024]=20|x", "m_strReserved=" + std::string(300, 'r')})
                  .status,
              0);
    ASSERT_EQ(RunHost({"record", "export", p, dir / "a.bin"}).status, 0);
    const HostRun import = RunHost({"record", "import", dir / "a.bin", dir / "q.kalo"});
    ASSERT_EQ(import.status, 0) << import.err;
    ASSERT_EQ(RunHost({"record", "export", dir / "q.kalo", dir / "b.bin"}).status, 0);
    const std::string a = ReadBytes(dir / "a.bin");
    EXPECT_EQ(a, ReadBytes(dir / "b.bin"));
    EXPECT_EQ(a.substr(0, 4), std::string("\x64\0\0\0", 4)); // the record's version, 100
    EXPECT_EQ(Show(p), Show(dir / "q.kalo"));
}

// The record goes into the file as it is written: one that cannot be written whole (the disk
// full, here a limit on file sizes) leaves the file it was to replace as it was, and nothing
// beside it.
TEST_F(HostCliTest, RecordExportThatCannotBeWrittenLeavesTheFileAsItWas)
{
    const std::string p = dir / "p.kalo";
    MakeProject(p);
    WriteCsvEventFile(dir / "events.txt", 5000, '|');
    ASSERT_EQ(RunHost({"set", p, "m_arrEvents=@" + (dir / "events.txt")}).status, 0);
    WriteBytes(dir / "a.bin", "old");
    {
        const CFileSizeLimit limit(65536);
        ASSERT_TRUE(limit.Active());
        const HostRun run = RunHost({"record", "export", p, dir / "a.bin", "--force"});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "kalo-host record: cannot write " + (dir / "a.bin") + ": File too large\n");
        EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(ReadBytes(dir / "a.bin"), "old");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir / ""))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.bin", "events.txt", "p.kalo"}));
    // Without the limit the same export is written whole.
    const HostRun run = RunHost({"record", "export", p, dir / "a.bin", "--force"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_GT(ReadBytes(dir / "a.bin").size(), 65536u);
}

TEST_F(HostCliTest, RecordsWithAMemberOutOfItsRangeAreRefused)
{
    const std::string p = dir / "p.kalo";
    MakeProject(p);
    ASSERT_EQ(RunHost({"record", "export", p, dir / "a.bin"}).status, 0);
    const std::string good = ReadBytes(KALO_SOURCE_DIR "/tests/data/projects/version-1.kalo");
    const std::string record = ReadBytes(dir / "a.bin");
    // After the version and m_nID, the record's third number is m_nDataSource.
    for (const auto& [value, shown] :
         {std::pair{std::string("\x08\0\0\0", 4), "8"}, std::pair{std::string("\xFF\xFF\xFF\xFF", 4), "-1"}})
    {
        const std::string damaged = record.substr(0, 8) + value + record.substr(12);
        const std::string message =
            "the record's m_nDataSource is " + std::string(shown) + ": expected a number from 0 to 7";
        WriteBytes(dir / "bad.bin", damaged);
        const HostRun import = RunHost({"record", "import", dir / "bad.bin", dir / "r.kalo"});
        EXPECT_EQ(import.status, 2);
        EXPECT_NE(import.err.find(message), std::string::npos) << import.err;
        EXPECT_FALSE(std::filesystem::exists(dir / "r.kalo"));
        // The same record inside a project of the JSON form.
        const QByteArray base64 =
            QByteArray(damaged.data(), static_cast<qsizetype>(damaged.size())).toBase64();
        const size_t start = good.find("\"record\": \"") + 11;
        WriteBytes(dir / "bad.kalo",
                   good.substr(0, start) + base64.toStdString() + good.substr(good.find('"', start)));
        const HostRun show = RunHost({"show", dir / "bad.kalo"});
        EXPECT_EQ(show.status, 2);
        EXPECT_EQ(show.err, "kalo-host show: " + (dir / "bad.kalo") + ": calendar 1: " + message + "\n");
    }
}

// A record made elsewhere may hold numbers set would not accept: each is a warning where the
// record is read (imported, shown, published), and --strict refuses it.
TEST_F(HostCliTest, RecordNumbersOutsideWhatSetAcceptsAreWarnings)
{
    const std::string p = dir / "p.kalo";
    MakeProject(p);
    ASSERT_EQ(RunHost({"record", "export", p, dir / "good.bin"}).status, 0);
    const std::string good = ReadBytes(dir / "good.bin");
    CalendarRecord record =
        DecodeRecord(std::span(reinterpret_cast<const unsigned char*>(good.data()), good.size()));
    record.Value("m_nBorderWidth") = std::uint32_t{32513};
    record.Value("m_nFontSize") = static_cast<std::uint32_t>(-4);
    std::get<TextMap>(record.Value("m_mapBreakpoints")).emplace_back(u"768", u"999");
    const Bytes bad = EncodeRecord(record);
    WriteBytes(dir / "bad.bin", std::string(bad.begin(), bad.end()));

    const std::string lines[] = {"m_nFontSize -4 is outside what set accepts (6 to 160)",
                                 "m_nBorderWidth 32513 is outside what set accepts (0 to 99)",
                                 "m_mapBreakpoints[768] 999 is outside what set accepts (6 to 160)"};
    const auto warned = [&](const std::string& prefix, const std::string& suffix = "")
    {
        std::string err;
        for (const std::string& line : lines)
            err += prefix + line + suffix + "\n";
        return err;
    };
    const HostRun strict = RunHost({"record", "import", dir / "bad.bin", dir / "q.kalo", "--strict"});
    EXPECT_EQ(strict.status, 2);
    EXPECT_EQ(strict.err, warned("kalo-host record: warning: " + (dir / "bad.bin") + ": ") +
                              "kalo-host record: 3 warnings (--strict); no project was written\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "q.kalo"));
    const HostRun import = RunHost({"record", "import", dir / "bad.bin", dir / "q.kalo"});
    EXPECT_EQ(import.status, 0);
    EXPECT_EQ(import.err, warned("kalo-host record: warning: " + (dir / "bad.bin") + ": "));

    const HostRun show = RunHost({"show", dir / "q.kalo"});
    EXPECT_EQ(show.err, warned("kalo-host show: warning: calendar 1: "));
    EXPECT_NE(show.out.find("m_nBorderWidth = 32513\n"), std::string::npos); // shown as stored
    const HostRun publish = RunHost({"publish", dir / "q.kalo", dir / "site", "--strict"});
    EXPECT_EQ(publish.status, 2);
    EXPECT_EQ(publish.err, warned("kalo-host publish: warning: calendar 1: ", "; the page gets it as it is") +
                               "kalo-host publish: 3 warnings (--strict); nothing was published\n");
    // Set back within range, the warnings go.
    const HostRun set =
        RunHost({"set", dir / "q.kalo", "m_nBorderWidth=1", "m_nFontSize=14", "m_mapBreakpoints[768]="});
    EXPECT_EQ(set.status, 0);
    EXPECT_EQ(set.err, "");
    EXPECT_EQ(RunHost({"publish", dir / "q.kalo", dir / "site", "--strict"}).status, 0);
}
