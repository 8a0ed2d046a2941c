// The General page's event list: the rows as stored, the rebuild on OK, the colours that come
// back from the event dialog, and the buttons with and without a selection.
#include "tests/support/gui-test-support.h"

#include "core/event-line.h"
#include "core/extension.h"
#include "module/calendar.h"
#include "platform/gui/property-sheet.h"
#include "ui/event-dialog.h"
#include "ui/event-list.h"
#include "ui/general-page.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace
{
using Rows = std::vector<std::vector<CString>>;

// Reads the text of every cell in every column into plain values, so a snapshot can be compared
// after rows have been edited, moved or deleted. Each inner vector has as many entries as the list
// has columns, so a literal row compared with it must spell out all eight cells, the empty ones
// included.
Rows RowsOf(const QTreeWidget* list)
{
    Rows rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
    {
        std::vector<CString> cells;
        for (int column = 0; column < list->columnCount(); ++column)
            cells.push_back(FromQString(list->topLevelItem(i)->text(column)));
        rows.push_back(cells);
    }
    return rows;
}

// The index of the selected row, −1 for none; checks that at most one is selected.
int SelectedIndex(const QTreeWidget* list)
{
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    // A non-fatal check, because the fatal ASSERT macros return without a value and do not compile
    // in a function that returns int.
    EXPECT_LE(selected.size(), 1);
    // front() is reached only when the selection is not empty; with none the result is -1, which
    // is also what the tests expect after a delete.
    return selected.isEmpty() ? -1 : list->indexOfTopLevelItem(selected.front());
}

// Clicks the row and checks that exactly this row became the selected one, so that a button test
// never runs against the wrong row unnoticed. The fatal assertion leaves only this helper: the
// calling test goes on after a failure.
void ClickRow(QTreeWidget* list, int row)
{
    ClickItem(list, list->topLevelItem(row));
    ASSERT_EQ(SelectedIndex(list), row);
}

QPushButton* Button(CGeneralPage& page, int id)
{
    return Control<QPushButton>(&page, id);
}

CStringArray Lines(std::initializer_list<const char16_t*> lines)
{
    CStringArray array;
    for (const char16_t* line : lines)
        array.Add(line);
    return array;
}

// Takes the stored lines out as a vector, which can be compared with a literal list and which
// stays as it was when the page later rewrites m_arrEvents.
std::vector<CString> Stored(const CMarvaneExtension& calendar)
{
    return {calendar.m_arrEvents.begin(), calendar.m_arrEvents.end()};
}

// Each line has six separators, that is seven fields, so OK writes it back exactly as it stands.
// Several tests rely on this and compare the result with kThree itself; a shorter line here would
// come back padded and break them.
const CStringArray kThree =
    Lines({u"A|2025-01-01||||#111111|", u"Büro – Café|2025-01-02||||#222222|", u"C|2025-01-03||||#333333|"});
} // namespace

