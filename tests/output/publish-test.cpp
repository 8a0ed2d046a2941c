#include "core/extension.h"
#include "output/markup.h"
#include "output/publish.h"
#include "resources/resource-table.h"

#include "tests/support/file-size-limit.h"
#include "tests/support/string-arrays.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
constexpr unsigned char kScriptBytes[] = "(function () { 'use strict'; window.widget = 1; })();\n";
constexpr unsigned char kStyleBytes[] = ".widget { color: red; }\n";

// A module of our own, so the bytes written are known whatever the real module carries.
const CResourceEntry kEntries[] = {
    {u"JS", u"WIDGET.MIN.JS", 0, 1033, kScriptBytes, sizeof kScriptBytes - 1},
    {u"CSS", u"Widget.Min.CSS", 0, 1033, kStyleBytes, sizeof kStyleBytes - 1},
};
const CResourceModule kModule{kEntries};

// The widget's files under the module's own names, with the files published only when a page
// needs them.
constexpr unsigned char kRecurrenceBytes[] = "window.recurrence = 1;\n";
constexpr unsigned char kLanguagesBytes[] = "window.languages = 1;\n";
const CResourceEntry kWidgetEntries[] = {
    {u"JS", u"KALO-CALENDAR.MIN.JS", 0, 1033, kScriptBytes, sizeof kScriptBytes - 1},
    {u"CSS", u"KALO-CALENDAR.MIN.CSS", 0, 1033, kStyleBytes, sizeof kStyleBytes - 1},
    {u"JS", u"KALO-CALENDAR-RECURRENCE.MIN.JS", 0, 1033, kRecurrenceBytes, sizeof kRecurrenceBytes - 1},
    {u"JS", u"KALO-CALENDAR-LANGUAGES.MIN.JS", 0, 1033, kLanguagesBytes, sizeof kLanguagesBytes - 1},
};
const CResourceModule kWidgetModule{kWidgetEntries};

class Publish : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "kalo-publish-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
    }
    void TearDown() override { fs::remove_all(m_root); }

    // A folder below the temporary root in the host's form: text ending with a separator.
    [[nodiscard]] CString Folder(const std::string& relative) const
    {
        return CString::FromUtf8((m_root / relative).string() + "/");
    }

    // The site's script folder holds the widget's script and, when `written`, the file `name` with
    // the resource's `bytes` beside it.
    void ExpectScripts(const std::string& name, const unsigned char* bytes, bool written) const;

    fs::path m_root;
};

