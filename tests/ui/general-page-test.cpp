// The General page: which source fields show, how Browse fills the file name, and the
// exchanges of its combo boxes.
#include "tests/support/gui-test-support.h"

#include "core/extension.h"
#include "module/calendar.h"
#include "platform/gui/property-sheet.h"
#include "ui/general-page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <set>

namespace
{
// The controls of the data-source group that are shown, besides the group and its combo.
std::set<int> ShownSourceControls(const CGeneralPage& page)
{
    std::set<int> shown;
    for (int id = IDC_FILENAME_LABEL; id <= IDC_MOVE_EVENT_DOWN; ++id)
        if (QWidget* w = page.GetDlgItem(id); w && w->isVisibleTo(const_cast<CGeneralPage*>(&page)))
            shown.insert(id);
    return shown;
}
} // namespace

TEST(GeneralPage, ShowsOnlyTheFieldsOfTheChosenSource)
{
    const std::set<int> mysql = {IDC_MYSQL_SERVER_LABEL,   IDC_MYSQL_SERVER,         IDC_MYSQL_DATABASE_LABEL,
                                 IDC_MYSQL_DATABASE,       IDC_MYSQL_USERNAME_LABEL, IDC_MYSQL_USERNAME,
                                 IDC_MYSQL_PASSWORD_LABEL, IDC_MYSQL_PASSWORD,       IDC_MYSQL_TABLE_LABEL,
                                 IDC_MYSQL_TABLE,          IDC_MYSQL_FILTER_LABEL,   IDC_MYSQL_FILTER};
    const struct
    {
        int source;
        std::set<int> shown;
        const char16_t* label;
    } cases[] = {
        {kSourceCsvLocal,
         {IDC_FILENAME_LABEL, IDC_FILENAME, IDC_BROWSE, IDC_SEPARATOR_LABEL, IDC_SEPARATOR},
         u"Filename:"},
        {kSourceCsvOnline, {IDC_FILENAME_LABEL, IDC_URL, IDC_SEPARATOR_LABEL, IDC_SEPARATOR}, u"URL:"},
        {kSourceMySql, mysql, u"Filename:"},
        {kSourceAccess,
         {IDC_FILENAME_LABEL, IDC_FILENAME, IDC_BROWSE, IDC_TABLE_LABEL, IDC_TABLE},
         u"Filename:"},
        {kSourceJson, {IDC_FILENAME_LABEL, IDC_URL}, u"URL:"},
        {kSourceNone,
         {IDC_EVENTS, IDC_ADD_EVENT, IDC_EDIT_EVENT, IDC_DELETE_EVENT, IDC_MOVE_EVENT_UP,
          IDC_MOVE_EVENT_DOWN},
         u"Filename:"},
        {kSourceIcsOnline, {IDC_FILENAME_LABEL, IDC_URL}, u"URL:"},
        {kSourceIcsLocal, {IDC_FILENAME_LABEL, IDC_FILENAME, IDC_BROWSE}, u"Filename:"},
    };
    CScriptedServices services;
    CKaloCalendar calendar;
    WithGeneralPage(calendar, services,
                    [&](CPropertySheet& sheet, CGeneralPage& page)
                    {
                        auto* source = Control<QComboBox>(&page, IDC_DATA_SOURCE);
                        ASSERT_EQ(source->count(), 8);
                        EXPECT_EQ(source->itemText(3), QStringLiteral("MS Access Database (local)"));
                        // The new sources follow "(none)", so that each entry's index stays its number.
                        EXPECT_EQ(source->itemText(kSourceNone), QStringLiteral("(none)"));
                        EXPECT_EQ(source->itemText(kSourceIcsOnline), QStringLiteral("iCalendar (online)"));
                        EXPECT_EQ(source->itemText(kSourceIcsLocal), QStringLiteral("iCalendar (local)"));
                        EXPECT_EQ(ShownSourceControls(page), cases[kSourceNone].shown)
                            << "as opened with the default source";
                        for (const auto& c : cases)
                        {
                            ChooseEntry(source, c.source);
                            EXPECT_EQ(page.m_nDataSource, c.source);
                            EXPECT_EQ(ShownSourceControls(page), c.shown) << "source " << c.source;
                            EXPECT_EQ(GetWindowText(page.GetDlgItem(IDC_FILENAME_LABEL)), c.label)
                                << "source " << c.source;
                        }
                        // A value outside the list hides every source field; the label reads "Filename:".
                        page.m_nDataSource = 1;
                        page.UpdateSourceControls();
                        page.m_nDataSource = 9;
                        page.UpdateSourceControls();
                        EXPECT_TRUE(ShownSourceControls(page).empty());
                        EXPECT_EQ(GetWindowText(page.GetDlgItem(IDC_FILENAME_LABEL)), u"Filename:");
                        // The calendar group is always there.
                        for (const int id : {IDC_LANGUAGE, IDC_DISPLAY_MODE, IDC_WEEK_START,
                                             IDC_TODAY_HIGHLIGHT, IDC_SIDEBAR_TOGGLER})
                            EXPECT_TRUE(page.GetDlgItem(id)->isVisibleTo(&page)) << id;
                        Click(sheet.CancelButton());
                    });
}

