// kalo-host publish, run as a user runs it: the page and the site's files, written whole or not
// at all, with the warnings about the calendars' data sources.
#include "tests/support/host-cli.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>

namespace
{
// A pid that ran and ended: its temporaries are stale.
pid_t EndedProcess()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    return child;
}
} // namespace

TEST_F(HostCliTest, PublishWritesAPageForEveryCalendar)
{
    const std::string p = dir / "p.kalo";
    MakeProject(p);
    ASSERT_EQ(RunHost({"add", p}).status, 0);
    ASSERT_EQ(RunHost({"set", p, "--calendar", "2", "m_nDisplayMode=0", "m_rect=0,0,640,480"}).status, 0);
    const std::string out = dir / "site";
    const HostRun run = RunHost({"publish", p, out});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.out.starts_with("Published 2 calendars to " + out + "/index.html\n")) << run.out;
    const std::string page = ReadBytes(out + "/index.html");
    EXPECT_TRUE(page.starts_with("<!DOCTYPE html>\r\n<html lang=\"en\">\r\n<head>\r\n")) << page;
    EXPECT_NE(page.find("<div id=\"KaloCalendar1_container\">\r\n"), std::string::npos);
    EXPECT_NE(page.find("#KaloCalendar2_container\r\n{\r\n   width: 640px;\r\n"), std::string::npos) << page;
    EXPECT_NE(page.find("<script type=\"text/javascript\">\r\n$(document).ready(function()\r\n{\r\n"),
              std::string::npos);
    EXPECT_TRUE(page.ends_with("});\r\n</script>\r\n</body>\r\n</html>\r\n"));
    EXPECT_EQ(page.find("$ID$"), std::string::npos);
    // jQuery before the widget, the shared head lines once, each calendar's own texts.
    const size_t jquery =
        page.find("<script type=\"text/javascript\" src=\"jquery-1.12.4.min.js\"></script>\r\n");
    const size_t widget =
        page.find("<script type=\"text/javascript\" src=\"kalo-calendar.min.js\"></script>\r\n");
    EXPECT_LT(jquery, widget);
    EXPECT_EQ(page.find("kalo-calendar.min.js", page.find('\n', widget)), std::string::npos);
    for (const std::string element : {"KaloCalendar1", "KaloCalendar2"})
    {
        EXPECT_NE(page.find("<div id=\"" + element + "\"></div>\r\n"), std::string::npos) << element;
        EXPECT_NE(page.find("#" + element + "\r\n{\r\n   border: 1px solid #EBEBEB;"), std::string::npos)
            << element;
        EXPECT_NE(page.find("   $('#" + element + "').kaloCalendar({\r\n"), std::string::npos) << element;
    }
    EXPECT_EQ(ReadBytes(out + "/jquery-1.12.4.min.js"),
              ReadBytes(KALO_SOURCE_DIR "/node_modules/jquery/dist/jquery.min.js"));

    // An online source needs the server: the page becomes index.php and replaces index.html.
    ASSERT_EQ(RunHost({"set", p, "--calendar", "2", "m_nDataSource=4", "m_strURL=https://example.com/e.json"})
                  .status,
              0);
    const HostRun php = RunHost({"publish", p, out});
    ASSERT_EQ(php.status, 0) << php.err;
    EXPECT_NE(php.out.find("php -S 127.0.0.1:8000 -t " + out + "\n"), std::string::npos) << php.out;
    EXPECT_TRUE(std::filesystem::exists(out + "/index.php"));
    EXPECT_FALSE(std::filesystem::exists(out + "/index.html"));
}

