#include "core/event-line.h"
#include "core/extension.h"
#include "output/escape.h"
#include "output/event-import.h"
#include "output/script.h"
#include "output/server-feed.h"
#include "tests/support/servers.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace
{
// The page the block sits in: the rest of it must come out whole whatever the block meets.
constexpr const char* kBefore = "<script>\n";
constexpr const char* kAfter = "</script>\n<p>after</p>\n";

/// The MariaDB server's socket, from the state file the test fixture wrote.
std::string MariaDbSocket()
{
    const std::string dir = ReadBytes(std::string(KALO_BINARY_DIR) + "/tests/support/mariadb.state");
    return dir.substr(0, dir.find('\n')) + "/mysqld.sock";
}

/// Runs the events section of `e` with php-cli, every notice shown, and returns the page. What
/// the block logs goes to `dir`/error.log, as a web server's log would take it.
std::string RunFeed(const CMarvaneExtension& e, const ScratchFolder& dir, const std::string& options = "")
{
    CString block;
    AppendServerFeed(e, block);
    const std::string page = WriteIn(dir, "page.php", kBefore + block.ToUtf8() + kAfter);
    return RunCommand("php -d display_errors=stdout -d error_reporting=-1 -d html_errors=0 -d error_log=" +
                      ShellQuote(dir / "error.log") + " " + options + " " + ShellQuote(page) + " 2>&1");
}

/// What the feed logged so far, emptied for the next run.
std::string TakeLog(const ScratchFolder& dir)
{
    const std::string path = dir / "error.log";
    std::string log = std::filesystem::exists(path) ? ReadBytes(path) : std::string();
    std::filesystem::remove(path);
    return log;
}

std::string Page(const std::string& script)
{
    return kBefore + script + kAfter;
}

/// The block's last line of script: the console's line of a failed feed, before the page goes on.
std::string Console(const std::string& text)
{
    return "      console.error(\"" + text + "\");\r\n";
}

/// What the page gave the widget: the number of events and their names, one a line, after a
/// line "page whole" when everything after the block came out too.
std::string Events(const CMarvaneExtension& e, const ScratchFolder& dir, const std::string& options = "")
{
    CString block;
    AppendServerFeed(e, block);
    const std::string page =
        WriteIn(dir, "page.php",
                kBefore + block.ToUtf8() + kAfter +
                    "<?php echo \"page whole\\n\", count(json_decode($events_json)), \"\\n\"; "
                    "foreach (json_decode($events_json) as $e) echo is_object($e) ? $e->name "
                    ": json_encode($e), \"\\n\"; ?>");
    const std::string out =
        RunCommand("php -d display_errors=stdout -d error_reporting=-1 -d html_errors=0 -d error_log=" +
                   ShellQuote(dir / "error.log") + " " + options + " " + ShellQuote(page) + " 2>&1");
    const size_t after = out.find(kAfter);
    return after == std::string::npos ? "page cut: " + out.substr(0, 2000)
                                      : out.substr(after + strlen(kAfter));
}

CMarvaneExtension& Source(CMarvaneExtension& e, int source, const std::string& url)
{
    e.m_nDataSource = source;
    e.m_strURL = CString::FromUtf8(url);
    return e;
}

// Short rows, a blank line, CR LF ends, non-ASCII text, markup, a script link, and a
// field that PHP's reader takes in quotes.
constexpr const char* kFeedCsv =
    "Party;2025-03-05\r\n"
    "\r\n"
    "Meeting;2025-03-12; 10:30 ;2025-03-12;12:30;#FF0000;https://example.com/m\r\n"
    "Café Müller – Lesung;2025-03-14;19:00;;;#00AA00;./readings.html\n"
    "</script><script>document.title='owned'</script>;2025-03-16;;;;;javascript:alert(1)\n"
    "\"Smith; Jones\";2025-03-17\n";

constexpr const char* kFeedCsvEvents =
    "      var events = [{\"name\":\"Party\",\"date\":\"2025-03-05\",\"color\":\"\",\"url\":\"\",\"id\":1,"
    "\"type\":\"event\"},{\"name\":\"Meeting\",\"date\":[\"2025-03-12 10:30\",\"2025-03-12 12:30\"],"
    "\"color\":\"#FF0000\",\"url\":\"https://example.com/m\",\"id\":2,\"type\":\"event\"},"
    "{\"name\":\"Caf\\u00e9 M\\u00fcller \\u2013 Lesung\",\"date\":\"2025-03-14 "
    "19:00\",\"color\":\"#00AA00\","
    "\"url\":\"./readings.html\",\"id\":3,\"type\":\"event\"},"
    "{\"name\":\"\\u003C/script\\u003E\\u003Cscript\\u003Edocument.title=\\u0027owned\\u0027\\u003C/"
    "script\\u003E\","
    "\"date\":\"2025-03-16\",\"color\":\"\",\"url\":\"\",\"id\":4,\"type\":\"event\"},"
    "{\"name\":\"Smith; "
    "Jones\",\"date\":\"2025-03-17\",\"color\":\"\",\"url\":\"\",\"id\":5,\"type\":\"event\"}];\r\n";

TEST(CsvFeed, ReadsALocalPath)
{
    const ScratchFolder dir;
    CMarvaneExtension e;
    EXPECT_EQ(RunFeed(Source(e, kSourceCsvOnline, WriteIn(dir, "events.csv", kFeedCsv)), dir),
              Page(kFeedCsvEvents));
}

TEST(CsvFeed, ReadsAnAddressServedOnLoopback)
{
    const ScratchFolder dir;
    WriteIn(dir, "events.csv", kFeedCsv);
    const int port = FreeLoopbackPort();
    const pid_t server = fork();
    ASSERT_GE(server, 0);
    if (server == 0)
    {
        const std::string address = "127.0.0.1:" + std::to_string(port);
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        execlp("php", "php", "-S", address.c_str(), "-t", dir.path().c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    const bool up = WaitForPort(port, 10);
    CMarvaneExtension e;
    const std::string page =
        up ? RunFeed(Source(e, kSourceCsvOnline, "http://127.0.0.1:" + std::to_string(port) + "/events.csv"),
                     dir)
           : std::string();
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    ASSERT_TRUE(up) << "php -S did not start";
    EXPECT_EQ(page, Page(kFeedCsvEvents));
}

TEST(CsvFeed, AddressThatCannotBeOpenedIsOneLineInTheConsoleAndLogged)
{
    const ScratchFolder dir;
    // A folder opens, but reading it fails.
    for (const std::string& url :
         {dir / "missing.csv", std::string(), std::string("http://127.0.0.1:1/events.csv"),
          std::string("events\0.csv", 11), dir.path().string()})
    {
        CMarvaneExtension e;
        EXPECT_EQ(RunFeed(Source(e, kSourceCsvOnline, url), dir),
                  Page("      var events = [];\r\n" + Console("CSV FILE ERROR")))
            << url;
        EXPECT_NE(TakeLog(dir).find("Kalo Calendar: "), std::string::npos) << url;
    }
    CMarvaneExtension e;
    (void)RunFeed(Source(e, kSourceCsvOnline, dir / "missing.csv"), dir);
    EXPECT_NE(TakeLog(dir).find("missing.csv): Failed to open stream: No such file or directory"),
              std::string::npos);
}

TEST(CsvFeed, ReadsTheEncodingsTheLocalReaderReads)
{
    const std::u16string text =
        u"M\u00FCllsammelaktion;2025-03-12\r\nCaf\u00E9 \u20AC \U0001F600;2025-03-13\r\n";
    const std::string names = "2\nMüllsammelaktion\nCafé € 😀\n";
    const struct
    {
        const char* name;
        std::string bytes;
        std::string events;
    } cases[] = {
        // 0x81 is one of the bytes Windows-1252 leaves undefined; the local reader reads U+0081.
        {"Windows-1252", "M\xFCllsammelaktion;2025-03-12\r\nCaf\xE9 \x80 \x81;2025-03-13\r\n",
         "2\nMüllsammelaktion\nCafé € \u0081\n"},
        {"UTF-16LE with its mark", Utf16WithBom(text, false), names},
        {"UTF-16BE with its mark", Utf16WithBom(text, true), names},
        // Half a surrogate pair is U+FFFD; an odd last byte is no character.
        {"UTF-16 with half a pair",
         Utf16WithBom(u"Half \xD800 pair;2025-03-12\n\xDC00;2025-03-13", true) + "x",
         "2\nHalf \uFFFD pair\n\uFFFD\n"},
        {"UTF-8 without a mark", "Müllsammelaktion;2025-03-12\nCafé € 😀;2025-03-13", names},
        {"UTF-8 with its mark", "\xEF\xBB\xBFMüllsammelaktion;2025-03-12\nCafé € 😀;2025-03-13", names},
        {"carriage returns alone", "Müllsammelaktion;2025-03-12\rCafé € 😀;2025-03-13\r", names},
    };
    for (const auto& c : cases)
    {
        const ScratchFolder dir;
        CMarvaneExtension e;
        EXPECT_EQ(Events(Source(e, kSourceCsvOnline, WriteIn(dir, "events.csv", c.bytes)), dir),
                  "page whole\n" + c.events)
            << c.name;
        // The same names as the local reader's, where the locale is UTF-8 as on a web server.
        std::setlocale(LC_ALL, "C.UTF-8");
        std::string local;
        size_t count = 0;
        EventFields fields;
        ForEachCsvLine(c.bytes,
                       [&](std::u16string_view line, size_t)
                       {
                           SplitFields(line, u';', fields);
                           local += CString(fields[0]).ToUtf8() + "\n";
                           ++count;
                       });
        std::setlocale(LC_ALL, "C");
        EXPECT_EQ(std::to_string(count) + "\n" + local, c.events) << c.name;
    }
}

TEST(CsvFeed, SeparatorAndQuotesInTheAddress)
{
    const ScratchFolder dir;
    CMarvaneExtension e;
    e.m_strSeparator = u",;";
    // A quote and a backslash in the path stay part of the literal.
    const std::string path = WriteIn(dir, "o'brien\\x.csv", "Party,2025-03-05,,,,#3788d8\n");
    EXPECT_EQ(RunFeed(Source(e, kSourceCsvOnline, path), dir),
              Page("      var events = [{\"name\":\"Party\",\"date\":\"2025-03-05\",\"color\":\"#3788d8\","
                   "\"url\":\"\",\"id\":1,\"type\":\"event\"}];\r\n"));
}

TEST(CsvFeed, ReadsRfc4180RowsWithAByteOrderMark)
{
    const ScratchFolder dir;
    CMarvaneExtension e;
    // A quoted first field behind the mark, rows of white space, a quoted field ending in a
    // backslash (plain text in RFC 4180), and an end time without an end date.
    const std::string path = WriteIn(dir, "events.csv",
                                     "\xEF\xBB\xBF\"Smith; Jones\";2025-03-17\r\n"
                                     "   \r\n"
                                     " ;\t; \n"
                                     "\"C:\\temp\\\";2025-03-18;10:00;;;#123456;./a.html\n"
                                     "Standup;2025-03-19;10:00;;11:30\n");
    EXPECT_EQ(
        RunFeed(Source(e, kSourceCsvOnline, path), dir),
        Page(
            R"J(      var events = [{"name":"Smith; Jones","date":"2025-03-17","color":"","url":"","id":1,)J"
            R"J("type":"event"},{"name":"C:\\temp\\","date":"2025-03-18 10:00","color":"#123456",)J"
            R"J("url":"./a.html","id":2,"type":"event"},{"name":"Standup",)J"
            R"J("date":["2025-03-19 10:00","2025-03-19 11:30"],"color":"","url":"","id":3,"type":"event"}];)J"
            "\r\n"));
}

TEST(CsvFeed, StoredSeparatorOfSeveralBytesReadsWithTheDefault)
{
    const ScratchFolder dir;
    const std::string path = WriteIn(dir, "events.csv", "Party;2025-03-05\n");
    for (const char16_t* separator : {u"§", u"é", u"😀"})
    {
        CMarvaneExtension e;
        e.m_strSeparator = separator;
        EXPECT_EQ(
            RunFeed(Source(e, kSourceCsvOnline, path), dir),
            Page(R"J(      var events = [{"name":"Party","date":"2025-03-05","color":"","url":"","id":1,)J"
                 R"J("type":"event"}];)J"
                 "\r\n"))
            << CString(separator).ToUtf8();
    }
}

TEST(JsonFeed, IsDecodedAndEncodedAgain)
{
    const ScratchFolder dir;
    const struct
    {
        const char* name;
        std::string file;
        std::string events;
    } cases[] = {
        {"array",
         R"J([{"id":1,"name":"</script><script>alert(1)</script>","date":["2025-03-12","2025-03-13"],)J"
         R"J("url":"javascript:alert(2)","type":"event"},{"id":2,"name":"A & B","url":"https://x.org/a"},{}])J",
         R"J([{"id":1,"name":"\u003C/script\u003E\u003Cscript\u003Ealert(1)\u003C/script\u003E",)J"
         R"J("date":["2025-03-12","2025-03-13"],"url":"","type":"event"},)J"
         R"J({"id":2,"name":"A \u0026 B","url":"https://x.org/a"},{}])J"},
        // Arrays and objects where the widget reads texts: no link can hide in them.
        {"values that are not texts",
         R"J([{"id":1,"name":["x"],"date":"2025-03-12","url":["javascript:alert(1)"],"color":{"a":1}},)J"
         R"J({"id":[2],"date":["2025-03-12",5],"url":[["javascript:alert(1)"]],"type":null},)J"
         R"J({"id":"3","date":["2025-03-12","2025-03-13","x"],"extra":[1,{"u":"v"}]},7,"x",null])J",
         R"J([{"id":1,"name":"","date":"2025-03-12","url":"","color":""},)J"
         R"J({"id":"","date":"","url":"","type":""},)J"
         R"J({"id":"3","date":"","extra":[1,{"u":"v"}]},7,"x",null])J"},
        // A series's rule and excluded dates pass as they are, texts kept inside the script element.
        {"a series",
         R"J([{"id":1,"name":"Training","date":"2027-01-05 18:00","rrule":"FREQ=WEEKLY;BYDAY=TU,TH",)J"
         R"J("exdate":["2027-04-06","2027-04-08"]},{"id":2,"date":"2027-01-02","rrule":"</script>","exdate":[]}])J",
         R"J([{"id":1,"name":"Training","date":"2027-01-05 18:00","rrule":"FREQ=WEEKLY;BYDAY=TU,TH",)J"
         R"J("exdate":["2027-04-06","2027-04-08"]},{"id":2,"date":"2027-01-02","rrule":"\u003C/script\u003E",)J"
         R"J("exdate":[]}])J"},
        // In the page's literal "__proto__" would set the event's prototype and its link.
        {"prototype key", R"J([{"id":1,"__proto__":{"url":"javascript:alert(1)"},"date":"2025-03-12"}])J",
         R"J([{"id":1,"date":"2025-03-12"}])J"},
        {"byte-order mark and a byte that is not UTF-8", "\xEF\xBB\xBF[{\"id\":1,\"name\":\"Caf\xE9\"}]",
         R"J([{"id":1,"name":"Caf\ufffd"}])J"},
        // JSON cannot hold an infinite number: an event's name gets none, another key stops the list.
        {"number too large in a name", R"J([{"id":1,"name":1e400}])J", R"J([{"id":1,"name":""}])J"},
        // An event that cannot be read is left out alone, and told in the console.
        {"number too large elsewhere", R"J([{"id":1,"name":"x","size":1e400},{"id":2}])J",
         R"J([{"id":2}];)J"
         "\r\n" +
             Console("JSON FILE ERROR")},
        {"object", R"J({"id":1,"name":"x"})J", "[];\r\n" + Console("JSON FILE ERROR")},
        {"not JSON", "</script><script>alert(1)</script>", "[];\r\n" + Console("JSON FILE ERROR")},
        {"empty", "", "[];\r\n" + Console("JSON FILE ERROR")},
    };
    for (const auto& c : cases)
    {
        CMarvaneExtension e;
        const std::string events = c.events.find('\n') == std::string::npos ? c.events + ";\r\n" : c.events;
        EXPECT_EQ(RunFeed(Source(e, kSourceJson, WriteIn(dir, "events.json", c.file)), dir),
                  Page("   var events = " + events))
            << c.name;
    }
    for (const std::string& url : {dir / "missing.json", std::string()})
    {
        CMarvaneExtension e;
        EXPECT_EQ(RunFeed(Source(e, kSourceJson, url), dir),
                  Page("   var events = [];\r\n" + Console("JSON FILE ERROR")))
            << url;
    }
    EXPECT_NE(TakeLog(dir).find("missing.json): Failed to open stream: No such file or directory"),
              std::string::npos);
}

TEST(JsonFeed, AnEventPhpCannotDecodeIsLeftOutAlone)
{
    const ScratchFolder dir;
    // Half a surrogate pair, and a key that starts with a null character, each made PHP give up
    // the whole file; brackets, commas, quotes and backslashes inside texts are no structure.
    const std::string file = R"J([{"name":"First","date":"2025-03-12"},)J"
                             R"J({"name":"Half \ud800 pair","date":"2025-03-12"},)J"
                             R"J( {"\u0000key":1,"name":"Null key"} ,)J"
                             R"J({"name":"Odd ],}{[\" \\\" \\","date":["2025-03-12","2025-03-13"]},)J"
                             R"J("text", 7, null, [1, [2, {"a": [3]}]],)J"
                             R"J({"name":"Pair \ud83d\ude00","nested":{"x":[{"y":"]"}]}}])J";
    CMarvaneExtension e;
    EXPECT_EQ(Events(Source(e, kSourceJson, WriteIn(dir, "events.json", file)), dir),
              "page whole\n7\nFirst\nOdd ],}{[\" \\\" \\\n\"text\"\n7\nnull\n[1,[2,{\"a\":[3]}]]\nPair 😀\n");
    const std::string log = TakeLog(dir);
    EXPECT_NE(
        log.find("Kalo Calendar: 2 events of the JSON file are left out, the first as Single unpaired UTF-16 "
                 "surrogate in unicode escape"),
        std::string::npos)
        << log;
    EXPECT_NE(RunFeed(e, dir).find(Console("JSON FILE ERROR")), std::string::npos);
}

// Feeds larger than a page takes, under PHP's usual memory limit: the page comes out whole, with
// the events read up to the cap and the reason in the log.
constexpr const char* kMemoryLimit = "-d memory_limit=128M";
constexpr size_t kMaxBytes = 4194304;

/// Publishes `file` from the source under PHP's usual memory limit and expects the page whole
/// with its first `complete` events (the last named `last`...), and the reason in the log.
void ExpectFirstEvents(int source, const std::string& file, size_t complete, const std::string& last)
{
    const ScratchFolder dir;
    CMarvaneExtension e;
    const std::string events = Events(Source(e, source, WriteIn(dir, "events", file)), dir, kMemoryLimit);
    EXPECT_EQ(events.substr(0, events.find("\nEvent 0")), "page whole\n" + std::to_string(complete))
        << events.substr(0, 300);
    EXPECT_NE(events.find("\n" + last), std::string::npos);
    EXPECT_NE(TakeLog(dir).find("the events file is larger than 4194304 bytes"), std::string::npos);
    EXPECT_NE(RunFeed(e, dir, kMemoryLimit).find(Console("EVENTS FILE TOO LARGE") + kAfter),
              std::string::npos);
}

TEST(LargeFeeds, JsonFileIsReadUpToTheCap)
{
    std::string file = "[";
    size_t complete = 0; // the events whose comma lies within the bytes read
    for (int i = 0; i < 160000; ++i)
    {
        const std::string n = std::to_string(i);
        file += R"J({"id":)J" + n + R"J(,"name":"Event )J" + n +
                R"J(","date":["2025-03-12 10:30","2025-03-12 12:30"],"color":"#3788d8",)J"
                R"J("url":"https://example.com/e/)J" +
                n + R"J(","type":"event"})J";
        if (file.size() < kMaxBytes)
            complete = static_cast<size_t>(i) + 1;
        file += i + 1 < 160000 ? "," : "]";
    }
    ASSERT_GT(file.size(), 5 * kMaxBytes);
    ExpectFirstEvents(kSourceJson, file, complete, "Event " + std::to_string(complete - 1) + "\n");
}