TEST(GeneralPage, SwitchingSourcesKeepsWhatWasTyped)
{
    CScriptedServices services;
    CKaloCalendar calendar;
    WithGeneralPage(
        calendar, services,
        [](CPropertySheet& sheet, CGeneralPage& page)
        {
            auto* source = Control<QComboBox>(&page, IDC_DATA_SOURCE);
            ChooseEntry(source, kSourceCsvLocal);
            TypeText(Control<QLineEdit>(&page, IDC_FILENAME), QStringLiteral("/data/events.csv"));
            TypeText(Control<QLineEdit>(&page, IDC_SEPARATOR), QStringLiteral("|;"));
            ChooseEntry(source, kSourceMySql);
            TypeText(Control<QLineEdit>(&page, IDC_MYSQL_SERVER), QStringLiteral("db.example.org"));
            ChooseEntry(source, kSourceCsvLocal);
            EXPECT_EQ(Control<QLineEdit>(&page, IDC_FILENAME)->text(), QStringLiteral("/data/events.csv"));
            EXPECT_EQ(Control<QLineEdit>(&page, IDC_SEPARATOR)->text(), QStringLiteral("|;"));
            Click(sheet.OkButton());
        });
    EXPECT_EQ(calendar.m_nDataSource, kSourceCsvLocal);
    EXPECT_EQ(calendar.m_strFileName, u"/data/events.csv");
    EXPECT_EQ(calendar.m_strSeparator, u"|;") << "the separator is taken as typed";
    EXPECT_EQ(calendar.m_strMySQLServer, u"db.example.org") << "hidden fields are kept";
}

TEST(GeneralPage, ASeparatorOfSeveralBytesInUtf8IsRefused)
{
    // PHP's CSV reader takes one byte; "é" and "§" are two in UTF-8, an emoji four.
    for (const QString& refused : {QStringLiteral("§"), QStringLiteral("é;"), QStringLiteral("😀")})
    {
        CScriptedServices services;
        CKaloCalendar calendar;
        WithGeneralPage(calendar, services,
                        [&](CPropertySheet& sheet, CGeneralPage& page)
                        {
                            ChooseEntry(Control<QComboBox>(&page, IDC_DATA_SOURCE), kSourceCsvOnline);
                            auto* separator = Control<QLineEdit>(&page, IDC_SEPARATOR);
                            // Keys of characters beyond ASCII cannot be sent: the text is put in as pasted.
                            separator->setFocus();
                            separator->selectAll();
                            separator->insert(refused);
                            Click(sheet.OkButton());
                            ASSERT_TRUE(sheet.isVisible());
                            ASSERT_EQ(services.messages.size(), 1u);
                            EXPECT_EQ(services.messages[0].text,
                                      u"The separator must be one ASCII character, such as ; or , or a tab: "
                                      u"the web server's CSV reader takes no other.");
                            EXPECT_EQ(services.messages[0].type & 0xF0, MB_ICONEXCLAMATION);
                            EXPECT_EQ(QApplication::focusWidget(), separator);
                            TypeText(separator, QStringLiteral(","));
                            Click(sheet.OkButton());
                        });
        EXPECT_EQ(calendar.m_strSeparator, u",") << refused.toStdString();
    }
}