TEST(EventList, ShowsTheFieldsAsStoredAndOkWritesEveryLineWithSevenFields)
{
    CScriptedServices services;
    CKaloCalendar calendar; // the ten sample events
    // Has to be taken before the sheet opens, because OK rewrites m_arrEvents and the checks at
    // the end compare old and new lines.
    const std::vector<CString> before = Stored(calendar);
    // Fatal, since before[0] and before[9] are indexed further down.
    ASSERT_EQ(before.size(), 10u);
    // The callback works on the open page and ends with a click on OK or Cancel, as in all the
    // tests here. What was stored is checked only after WithGeneralPage has returned.
    WithGeneralPage(calendar, services,
                    [&](CPropertySheet& sheet, CGeneralPage& page)
                    {
                        QTreeWidget* list = page.m_eventList.List();
                        // isVisibleTo asks whether the list would show if the page did, so the
                        // answer does not depend on the windows around the page being on the
                        // screen.
                        ASSERT_TRUE(list->isVisibleTo(&page));
                        QStringList headers;
                        for (int c = 0; c < list->columnCount(); ++c)
                            headers.append(list->headerItem()->text(c));
                        EXPECT_EQ(headers, (QStringList{"Name", "Start Date", "Start Time", "End Date",
                                                        "End Time", "Color", "URL", "Repeats"}));
                        EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);
                        EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);
                        const Rows rows = RowsOf(list);
                        ASSERT_EQ(rows.size(), 10u);
                        // The date is taken from the stored line instead of being written out, so
                        // the check holds for whatever date the first sample event carries. The
                        // lower-case colour has to appear as stored, and the last cell, Repeats,
                        // is empty because the line has no rule.
                        EXPECT_EQ(rows[0],
                                  (std::vector<CString>{u"All Day Event", ExtractField(before[0], 1, u'|'),
                                                        u"", u"", u"", u"#3788d8", u"", u""}));
                        EXPECT_EQ(rows[3][2], u"10:30:00") << "nothing is reformatted";
                        EXPECT_EQ(rows[9][6], u"https://www.google.com/");
                        EXPECT_EQ(SelectedIndex(list), -1);
                        // Every column is as wide as its widest cell and its header: nothing is cut.
                        for (int c = 0; c < list->columnCount(); ++c)
                        {
                            EXPECT_GE(list->columnWidth(c), list->header()->sectionSizeHint(c)) << c;
                            // A lower limit of 10 pixels applies even where the header and the
                            // cells would need less.
                            EXPECT_GE(list->columnWidth(c), 10);
                            for (int r = 0; r < list->topLevelItemCount(); ++r)
                                EXPECT_GE(list->columnWidth(c),
                                          list->sizeHintForIndex(list->model()->index(r, c)).width())
                                    << "row " << r << " column " << c;
                        }
                        Click(sheet.OkButton());
                    });
    const std::vector<CString> after = Stored(calendar);
    ASSERT_EQ(after.size(), 10u);
    // The first line has six fields and therefore gains one separator at its end. Its lower-case
    // colour stays as it is: only a trip through the event dialog rewrites colours, as
    // ColoursComeBackFromTheEventDialogInUpperCaseHexadecimal shows.
    EXPECT_EQ(after[0], before[0] + u"|") << "a seventh, empty field";
    EXPECT_EQ(after[9], before[9]) << "seven fields already";
    for (const CString& line : after)
        EXPECT_EQ(std::count(line.view().begin(), line.view().end(), u'|'), 6) << line.ToUtf8();
}

