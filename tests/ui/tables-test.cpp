// The "Table:" list of the General page over real Access databases through the mdbtools ODBC
// driver: which tables it lists, which it selects for the stored name, and what a file that
// is missing or no database does.
#include "tests/support/gui-test-support.h"

#include "core/extension.h"
#include "module/calendar.h"
#include "platform/gui/property-sheet.h"
#include "ui/general-page.h"
#include "ui/tables.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>

namespace
{
CString Fixture(const char* name)
{
    return CString::FromUtf8(std::string(KALO_SOURCE_DIR) + "/tests/data/access/" + name);
}

std::vector<CString> Entries(const QComboBox* combo)
{
    std::vector<CString> entries;
    for (int i = 0; i < combo->count(); ++i)
        entries.push_back(FromQString(combo->itemText(i)));
    return entries;
}

const std::vector<CString> kEventsTables = {u"Events", u"EventsArchive", u"Holidays"};

struct CTableRun
{
    std::vector<CString> listed;
    CString selected;
    CString storedAfterOk;
    std::vector<CScriptedServices::CMessage> messages;
};

// Opens the properties of an Access calendar on `file` with `table` stored, and presses OK.
CTableRun OpenOnAccess(const CString& file, const CString& table,
                       const std::function<void(CGeneralPage&)>& script = {})
{
    CScriptedServices services;
    CKaloCalendar calendar;
    calendar.m_nDataSource = kSourceAccess;
    calendar.m_strFileName = file;
    calendar.m_strTable = table;
    CTableRun run;
    testing::internal::CaptureStderr(); // the driver's own notes
    WithGeneralPage(calendar, services,
                    [&](CPropertySheet& sheet, CGeneralPage& page)
                    {
                        if (script)
                            script(page);
                        auto* combo = Control<QComboBox>(&page, IDC_TABLE);
                        EXPECT_TRUE(combo->isVisibleTo(&page));
                        run.listed = Entries(combo);
                        run.selected = FromQString(combo->currentText());
                        Click(sheet.OkButton());
                    });
    (void)testing::internal::GetCapturedStderr();
    run.storedAfterOk = calendar.m_strTable;
    run.messages = services.messages;
    return run;
}
} // namespace

TEST(TableSelection, ByNameThenByItsBeginningFromTheSecondEntry)
{
    const struct
    {
        std::vector<CString> names;
        const char16_t* table;
        int selected;
    } cases[] = {
        {{u"Events", u"EventsArchive", u"Holidays"}, u"Holidays", 2},
        {{u"Events", u"EventsArchive", u"Holidays"}, u"hol", 2},
        {{u"Events", u"EventsArchive", u"Holidays"}, u"Events", 0}, // its own name, not the longer one
        {{u"Events", u"EventsArchive", u"Holidays"}, u"EVENTS", 0},
        {{u"Events", u"EventsArchive", u"Holidays"}, u"Event", 1},   // the search starts at the second
        {{u"Events", u"EventsArchive", u"Holidays"}, u"", 1},        // everything begins with nothing
        {{u"Events", u"EventsArchive", u"Holidays"}, u"Nothing", 0}, // none: the first
        {{u"Xa", u"Y", u"Xb"}, u"X", 2},
        {{u"Xa", u"Y"}, u"X", 0}, // wrapping round to the first
        {{u"Only"}, u"On", 0},
        {{u"Only"}, u"", 0},
        {{u"Other", u"Änderungen"}, u"ÄND", 1}, // case beyond ASCII
        {{}, u"Events", -1},
        {{}, u"", -1},
    };
    for (const auto& c : cases)
    {
        CStringArray names;
        for (const CString& name : c.names)
            names.Add(name);
        EXPECT_EQ(TableToSelect(names, c.table), c.selected) << CString(c.table).ToUtf8();
    }
}

TEST(TablesList, OnlyPlainTablesInTheDriversOrderAndTheStoredOneSelected)
{
    const struct
    {
        const char16_t* stored;
        const char16_t* selected;
    } cases[] = {
        {u"Holidays", u"Holidays"},        {u"Events", u"Events"},
        {u"eventsarch", u"EventsArchive"}, {u"NoSuchTable", u"Events"}, // the first, and OK stores it
        {u"UpcomingEvents", u"Events"},                                 // a saved query is not offered
        {u"MSysObjects", u"Events"},                                    // nor is a system table
    };
    for (const auto& c : cases)
    {
        const CTableRun run = OpenOnAccess(Fixture("events.mdb"), c.stored);
        EXPECT_EQ(run.listed, kEventsTables) << CString(c.stored).ToUtf8();
        EXPECT_EQ(run.selected, c.selected) << CString(c.stored).ToUtf8();
        EXPECT_EQ(run.storedAfterOk, c.selected) << CString(c.stored).ToUtf8();
        EXPECT_TRUE(run.messages.empty());
    }
}

