// Every generated text, archive record and published page of a few projects, by SHA-256,
// against the hashes in output-bytes.sha256: the generators and the publisher may get faster,
// but never change a byte. After a change of bytes that is meant, write the hashes anew with
//   KALO_WRITE_OUTPUT_BYTES=$PWD/tests/host/output-bytes.sha256 build/bin/test_host_output_bytes
#include "tests/support/event-file.h"
#include "tests/support/host-test-support.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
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
    bool texts = true; // the output of every text operation as well as the page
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

    void Add(const std::string& label, const std::string& bytes)
    {
        m_manifest += Sha256(bytes) + "  " + label + "\n";
    }

    // The page published into site/, the calendars' records, and with `texts` what each text
    // operation returns.
    void AddProject(const std::string& name, const std::string& folder, int calendars, bool texts)
    {
        const std::string out = Run(
            folder, {"publish", "p.kalo", "site", "--breakpoint", "768", "--publish-folder", "js|scripts"});
        const std::string page =
            std::filesystem::exists(folder + "/site/index.php") ? "index.php" : "index.html";
        Add(name + "/" + page, ReadBytes(folder + "/site/" + page));
        for (int c = 1; c <= calendars; ++c)
        {
            const std::string n = std::to_string(c);
            Run(folder, {"record", "export", "p.kalo", "record" + n + ".bin", "--calendar", n});
            Add(name + "/" + n + "/record", ReadBytes(folder + "/record" + n + ".bin"));
            if (!texts)
                continue;
            for (const std::string kind :
                 {"html", "header", "css", "script", "breakpoint-css", "resources", "fonts"})
                Add(name + "/" + n + "/" + kind,
                    Run(folder, {"output", "p.kalo", kind, "--calendar", n, "--breakpoint", "768"}));
        }
    }

    ScratchFolder dir;
    std::string m_manifest;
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
        AddProject(project.name, folder, project.calendars, project.texts);
    }
    // A million lines, by the hash of the page alone.
    const std::string folder = dir / "million";
    std::filesystem::create_directories(folder);
    WriteCsvEventFile(folder + "/events.csv", 1000000);
    Run(folder, {"new", "p.kalo"});
    Run(folder, {"set", "p.kalo", "m_nDataSource=0", "m_strFileName=events.csv"});
    AddProject("million", folder, 1, false);

    if (const char* target = std::getenv("KALO_WRITE_OUTPUT_BYTES"))
    {
        std::ofstream(target, std::ios::binary) << m_manifest;
        GTEST_SKIP() << "wrote the hashes to " << target;
    }
    EXPECT_EQ(m_manifest, ReadBytes(KALO_SOURCE_DIR "/tests/host/output-bytes.sha256"));
}
} // namespace
