// kalo-host publish, run as a user runs it: the page and the site's files, written whole or not
// at all, with the warnings about the calendars' data sources.
#include "tests/support/host-cli.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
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

std::vector<std::string> Prefixed(const std::string& first, const std::vector<std::string>& rest)
{
    std::vector<std::string> words{first};
    words.insert(words.end(), rest.begin(), rest.end());
    return words;
}

// A publish of the project `p` into the folder's "site" warns with exactly `err` and publishes;
// with --strict it fails with those warnings first and writes no "strict" folder.
void ExpectWarningsAndAStrictRefusal(const std::string& p, const ScratchFolder& dir, const std::string& err)
{
    const HostRun run = RunHost({"publish", p, dir / "site"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, err);
    const HostRun strict = RunHost({"publish", p, dir / "strict", "--strict"});
    EXPECT_EQ(strict.status, 2);
    EXPECT_TRUE(strict.err.starts_with(err)) << strict.err;
    EXPECT_TRUE(strict.err.ends_with(" (--strict); nothing was published\n")) << strict.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "strict"));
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

// A calendar with a repeating event, of its own or of its local file, loads the widget's recurrence
// script after the widget, and the site gets the file the module writes for it, byte for byte
// from the widget's build (until the module carries it, neither writes it); a project without
// repeats publishes neither.
TEST_F(HostCliTest, PublishAddsTheRecurrenceScriptOnlyForRepeatingEvents)
{
    const std::string p = dir / "p.kalo";
    MakeProject(p);
    WriteBytes(dir / "series.csv",
               "Party;2027-01-09\nTraining;2027-01-05;18:00;;20:00;;;FREQ=WEEKLY;BYDAY=TU\n");
    const std::string built = KALO_BINARY_DIR "/widget/kalo-calendar-recurrence.min.js";
    const std::string tag =
        "<script type=\"text/javascript\" src=\"scripts/kalo-calendar-recurrence.min.js\">"
        "</script>\r\n";
    const struct
    {
        const char* what;
        std::vector<std::string> settings;
        bool repeats;
    } cases[] = {
        {"plain", {"m_arrEvents[0]=Training|2027-01-05|18:00||20:00||"}, false},
        {"own", {"m_arrEvents[0]=Training|2027-01-05|18:00||20:00|||FREQ=WEEKLY;BYDAY=TU|"}, true},
        {"csv", {"m_nDataSource=0", "m_strSeparator=;", "m_strFileName=" + (dir / "series.csv")}, true},
    };
    for (const auto& c : cases)
    {
        std::vector<std::string> set{"set", p};
        set.insert(set.end(), c.settings.begin(), c.settings.end());
        ASSERT_EQ(RunHost(set).status, 0) << c.what;
        const std::string out = dir / c.what;
        const HostRun run = RunHost({"publish", p, out, "--publish-folder", "js|scripts"});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "") << c.what;
        const std::string page = ReadBytes(out + "/index.html");
        const size_t widget =
            page.find("<script type=\"text/javascript\" src=\"scripts/kalo-calendar.min.js\"></script>\r\n");
        ASSERT_NE(widget, std::string::npos);
        EXPECT_EQ(page.find(tag), c.repeats ? page.find('\n', widget) + 1 : std::string::npos) << c.what;
        const std::string published = out + "/scripts/kalo-calendar-recurrence.min.js";
        EXPECT_EQ(std::filesystem::exists(published), c.repeats && std::filesystem::exists(built)) << c.what;
        if (std::filesystem::exists(published))
        {
            EXPECT_EQ(ReadBytes(published), ReadBytes(built));
        }
    }
}