TEST(LargeFeeds, CsvFileIsReadUpToTheCapInWholeRows)
{
    std::string file;
    size_t complete = 0;
    for (int i = 0; file.size() < 50 * 1000 * 1000; ++i)
    {
        file += "Event " + std::to_string(i) +
                " with a name long enough for the size of a real row;2025-03-12;10:30;"
                "2025-03-12;12:30;#3788d8;https://example.com/events/" +
                std::to_string(i) + "\r\n";
        if (file.size() <= kMaxBytes)
            complete = static_cast<size_t>(i) + 1;
    }
    ASSERT_LT(complete, 50000U);
    ExpectFirstEvents(kSourceCsvOnline, file, complete, "Event " + std::to_string(complete - 1) + " with");
}

class MySqlFeed : public testing::Test
{
protected:
    MySqlFeed()
    {
        e.m_nDataSource = kSourceMySql;
        e.m_strMySQLServer = u"localhost";
        e.m_strMySQLUsername = u"kalo";
        e.m_strMySQLPassword = u"p'w\"d$x\\y";
        e.m_strMySQLDatabase = u"kalo";
        e.m_strMySQLTable = u"events";
    }
    std::string Run() { return RunFeed(e, dir, "-d mysqli.default_socket=" + ShellQuote(MariaDbSocket())); }