TEST_F(HostCliTest, PublishPlacesSharedFilesFontsAndAssets)
{
    const std::string p = dir / "p.kalo";
    MakeProject(p);
    WriteBytes(dir / "events.csv", "Party;2024-05-01;;;;#FF0000;\n");
    ASSERT_EQ(RunHost({"set", p, "m_strFontFamily=Open Sans", "m_nDataSource=0",
                       "m_strFileName=" + (dir / "events.csv")})
                  .status,
              0);
    const std::string out = dir / "site";
    const HostRun run =
        RunHost({"publish", p, out, "--publish-folder", "JS|Assets/Scripts", "--publish-folder", "csv|data"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string page = ReadBytes(out + "/index.html");
    EXPECT_NE(
        page.find("<script type=\"text/javascript\" src=\"assets/scripts/jquery-1.12.4.min.js\"></script>"),
        std::string::npos)
        << page;
    EXPECT_TRUE(std::filesystem::exists(out + "/assets/scripts/jquery-1.12.4.min.js"));
    // The widget's files go where the head includes point (CopyFiles), beside jQuery.
    EXPECT_TRUE(std::filesystem::exists(out + "/assets/scripts/kalo-calendar.min.js"));
    EXPECT_TRUE(std::filesystem::exists(out + "/kalo-calendar.min.css"));
    EXPECT_NE(
        page.find("<link href=\"https://fonts.googleapis.com/css?family=Open+Sans\" rel=\"stylesheet\""),
        std::string::npos);
    EXPECT_EQ(ReadBytes(out + "/data/events.csv"), ReadBytes(dir / "events.csv"));

    // Without the jQuery file there is no page to publish.
    const HostRun missing = RunHost({"publish", p, dir / "other", "--jquery", dir / "none.js"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_TRUE(missing.err.starts_with("kalo-host publish: jQuery is not at " + (dir / "none.js")))
        << missing.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "other/index.html"));
}

// Publishes into one folder at the same time take turns: each round ends with one whole page,
// whichever came last. Without the folder lock the two remove each other's page within a few
// rounds.
TEST(HostCliConcurrency, ConcurrentPublishesLeaveOneWholePage)
{
    const ScratchFolder dir;
    const std::string html = dir / "html.kalo";
    const std::string php = dir / "php.kalo";
    ASSERT_EQ(RunHost({"new", html}).status, 0);
    ASSERT_EQ(RunHost({"new", php}).status, 0);
    ASSERT_EQ(RunHost({"set", php, "m_nDataSource=4", "m_strURL=https://example.com/e.json"}).status, 0);
    const std::string out = dir / "site";
    for (int round = 0; round < 40; ++round)
    {
        const std::vector<HostRun> runs = RunHostsTogether({{"publish", html, out}, {"publish", php, out}});
        for (const HostRun& run : runs)
            ASSERT_EQ(run.status, 0) << run.err;
        const bool hasHtml = std::filesystem::exists(out + "/index.html");
        const bool hasPhp = std::filesystem::exists(out + "/index.php");
        ASSERT_NE(hasHtml, hasPhp) << "round " << round << ": index.html " << hasHtml << ", index.php "
                                   << hasPhp;
        EXPECT_TRUE(ReadBytes(out + (hasHtml ? "/index.html" : "/index.php")).ends_with("</html>\r\n"));
    }
    size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(out))
        entries += entry.is_regular_file() ? 1U : 0U;
    EXPECT_EQ(entries, 4u); // the page, jQuery and the widget's two files; no temporary left

    // Both make the same new folder: neither takes the other's folder for a file in the way.
    for (int round = 0; round < 40; ++round)
    {
        const std::string fresh = dir / ("new-" + std::to_string(round) + "/site");
        for (const HostRun& run : RunHostsTogether({{"publish", html, fresh}, {"publish", html, fresh}}))
            ASSERT_EQ(run.status, 0) << "round " << round << ": " << run.err;
    }
}

// Everything of a publish or nothing: the designer's own pages stay, a page that cannot be
// written or a widget file the module did not write leaves the site as it was.
TEST_F(HostCliTest, PublishWritesEverythingOrNothing)
{
    namespace fs = std::filesystem;
    const std::string p = dir / "p.kalo";
    MakeProject(p);
    const std::string site = dir / "site";
    fs::create_directories(site);
    WriteBytes(site + "/index.php", "<?php echo 'mine'; ?>");
    // Left by a killed run, and one of a run still going (this test's own number).
    const std::string stale = site + "/.kalo-tmp-" + std::to_string(EndedProcess()) + "-1-index.html";
    const std::string live = site + "/.kalo-tmp-" + std::to_string(getpid()) + "-1-index.html";
    WriteBytes(stale, "partial");
    WriteBytes(live, "partial");
    const HostRun run = RunHost({"publish", p, site});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadBytes(site + "/index.php"), "<?php echo 'mine'; ?>");
    EXPECT_EQ(run.err,
              "kalo-host publish: warning: " + site +
                  "/index.php was not written by kalo-host and stays; a web server may show it instead of "
                  "index.html\n");
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(live));

    // The page's name is taken by a folder: nothing of this publish is left.
    const std::string blocked = dir / "blocked";
    fs::create_directories(blocked + "/index.html");
    const HostRun page = RunHost({"publish", p, blocked});
    EXPECT_EQ(page.status, 2);
    EXPECT_EQ(page.err, "kalo-host publish: cannot write " + blocked +
                            "/index.html: Is a directory; nothing was published\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(blocked), fs::directory_iterator()), 1);

    // The module cannot write its stylesheet (its folder's name is taken by its script): no site.
    const HostRun widget =
        RunHost({"publish", p, dir / "fresh", "--publish-folder", "css|kalo-calendar.min.js"});
    EXPECT_EQ(widget.status, 2);
    EXPECT_EQ(widget.err,
              "kalo-host publish: the module did not write kalo-calendar.min.js/kalo-calendar.min.css (Not "
              "a directory); nothing was published\n");
    EXPECT_FALSE(fs::exists(dir / "fresh"));

    // No jQuery: no folder either.
    EXPECT_EQ(RunHost({"publish", p, dir / "nojq", "--jquery", dir / "none.js"}).status, 2);
    EXPECT_FALSE(fs::exists(dir / "nojq"));
}