// A calendar in a language the widget's script has no texts of gets the widget's languages file
// beside the script, byte for byte from the widget's build, which the widget loads itself (the
// page does not name it); a calendar in a built-in language does not.
TEST_F(HostCliTest, PublishAddsTheLanguagesFileOnlyForOtherLanguages)
{
    const std::string p = dir / "p.kalo";
    MakeProject(p);
    const std::string built = KALO_BINARY_DIR "/widget/kalo-calendar-languages.min.js";
    for (const std::string language : {"de", "ja"})
    {
        ASSERT_EQ(RunHost({"set", p, "m_strLanguage=" + language}).status, 0);
        const std::string out = dir / language;
        const HostRun run = RunHost({"publish", p, out, "--publish-folder", "js|scripts"});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string published = out + "/scripts/kalo-calendar-languages.min.js";
        EXPECT_EQ(std::filesystem::exists(published), language == "ja" && std::filesystem::exists(built))
            << language;
        if (std::filesystem::exists(published))
        {
            EXPECT_EQ(ReadBytes(published), ReadBytes(built));
        }
        EXPECT_EQ(ReadBytes(out + "/index.html").find("kalo-calendar-languages"), std::string::npos);
    }
}

TEST_F(HostCliTest, PublishPlacesSharedFilesFontsAndAssets)
{
    const std::string p = dir / "p.kalo";
    MakeProject(p);
    WriteBytes(dir / "events.csv", "Party;2024-05-01;;;;#FF0000;\n");
    ASSERT_EQ(RunHost({"set", p, "m_strFontFamily=DejaVu Sans", "m_nDataSource=0",
                       "m_strFileName=" + (dir / "events.csv")})
                  .status,
              0);
    const std::string out = dir / "site";
    const HostRun run = RunHost({"publish", p, out, "--publish-folder", "JS|Assets/Scripts",
                                 "--publish-folder", "csv|data", "--publish-folder", "ttf|fonts"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string page = ReadBytes(out + "/index.html");
    EXPECT_NE(
        page.find("<script type=\"text/javascript\" src=\"assets/scripts/jquery-1.12.4.min.js\"></script>"),
        std::string::npos)
        << page;
    EXPECT_TRUE(std::filesystem::exists(out + "/assets/scripts/jquery-1.12.4.min.js"));
    // The widget's files go where the head includes point (CopyFiles), beside jQuery, and the add
    // script beside the widget's, where the widget loads it from.
    EXPECT_TRUE(std::filesystem::exists(out + "/assets/scripts/kalo-calendar.min.js"));
    EXPECT_TRUE(std::filesystem::exists(out + "/assets/scripts/kalo-calendar-add.min.js"));
    EXPECT_TRUE(std::filesystem::exists(out + "/kalo-calendar.min.css"));
    // The site serves the calendar's font itself, in the folder of its type; nothing is remote.
    EXPECT_NE(
        page.find(
            "<style type=\"text/css\">@font-face { font-family: 'DejaVu Sans'; src: "
            "url('fonts/dejavu-sans-400.ttf') format('truetype'); font-weight: 400; font-style: normal; }"),
        std::string::npos)
        << page;
    EXPECT_EQ(page.find("https://"), std::string::npos) << page;
    for (const auto& [name, source] : {std::pair{"dejavu-sans-400.ttf", "DejaVuSans.ttf"},
                                       {"dejavu-sans-400-italic.ttf", "DejaVuSans-Oblique.ttf"},
                                       {"dejavu-sans-700.ttf", "DejaVuSans-Bold.ttf"},
                                       {"dejavu-sans-700-italic.ttf", "DejaVuSans-BoldOblique.ttf"}})
        EXPECT_EQ(ReadBytes(out + "/fonts/" + name),
                  ReadBytes(std::string("/usr/share/fonts/truetype/dejavu/") + source))
            << name;
    EXPECT_EQ(ReadBytes(out + "/data/events.csv"), ReadBytes(dir / "events.csv"));

    // Without the jQuery file there is no page to publish.
    const HostRun missing = RunHost({"publish", p, dir / "other", "--jquery", dir / "none.js"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_TRUE(missing.err.starts_with("kalo-host publish: jQuery is not at " + (dir / "none.js")))
        << missing.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "other/index.html"));
}

// A family the site cannot carry is never linked from a font service unless the designer chose
// that: a generic family of its kind stands in for it, and the publish says so.
TEST_F(HostCliTest, PublishLinksAFontServiceOnlyWhenTheDesignerChoseIt)
{
    const std::string p = dir / "p.kalo";
    MakeProject(p);
    const std::string link = "<link href=\"https://fonts.googleapis.com/css?family=Open+Sans\" "
                             "rel=\"stylesheet\" type=\"text/css\">\r\n";
    const std::string tail =
        " To load it from Google Fonts instead, set the further setting fontlink=google.\n";
    const struct
    {
        std::vector<std::string> settings;
        std::string family; // the stylesheet's font-family
        std::string warning;
        bool linked;
    } cases[] = {
        {{"m_strFontFamily=Open Sans"},
         "'Open Sans', sans-serif",
         "kalo-host publish: warning: calendar 1: The page does not carry the font family 'Open Sans': it is "
         "not on this computer. Visitors who do not have it see sans-serif." +
             tail,
         false},
        {{"m_strFontFamily=Kalo Test Restricted"},
         "'Kalo Test Restricted', serif",
         "kalo-host publish: warning: calendar 1: The page does not carry the font family 'Kalo Test "
         "Restricted': its licence does not allow a web site to serve it. Visitors who do not have it see "
         "serif." +
             tail,
         false},
        {{"m_strFontFamily=Open Sans", "m_strReserved=fontlink=google"}, "'Open Sans'", "", true},
        {{"m_strFontFamily=Arial", "m_strReserved="}, "'Arial'", "", false},
    };
    for (const auto& c : cases)
    {
        ASSERT_EQ(RunHost(Prefixed("set", Prefixed(p, c.settings))).status, 0);
        const std::string out = dir / "site";
        const HostRun run = RunHost({"publish", p, out});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, c.warning);
        const std::string page = ReadBytes(out + "/index.html");
        EXPECT_NE(page.find("   font-family: " + c.family + ";\r\n"), std::string::npos) << page;
        EXPECT_EQ(page.find(link) != std::string::npos, c.linked) << page;
        EXPECT_EQ(page.find("@font-face"), std::string::npos) << page;
        EXPECT_EQ(
            std::distance(std::filesystem::directory_iterator(out), std::filesystem::directory_iterator()), 5)
            << "the page, jQuery and the widget's three files";
        if (!c.warning.empty())
        {
            const HostRun strict = RunHost({"publish", p, dir / "strict", "--strict"});
            EXPECT_EQ(strict.status, 2) << c.family;
            EXPECT_FALSE(std::filesystem::exists(dir / "strict/index.html")) << c.family;
        }
    }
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
    ASSERT_EQ(RunHost({"set", php, "m_nDataSource=1", "m_strURL=https://example.com/e.csv"}).status, 0);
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
    EXPECT_EQ(entries, 5u); // the page, jQuery and the widget's three files; no temporary left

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
        std::string err; // exactly
    };
    const std::vector<Case> cases = {
        {{"m_nDataSource=0"}, warning + "m_strFileName is empty" + rest},
        {{"m_nDataSource=0", "m_strFileName=missing.csv"},
         warning + "the CSV file " + (dir / "missing.csv") + " cannot be read: No such file or directory" +
             rest},
        {{"m_nDataSource=3"},
         warning + "m_strFileName is empty" + rest + warning + "m_strTable is empty" + rest},
        // A file that is there but no Access database: what it is, and the module's line.
        {{"m_nDataSource=3", "m_strFileName=notadb.mdb", "m_strTable=Events"},
         warning + (dir / "notadb.mdb") + " is not an Access database: it holds text\n" + warning + "\"" +
             (dir / "notadb.mdb") + "\" could not be opened as an Access database.\n"},
        {{"m_nDataSource=1"}, warning + "m_strURL is empty" + rest},
        {{"m_nDataSource=4"}, warning + "m_strURL is empty" + rest},
        {{"m_nDataSource=2"},
         warning + "m_strMySQLServer is empty" + rest + warning + "m_strMySQLTable is empty" + rest},
        {{"m_nDataSource=6"}, warning + "m_strURL is empty" + rest},
        {{"m_nDataSource=6", "m_strURL=ftp://example.com/club.ics"},
         warning + "m_strURL is no http://, https:// or webcal:// address" + rest},
        {{"m_nDataSource=7"}, warning + "m_strFileName is empty" + rest},
        {{"m_nDataSource=7", "m_strFileName=missing.ics"},
         warning + "the iCalendar file " + (dir / "missing.ics") +
             " cannot be read: No such file or directory" + rest},
    };
    for (const Case& c : cases)
    {
        ASSERT_EQ(RunHost({"new", p, "--force"}).status, 0);
        std::vector<std::string> set{"set", p};
        set.insert(set.end(), c.settings.begin(), c.settings.end());
        ASSERT_EQ(RunHost(set).status, 0);
        SCOPED_TRACE(c.settings[0]);
        ExpectWarningsAndAStrictRefusal(p, dir, c.err);
    }

    // `output script` reads a local source too, and `output header` for whether an event repeats:
    // the driver's lines are their warnings.
    ASSERT_EQ(RunHost({"set", p, "m_nDataSource=3", "m_strFileName=notadb.mdb", "m_strTable=Events"}).status,
              0);
    for (const auto& [kind, start] : {std::pair{"script", "   var events = [\r\n   ];\r\n"},
                                      std::pair{"header", "<link href=\"kalo-calendar.min.css\""}})
    {
        const HostRun output = RunHost({"output", p, kind});
        EXPECT_EQ(output.status, 0);
        EXPECT_TRUE(output.out.starts_with(start)) << output.out;
        ASSERT_FALSE(output.err.empty()) << kind;
        for (size_t at = 0; at < output.err.size(); at = output.err.find('\n', at) + 1)
            EXPECT_TRUE(output.err.substr(at).starts_with("kalo-host output: warning: ")) << output.err;
    }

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
        SCOPED_TRACE(c.name);
        ExpectWarningsAndAStrictRefusal(p, dir, c.err);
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

// A local iCalendar file is published as it is, beside the page that names it, and what the
// widget cannot show of it is told as libical reads it, event by event.
TEST_F(HostCliTest, PublishChecksTheLocalCalendarEventByEvent)
{
    const std::string p = dir / "p.kalo";
    const std::string ics = dir / "club.ics";
    const std::string warning = "kalo-host publish: warning: calendar 1: " + ics + " line ";
    const std::string unshown = ": the calendar does not show it\n";
    const auto event = [](const std::string& lines) {
        return "BEGIN:VEVENT\r\nUID:" + std::to_string(lines.size()) + "@club\r\n" + lines + "END:VEVENT\r\n";
    };
    const std::string head = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Club//EN\r\n";
    const std::string good = event("SUMMARY:Training\r\nDTSTART;TZID=Europe/Berlin:20270105T180000\r\n"
                                   "RRULE:FREQ=WEEKLY;BYDAY=TU\r\n"
                                   "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\n");
    struct Case
    {
        const char* name;
        std::string file;
        std::string err;
    };
    const std::vector<Case> cases = {
        {"an HTML page", "\n<!DOCTYPE html>\n<html>Sign in</html>\n",
         warning + "2: the file does not begin with BEGIN:VCALENDAR, so it is no iCalendar text" + unshown},
        {"empty", "", warning + "1: the file is empty, so it is no iCalendar text" + unshown},
        // Lines 4 and 11 begin the events; a folded SUMMARY is read whole.
        {"an event without DTSTART, a rule that is none",
         head + good + event("SUMMARY:Board\r\n meeting\r\n") +
             event("SUMMARY:Party\r\nDTSTART;VALUE=DATE:20270105\r\nRRULE:FREQ=SOMETIMES\r\n") +
             "END:VCALENDAR\r\n",
         warning + "14: the event 'Boardmeeting' has no DTSTART that libical reads" + unshown + warning +
             "19: the event 'Party' repeats by 'FREQ=SOMETIMES', which is no rule libical reads" + unshown},
        {"cut inside an event", head + good + "BEGIN:VEVENT\r\nSUMMARY:Cut",
         warning + "14: the event begun here is cut short at the end of the file" + unshown},
        {"cut after an event, lines ending in line feeds alone",
         "BEGIN:VCALENDAR\nBEGIN:VEVENT\nDTSTART:20270105\nEND:VEVENT\n",
         warning + "4: the file ends without END:VCALENDAR: it is cut short" + unshown},
    };
    ASSERT_EQ(RunHost({"new", p}).status, 0);
    ASSERT_EQ(RunHost({"set", p, "m_nDataSource=7", "m_strFileName=" + ics}).status, 0);
    for (const Case& c : cases)
    {
        WriteBytes(ics, c.file);
        SCOPED_TRACE(c.name);
        ExpectWarningsAndAStrictRefusal(p, dir, c.err);
        EXPECT_EQ(ReadBytes(dir / "site/kalo-calendar-events-1.ics"), c.file);
    }

    // A good file with a byte-order mark is quiet; the page names the copy in its folder and
    // includes the recurrence script, which reads the text.
    const std::string file = "\xEF\xBB\xBF" + head + good + good + "END:VCALENDAR\r\n";
    WriteBytes(ics, file);
    const HostRun run = RunHost({"publish", p, dir / "good", "--strict", "--publish-folder", "ics|calendars",
                                 "--publish-folder", "js|scripts"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(ReadBytes(dir / "good/calendars/kalo-calendar-events-1.ics"), file);
    const std::string page = ReadBytes(dir / "good/index.html");
    EXPECT_NE(
        page.find(
            "      icsUrl: 'calendars/kalo-calendar-events-1.ics',\r\n      calendarEvents: events\r\n"),
        std::string::npos);
    EXPECT_NE(
        page.find(
            "<script type=\"text/javascript\" src=\"scripts/kalo-calendar.min.js\"></script>\r\n"
            "<script type=\"text/javascript\" src=\"scripts/kalo-calendar-recurrence.min.js\"></script>\r\n"),
        std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(dir / "good/scripts/kalo-calendar-recurrence.min.js"));
}

// The online feed is read by a script beside the page, which alone holds its address.
TEST_F(HostCliTest, PublishGivesTheFeedToAScriptBesideThePage)
{
    const std::string p = dir / "p.kalo";
    const std::string address = "webcal://calendar.example.com/private-0123456789abcdef/basic.ics";
    MakeProject(p);
    ASSERT_EQ(RunHost({"add", p}).status, 0);
    ASSERT_EQ(RunHost({"set", p, "m_nDataSource=6", "m_strURL=" + address, "--calendar", "2"}).status, 0);
    const HostRun run = RunHost({"publish", p, dir / "site", "--strict", "--publish-folder", "php|feeds"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("must be served through PHP"), std::string::npos);
    const std::string page = ReadBytes(dir / "site/index.php");
    EXPECT_FALSE(std::filesystem::exists(dir / "site/index.html"));
    EXPECT_EQ(page.find("private-0123456789abcdef"), std::string::npos);
    EXPECT_EQ(page.find("icsUrl"), page.rfind("icsUrl")) << "the calendar of its own events has none";
    EXPECT_NE(page.find("      icsUrl: 'feeds/kalo-calendar-events-2.php',\r\n"), std::string::npos);
    const std::string script = ReadBytes(dir / "site/feeds/kalo-calendar-events-2.php");
    EXPECT_TRUE(script.starts_with("<?php\n$feed = '" + address + "';\n")) << script.substr(0, 200);
}

// The project and every file the publish reads stay as they are, whichever name in the site
// leads to them: the project itself, a symbolic or a hard link to it, a file it copies.
TEST_F(HostCliTest, PublishNeverWritesOverWhatItReads)
{
    namespace fs = std::filesystem;
    const std::string p = dir / "p.kalo";
    MakeProject(p);
    const std::string project = ReadBytes(p);
    const std::string site = dir / "site";
    const std::string jquery = ReadBytes(KALO_SOURCE_DIR "/node_modules/jquery/dist/jquery.min.js");
    struct Case
    {
        std::string name;                    // what is in the site
        std::function<void()> make;          // puts it there
        std::vector<std::string> args;       // after "publish"
        std::string err;                     // the whole of standard error
        std::function<void()> check = [] {}; // what must be as it was
    };
    const std::string reads = ", which this publish reads and never writes over; nothing was published\n";
    const std::vector<Case> cases = {
        {"a link named index.html",
         [&] { fs::create_symlink("../p.kalo", site + "/index.html"); },
         {p, site},
         "kalo-host publish: " + site + "/index.html is the project " + p + reads},
        {"a link named kalo-calendar.min.js",
         [&] { fs::create_symlink(p, site + "/kalo-calendar.min.js"); },
         {p, site},
         "kalo-host publish: " + site + "/kalo-calendar.min.js is the project " + p + reads},
        {"a hard link named index.html",
         [&] { fs::create_hard_link(p, site + "/index.html"); },
         {p, site},
         "kalo-host publish: " + site + "/index.html is the project " + p + reads},
        {"the project named index.html, --force",
         [&] { fs::copy_file(p, site + "/index.html"); },
         {site + "/index.html", site, "--force"},
         "kalo-host publish: " + site + "/index.html is the project " + site + "/index.html" + reads,
         [&] { EXPECT_EQ(ReadBytes(site + "/index.html"), project); }},
        {"the jQuery file it copies, named like the widget",
         [&] { WriteBytes(site + "/kalo-calendar.min.js", jquery); },
         {p, site, "--jquery", site + "/kalo-calendar.min.js", "--force"},
         "kalo-host publish: " + site + "/kalo-calendar.min.js is the file " + site +
             "/kalo-calendar.min.js" + reads,
         [&] { EXPECT_EQ(ReadBytes(site + "/kalo-calendar.min.js"), jquery); }},
    };
    for (const Case& c : cases)
    {
        fs::remove_all(site);
        fs::create_directories(site);
        c.make();
        const HostRun run = RunHost(Prefixed("publish", c.args));
        EXPECT_EQ(run.status, 2) << c.name;
        EXPECT_EQ(run.err, c.err) << c.name;
        EXPECT_EQ(ReadBytes(p), project) << c.name;
        c.check();
    }
}

// A page is replaced only when kalo-host wrote it (its generator mark), any other file only
// when it is the one the last publish left there, unchanged, or holds the bytes it would get;
// --force replaces the designer's own files too.
TEST_F(HostCliTest, PublishReplacesOnlyWhatItWrote)
{
    namespace fs = std::filesystem;
    const std::string p = dir / "p.kalo";
    MakeProject(p);
    WriteBytes(dir / "events.csv", "Party;2024-05-01;;;;#FF0000;\n");
    ASSERT_EQ(RunHost({"set", p, "m_nDataSource=0", "m_strFileName=events.csv"}).status, 0);
    const std::string site = dir / "site";
    fs::create_directories(site);
    const std::string stays = "; nothing was published (--force replaces ";
    WriteBytes(site + "/index.html", "<p>my own page</p>");
    WriteBytes(site + "/events.csv", "Mine;2024-06-01\n");
    // A site published before kalo-host kept its record: files of the same bytes are its own.
    fs::copy_file(KALO_SOURCE_DIR "/node_modules/jquery/dist/jquery.min.js", site + "/jquery-1.12.4.min.js");
    const HostRun mine = RunHost({"publish", p, site});
    EXPECT_EQ(mine.status, 2);
    EXPECT_EQ(mine.err, "kalo-host publish: " + site + "/events.csv and " + site +
                            "/index.html (a page without kalo-host's generator mark) were not written by "
                            "kalo-host and stay" +
                            stays + "them)\n");
    EXPECT_EQ(ReadBytes(site + "/index.html"), "<p>my own page</p>");
    EXPECT_EQ(ReadBytes(site + "/events.csv"), "Mine;2024-06-01\n");

    const HostRun forced = RunHost({"publish", p, site, "--force"});
    ASSERT_EQ(forced.status, 0) << forced.err;
    EXPECT_EQ(ReadBytes(site + "/events.csv"), ReadBytes(dir / "events.csv"));
    // Its own files it replaces, also when what it copies has changed.
    WriteBytes(dir / "events.csv", "Party;2024-05-02;;;;#FF0000;\n");
    const HostRun again = RunHost({"publish", p, site});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(ReadBytes(site + "/events.csv"), ReadBytes(dir / "events.csv"));
    // Not once they are changed in the site.
    WriteBytes(site + "/events.csv", "Edited;2024-07-01\n");
    WriteBytes(dir / "events.csv", "Party;2024-05-03;;;;#FF0000;\n");
    const HostRun edited = RunHost({"publish", p, site});
    EXPECT_EQ(edited.status, 2);
    EXPECT_EQ(edited.err, "kalo-host publish: " + site +
                              "/events.csv was not written by kalo-host and stays" + stays + "it)\n");
    EXPECT_EQ(ReadBytes(site + "/events.csv"), "Edited;2024-07-01\n");
    // Nothing of the record is served: it is beside the site.
    EXPECT_FALSE(fs::exists(site + "/.kalo-publish"));
    EXPECT_TRUE(fs::exists(dir / ".site.kalo-publish/last-publish"));
}

// A site folder that holds the project, or holds the folder that does, would serve the project
// with its MySQL password.
TEST_F(HostCliTest, PublishRefusesAFolderHoldingTheProject)
{
    namespace fs = std::filesystem;
    fs::create_directories(dir / "www/projects");
    const std::string p = dir / "www/projects/p.kalo";
    MakeProject(p);
    ASSERT_EQ(RunHost({"set", p, "m_strMySQLPassword=secret"}).status, 0);
    for (const std::string& site : {dir / "www/projects", dir / "www", dir / "www/projects/."})
    {
        const HostRun run = RunHost({"publish", p, site});
        EXPECT_EQ(run.status, 2) << site;
        EXPECT_EQ(run.err, "kalo-host publish: " + site + " holds the project " + p +
                               ": a web server would serve it with all its settings, the MySQL password "
                               "among them; publish into a folder of its own (--force publishes there all "
                               "the same)\n");
        EXPECT_FALSE(fs::exists(dir / "www/projects/index.html"));
        EXPECT_FALSE(fs::exists(dir / "www/index.html"));
    }
    // From the project's folder, by a relative name.
    const HostRun here = RunHost({"publish", "p.kalo", "."}, dir / "www/projects");
    EXPECT_EQ(here.status, 2);
    EXPECT_TRUE(here.err.starts_with("kalo-host publish: . holds the project p.kalo: ")) << here.err;
    // A folder beside it, or one inside the project's folder, holds no project.
    EXPECT_EQ(RunHost({"publish", p, dir / "www/site"}).status, 0);
    EXPECT_EQ(RunHost({"publish", p, dir / "www/projects/site"}).status, 0);
    const HostRun forced = RunHost({"publish", p, dir / "www", "--force"});
    EXPECT_EQ(forced.status, 0) << forced.err;
    EXPECT_TRUE(fs::exists(dir / "www/index.html"));
}

// A publish killed between putting its page in place and removing the page of the other kind
// leaves both pages; the next publish into the folder removes the old one first, even one that
// then publishes nothing. A publish killed
// while its files are written (here as it begins the page) leaves no temporary in the site: they
// wait beside it, where no web server serves them, and the next publish removes them.
TEST_F(HostCliTest, PublishKilledOnTheWayIsFinishedByTheNext)
{
    namespace fs = std::filesystem;
    const std::string html = dir / "html.kalo";
    const std::string php = dir / "php.kalo";
    MakeProject(html);
    MakeProject(php);
    ASSERT_EQ(RunHost({"set", php, "m_nDataSource=1", "m_strURL=e.csv"}).status, 0);
    const std::string unset = dir / "unset.kalo";
    MakeProject(unset);
    ASSERT_EQ(RunHost({"set", unset, "m_nDataSource=1"}).status, 0);
    const std::string site = dir / "site";
    const auto killedAt = [&](const std::string& calls, const std::string& path)
    {
        return RunHostUnder({"strace", "-f", "-qq", "-o", "/dev/null", "-P", path, "-e", "trace=" + calls,
                             "-e", "inject=" + calls + ":signal=SIGKILL"},
                            {"publish", php, site});
    };
    const auto served = [&]
    {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(site))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> widget{"jquery-1.12.4.min.js", "kalo-calendar-add.min.js",
                                          "kalo-calendar.min.css", "kalo-calendar.min.js"};
    ASSERT_EQ(RunHost({"publish", html, site}).status, 0);

    const HostRun removing = killedAt("unlink,unlinkat", site + "/index.html");
    EXPECT_EQ(removing.status, -1) << removing.err; // killed
    EXPECT_EQ(served(), (std::vector<std::string>{"index.html", "index.php", widget[0], widget[1], widget[2],
                                                  widget[3]}));
    EXPECT_EQ(RunHost({"publish", unset, site, "--strict"}).status, 2); // m_strURL is empty
    EXPECT_EQ(served(), (std::vector<std::string>{"index.php", widget[0], widget[1], widget[2], widget[3]}));

    const HostRun writing = killedAt("readlink,readlinkat", site + "/index.php");
    EXPECT_EQ(writing.status, -1) << writing.err;
    EXPECT_EQ(served(), (std::vector<std::string>{"index.php", widget[0], widget[1], widget[2], widget[3]}));
    size_t left = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir / ".site.kalo-publish"))
        left += entry.path().filename().string().starts_with(".kalo-tmp-") ? 1U : 0U;
    EXPECT_GT(left, 0U);
    ASSERT_EQ(RunHost({"publish", php, site}).status, 0);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir / ".site.kalo-publish"))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".kalo-tmp-")) << entry.path();
}