// Covers the two fields after the URL: index 7 holds the repeat rule, index 8 the excluded dates.
// The list shows the rule only in words and the dates not at all, so neither can be recovered from
// the cell texts. Both have to travel with the row when it is edited, moved and written back.
TEST(EventList, ARepeatingEventKeepsItsRuleAndExcludedDatesThroughEditsAndMoves)
{
    const CString training = u"Training|2027-01-05|18:00||20:00|#3788D8||FREQ=WEEKLY;BYDAY=TU,TH|2027-04-06";
    CScriptedServices services;
    CKaloCalendar calendar;
    calendar.m_arrEvents =
        Lines({training.GetString(), u"Party|2027-01-09||||#111111|", u"Dates|2027-01-05"});
    // Seven separators after the date leave fields 2 to 7 empty and put 2027-01-12 into field 8.
    // The line thus has excluded dates but no rule, and OK must still write all nine fields.
    calendar.m_arrEvents[2] += u"|||||||2027-01-12";
    WithGeneralPage(
        calendar, services,
        [&](CPropertySheet& sheet, CGeneralPage& page)
        {
            QTreeWidget* list = page.m_eventList.List();
            EXPECT_EQ(list->columnCount(), 8) << "the rule in words, the dates have no column";
            const Rows rows = RowsOf(list);
            EXPECT_EQ(rows[0], (std::vector<CString>{u"Training", u"2027-01-05", u"18:00", u"", u"20:00",
                                                     u"#3788D8", u"", u"Every Tuesday and Thursday"}));
            EXPECT_EQ(rows[1][kRepeatsColumn], u"") << "a single event";
            EXPECT_EQ(rows[2][kRepeatsColumn], u"") << "excluded dates alone repeat nothing";
            ClickRow(list, 0);
            // The handler is registered before the click, because the click is what opens the
            // dialog that the handler has to operate and close.
            services.OnModal(
                [](QDialog& dialog)
                {
                    // The cast to a reference throws if some other dialog was opened, so it also
                    // checks the dialog's type.
                    auto& event = dynamic_cast<CEventDialog&>(dialog);
                    // Only the name is changed; every other field of the line, the rule and the
                    // excluded dates included, must come back from the dialog untouched.
                    TypeText(Control<QLineEdit>(&event, IDC_EVENT_NAME), QStringLiteral("Practice"));
                    Click(Control<QPushButton>(&event, IDOK));
                });
            Click(Button(page, IDC_EDIT_EVENT));
            // Relies on the edited row still being selected after the dialog has closed. It moves
            // from index 0 to 1, which is why Party comes first in the expected lines.
            Click(Button(page, IDC_MOVE_EVENT_DOWN));
            Click(sheet.OkButton());
        });
    EXPECT_EQ(
        Stored(calendar),
        (std::vector<CString>{u"Party|2027-01-09||||#111111|",
                              u"Practice|2027-01-05|18:00||20:00|#3788D8||FREQ=WEEKLY;BYDAY=TU,TH|2027-04-06",
                              u"Dates|2027-01-05|||||||2027-01-12"}));
}

TEST(EventList, ColumnsFitTheWidestOfManyRows)
{
    // Far more rows than are measured exactly, with texts whose widths and lengths disagree.
    CStringArray lines;
    for (int i = 0; i < 300; ++i)
    {
        // The three columns repeat with the different periods 37, 11 and 23, so their longest
        // texts fall on different rows. A longer text is often the narrower one: row 35 has 36
        // letters W, row 36 has 37 letters i. In the URL column row 21 has 21 letters M, row 22
        // has 22 full stops. Picking the row to measure by text length alone would therefore go
        // wrong.
        const int n = i % 37;
        // The name has at least one character because of n + 1, while the date and the URL are
        // empty whenever their remainder is 0. The five separators in the middle leave the fields
        // 2 to 5 empty.
        lines.Add(CString(i % 2 ? u'W' : u'i', n + 1) + u"|" + CString(u'1', i % 11) + u"|||||" +
                  CString(i % 3 ? u'.' : u'M', i % 23));
    }
    // The last row is the hard one: A and V are kerned in many fonts, so the widths of single
    // letters do not add up to the width of the text. The characters outside ASCII land in the
    // Color column, which is empty in all the other rows.
    lines.Add(u"AVAVAVAVAVAVAVAVAVAVAVAVAVAVAVAVAVAVAVAVAVAV|||||Wide Unicode Ⅻ€ÄÖÜ|");
    CScriptedServices services;
    CKaloCalendar calendar;
    calendar.m_arrEvents = lines;
    WithGeneralPage(
        calendar, services,
        [](CPropertySheet& sheet, CGeneralPage& page)
        {
            QTreeWidget* list = page.m_eventList.List();
            for (int c = 0; c < list->columnCount(); ++c)
            {
                // The expected width is found by measuring every row, the slow way, and serves as
                // the reference for both limits below.
                int widest = 0;
                for (int r = 0; r < list->topLevelItemCount(); ++r)
                    widest = std::max(widest, list->sizeHintForIndex(list->model()->index(r, c)).width());
                EXPECT_GE(list->columnWidth(c), widest) << "column " << c;
                // The upper limit is the largest of the widest cell, the header and the minimum of
                // 10, so a column may not simply be made generously wide to pass the check above.
                EXPECT_LE(list->columnWidth(c), std::max({widest, list->header()->sectionSizeHint(c), 10}))
                    << "column " << c << " no wider than it needs";
            }
            Click(sheet.CancelButton());
        });
}