TEST(GeneralPage, BrowseOffersTheSourcesFilesAndTakesTheChosenPath)
{
    const struct
    {
        int source;
        const char16_t* extension;
        const char16_t* fileName;
        const char16_t* filter;
    } cases[] = {
        {kSourceCsvLocal, u"csv", u"*.csv", u"CSV (*.csv)|*.csv|All files (*.*)|*.*||"},
        {kSourceAccess, u"mdb", u"*.mdb", u"MS Access Database (*.mdb)|*.mdb|All files (*.*)|*.*||"},
        {kSourceIcsLocal, u"ics", u"*.ics", u"iCalendar (*.ics)|*.ics|All files (*.*)|*.*||"},
    };
    for (const auto& c : cases)
    {
        CScriptedServices services;
        CKaloCalendar calendar;
        calendar.m_nDataSource = c.source;
        calendar.m_strMySQLTable = u"kept";
        services.AnswerOpenFile(std::nullopt);
        services.AnswerOpenFile(CString(u"/home/user/Événements.data"));
        WithGeneralPage(calendar, services,
                        [](CPropertySheet& sheet, CGeneralPage& page)
                        {
                            auto* fileName = Control<QLineEdit>(&page, IDC_FILENAME);
                            TypeText(fileName, QStringLiteral("typed first"));
                            TypeText(Control<QLineEdit>(&page, IDC_MYSQL_TABLE), QStringLiteral("typed too"));
                            Click(Control<QPushButton>(&page, IDC_BROWSE)); // cancelled
                            EXPECT_EQ(fileName->text(), QStringLiteral("typed first"));
                            Click(Control<QPushButton>(&page, IDC_BROWSE));
                            EXPECT_EQ(fileName->text(), QStringLiteral("/home/user/Événements.data"));
                            EXPECT_EQ(page.m_strFileName, u"/home/user/Événements.data");
                            EXPECT_EQ(page.m_strMySQLTable, u"typed too")
                                << "Browse takes every field over first";
                            Click(sheet.OkButton());
                        });
        ASSERT_EQ(services.openFileRequests.size(), 2u);
        for (const COpenFileRequest& request : services.openFileRequests)
        {
            EXPECT_EQ(request.defaultExtension, c.extension);
            EXPECT_EQ(request.fileName, c.fileName);
            EXPECT_EQ(request.filter, c.filter);
            EXPECT_EQ(request.flags, OFN_HIDEREADONLY | OFN_NOVALIDATE);
        }
        EXPECT_EQ(calendar.m_strFileName, u"/home/user/Événements.data");
    }
}

TEST(GeneralPage, LanguageIsChosenByTheBeginningOfItsText)
{
    const struct
    {
        const char16_t* stored;
        int shown;
        const char16_t* afterOk;
    } cases[] = {
        {u"de", 2, u"de"}, {u"NL", 5, u"nl"}, // without regard to case
        {u"f", 4, u"fr"},                     // the first entry that begins with it
        {u"it", -1, u""},                     // none begins with it: no selection, an empty language on OK
        {u"", 0, u"en"},                      // every entry begins with an empty text
    };
    for (const auto& c : cases)
    {
        CScriptedServices services;
        CKaloCalendar calendar;
        calendar.m_strLanguage = c.stored;
        WithGeneralPage(calendar, services,
                        [&c](CPropertySheet& sheet, CGeneralPage& page)
                        {
                            EXPECT_EQ(Control<QComboBox>(&page, IDC_LANGUAGE)->currentIndex(), c.shown);
                            Click(sheet.OkButton());
                        });
        EXPECT_EQ(calendar.m_strLanguage, c.afterOk) << CString(c.stored).ToUtf8();
    }
}

TEST(GeneralPage, IndexesOutsideTheListsShowNoSelectionAndComeBackAsMinusOne)
{
    CScriptedServices services;
    CKaloCalendar calendar;
    calendar.m_nWeekStart = 2;
    calendar.m_nDisplayMode = -7;
    calendar.m_bTodayHighlight = 1;
    WithGeneralPage(calendar, services,
                    [](CPropertySheet& sheet, CGeneralPage& page)
                    {
                        EXPECT_EQ(Control<QComboBox>(&page, IDC_WEEK_START)->currentIndex(), -1);
                        EXPECT_EQ(Control<QComboBox>(&page, IDC_DISPLAY_MODE)->currentIndex(), -1);
                        EXPECT_TRUE(Control<QCheckBox>(&page, IDC_TODAY_HIGHLIGHT)->isChecked());
                        EXPECT_EQ(Control<QLineEdit>(&page, IDC_MYSQL_PASSWORD)->echoMode(),
                                  QLineEdit::Password);
                        Click(sheet.OkButton());
                    });
    EXPECT_EQ(calendar.m_nWeekStart, -1);
    EXPECT_EQ(calendar.m_nDisplayMode, -1);
}