// The commands the publish suggests can be pasted into a shell, whatever the folder's name.
TEST_F(HostCliTest, PublishHintNamesTheFolderAsAShellReadsIt)
{
    const std::string p = dir / "p.kalo";
    MakeProject(p);
    const auto shellReads = [](const std::string& words)
    {
        std::string read;
        FILE* shell = popen(("printf %s " + words).c_str(), "r");
        char piece[256];
        for (size_t n = 0; shell && (n = fread(piece, 1, sizeof piece, shell)) > 0;)
            read.append(piece, n);
        if (shell)
            pclose(shell);
        return read;
    };
    for (const std::string name : {"plain-site", "my site", "it's $HOME \\ \"here\""})
    {
        const std::string site = dir / name;
        const HostRun run = RunHost({"publish", p, site});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string hint = "  php -S 127.0.0.1:8000 -t ";
        const size_t start = run.out.find(hint);
        ASSERT_NE(start, std::string::npos) << run.out;
        const size_t end = run.out.find("   (or: python3 -m http.server -d ", start);
        const std::string folder = run.out.substr(start + hint.size(), end - start - hint.size());
        EXPECT_EQ(shellReads(folder), site) << run.out;
        EXPECT_EQ(run.out.substr(end, 34 + folder.size() + 6),
                  "   (or: python3 -m http.server -d " + folder + " 8000)");
        if (name == "plain-site")
            EXPECT_EQ(folder, site);
    }
}