// Choosing another data source hides the event list but must not empty it: OK writes the rows back
// even while the list cannot be seen.
TEST(EventList, TheListIsKeptWhateverTheSource)
{
    for (const int source : {kSourceCsvLocal, kSourceAccess, kSourceJson})
    {
        CScriptedServices services;
        CKaloCalendar calendar;
        calendar.m_arrEvents = kThree;
        // Starts from no source, so that choosing the entry below is a real change for each of the
        // three values.
        calendar.m_nDataSource = kSourceNone;
        WithGeneralPage(calendar, services,
                        [&](CPropertySheet& sheet, CGeneralPage& page)
                        {
                            ChooseEntry(Control<QComboBox>(&page, IDC_DATA_SOURCE), source);
                            EXPECT_FALSE(page.m_eventList.List()->isVisibleTo(&page));
                            Click(sheet.OkButton());
                        });
        EXPECT_EQ(calendar.m_nDataSource, source);
        EXPECT_EQ(Stored(calendar), (std::vector<CString>{kThree.begin(), kThree.end()}));
    }
    // Opened on another source, the list is filled all the same.
    CScriptedServices services;
    CKaloCalendar calendar;
    // Two fields only. That the line comes back with six separators shows that it was rebuilt from
    // a row of the hidden list and not merely left alone.
    calendar.m_arrEvents = Lines({u"Only|2025-05-05"});
    calendar.m_nDataSource = kSourceJson;
    WithGeneralPage(calendar, services,
                    [](CPropertySheet& sheet, CGeneralPage& page)
                    {
                        EXPECT_EQ(page.m_eventList.List()->topLevelItemCount(), 1);
                        Click(sheet.OkButton());
                    });
    EXPECT_EQ(Stored(calendar), std::vector<CString>{u"Only|2025-05-05|||||"});
}

TEST(EventList, ColoursComeBackFromTheEventDialogInUpperCaseHexadecimal)
{
    // A COLORREF keeps red in its lowest byte, so shown has the bytes in the reverse order of the
    // text: #3788d8 becomes 0xD88837. The short form is not expanded digit by digit: #abc is the
    // number 0x000ABC, red 00, green 0A, blue BC, hence 0xBC0A00 and, written back, #000ABC.
    const struct
    {
        const char16_t* stored;
        COLORREF shown; // in the dialog's colour picker
        const char16_t* written;
    } cases[] = {
        {u"#3788d8", 0xD88837, u"#3788D8"},
        {u"", 0xFFFFFFFF, u"#FFFFFF"}, // no "#": every bit set
        {u"red", 0xFFFFFFFF, u"#FFFFFF"},
        {u"#abc", 0xBC0A00, u"#000ABC"}, // the number 0xABC
    };
    for (const auto& c : cases)
    {
        CScriptedServices services;
        CKaloCalendar calendar;
        // A new calendar already holds the ten sample events, which have to go so that row 0 is
        // the one under test.
        calendar.m_arrEvents.RemoveAll();
        calendar.m_arrEvents.Add(CString(u"Fair|2025-06-01||||") + c.stored + u"|https://example.org/");
        WithGeneralPage(calendar, services,
                        [&](CPropertySheet& sheet, CGeneralPage& page)
                        {
                            // The list shows the stored text, even an empty or unusable one; it is
                            // converted only when the dialog is opened and confirmed.
                            EXPECT_EQ(page.m_eventList.List()->topLevelItem(0)->text(5), ToQString(c.stored));
                            ClickRow(page.m_eventList.List(), 0);
                            services.OnModal(
                                [&](QDialog& dialog)
                                {
                                    auto& event = dynamic_cast<CEventDialog&>(dialog);
                                    EXPECT_EQ(event.m_btnColor.GetColor(), c.shown);
                                    EXPECT_EQ(Control<QLineEdit>(&event, IDC_EVENT_NAME)->text(),
                                              QStringLiteral("Fair"));
                                    // Confirmed without touching the colour: reading it into the
                                    // picker and writing it out again is enough to change the
                                    // stored text.
                                    Click(Control<QPushButton>(&event, IDOK));
                                });
                            Click(Button(page, IDC_EDIT_EVENT));
                            EXPECT_EQ(SelectedIndex(page.m_eventList.List()), 0) << "the selection stays";
                            Click(sheet.OkButton());
                        });
        EXPECT_EQ(Stored(calendar), std::vector<CString>{CString(u"Fair|2025-06-01||||") + c.written +
                                                         u"|https://example.org/"})
            << CString(c.stored).ToUtf8();
    }
}

