// Every generated text, archive record and published page of a few projects against the files
// kept in output-bytes/ (the page of a million lines by its SHA-256 in output-bytes.sha256): the
// generators and the publisher may get faster, but never change a byte. A difference is reported
// at its first line (first byte of a record), so that a failure shows the change. After a change
// of bytes that is meant, write the expected files anew with
//   KALO_WRITE_OUTPUT_BYTES=1 ctest --test-dir build -R test_host_output_bytes
// and review them with git diff.
#include "tests/support/event-file.h"
#include "tests/support/host-test-support.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
using Args = std::vector<std::string>;

// Hostile and unusual event lines: quotes, back slashes, markup that would end the script or
// open PHP, script links, line and paragraph separators, control characters, characters
// outside the BMP, empty fields and lines of one field.
const std::string kInternalEvents = "Plain event|2025-03-12||||#3788d8\n"
                                    "Meeting|2025-03-12|10:30:00|2025-03-12|12:30:00|#3788d8|"
                                    "https://example.org/a?b=1&c='2'\n"
                                    "Range \"quoted\" \\ back|2025-03-07||2025-03-10||#FF0000|\n"
                                    "</script><!-- <?php echo 1; ?>|2025-03-01|||||javascript:alert(1)\n"
                                    "Caf\xC3\xA9 \xE2\x80\x93 \xF0\x9F\x8E\x89 \xE2\x80\xA8 \xE2\x80\xA9 sep|"
                                    "2025-12-31|23:59:59\n"
                                    "Tab\tand \x01 control|2025-01-01\n"
                                    "|||||\n"
                                    "Only a name\n";

// UTF-8 with a byte-order mark, CR LF, blank and padded lines, and the same hostile texts.
const std::string kCsvUtf8 = "\xEF\xBB\xBF"
                             "Party;2024-05-01;;;;#FF0000;\r\n"
                             "\r\n"
                             "   Padded 'quote' \\ ;2024-05-02;09:00;2024-05-03;17:00;;https://ex.org/p\r\n"
                             "</script>;2024-05-04;;;;;javascript:alert(1)\r\n"
                             "Data link;2024-05-05;;;;;  data:text/html,x\r\n"
                             "\xE2\x80\xA8 sep \xF0\x9F\x8E\x89;2024-05-06;;;;#00FF00;vbscript:x\r\n"
                             "one field\n"
                             "\t\n";

// No mark: the locale's character set, with sequences that are not UTF-8 at all.
const std::string kCsvBroken = "Lone \xC3( byte;2024-06-01\n"
                               "Cut \xE2\x82\n"
                               "\xFF\xFE\xFD;2024-06-02\n"
                               "Overlong \xC0\xAF and \xED\xA0\x80 surrogate;2024-06-03\n"
                               "Too high \xF4\x90\x80\x80;2024-06-04;;;;#123456\n";