    ScratchFolder dir;
    CMarvaneExtension e;
};

TEST_F(MySqlFeed, FourByteCharactersAndAnEndTimeWithoutEndDate)
{
    e.m_strMySQLTable = u"extra";
    EXPECT_EQ(
        Run(),
        Page(R"J(      var events = [{"id":1,"name":"Birthday \ud83d\ude00",)J"
             R"J("date":["2025-03-20 10:00:00","2025-03-20 11:30:00"],"color":"","url":"","type":"event"}];)J"
             "\r\n"));
}

const std::string kParty =
    R"J({"id":1,"name":"Party","date":"2025-03-05","color":"","url":"","type":"event"})J";
const std::string kMeeting =
    R"J({"id":2,"name":"Meeting","date":["2025-03-12 10:30:00","2025-03-12 12:30:00"],)J"
    R"J("color":"#FF0000","url":"https://example.com/meeting","type":"event"})J";

TEST_F(MySqlFeed, ReadsEveryRow)
{
    EXPECT_EQ(Run(),
              Page("      var events = [" + kParty + "," + kMeeting +
                   R"J(,{"id":3,"name":"Caf\u00e9 M\u00fcller \u2013 Lesung","date":"2025-03-14 19:00:00",)J"
                   R"J("color":"#00AA00","url":"./readings.html","type":"event"},)J"
                   R"J({"id":4,"name":"O\u0027Brien\u0027s \u0022night\u0022 \u0026 more",)J"
                   R"J("date":"2025-03-16 20:00:00","color":"","url":"","type":"event"},)J"
                   R"J({"id":5,"name":"\u003C/script\u003E\u003Cscript\u003Edocument.title=)J"
                   R"J(\u0022owned\u0022\u003C/script\u003E","date":["2025-03-17","2025-03-18"],)J"
                   R"J("color":"","url":"","type":"event"}];)J"
                   "\r\n"));
}