TEST(EventList, AddConfirmedUnchangedAppendsAnEmptyEventAndKeepsTheSelection)
{
    CScriptedServices services;
    CKaloCalendar calendar;
    calendar.m_arrEvents = kThree;
    WithGeneralPage(calendar, services,
                    [&](CPropertySheet& sheet, CGeneralPage& page)
                    {
                        // A row in the middle is selected first, to show that the new event goes
                        // to the end and not next to the selection, and that the selection does
                        // not move to it.
                        ClickRow(page.m_eventList.List(), 1);
                        services.OnModal(
                            [](QDialog& dialog)
                            {
                                auto& event = dynamic_cast<CEventDialog&>(dialog);
                                // The grey a new event starts with. Its three bytes are equal, so
                                // it reads the same in a COLORREF and in the stored #C0C0C0.
                                EXPECT_EQ(event.m_btnColor.GetColor(), 0xC0C0C0u);
                                EXPECT_EQ(GetWindowText(event.GetDlgItem(IDC_PAGE_NAME)),
                                          u"Click 'Select' to choose a page");
                                Click(Control<QPushButton>(&event, IDOK));
                            });
                        Click(Button(page, IDC_ADD_EVENT));
                        EXPECT_EQ(page.m_eventList.List()->topLevelItemCount(), 4);
                        EXPECT_EQ(SelectedIndex(page.m_eventList.List()), 1);
                        Click(sheet.OkButton());
                    });
    // Five empty fields, the colour and an empty URL: the prompt shown for the page name is not
    // stored as a link.
    EXPECT_EQ(Stored(calendar).back(), u"|||||#C0C0C0|");
}

TEST(EventList, AddAndEditWriteWhatTheDialogHolds)
{
    CScriptedServices services;
    CTemporaryConfig config;
    CKaloCalendar calendar;
    calendar.m_arrEvents = kThree;
    WithGeneralPage(
        calendar, services,
        [&](CPropertySheet& sheet, CGeneralPage& page)
        {
            // Fills in the whole dialog and confirms it. It serves both the new event and the
            // edited one, so the two stored lines may differ only in their name.
            const auto fill = [](CEventDialog& event, const char* name)
            {
                TypeText(Control<QLineEdit>(&event, IDC_START_DATE), QStringLiteral("2025-07-01"));
                TypeText(Control<QLineEdit>(&event, IDC_START_TIME), QStringLiteral("09:00"));
                TypeText(Control<QLineEdit>(&event, IDC_END_DATE), QStringLiteral("2025-07-02"));
                TypeText(Control<QLineEdit>(&event, IDC_END_TIME), QStringLiteral("17:30"));
                TypeText(Control<QLineEdit>(&event, IDC_EVENT_NAME), QString::fromUtf8(name));
                ChooseEntry(Control<QComboBox>(&event, IDC_LINK_TYPE), kLinkExternal);
                QTest::keyClicks(event.m_comboURL.lineEdit(), QStringLiteral("example.org/summer"));
                // Three different bytes, so a mix-up of red and blue would show: the stored text
                // must be #123456 and not #563412.
                event.m_btnColor.SetColor(RGB(0x12, 0x34, 0x56));
                Click(Control<QPushButton>(&event, IDOK));
            };
            services.OnModal([&](QDialog& dialog)
                             { fill(dynamic_cast<CEventDialog&>(dialog), "Summer fair"); });
            Click(Button(page, IDC_ADD_EVENT));
            ClickRow(page.m_eventList.List(), 0);
            services.OnModal([&](QDialog& dialog) { fill(dynamic_cast<CEventDialog&>(dialog), "A again"); });
            // A double click on a row has to open the same dialog as the Edit button and, like it,
            // leave the row selected.
            DoubleClickItem(page.m_eventList.List(), page.m_eventList.List()->topLevelItem(0));
            EXPECT_EQ(SelectedIndex(page.m_eventList.List()), 0);
            Click(sheet.OkButton());
        });
    // The edited event keeps its place at the top, while the added one comes last although it was
    // entered first.
    EXPECT_EQ(Stored(calendar),
              (std::vector<CString>{
                  u"A again|2025-07-01|09:00|2025-07-02|17:30|#123456|http://example.org/summer",
                  u"Büro – Café|2025-01-02||||#222222|", u"C|2025-01-03||||#333333|",
                  u"Summer fair|2025-07-01|09:00|2025-07-02|17:30|#123456|http://example.org/summer"}));
}