// UTF-16LE with its mark, separated by ",", with an unpaired surrogate and an odd last byte.
std::string CsvUtf16()
{
    const std::u16string text = u"Conf\u00E9rence,2024-07-01,,2024-07-03,,#0000FF,https://ex.org/c\r\n"
                                u"Half \xD800 pair,2024-07-02\r\n"
                                u"\U0001F389 ok,2024-07-04,08:00\r\n";
    std::string bytes = "\xFF\xFE";
    for (const char16_t c : text)
    {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes + "x";
}

struct ProjectCase
{
    std::string name;
    std::vector<std::pair<std::string, std::string>> files; // written into the project's folder
    std::vector<Args> setup;                                // host commands after "new p.kalo"
    int calendars = 1;
};

std::vector<ProjectCase> Cases()
{
    const Args secondCalendar{"set",
                              "p.kalo",
                              "--calendar",
                              "2",
                              "m_nWeekStart=1",
                              "m_strLanguage=de",
                              "m_strFontFamily=Open Sans",
                              "m_mapBreakpoints[768]=18",
                              "m_nDisplayMode=0",
                              "m_rect=0,0,640,480",
                              "m_clrAccent=#112233",
                              "m_bShadows=0",
                              "m_nHeaderFontStyle=3",
                              "m_bTodayHighlight=1",
                              "m_arrEvents=@events.txt"};
    return {
        {"internal",
         {{"events.txt", kInternalEvents}},
         {{"set", "p.kalo", "m_arrEvents=@events.txt"}, {"add", "p.kalo"}, secondCalendar},
         2},
        {"csv",
         {{"utf8.csv", kCsvUtf8}, {"broken.csv", kCsvBroken}, {"utf16.csv", CsvUtf16()}},
         {{"set", "p.kalo", "m_nDataSource=0", "m_strFileName=utf8.csv"},
          {"add", "p.kalo"},
          {"set", "p.kalo", "--calendar", "2", "m_nDataSource=0", "m_strFileName=broken.csv"},
          {"add", "p.kalo"},
          {"set", "p.kalo", "--calendar", "3", "m_nDataSource=0", "m_strFileName=utf16.csv",
           "m_strSeparator=,"}},
         3},
        {"server",
         {},
         {{"set", "p.kalo", "m_nDataSource=1", "m_strURL=https://example.org/events.csv", "m_strSeparator=,"},
          {"add", "p.kalo"},
          {"set", "p.kalo", "--calendar", "2", "m_nDataSource=2", "m_strMySQLServer=localhost",
           "m_strMySQLDatabase=cal", "m_strMySQLUsername=user", "m_strMySQLPassword=p'w\\\"$x",
           "m_strMySQLTable=events", "m_strMySQLFilter=WHERE 1"},
          {"add", "p.kalo"},
          {"set", "p.kalo", "--calendar", "3", "m_nDataSource=4", "m_strURL=https://example.org/e.json"}},
         3},
    };
}

constexpr const char* kExpected = KALO_SOURCE_DIR "/tests/host/output-bytes";
constexpr const char* kLargeHashes = KALO_SOURCE_DIR "/tests/host/output-bytes.sha256";

// Where two outputs part: the first differing line of a text with both versions of it, or the
// first differing byte of binary bytes.
std::string FirstDifference(const std::string& want, const std::string& got, bool binary)
{
    const size_t at = static_cast<size_t>(
        std::mismatch(want.begin(), want.end(), got.begin(), got.end()).first - want.begin());
    if (binary)
        return "first difference at byte " + std::to_string(at) + " (expected " +
               std::to_string(want.size()) + " bytes, got " + std::to_string(got.size()) + ")";
    const size_t start = want.rfind('\n', at == 0 ? 0 : at - 1);
    const size_t from = start == std::string::npos || at == 0 ? 0 : start + 1;
    const auto lineOf = [from](const std::string& text)
    {
        size_t end = text.find('\n', from);
        if (end != std::string::npos && end > from && text[end - 1] == '\r')
            --end;
        return from >= text.size() ? std::string("(end of text)") : text.substr(from, end - from);
    };
    const auto line = std::count(want.begin(), want.begin() + static_cast<std::ptrdiff_t>(from), '\n') + 1;
    return "first difference in line " + std::to_string(line) + "\n  expected: " + lineOf(want) +
           "\n  got:      " + lineOf(got);
}

std::string Sha256(const std::string& bytes)
{
    return QCryptographicHash::hash(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())),
                                    QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

class OutputBytesTest : public ::testing::Test
{
protected:
    // Runs a host command in the project's folder and returns what it printed.
    std::string Run(const std::string& folder, const Args& args)
    {
        const HostRun run = RunHost(args, folder);
        EXPECT_EQ(run.status, 0) << args[0] << ": " << run.err;
        return run.out;
    }

    // Compares an output with its expected file, or writes that file in the writing mode.
    void Add(const std::string& label, const std::string& bytes)
    {
        const std::filesystem::path expected = std::filesystem::path(kExpected) / label;
        if (Writing())
        {
            std::filesystem::create_directories(expected.parent_path());
            WriteBytes(expected, bytes);
            return;
        }
        if (!std::filesystem::exists(expected))
        {
            ADD_FAILURE() << label << ": no expected file " << expected;
            return;
        }
        const std::string want = ReadBytes(expected);
        EXPECT_TRUE(want == bytes) << label << ": "
                                   << FirstDifference(want, bytes, label.ends_with("record"));
    }

    static bool Writing() { return std::getenv("KALO_WRITE_OUTPUT_BYTES") != nullptr; }

    // Publishes the project into site/ and returns the page's path.
    std::string Publish(const std::string& folder)
    {
        Run(folder, {"publish", "p.kalo", "site", "--breakpoint", "768", "--publish-folder", "js|scripts"});
        return folder +
               (std::filesystem::exists(folder + "/site/index.php") ? "/site/index.php" : "/site/index.html");
    }

    // The page published into site/, the calendars' records, and what each text operation returns.
    void AddProject(const std::string& name, const std::string& folder, int calendars)
    {
        const std::string page = Publish(folder);
        Add(name + "/" + std::filesystem::path(page).filename().string(), ReadBytes(page));
        for (int c = 1; c <= calendars; ++c)
        {
            const std::string n = std::to_string(c);
            Run(folder, {"record", "export", "p.kalo", "record" + n + ".bin", "--calendar", n});
            Add(name + "/" + n + "/record", ReadBytes(folder + "/record" + n + ".bin"));
            for (const std::string kind :
                 {"html", "header", "css", "script", "breakpoint-css", "resources", "fonts"})
                Add(name + "/" + n + "/" + kind,
                    Run(folder, {"output", "p.kalo", kind, "--calendar", n, "--breakpoint", "768"}));
        }
    }

    ScratchFolder dir;
};

TEST_F(OutputBytesTest, EveryTextRecordAndPageKeepsItsBytes)
{
    for (const ProjectCase& project : Cases())
    {
        const std::string folder = dir / project.name;
        std::filesystem::create_directories(folder);
        for (const auto& [file, bytes] : project.files)
            WriteBytes(folder + "/" + file, bytes);
        Run(folder, {"new", "p.kalo"});
        for (const Args& args : project.setup)
            Run(folder, args);
        AddProject(project.name, folder, project.calendars);
    }
    // A million lines: the page and the record by their hashes, too large to keep.
    const std::string folder = dir / "million";
    std::filesystem::create_directories(folder);
    WriteCsvEventFile(folder + "/events.csv", 1000000);
    Run(folder, {"new", "p.kalo"});
    Run(folder, {"set", "p.kalo", "m_nDataSource=0", "m_strFileName=events.csv"});
    const std::string page = ReadBytes(Publish(folder));
    Run(folder, {"record", "export", "p.kalo", "record.bin"});
    const std::string hashes = Sha256(page) + "  million/index.html\n" +
                               Sha256(ReadBytes(folder + "/record.bin")) + "  million/1/record\n";

    if (Writing())
    {
        WriteBytes(kLargeHashes, hashes);
        GTEST_SKIP() << "wrote the expected outputs into " << kExpected << " and " << kLargeHashes;
    }
    EXPECT_EQ(hashes, ReadBytes(kLargeHashes));
}
} // namespace