TEST_F(MySqlFeed, FilterIsTheDesignersSql)
{
    e.m_strMySQLFilter = u"published = 1 AND name <> \"$x\" AND id < 3";
    EXPECT_EQ(Run(), Page("      var events = [" + kParty + "," + kMeeting + "];\r\n"));
}

TEST_F(MySqlFeed, TableNameWithAGraveAccent)
{
    e.m_strMySQLTable = u"odd`name";
    EXPECT_EQ(Run(),
              Page(R"J(      var events = [{"id":1,"name":"Odd","date":"2025-04-01","color":"#123456",)J"
                   R"J("url":"mailto:odd@example.com","type":"event"}];)J"
                   "\r\n"));
}

TEST_F(MySqlFeed, FailedQueryIsToldInTheConsoleAndLogged)
{
    // The server's text names the database's tables: only the web server's log gets it.
    e.m_strMySQLTable = u"missing";
    EXPECT_EQ(Run(), Page("      var events = [];\r\n"
                          "      console.error(\"SQL QUERY ERROR\");\r\n"));
    EXPECT_NE(TakeLog(dir).find("SQL QUERY ERROR: Table 'kalo.missing' doesn't exist\n"), std::string::npos);
    e.m_strMySQLTable = u"events";
    EXPECT_EQ(Run().find("console.error"), std::string::npos);
    EXPECT_EQ(TakeLog(dir), "");
}