TEST(EventList, CancelInTheEventDialogChangesNothing)
{
    CScriptedServices services;
    CKaloCalendar calendar;
    calendar.m_arrEvents = kThree;
    WithGeneralPage(calendar, services,
                    [&](CPropertySheet& sheet, CGeneralPage& page)
                    {
                        // Types a name before cancelling, so that the dialog holds a change which
                        // would be seen in the stored lines if it were taken over.
                        const auto typeAndCancel = [](QDialog& dialog)
                        {
                            auto& event = dynamic_cast<CEventDialog&>(dialog);
                            TypeText(Control<QLineEdit>(&event, IDC_EVENT_NAME), QStringLiteral("changed"));
                            Click(Control<QPushButton>(&event, IDCANCEL));
                        };
                        services.OnModal(typeAndCancel);
                        Click(Button(page, IDC_ADD_EVENT));
                        ClickRow(page.m_eventList.List(), 2);
                        services.OnModal(typeAndCancel);
                        Click(Button(page, IDC_EDIT_EVENT));
                        EXPECT_EQ(SelectedIndex(page.m_eventList.List()), 2);
                        Click(sheet.OkButton());
                    });
    // Still three lines: the cancelled Add must not leave an empty fourth event behind, nor the
    // cancelled Edit a new name.
    EXPECT_EQ(Stored(calendar), (std::vector<CString>{kThree.begin(), kThree.end()}));
}

TEST(EventList, ButtonsWithNothingToActOnDoNothing)
{
    CScriptedServices services; // fails the test if Edit... opened a dialog
    CKaloCalendar calendar;
    calendar.m_arrEvents = kThree;
    WithGeneralPage(
        calendar, services,
        [&](CPropertySheet& sheet, CGeneralPage& page)
        {
            QTreeWidget* list = page.m_eventList.List();
            const Rows rows = RowsOf(list);
            // Nothing has been clicked yet, so no row is selected, and each button has to leave
            // both the rows and the empty selection alone.
            for (const int id : {IDC_EDIT_EVENT, IDC_DELETE_EVENT, IDC_MOVE_EVENT_UP, IDC_MOVE_EVENT_DOWN})
            {
                Click(Button(page, id));
                EXPECT_EQ(RowsOf(list), rows) << "no selection, button " << id;
                EXPECT_EQ(SelectedIndex(list), -1);
            }
            // From here on a row is selected but has nowhere to go. It must neither wrap round to
            // the other end nor lose its selection.
            ClickRow(list, 0);
            Click(Button(page, IDC_MOVE_EVENT_UP));
            EXPECT_EQ(RowsOf(list), rows) << "the first row up";
            EXPECT_EQ(SelectedIndex(list), 0);
            ClickRow(list, 2);
            Click(Button(page, IDC_MOVE_EVENT_DOWN));
            EXPECT_EQ(RowsOf(list), rows) << "the last row down";
            EXPECT_EQ(SelectedIndex(list), 2);
            Click(sheet.OkButton());
        });
    EXPECT_EQ(Stored(calendar), (std::vector<CString>{kThree.begin(), kThree.end()}));
}

