/*
 * Checks how events held in Access tables are read, turned into the page's script and published.
 * The first tests look at the rows' text form, the BOOL result and the message boxes, through a
 * helper that records the boxes while the read runs. The later ones fill a CMarvaneExtension with
 * a fixture file and a table name and follow the same data through the page's event walk, the
 * events section, the repeat check and the copied files. Expected values mirror the contents of
 * the fixture databases, so a change to a fixture has to be matched in the tests that share it.
 */
#include "core/extension.h"
#include "output/event-import.h"
#include "output/events-section.h"
#include "output/markup.h"
#include "output/publish.h"
#include "output/script.h"
#include "platform/base/odbc.h"
#include "resources/resource-table.h"
#include "tests/support/gui-test-support.h"
#include "tests/support/servers.h"
#include "tests/support/string-arrays.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace
{
using Lines = std::vector<std::string>;

// The path starts at the source tree given at build time, so the tests do not depend on the
// working directory.
std::string Fixture(const char* name)
{
    return std::string(KALO_SOURCE_DIR) + "/tests/data/access/" + name;
}

/// Reads the table, returning the lines; `shown` gets the message boxes it showed.
Lines ReadRows(const std::string& path, const char16_t* table,
               std::vector<CScriptedServices::CMessage>& shown, BOOL* result = nullptr,
               DatabaseErrors errors = DatabaseErrors::Shown)
{
    // Has to exist before the read and outlive it, because the boxes are collected in this object;
    // they are copied out before it goes.
    const CScriptedServices services;
    CStringArray lines;
    testing::internal::CaptureStderr(); // the driver's own notes
    const BOOL read = ReadAccessRows(CString::FromUtf8(path), table, lines, errors);
    (void)testing::internal::GetCapturedStderr();
    // Replaces what the caller's vector held, so one `shown` can serve several reads and tells
    // only of the last.
    shown = services.messages;
    if (result)
        *result = read;
    return Utf8Lines(lines);
}

/// The one message box shown, as "text" with its icon checked.
std::string OnlyWarning(const std::vector<CScriptedServices::CMessage>& shown)
{
    // Any other count comes back as text, such as "0 message boxes", so the caller's comparison
    // fails and prints it. The return also keeps shown[0] from being read in an empty vector.
    if (shown.size() != 1)
        return std::to_string(shown.size()) + " message boxes";
    // EXPECT rather than ASSERT: the fatal form returns without a value, which a function
    // returning a string cannot do.
    EXPECT_EQ(shown[0].type, MB_ICONEXCLAMATION);
    return shown[0].text.ToUtf8();
}

TEST(AccessRows, TextFormOfEveryRow)
{
    std::vector<CScriptedServices::CMessage> shown;
    // Starts at the opposite of the expected value, so the check at the end passes only if the
    // read's own result was stored.
    BOOL result = FALSE;
    // NULLs and zero-length texts read as empty, trailing separators are dropped, and the
    // semicolon inside "Smith; Jones & Co" is escaped, so it cannot shift that row's later fields.
    EXPECT_EQ(ReadRows(Fixture("events.mdb"), u"Events", shown, &result),
              (Lines{"Party;2025-03-05", "Conference;2025-03-11;;2025-03-13;;#3788d8",
                     "Meeting;2025-03-12;10:30;2025-03-12;12:30;#FF0000;https://example.com/meeting",
                     "Café Müller – Lesung;2025-03-14;19:00;;;#00AA00;./readings.html",
                     "Smith\\; Jones & Co;2025-03-15",
                     "O'Brien's <b>night</b>;2025-03-16;20:00;;;;javascript:alert(1)"}));
    EXPECT_EQ(result, TRUE);
    EXPECT_TRUE(shown.empty());
}

// A table with the repeat rule and the excluded dates after the url: the rule's own ";" stays in
// its field, and a row without them gives seven fields as in a table that has no such columns.
TEST(AccessRows, RuleAndExcludedDatesAreTheEighthAndNinthFields)
{
    // Counting from zero, Yoga's empty url is field 6, its rule field 7 and its dates field 8.
    // Board meeting has no dates, so its line ends with the rule, and Open house ends at its end
    // time, field 4.
    std::vector<CScriptedServices::CMessage> shown;
    EXPECT_EQ(
        ReadRows(Fixture("series.mdb"), u"Events", shown),
        (Lines{"Yoga;2025-03-04;18:00;;19:30;#3788d8;;FREQ=WEEKLY\\;BYDAY=TU;2025-03-18, 2025-04-15",
               "Board meeting;2025-01-31;10:00;2025-01-31;11:00;#FF0000;https://example.com/board;"
               "FREQ=MONTHLY\\;BYDAY=-1FR\\;UNTIL=20251231",
               "Founding day;2020-06-15;;;;#00AA00;;FREQ=YEARLY", "Open house;2025-03-20;14:00;;17:00"}));
    EXPECT_TRUE(shown.empty());

    // The same table again through the page's event walk, where the fields arrive already split
    // and the rule's "\;" is a plain ";" again.
    CMarvaneExtension e;
    e.m_nDataSource = kSourceAccess;
    e.m_strFileName = CString::FromUtf8(Fixture("series.mdb"));
    e.m_strTable = u"Events";
    std::vector<std::vector<std::string>> read;
    ForEachPageEvent(e, DatabaseErrors::Shown,
                     [&](const EventFields& fields)
                     {
                         // Copied into strings of their own, so the comparison after the walk does
                         // not rely on the fields handed to the callback. Open house has only five
                         // fields in its text form, yet 6, 7 and 8 can be read and are empty.
                         read.push_back({CString(fields[0]).ToUtf8(), CString(fields[6]).ToUtf8(),
                                         CString(fields[7]).ToUtf8(), CString(fields[8]).ToUtf8()});
                         return true;
                     });
    EXPECT_EQ(read, (std::vector<std::vector<std::string>>{
                        {"Yoga", "", "FREQ=WEEKLY;BYDAY=TU", "2025-03-18, 2025-04-15"},
                        {"Board meeting", "https://example.com/board",
                         "FREQ=MONTHLY;BYDAY=-1FR;UNTIL=20251231", ""},
                        {"Founding day", "", "FREQ=YEARLY", ""},
                        {"Open house", "", "", ""}}));
}

// Values pass through without being shaped into event fields: a date without a time carries
// 00:00:00, and a flag becomes 1 or 0.
TEST(AccessRows, DatesFlagsAndNumbersAsTheDriverWritesThem)
{
    std::vector<CScriptedServices::CMessage> shown;
    EXPECT_EQ(
        ReadRows(Fixture("events.mdb"), u"Holidays", shown),
        (Lines{"New Year's Day;2025-01-01 00:00:00;1;1", "Tag der Deutschen Einheit;2025-10-03 00:00:00;1;2",
               "Christmas Eve (afternoon);2025-12-24 14:30:00;0;3"}));
}

TEST(AccessRows, MissingTableShowsTheDriversMessageOnce)
{
    for (const auto& [file, table] :
         {std::pair{"events.mdb", u"UpcomingEvents"}, std::pair{"empty.mdb", u"Events"}})
    {
        std::vector<CScriptedServices::CMessage> shown;
        BOOL result = TRUE;
        EXPECT_EQ(ReadRows(Fixture(file), table, shown, &result), Lines{}) << file;
        EXPECT_EQ(result, FALSE);
        EXPECT_EQ(OnlyWarning(shown), "Couldn't parse SQL");
        // Unless the reader is told to keep it to itself.
        EXPECT_EQ(ReadRows(Fixture(file), table, shown, &result, DatabaseErrors::Unshown), Lines{}) << file;
        EXPECT_EQ(result, FALSE);
        // Only the message depends on the DatabaseErrors argument; the result is FALSE either way.
        // The box of the first read is gone because ReadRows overwrote the vector.
        EXPECT_TRUE(shown.empty());
    }
}

TEST(AccessRows, FileThatIsNoDatabaseIsNamedInTheMessage)
{
    for (const std::string& path : {Fixture("notadb.mdb"), Fixture("missing.mdb")})
    {
        std::vector<CScriptedServices::CMessage> shown;
        BOOL result = TRUE;
        EXPECT_EQ(ReadRows(path, u"Events", shown, &result), Lines{}) << path;
        EXPECT_EQ(result, FALSE);
        // Here the text is the reader's own, with the whole path in quotes, unlike the driver's
        // text for a missing table.
        EXPECT_EQ(OnlyWarning(shown), "\"" + path + "\" could not be opened as an Access database.");
    }
}

// An empty name fails like an unreadable file, with FALSE and no lines, but without a message box.
TEST(AccessRows, EmptyFileNameIsNotHandedToTheDriver)
{
    std::vector<CScriptedServices::CMessage> shown;
    BOOL result = TRUE;
    EXPECT_EQ(ReadRows("", u"Events", shown, &result), Lines{});
    EXPECT_EQ(result, FALSE);
    EXPECT_TRUE(shown.empty());
}

TEST(AccessRows, DatabaseExceptionCarriesTheDriversText)
{
    CDatabase database;
    ASSERT_EQ(database.OpenEx(CString(u"DRIVER={Microsoft Access Driver (*.mdb)};DBQ=") +
                              CString::FromUtf8(Fixture("events.mdb"))),
              TRUE);
    // Declared after the connection it points to, so it is destroyed first.
    CRecordset records(&database);
    try
    {
        // GoogleTest allows one stderr capture at a time, so it has to be ended on both paths:
        // after Open if nothing is thrown, and in the handler because the exception skips that
        // line.
        testing::internal::CaptureStderr();
        (void)records.Open(CRecordset::forwardOnly, u"SELECT * FROM Nowhere");
        (void)testing::internal::GetCapturedStderr();
        FAIL() << "no exception";
    }
    catch (const CDBException& e)
    {
        (void)testing::internal::GetCapturedStderr();
        EXPECT_EQ(e.m_strError.ToUtf8(), "Couldn't parse SQL");
        // The failed Open leaves the recordset closed, which lets the same object be opened again
        // below.
        EXPECT_FALSE(records.IsOpen());
    }
    // The connection stays usable; columns can be read in any order and again.
    ASSERT_EQ(records.Open(CRecordset::forwardOnly, u"SELECT * FROM EventsArchive"), TRUE);
    // Open already stands on the first row, so fields can be read before any MoveNext.
    EXPECT_FALSE(records.IsBOF());
    EXPECT_EQ(records.GetODBCFieldCount(), 8);
    CString value;
    // Columns count from zero, so 7 is the last of the eight. Reading it before column 1 matters
    // because ODBC lets a driver insist on ascending order for SQLGetData.
    records.GetFieldValue(7, value);
    EXPECT_EQ(value.ToUtf8(), "https://example.com/nye");
    records.GetFieldValue(1, value);
    EXPECT_EQ(value.ToUtf8(), "New Year's Eve 2024");
    records.MoveNext();
    records.GetFieldValue(5, value);
    // `value` still held the title from the row before, so an empty column must clear it rather
    // than leave it alone.
    EXPECT_EQ(value.ToUtf8(), "");
    records.MoveNext();
    // Two rows in all: the first MoveNext reached the second row, this one passes the end.
    EXPECT_TRUE(records.IsEOF());
}

TEST(AccessEventsSection, IsTheStaticArrayOfEachRowsOwnFields)
{
    CMarvaneExtension e;
    e.m_nDataSource = kSourceAccess;
    // Differs from the ";" of the rows' text form, and the fields still come out whole: the
    // separator setting does not affect Access events.
    e.m_strSeparator = u",";
    e.m_strFileName = CString::FromUtf8(Fixture("events.mdb"));
    e.m_strTable = u"Events";
    CString out;
    AppendImportedEvents(e, out);
    // An empty colour leaves its line out, while an empty url is written as ''. A start alone
    // gives one date string; with an end it becomes an array, each date followed by its time if
    // there is one. The last title's "</" is written "\x3C/", so it cannot close the script
    // element around it, and its javascript: link becomes an empty url.
    EXPECT_EQ(
        out.ToUtf8(),
        "   var events = [\r\n"
        "   {\r\n      name: 'Party',\r\n      date: '2025-03-05',\r\n      type: 'event',\r\n"
        "      url: ''\r\n   },\r\n"
        "   {\r\n      name: 'Conference',\r\n      color: '#3788d8',\r\n"
        "      date: ['2025-03-11', '2025-03-13'],\r\n      type: 'event',\r\n      url: ''\r\n   },\r\n"
        "   {\r\n      name: 'Meeting',\r\n      color: '#FF0000',\r\n"
        "      date: ['2025-03-12 10:30', '2025-03-12 12:30'],\r\n      type: 'event',\r\n"
        "      url: 'https://example.com/meeting'\r\n   },\r\n"
        "   {\r\n      name: 'Café Müller – Lesung',\r\n      color: '#00AA00',\r\n"
        "      date: '2025-03-14 19:00',\r\n      type: 'event',\r\n"
        "      url: './readings.html'\r\n   },\r\n"
        "   {\r\n      name: 'Smith; Jones & Co',\r\n      date: '2025-03-15',\r\n"
        "      type: 'event',\r\n      url: ''\r\n   },\r\n"
        "   {\r\n      name: 'O\\'Brien\\'s <b>night\\x3C/b>',\r\n      date: '2025-03-16 20:00',\r\n"
        "      type: 'event',\r\n      url: ''\r\n   }\r\n"
        "   ];\r\n");
}

// A table with a rule on one of its rows repeats; rows without one need no recurrence script, a
// table that cannot be read has none, and finding that out shows no message box (the events
// section's reading shows it, once).
TEST(AccessEventsSection, RepeatsOnlyWhereARowHasARule)
{
    const struct
    {
        const char* file;
        const char16_t* table;
        bool repeats;
    } cases[] = {
        {"series.mdb", u"Events", true},   {"events.mdb", u"Events", false},
        {"events.mdb", u"Nowhere", false}, {"notadb.mdb", u"Events", false},
        {"missing.mdb", u"Events", false},
    };
    for (const auto& c : cases)
    {
        // New for each case, so a message box from one case cannot count against the next.
        const CScriptedServices services;
        CMarvaneExtension e;
        e.m_nDataSource = kSourceAccess;
        e.m_strFileName = CString::FromUtf8(Fixture(c.file));
        e.m_strTable = c.table;
        testing::internal::CaptureStderr(); // the driver's own notes
        EXPECT_EQ(PageEventsRepeat(e), c.repeats) << c.file;
        (void)testing::internal::GetCapturedStderr();
        EXPECT_TRUE(services.messages.empty()) << c.file;
    }
}

// The page of a table whose events repeat loads the recurrence script, and the publish writes it
// beside the widget's script; a table without repeats publishes neither.
TEST(AccessEventsSection, PublishAddsTheRecurrenceScriptForATableThatRepeats)
{
    // mkdtemp writes the final name over the six X's in place, so the string must be modifiable
    // and `root` can be made only after the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "kalo-access-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path root = pattern;
    for (const auto& [file, repeats] : {std::pair{"series.mdb", true}, std::pair{"events.mdb", false}})
    {
        CMarvaneExtension e;
        e.m_nDataSource = kSourceAccess;
        e.m_strFileName = CString::FromUtf8(Fixture(file));
        e.m_strTable = u"Events";
        HandOver(e, {u"js|js", u"css|css"});
        // Find gives -1 when the text is absent, so the comparison checks presence for series.mdb
        // and absence for events.mdb.
        EXPECT_EQ(HeaderHtml(e).Find(u"js/kalo-calendar-recurrence.min.js\"></script>") != -1, repeats)
            << file;
        // Each database publishes to a folder of its own, so the script written for series.mdb
        // cannot be found when events.mdb is checked.
        EXPECT_EQ(CopyWidgetFiles(e, CString::FromUtf8((root / file).string() + "/"), KaloResourceModule()),
                  1);
        EXPECT_EQ(std::filesystem::exists(root / file / "js/kalo-calendar-recurrence.min.js"), repeats)
            << file;
        // Expected in both cases, which shows that a missing recurrence script does not come from
        // a publish that wrote nothing.
        EXPECT_TRUE(std::filesystem::exists(root / file / "js/kalo-calendar.min.js")) << file;
    }
    // Reached even when checks in the loop fail, since EXPECT does not leave the test.
    std::filesystem::remove_all(root);
}
} // namespace