TEST_F(MySqlFeed, RefusedConnectionIsOneLineInTheConsoleAndLoggedWithoutThePassword)
{
    e.m_strMySQLPassword = u"wrong-secret";
    const std::string page = Run();
    EXPECT_EQ(page, Page("      var events = [];\r\n" + Console("SQL CONNECTION ERROR")));
    std::string log = TakeLog(dir);
    EXPECT_NE(log.find("SQL CONNECTION ERROR: Access denied for user 'kalo'@'localhost'"), std::string::npos)
        << log;
    EXPECT_EQ(log.find("wrong-secret"), std::string::npos) << log;
    e.m_strMySQLUsername = u"nobody";
    e.m_strMySQLServer = u"127.0.0.1:1";
    EXPECT_EQ(Run(), Page("      var events = [];\r\n" + Console("SQL CONNECTION ERROR")));
    log = TakeLog(dir);
    EXPECT_NE(log.find("SQL CONNECTION ERROR: "), std::string::npos) << log;
    EXPECT_EQ(log.find("wrong-secret"), std::string::npos) << log;
}

TEST_F(MySqlFeed, ServerThatDoesNotAnswerHoldsThePageForItsTimeoutOnly)
{
    // A listening socket that never answers: the connection is made, the server's greeting never comes.
    const int silent = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(bind(silent, reinterpret_cast<sockaddr*>(&address), length), 0);
    ASSERT_EQ(listen(silent, 4), 0);
    ASSERT_EQ(getsockname(silent, reinterpret_cast<sockaddr*>(&address), &length), 0);
    e.m_strMySQLServer = CString::FromUtf8("127.0.0.1:" + std::to_string(ntohs(address.sin_port)));
    const std::string page = Run();
    close(silent);
    EXPECT_EQ(page, Page("      var events = [];\r\n" + Console("SQL CONNECTION ERROR")));
    EXPECT_NE(TakeLog(dir).find("Kalo Calendar: SQL CONNECTION ERROR: "), std::string::npos);
}