std::string Contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteText(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> Names(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void Publish::ExpectScripts(const std::string& name, const unsigned char* bytes, bool written) const
{
    const fs::path js = m_root / "site" / "js";
    const std::vector<std::string> expected = written ? std::vector<std::string>{name, "kalo-calendar.min.js"}
                                                      : std::vector<std::string>{"kalo-calendar.min.js"};
    EXPECT_EQ(Names(js), expected);
    if (written)
        EXPECT_EQ(Contents(js / name), reinterpret_cast<const char*>(bytes));
}

// The real module's widget file is written byte for byte; until the module carries it, nothing is.
void ExpectWidgetFile(const fs::path& folder, const char16_t* type, const char16_t* name,
                      const char* fileName)
{
    const CResourceEntry* resource = FindResourceIn(KaloResourceModule(), type, name);
    const fs::path path = folder / fileName;
    if (!resource)
    {
        EXPECT_FALSE(fs::exists(path)) << path;
        return;
    }
    EXPECT_EQ(Contents(path), std::string(reinterpret_cast<const char*>(resource->data), resource->size))
        << path;
}
} // namespace

TEST_F(Publish, ExtractWritesTheResourceUnderItsLowerCaseName)
{
    fs::create_directories(m_root / "Site" / "Mixed");
    EXPECT_EQ(ExtractResourceFile(u"widget.min.js", u"js", Folder("Site/Mixed"), kModule), 1);
    EXPECT_EQ(ExtractResourceFile(u"WIDGET.MIN.CSS", u"CSS", Folder("Site/Mixed") + u"//", kModule), 1);
    // The folders keep their case on this case-sensitive file system.
    EXPECT_EQ(Names(m_root / "Site" / "Mixed"),
              (std::vector<std::string>{"widget.min.css", "widget.min.js"}));
    EXPECT_EQ(Contents(m_root / "Site/Mixed/widget.min.js"), reinterpret_cast<const char*>(kScriptBytes));
    EXPECT_EQ(Contents(m_root / "Site/Mixed/widget.min.css"), reinterpret_cast<const char*>(kStyleBytes));
}

TEST_F(Publish, MissingResourceWritesNothingAndSucceeds)
{
    EXPECT_EQ(ExtractResourceFile(u"absent.js", u"JS", Folder(""), kModule), 1);
    EXPECT_EQ(ExtractResourceFile(u"widget.min.js", u"CSS", Folder(""), kModule), 1) << "type must match too";
    EXPECT_TRUE(fs::is_empty(m_root));
}

TEST_F(Publish, ExtractReplacesAnEarlierFile)
{
    WriteText(m_root / "widget.min.js", "an older and longer version of the widget script, to be replaced\n");
    EXPECT_EQ(ExtractResourceFile(u"widget.min.js", u"JS", Folder(""), kModule), 1);
    EXPECT_EQ(Contents(m_root / "widget.min.js"), reinterpret_cast<const char*>(kScriptBytes));
    EXPECT_EQ(ExtractResourceFile(u"widget.min.js", u"JS", Folder(""), kModule), 1);
    EXPECT_EQ(Contents(m_root / "widget.min.js"), reinterpret_cast<const char*>(kScriptBytes));
    EXPECT_EQ(Names(m_root), std::vector<std::string>{"widget.min.js"});
}

TEST_F(Publish, UnwritableFolderFailsAndLeavesNothing)
{
    // A folder below a plain file cannot hold files, for any user (root too).
    WriteText(m_root / "plain", "not a folder");
    EXPECT_EQ(ExtractResourceFile(u"widget.min.js", u"JS", Folder("plain/site"), kModule), 0);
    EXPECT_EQ(Names(m_root), std::vector<std::string>{"plain"});

    CMarvaneExtension e;
    HandOver(e, {u"js|js", u"css|css"});
    EXPECT_EQ(CopyWidgetFiles(e, Folder("plain/site"), KaloResourceModule()), 1) << "the host is never told";
    EXPECT_EQ(Names(m_root), std::vector<std::string>{"plain"});
    EXPECT_EQ(Contents(m_root / "plain"), "not a folder");
}

TEST_F(Publish, WriteFailingHalfWayKeepsTheEarlierFileWhole)
{
    const std::string earlier = "the published widget of yesterday\n";
    WriteText(m_root / "widget.min.js", earlier);
    int result = -1;
    {
        const CFileSizeLimit limit(8);
        ASSERT_TRUE(limit.Active());
        result = ExtractResourceFile(u"widget.min.js", u"JS", Folder(""), kModule);
    }
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Contents(m_root / "widget.min.js"), earlier);
    EXPECT_EQ(Names(m_root), std::vector<std::string>{"widget.min.js"})
        << "no partial or temporary file remains";
}