// Data-source problems that leave a calendar without events are warnings, prefixed, one line
// each; --strict makes them an error and publishes nothing.
TEST_F(HostCliTest, PublishWarnsAboutDataSources)
{
    const std::string p = dir / "p.kalo";
    std::filesystem::copy_file(KALO_SOURCE_DIR "/tests/data/access/notadb.mdb", dir / "notadb.mdb");
    const std::string warning = "kalo-host publish: warning: calendar 1: ";
    const std::string rest = "; the calendar shows no events from its data source\n";
    struct Case
    {
        std::vector<std::string> settings;
        std::string err; // exactly, or empty for "every line a warning, one naming the file"
    };
    const std::vector<Case> cases = {
        {{"m_nDataSource=0"}, warning + "m_strFileName is empty" + rest},
        {{"m_nDataSource=0", "m_strFileName=missing.csv"},
         warning + "the CSV file " + (dir / "missing.csv") + " cannot be read: No such file or directory" +
             rest},
        {{"m_nDataSource=3"},
         warning + "m_strFileName is empty" + rest + warning + "m_strTable is empty" + rest},
        {{"m_nDataSource=3", "m_strFileName=notadb.mdb", "m_strTable=Events"}, ""},
        {{"m_nDataSource=1"}, warning + "m_strURL is empty" + rest},
        {{"m_nDataSource=4"}, warning + "m_strURL is empty" + rest},
        {{"m_nDataSource=2"},
         warning + "m_strMySQLServer is empty" + rest + warning + "m_strMySQLTable is empty" + rest},
    };
    for (const Case& c : cases)
    {
        ASSERT_EQ(RunHost({"new", p, "--force"}).status, 0);
        std::vector<std::string> set{"set", p};
        set.insert(set.end(), c.settings.begin(), c.settings.end());
        ASSERT_EQ(RunHost(set).status, 0);
        const HostRun run = RunHost({"publish", p, dir / "site"});
        EXPECT_EQ(run.status, 0) << c.settings[0] << run.err;
        if (!c.err.empty())
            EXPECT_EQ(run.err, c.err);
        else
        {
            EXPECT_NE(run.err.find(dir / "notadb.mdb"), std::string::npos) << run.err;
            for (size_t start = 0; start < run.err.size(); start = run.err.find('\n', start) + 1)
                EXPECT_EQ(run.err.substr(start, warning.size()), warning) << run.err;
        }
        const HostRun strict = RunHost({"publish", p, dir / "strict", "--strict"});
        EXPECT_EQ(strict.status, 2);
        EXPECT_TRUE(strict.err.starts_with(c.err.empty() ? warning : c.err)) << strict.err;
        EXPECT_TRUE(strict.err.ends_with(" (--strict); nothing was published\n")) << strict.err;
        EXPECT_FALSE(std::filesystem::exists(dir / "strict"));
    }

    // `output script` reads a local source too: the driver's lines are its warnings.
    ASSERT_EQ(RunHost({"set", p, "m_nDataSource=3", "m_strFileName=notadb.mdb", "m_strTable=Events"}).status,
              0);
    const HostRun output = RunHost({"output", p, "script"});
    EXPECT_EQ(output.status, 0);
    EXPECT_TRUE(output.out.starts_with("   var events = [\r\n   ];\r\n")) << output.out;
    ASSERT_FALSE(output.err.empty());
    for (size_t start = 0; start < output.err.size(); start = output.err.find('\n', start) + 1)
        EXPECT_TRUE(output.err.substr(start).starts_with("kalo-host output: warning: ")) << output.err;

    // A relative file name is read from the project's folder, wherever kalo-host runs.
    ASSERT_EQ(RunHost({"new", p, "--force"}).status, 0);
    WriteBytes(dir / "events.csv", "Party;2024-05-01;;;;#FF0000;\n");
    ASSERT_EQ(RunHost({"set", p, "m_nDataSource=0", "m_strFileName=events.csv"}).status, 0);
    const ScratchFolder elsewhere;
    const HostRun run = RunHost({"publish", p, dir / "site"}, elsewhere.path().string());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_NE(ReadBytes(dir / "site/index.html").find("name: 'Party'"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(dir / "site/events.csv"));
    EXPECT_TRUE(Show(p).ends_with(
        "# m_strFileName is read from the project's folder: " + (dir / "events.csv") + "\n"));
}

// Each line of a local CSV file that gives no event is a warning with its line number and
// reason, the first ten of them, then a count; --strict makes them an error.
TEST_F(HostCliTest, PublishWarnsAboutCsvLinesThatGiveNoEvent)
{
    const std::string p = dir / "p.kalo";
    const std::string csv = dir / "events.csv";
    const std::string warning = "kalo-host publish: warning: calendar 1: " + csv + " line ";
    const std::string unshown = ": the calendar does not show it\n";
    std::string many;
    for (int i = 0; i < 25; ++i)
        many += "Party," + std::to_string(i) + ",2027-01-05\n";
    const auto utf16be = [](std::string_view ascii)
    {
        std::string bytes = "\xFE\xFF";
        for (const char c : ascii)
            bytes += std::string{'\0', c};
        return bytes;
    };
    struct Case
    {
        const char* name;
        std::string file;
        std::string err;
    };
    const std::vector<Case> cases = {
        {"dates that are no dates, after a blank line",
         "Good;2027-01-05\n\nDot;05.01.2027\nFebruary;2027-02-30;10:00\n;;\nLeap;2028-02-29\n",
         warning + "3: '05.01.2027' is not a date YYYY-MM-DD" + unshown + warning +
             "4: '2027-02-30' is not a date YYYY-MM-DD" + unshown + warning + "5: no start date" + unshown},
        {"carriage returns alone", "Good;2027-01-05\rBad;2027-13-01\r",
         warning + "2: '2027-13-01' is not a date YYYY-MM-DD" + unshown},
        {"UTF-16 big-endian", utf16be("Good;2027-01-05\nX\n"),
         warning + "2: it holds no ';', the separator" + unshown},
    };
    ASSERT_EQ(RunHost({"new", p}).status, 0);
    ASSERT_EQ(RunHost({"set", p, "m_nDataSource=0", "m_strFileName=" + csv}).status, 0);
    for (const Case& c : cases)
    {
        WriteBytes(csv, c.file);
        const HostRun run = RunHost({"publish", p, dir / "site"});
        EXPECT_EQ(run.status, 0) << c.name;
        EXPECT_EQ(run.err, c.err) << c.name;
        const HostRun strict = RunHost({"publish", p, dir / "strict", "--strict"});
        EXPECT_EQ(strict.status, 2) << c.name;
        EXPECT_TRUE(strict.err.starts_with(c.err)) << strict.err;
        EXPECT_FALSE(std::filesystem::exists(dir / "strict"));
    }
    // A file with the wrong separator: every line, ten named and the others counted.
    WriteBytes(csv, many);
    const HostRun run = RunHost({"publish", p, dir / "site", "--strict"});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.starts_with(warning + "1: it holds no ';', the separator" + unshown)) << run.err;
    EXPECT_NE(run.err.find(warning + "10: it holds no ';', the separator" + unshown +
                           "kalo-host publish: warning: calendar 1: " + csv +
                           ": 15 more lines give no event (25 in all)\n"
                           "kalo-host publish: 11 warnings (--strict); nothing was published\n"),
              std::string::npos)
        << run.err;
    // A good file stays quiet.
    WriteBytes(csv, "Good;2027-01-05\r\nTimed;2027-01-06;25:99\r\n");
    EXPECT_EQ(RunHost({"publish", p, dir / "site", "--strict"}).err, "");
}