TEST_F(MySqlFeed, TableOfMoreRowsThanAPageTakesGivesTheFirstOnes)
{
    e.m_strMySQLTable = u"many";
    e.m_strMySQLFilter = u"id > 0 ORDER BY id";
    const std::string events = Events(
        e, dir, std::string(kMemoryLimit) + " -d mysqli.default_socket=" + ShellQuote(MariaDbSocket()));
    EXPECT_EQ(events.substr(0, events.find("\nEvent 1\n")), "page whole\n50000") << events.substr(0, 300);
    EXPECT_EQ(events.substr(events.size() - 13), "\nEvent 50000\n");
    EXPECT_NE(TakeLog(dir).find("the source holds more than 50000 events"), std::string::npos);
}

TEST(PhpLiterals, HoldExactlyTheValue)
{
    const ScratchFolder dir;
    // Values that end a literal, escape its quote, or interpolate a variable when unescaped.
    const char16_t* values[] = {
        u"plain",         u"it's",  u"back\\", u"\\'", u"$HOME {$x} \"q\"", u"?> <?php x(); ?>",
        u"line\r\nbreak", u"é – ü", u"$ID$ID$"};
    for (const char16_t* value : values)
    {
        CString script(u"<?php echo '");
        AppendPhpString(script, value);
        script += u"', \"|\", \"";
        AppendPhpDoubleQuotedString(script, value);
        script += u"\";";
        EXPECT_EQ(script.Find(u"$ID$"), -1);
        const std::string path = WriteIn(dir, "literal.php", script.ToUtf8());
        const std::string expected = CString(value).ToUtf8();
        EXPECT_EQ(RunCommand("php " + ShellQuote(path)), expected + "|" + expected) << expected;
    }
}
} // namespace