TEST_F(Publish, CopyFilesFillsTheSubFoldersOfTheirTypes)
{
    const struct
    {
        const char* what;
        std::initializer_list<const char16_t*> folders;
        const char* publish;
        const char* js;
        const char* css;
    } cases[] = {
        {"one folder per type", {u"js|js", u"css|css"}, "site", "site/js", "site/css"},
        {"nested, in the host's case",
         {u"JS|Assets/Js", u"css|assets/css/v2"},
         "Site",
         "Site/assets/js",
         "Site/assets/css/v2"},
        {"no entries, missing publish levels",
         {u"png|images"},
         "new/deeper/site",
         "new/deeper/site",
         "new/deeper/site"},
        {"both in one folder", {u"js|static", u"css|static"}, "site", "site/static", "site/static"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CMarvaneExtension e;
        HandOver(e, c.folders);
        for (int round = 0; round < 2; ++round) // publishing again overwrites with the same bytes
        {
            EXPECT_EQ(CopyWidgetFiles(e, Folder(c.publish), KaloResourceModule()), 1);
            EXPECT_TRUE(fs::is_directory(m_root / c.js));
            EXPECT_TRUE(fs::is_directory(m_root / c.css));
            ExpectWidgetFile(m_root / c.js, u"JS", u"KALO-CALENDAR.MIN.JS", "kalo-calendar.min.js");
            ExpectWidgetFile(m_root / c.css, u"CSS", u"KALO-CALENDAR.MIN.CSS", "kalo-calendar.min.css");
            // beside the script, which loads it when a visitor first adds an event to a calendar
            ExpectWidgetFile(m_root / c.js, u"JS", u"KALO-CALENDAR-ADD.MIN.JS", "kalo-calendar-add.min.js");
        }
        fs::remove_all(m_root / c.publish);
        fs::remove_all(m_root / "new");
    }
}

// The recurrence script is written beside the widget's script when the page may hold a repeating
// event, and never else: a calendar without repeats publishes the files it always did.
TEST_F(Publish, TheRecurrenceScriptIsWrittenWhenThePageMayHoldARepeatingEvent)
{
    WriteText(m_root / "series.csv",
              "Party;2027-01-09\nTraining;2027-01-05;18:00;;20:00;;;FREQ=WEEKLY;BYDAY=TU\n");
    WriteText(m_root / "plain.csv", "Party;2027-01-09;;;;;;;2027-01-12\n");
    const struct
    {
        const char* what;
        int source;
        std::initializer_list<const char16_t*> events;
        const char* file; // the local CSV file, in the temporary root
        bool written;
    } cases[] = {
        {"an own event repeats",
         kSourceNone,
         {u"Party|2027-01-09", u"Training|2027-01-05||||||FREQ=DAILY|"},
         "",
         true},
        {"no own event repeats",
         kSourceNone,
         {u"Party|2027-01-09", u"Dates|2027-01-05|||||||2027-01-12"},
         "",
         false},
        {"the JSON feed", kSourceJson, {}, "", true},
        {"a local file's event repeats", kSourceCsvLocal, {}, "series.csv", true},
        {"no event of a local file repeats",
         kSourceCsvLocal,
         {u"Training|2027-01-05||||||FREQ=DAILY|"},
         "plain.csv",
         false},
        {"a local file that is missing", kSourceCsvLocal, {}, "missing.csv", false},
        {"the online CSV feed", kSourceCsvOnline, {u"Training|2027-01-05||||||FREQ=DAILY|"}, "", false},
        {"the MySQL feed", kSourceMySql, {}, "", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CMarvaneExtension e;
        HandOver(e, {u"js|js", u"css|css"});
        e.m_nDataSource = c.source;
        e.m_arrEvents = Array(c.events);
        e.m_strSeparator = u";";
        e.m_strFileName = CString::FromUtf8((m_root / c.file).string());
        EXPECT_EQ(CopyWidgetFiles(e, Folder("site"), kWidgetModule), 1);
        ExpectScripts("kalo-calendar-recurrence.min.js", kRecurrenceBytes, c.written);
        EXPECT_EQ(Names(m_root / "site" / "css"), std::vector<std::string>{"kalo-calendar.min.css"});
        fs::remove_all(m_root / "site");
    }
}

// A publish reads a local file's events for its header, its script and its files: the files take
// the header's finding, so that they agree with the page even when the file changes in between,
// and only that publish takes it; files copied without a header read the file themselves.
TEST_F(Publish, TheFilesOfAPublishTakeItsHeadersFindingOfRepeats)
{
    const fs::path csv = m_root / "events.csv";
    CMarvaneExtension e;
    HandOver(e, {u"js|js", u"css|css"});
    e.m_nDataSource = kSourceCsvLocal;
    e.m_strSeparator = u";";
    e.m_strFileName = CString::FromUtf8(csv.string());
    const auto recurrenceWritten = [&]
    {
        EXPECT_EQ(CopyWidgetFiles(e, Folder("site"), kWidgetModule), 1);
        const bool written = fs::exists(m_root / "site/js/kalo-calendar-recurrence.min.js");
        fs::remove_all(m_root / "site");
        return written;
    };

    WriteText(csv, "Party;2027-01-09\n");
    EXPECT_EQ(HeaderHtml(e).Find(u"kalo-calendar-recurrence.min.js"), -1);
    WriteText(csv, "Training;2027-01-05;18:00;;20:00;;;FREQ=WEEKLY;BYDAY=TU\n");
    EXPECT_FALSE(recurrenceWritten()) << "the files follow the header of their publish";
    EXPECT_TRUE(recurrenceWritten()) << "without a header the files read the file";

    EXPECT_NE(HeaderHtml(e).Find(u"kalo-calendar-recurrence.min.js"), -1);
    WriteText(csv, "Party;2027-01-09\n");
    EXPECT_TRUE(recurrenceWritten());
    EXPECT_FALSE(recurrenceWritten());
}

// The languages file is written beside the widget's script for a language the script has no
// texts of, read as the widget reads the tag (its primary language, trimmed, in any case), and
// never for the six it carries.
TEST_F(Publish, TheLanguagesFileIsWrittenForALanguageTheScriptDoesNotCarry)
{
    const struct
    {
        const char16_t* language;
        bool written;
    } cases[] = {
        {u"en", false},    {u"", false},  {u"DE", false},   {u"pt-BR", false},  {u" fr ", false},
        {u"nl_BE", false}, {u"ja", true}, {u"he-IL", true}, {u"english", true}, {u"x-nonsense!", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(CString(c.language).ToUtf8());
        CMarvaneExtension e;
        HandOver(e, {u"js|js", u"css|css"});
        e.m_strLanguage = c.language;
        EXPECT_EQ(NeedsLanguagesScript(e), c.written);
        EXPECT_EQ(CopyWidgetFiles(e, Folder("site"), kWidgetModule), 1);
        ExpectScripts("kalo-calendar-languages.min.js", kLanguagesBytes, c.written);
        fs::remove_all(m_root / "site");
    }
}