TEST(EventList, MovedRowsStaySelectedUpToTheTopAndDownToTheBottom)
{
    CScriptedServices services;
    CKaloCalendar calendar;
    // The lines already have seven fields, so OK adds nothing and the stored result shows the
    // order and the deletion alone.
    calendar.m_arrEvents = Lines({u"A||||||", u"B||||||", u"C||||||", u"D||||||"});
    WithGeneralPage(calendar, services,
                    [&](CPropertySheet& sheet, CGeneralPage& page)
                    {
                        QTreeWidget* list = page.m_eventList.List();
                        // Joins the first column of all rows into one string, so that the order
                        // can be read at a glance, such as ACBD.
                        const auto names = [list]
                        {
                            QString text;
                            for (int i = 0; i < list->topLevelItemCount(); ++i)
                                text += list->topLevelItem(i)->text(0);
                            return text;
                        };
                        ClickRow(list, 2);
                        // C starts at index 2 and reaches the top with the second click; the third
                        // one finds it there and must change nothing.
                        const char* up[] = {"ACBD", "CABD", "CABD"};
                        for (const char* expected : up)
                        {
                            Click(Button(page, IDC_MOVE_EVENT_UP));
                            EXPECT_EQ(names(), QString::fromLatin1(expected));
                            // The current item, which has the keyboard focus within the list, has
                            // to follow the move along with the selection.
                            EXPECT_EQ(list->currentItem(), list->selectedItems().value(0))
                                << "selected and focused";
                            EXPECT_EQ(list->selectedItems().value(0)->text(0), QStringLiteral("C"));
                        }
                        // Goes on from CABD, so it takes three clicks to reach the bottom; the
                        // fourth again has no effect. The loop needs the selection to stay on C,
                        // since no row is clicked in between.
                        const char* down[] = {"ACBD", "ABCD", "ABDC", "ABDC"};
                        for (const char* expected : down)
                        {
                            Click(Button(page, IDC_MOVE_EVENT_DOWN));
                            EXPECT_EQ(names(), QString::fromLatin1(expected));
                            EXPECT_EQ(list->selectedItems().value(0)->text(0), QStringLiteral("C"));
                        }
                        Click(Button(page, IDC_DELETE_EVENT));
                        EXPECT_EQ(names(), QStringLiteral("ABD"));
                        // No neighbour takes over the selection, so a second click on Delete would
                        // not remove another event.
                        EXPECT_EQ(SelectedIndex(list), -1) << "nothing selected after Delete";
                        Click(sheet.OkButton());
                    });
    EXPECT_EQ(Stored(calendar), (std::vector<CString>{u"A||||||", u"B||||||", u"D||||||"}));
}

TEST(EventList, CancellingTheSheetKeepsTheStoredLinesAsTheyWere)
{
    CScriptedServices services;
    CKaloCalendar calendar;
    const std::vector<CString> before = Stored(calendar);
    WithGeneralPage(calendar, services,
                    [&](CPropertySheet& sheet, CGeneralPage& page)
                    {
                        ClickRow(page.m_eventList.List(), 0);
                        // Removes the row from the list on the page only; the calendar's own lines
                        // are not to change unless the sheet is confirmed.
                        Click(Button(page, IDC_DELETE_EVENT));
                        Click(sheet.CancelButton());
                    });
    // Compares whole lines, so it would catch not only the missing event but also the seventh
    // field that OK adds to shorter lines.
    EXPECT_EQ(Stored(calendar), before) << "six fields, as stored";
}