TEST(TablesList, FilesWithoutTablesLeaveTheListEmptyAndTheTableNameAsItWas)
{
    const CString folder = CString::FromUtf8(KALO_SOURCE_DIR) + u"/tests/data/access";
    const struct
    {
        CString file;
        const char* why;
    } cases[] = {
        {Fixture("empty.mdb"), "a database with system tables only"},
        {Fixture("missing.mdb"), "no such file"},
        {folder, "a folder"},
        {CString(), "no file name"},
    };
    for (const auto& c : cases)
    {
        const CTableRun run = OpenOnAccess(c.file, u"Events");
        EXPECT_TRUE(run.listed.empty()) << c.why;
        EXPECT_TRUE(run.selected.IsEmpty()) << c.why;
        EXPECT_EQ(run.storedAfterOk, u"Events") << c.why;
        EXPECT_TRUE(run.messages.empty()) << c.why;
    }
}

TEST(TablesList, AFileThatIsNoDatabaseIsNamedInOneWarning)
{
    const CTableRun run = OpenOnAccess(Fixture("notadb.mdb"), u"Events");
    EXPECT_TRUE(run.listed.empty());
    EXPECT_EQ(run.storedAfterOk, u"Events");
    ASSERT_EQ(run.messages.size(), 1u);
    EXPECT_EQ(run.messages[0].text,
              u"\"" + Fixture("notadb.mdb") + u"\" could not be opened as an Access database.");
    EXPECT_EQ(run.messages[0].type, MB_OK | MB_ICONEXCLAMATION);
}

TEST(TablesList, ANameTheConnectionStringWouldCutIsRefusedByName)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "kalo-tables;copy";
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(Fixture("events.mdb").ToUtf8(), folder / "events.mdb",
                               std::filesystem::copy_options::overwrite_existing);
    const CString file = CString::FromUtf8((folder / "events.mdb").string());
    const CTableRun run = OpenOnAccess(file, u"Events");
    std::filesystem::remove_all(folder);
    EXPECT_TRUE(run.listed.empty());
    EXPECT_EQ(run.storedAfterOk, u"Events");
    ASSERT_EQ(run.messages.size(), 1u);
    EXPECT_EQ(run.messages[0].text,
              u"\"" + file +
                  u"\" could not be opened as an Access database: the ODBC driver cannot "
                  u"take a file name with \";\" in it.");
}

TEST(TablesList, RefilledOnChoosingTheSourceAndOnBrowseButNotOnTyping)
{
    CScriptedServices services;
    CKaloCalendar calendar;
    calendar.m_nDataSource = kSourceCsvLocal;
    calendar.m_strFileName = Fixture("events.mdb");
    calendar.m_strTable = u"Holidays";
    services.AnswerOpenFile(Fixture("empty.mdb"));
    services.AnswerOpenFile(std::nullopt);
    services.AnswerOpenFile(Fixture("events.mdb"));
    testing::internal::CaptureStderr();
    WithGeneralPage(calendar, services,
                    [](CPropertySheet& sheet, CGeneralPage& page)
                    {
                        auto* combo = Control<QComboBox>(&page, IDC_TABLE);
                        EXPECT_EQ(combo->count(), 0) << "not read for a CSV file";
                        ChooseEntry(Control<QComboBox>(&page, IDC_DATA_SOURCE), kSourceAccess);
                        EXPECT_EQ(Entries(combo), kEventsTables);
                        EXPECT_EQ(combo->currentText(), QStringLiteral("Holidays"));

                        // The user picks another table.
                        ChooseEntry(combo, 1);
                        EXPECT_EQ(page.m_strTable, u"EventsArchive");

                        TypeText(Control<QLineEdit>(&page, IDC_FILENAME), ToQString(Fixture("empty.mdb")));
                        EXPECT_EQ(Entries(combo), kEventsTables) << "typing does not refresh the list";

                        Click(Control<QPushButton>(&page, IDC_BROWSE)); // empty.mdb
                        EXPECT_EQ(combo->count(), 0);
                        EXPECT_EQ(page.m_strTable, u"EventsArchive");
                        Click(Control<QPushButton>(&page, IDC_BROWSE)); // cancelled: nothing changes
                        EXPECT_EQ(combo->count(), 0);
                        Click(Control<QPushButton>(&page, IDC_BROWSE)); // events.mdb again
                        EXPECT_EQ(Entries(combo), kEventsTables);
                        EXPECT_EQ(combo->currentText(), QStringLiteral("EventsArchive"));
                        Click(sheet.OkButton());
                    });
    (void)testing::internal::GetCapturedStderr();
    EXPECT_EQ(calendar.m_strTable, u"EventsArchive");
    EXPECT_EQ(calendar.m_strFileName, Fixture("events.mdb"));
    EXPECT_TRUE(services.messages.empty());
}
