// The event dialog: its fields and cue banners, the states of its link row for every kind of
// stored address, choosing a page, the address history, and the refusal of "|".
#include "tests/support/gui-test-support.h"

#include "ui/event-dialog.h"
#include "ui/select-page-dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace
{
// One page at the top and two inside a folder, so choosing a page has to reach into the tree.
// "Fair 2024.v2" has a dot in its name and an address spelled differently, which shows that a link
// such as "./events/Fair 2024.v2.html" is matched by page name and that just its last extension is
// dropped.
const char16_t* const kSite = u"<site>"
                              u"<page name=\"Home\" url=\"./index.html\"/>"
                              u"<folder name=\"Events\">"
                              u"<page name=\"March\" url=\"./events/march.html\"/>"
                              u"<page name=\"Fair 2024.v2\" url=\"./events/fair-2024.html\"/>"
                              u"</folder>"
                              u"</site>";

// What the link row shows.
struct CLinkRow
{
    // The index in the link type list, or -1 when nothing is selected.
    int linkType;
    CString label;
    bool addressShown;
    // The texts of both boxes are recorded even while a box is hidden, because a hidden one can
    // keep an earlier value that a later switch brings into play.
    CString address;
    bool pageShown;
    CString page;
    bool operator==(const CLinkRow&) const = default;
};

// GoogleTest finds this through the argument's namespace, so it must stay beside CLinkRow. A
// failed comparison then prints the row readably instead of as raw bytes.
void PrintTo(const CLinkRow& row, std::ostream* out)
{
    *out << "{type " << row.linkType << ", " << row.label.ToUtf8() << ", address "
         << (row.addressShown ? "shown" : "hidden") << " '" << row.address.ToUtf8() << "', page "
         << (row.pageShown ? "shown" : "hidden") << " '" << row.page.ToUtf8() << "'}";
}

// Reads the row from the live controls and checks on the way that it is consistent: the page box
// and its button are shown or hidden together, and exactly one of page box and address box is
// visible. It has to run while the dialog is shown, since isVisible is false for the children of a
// hidden one.
CLinkRow LinkRow(CEventDialog& dialog)
{
    QWidget* select = dialog.GetDlgItem(IDC_SELECT_PAGE);
    QWidget* page = dialog.GetDlgItem(IDC_PAGE_NAME);
    EXPECT_EQ(select->isVisible(), page->isVisible()) << "Select... goes with the page box";
    EXPECT_NE(dialog.m_comboURL.isVisible(), page->isVisible()) << "exactly one box on the row";
    return {Control<QComboBox>(&dialog, IDC_LINK_TYPE)->currentIndex(),
            GetWindowText(dialog.GetDlgItem(IDC_LINK_LABEL)),
            dialog.m_comboURL.isVisible(),
            FromQString(dialog.m_comboURL.currentText()),
            page->isVisible(),
            GetWindowText(page)};
}

QStringList HistoryEntries(const QComboBox& combo)
{
    QStringList entries;
    for (int i = 0; i < combo.count(); ++i)
        entries.append(combo.itemText(i));
    return entries;
}

// Gives each test its own configuration folder, scripted dialog services and parsed site. Tests
// that need a site or a colour left out fill in their dialog themselves instead of calling Run.
class EventDialog : public testing::Test
{
protected:
    EventDialog() { m_site.Parse(kSite); }

    // Runs a dialog for an event linking to `url` with `script` driving it.
    int Run(CEventDialog& dialog, const CString& url, const std::function<void(CEventDialog&)>& script)
    {
        dialog.m_pSiteStructure = &m_site;
        dialog.m_clrEvent = 0x123456;
        dialog.m_strLinkURL = url;
        // The script is queued before DoModal, which runs it and returns once the dialog has
        // ended. The references it captures are therefore still valid when it runs.
        m_services.OnModal([&](QDialog&) { script(dialog); });
        return dialog.DoModal();
    }

    // Members are destroyed in reverse order, so the services are uninstalled before the
    // configuration folder is deleted.
    CTemporaryConfig m_config;
    CScriptedServices m_services;
    CSiteStructure m_site;
};
} // namespace

// Covers a new event: no stored address and a link type left at its default. Apart from the key
// that moves the focus the user enters nothing, so whatever comes back after OK is what the dialog
// makes of untouched fields.
TEST_F(EventDialog, OpensAsTheListsAddDoesAndOkLeavesTheAddressEmpty)
{
    CEventDialog dialog;
    dialog.m_pSiteStructure = &m_site;
    dialog.m_clrEvent = 0xC0C0C0;
    m_services.OnModal(
        [&](QDialog&)
        {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Event"));
            EXPECT_EQ(dialog.size(), dialog.TemplateSize());
            for (const int id : {IDC_START_DATE, IDC_START_TIME, IDC_END_DATE, IDC_END_TIME, IDC_EVENT_NAME})
                EXPECT_TRUE(Control<QLineEdit>(&dialog, id)->text().isEmpty()) << id;
            EXPECT_EQ(Control<QLineEdit>(&dialog, IDC_START_DATE)->placeholderText(),
                      QStringLiteral("YYYY-MM-DD"));
            EXPECT_EQ(Control<QLineEdit>(&dialog, IDC_END_DATE)->placeholderText(),
                      QStringLiteral("YYYY-MM-DD"));
            EXPECT_EQ(Control<QLineEdit>(&dialog, IDC_START_TIME)->placeholderText(),
                      QStringLiteral("HH:MM"));
            EXPECT_EQ(Control<QLineEdit>(&dialog, IDC_END_TIME)->placeholderText(), QStringLiteral("HH:MM"));
            EXPECT_TRUE(Control<QLineEdit>(&dialog, IDC_EVENT_NAME)->placeholderText().isEmpty());
            EXPECT_EQ(dialog.m_btnColor.GetColor(), 0xC0C0C0u);
            // With no address the row still offers a page, and the page box shows the placeholder
            // text.
            EXPECT_EQ(LinkRow(dialog),
                      (CLinkRow{kLinkPage, u"&Page:", false, u"", true, kSelectPagePlaceholder}));
            EXPECT_TRUE(Control<QLineEdit>(&dialog, IDC_PAGE_NAME)->isReadOnly());
            EXPECT_EQ(QApplication::focusWidget(), dialog.GetDlgItem(IDC_START_DATE)) << "the first field";
            // The row's label leads to the box shown beside it.
            QTest::keyClick(&dialog, Qt::Key_P, Qt::AltModifier);
            EXPECT_EQ(QApplication::focusWidget(), dialog.GetDlgItem(IDC_PAGE_NAME));
            Click(Control<QPushButton>(&dialog, IDOK));
        });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // The placeholder seen in the page box must not come back as the address.
    EXPECT_TRUE(dialog.m_strLinkURL.IsEmpty());
    EXPECT_EQ(dialog.m_clrEvent, 0xC0C0C0u);
    EXPECT_EQ(dialog.m_nLinkType, kLinkPage);
}

// Each case opens a dialog on a stored address, compares the whole link row and cancels. The label
// tells two otherwise similar outcomes apart: "&URL:" with the external type for a web or mail
// address, and "URL:" with the page type for an address that matched no page.
TEST_F(EventDialog, TheStoredAddressDecidesTheLinkRow)
{
    const struct
    {
        const char16_t* url;
        CLinkRow row;
    } cases[] = {
        {u"https://example.org/events?id=3",
         {kLinkExternal, u"&URL:", true, u"https://example.org/events?id=3", false, u""}},
        {u"mailto:office@example.org",
         {kLinkExternal, u"&URL:", true, u"mailto:office@example.org", false, u""}},
        // A ":" wins over a "./".
        {u"https://example.org/./march.html",
         {kLinkExternal, u"&URL:", true, u"https://example.org/./march.html", false, u""}},
        // A page of the project, found by its name without regard to case; the box shows the name as the
        // address has it.
        {u"./events/march.html", {kLinkPage, u"&Page:", false, u"./events/march.html", true, u"march"}},
        {u"./march", {kLinkPage, u"&Page:", false, u"./march", true, u"march"}},
        {u"./events/Fair 2024.v2.html",
         {kLinkPage, u"&Page:", false, u"./events/Fair 2024.v2.html", true, u"Fair 2024.v2"}},
        // No ":" and no "./", or no page of that name: the address as it is, the label of the template.
        {u"events.html", {kLinkPage, u"URL:", true, u"events.html", false, u""}},
        {u"./events/april.html", {kLinkPage, u"URL:", true, u"./events/april.html", false, u""}},
    };
    for (const auto& c : cases)
    {
        // A new dialog for each case, so that the link type worked out for one address cannot
        // carry over to the next.
        CEventDialog dialog;
        Run(dialog, c.url,
            [&](CEventDialog& d)
            {
                EXPECT_EQ(LinkRow(d), c.row) << CString(c.url).ToUtf8();
                Click(Control<QPushButton>(&d, IDCANCEL));
            });
    }
}

// The value 7 matches no entry, so the list shows no selection and the row falls back to the
// address box. After OK the member holds -1, the index of an empty selection, and not the 7 that
// went in.
TEST_F(EventDialog, ALinkTypeOutsideTheListSelectsNothingAndShowsTheAddressBox)
{
    CEventDialog dialog;
    dialog.m_nLinkType = 7;
    m_services.OnModal(
        [&](QDialog&)
        {
            EXPECT_EQ(LinkRow(dialog), (CLinkRow{-1, u"URL:", true, u"", false, u""}));
            Click(Control<QPushButton>(&dialog, IDOK));
        });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_nLinkType, -1);
    EXPECT_TRUE(dialog.m_strLinkURL.IsEmpty());
}

// The same address finds the page "march" in the cases above, where a site is set. Here
// m_pSiteStructure is left alone, so there is nothing to look the name up in; the address is shown
// as it stands and survives OK unchanged.
TEST_F(EventDialog, WithoutASiteStructureAPageAddressIsAPlainAddress)
{
    CEventDialog dialog;
    dialog.m_strLinkURL = u"./events/march.html";
    m_services.OnModal(
        [&](QDialog&)
        {
            EXPECT_EQ(LinkRow(dialog),
                      (CLinkRow{kLinkPage, u"URL:", true, u"./events/march.html", false, u""}));
            Click(Control<QPushButton>(&dialog, IDOK));
        });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_strLinkURL, u"./events/march.html");
}

TEST_F(EventDialog, SwitchingTheLinkTypeKeepsAPageAddressAndStartsAWebAddressAfresh)
{
    CEventDialog dialog;
    const int result = Run(
        dialog, u"./events/march.html",
        [](CEventDialog& d)
        {
            auto* linkType = Control<QComboBox>(&d, IDC_LINK_TYPE);
            ChooseEntry(linkType, kLinkExternal);
            // The hidden page box still holds "march" here; the switch back to a page is what
            // resets it.
            EXPECT_EQ(LinkRow(d),
                      (CLinkRow{kLinkExternal, u"&URL:", true, u"./events/march.html", false, u"march"}));
            EXPECT_EQ(QApplication::focusWidget(), &d.m_comboURL) << "its edit field";
            ChooseEntry(linkType, kLinkPage);
            EXPECT_EQ(LinkRow(d), (CLinkRow{kLinkPage, u"&Page:", false, u"", true, kSelectPagePlaceholder}));
            EXPECT_EQ(QApplication::focusWidget(), d.GetDlgItem(IDC_SELECT_PAGE));
            ChooseEntry(linkType, kLinkExternal);
            EXPECT_EQ(LinkRow(d),
                      (CLinkRow{kLinkExternal, u"&URL:", true, u"http://", false, kSelectPagePlaceholder}));
            QTest::keyClicks(d.m_comboURL.lineEdit(), QStringLiteral("example.org/"));
            Click(Control<QPushButton>(&d, IDOK));
        });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.m_strLinkURL, u"http://example.org/");
    EXPECT_EQ(dialog.m_nLinkType, kLinkExternal);
}

// Opening the chooser from within the event dialog must not lose fields typed but not yet stored,
// so two fields are filled in before the page is chosen, and the name is checked both on return
// from the chooser and after OK.
TEST_F(EventDialog, ChoosingAPageKeepsWhatWasTypedAndTakesThePagesAddress)
{
    CEventDialog dialog;
    const int result =
        Run(dialog, u"",
            [this](CEventDialog& d)
            {
                TypeText(Control<QLineEdit>(&d, IDC_EVENT_NAME), QStringLiteral("Spring concert"));
                TypeText(Control<QLineEdit>(&d, IDC_START_DATE), QStringLiteral("2025-03-21"));
                // Queued before the click below, because that click opens the chooser and does not
                // return until it has closed. The event dialog's own script has already left the
                // queue, so this one is next in line.
                m_services.OnModal(
                    [](QDialog& chooser)
                    {
                        auto& select = dynamic_cast<CSelectPageDialog&>(chooser);
                        EXPECT_EQ(select.m_strPageName, kSelectPagePlaceholder)
                            << "the page shown is handed over";
                        // "March" lies inside the "Events" folder, so the tree is opened to bring
                        // its row into view for the click.
                        select.m_tree->expandAll();
                        ClickItem(select.m_tree, select.FindItemByLabel(u"March"));
                        Click(Control<QPushButton>(&select, IDOK));
                    });
                Click(Control<QPushButton>(&d, IDC_SELECT_PAGE));
                // The box now shows "March" as the site spells it, whereas a stored address shows
                // "march", the spelling in the address.
                EXPECT_EQ(LinkRow(d),
                          (CLinkRow{kLinkPage, u"&Page:", false, u"./events/march.html", true, u"March"}));
                EXPECT_EQ(Control<QLineEdit>(&d, IDC_EVENT_NAME)->text(), QStringLiteral("Spring concert"));
                Click(Control<QPushButton>(&d, IDOK));
            });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.m_strEventName, u"Spring concert");
    EXPECT_EQ(dialog.m_strStartDate, u"2025-03-21");
    EXPECT_EQ(dialog.m_strLinkURL, u"./events/march.html");
    // The colour set by Run comes back untouched by the page choice.
    EXPECT_EQ(dialog.m_clrEvent, 0x123456u);
}

// The counterpart of the test above: the chooser is closed with Cancel, and the link row as well
// as the typed name must stay as they were. The final OK then returns the original address.
TEST_F(EventDialog, ACancelledPageChoiceChangesNothing)
{
    CEventDialog dialog;
    Run(dialog, u"./events/march.html",
        [this](CEventDialog& d)
        {
            TypeText(Control<QLineEdit>(&d, IDC_EVENT_NAME), QStringLiteral("typed"));
            m_services.OnModal(
                [](QDialog& chooser)
                {
                    auto& select = dynamic_cast<CSelectPageDialog&>(chooser);
                    // The chooser receives the text of the page box, here the lower-case name
                    // taken from the address.
                    EXPECT_EQ(select.m_strPageName, u"march");
                    Click(Control<QPushButton>(&select, IDCANCEL));
                });
            Click(Control<QPushButton>(&d, IDC_SELECT_PAGE));
            EXPECT_EQ(LinkRow(d),
                      (CLinkRow{kLinkPage, u"&Page:", false, u"./events/march.html", true, u"march"}));
            EXPECT_EQ(Control<QLineEdit>(&d, IDC_EVENT_NAME)->text(), QStringLiteral("typed"));
            Click(Control<QPushButton>(&d, IDOK));
        });
    EXPECT_EQ(dialog.m_strLinkURL, u"./events/march.html");
}

// The steps build on one another, as they share the fixture's configuration folder. "a" is stored;
// "b" is cancelled and left out; "c" is stored without its surrounding spaces; a page address is
// not a web address and adds nothing; the upper-case form of "a" counts as the same entry, so the
// list keeps its two lines and the first spelling.
TEST_F(EventDialog, OkAddsTheAddressToTheHistoryAndCancelDoesNot)
{
    const struct
    {
        const char16_t* url;
        int button;
        QStringList listedNextTime;
    } steps[] = {
        {u"https://example.org/a", IDOK, {QStringLiteral("https://example.org/a")}},
        {u"https://example.org/b", IDCANCEL, {QStringLiteral("https://example.org/a")}},
        {u"  https://example.org/c  ",
         IDOK,
         {QStringLiteral("https://example.org/a"), QStringLiteral("https://example.org/c")}},
        {u"./events/march.html",
         IDOK,
         {QStringLiteral("https://example.org/a"), QStringLiteral("https://example.org/c")}},
        {u"HTTPS://EXAMPLE.ORG/A",
         IDOK,
         {QStringLiteral("https://example.org/a"), QStringLiteral("https://example.org/c")}},
    };
    for (const auto& step : steps)
    {
        CEventDialog dialog;
        Run(dialog, step.url,
            [&](CEventDialog& d)
            {
                // Compared with the raw text of the step, spaces included: trimming shows in the
                // history, not in the box on opening.
                EXPECT_EQ(d.m_comboURL.currentText(), ToQString(step.url))
                    << "the event's address, not the history's";
                Click(Control<QPushButton>(&d, step.button));
            });
        // A second dialog reads the history back as the next user would see it. It is cancelled,
        // so its own address does not join the list and upset the steps that follow.
        CEventDialog next;
        Run(next, u"https://example.org/other",
            [&](CEventDialog& d)
            {
                EXPECT_EQ(HistoryEntries(d.m_comboURL), step.listedNextTime) << CString(step.url).ToUtf8();
                Click(Control<QPushButton>(&d, IDCANCEL));
            });
    }
}

// Return pressed in the edit field of the combo box has to do the same as a click on OK: close the
// dialog, hand over the typed address and store it in the history.
TEST_F(EventDialog, EnterInTheAddressBoxIsOk)
{
    CEventDialog dialog;
    const int result = Run(dialog, u"https://example.org/",
                           [](CEventDialog& d)
                           {
                               QLineEdit* edit = d.m_comboURL.lineEdit();
                               TypeText(edit, QStringLiteral("https://example.org/enter"));
                               QTest::keyClick(edit, Qt::Key_Return);
                               // Checked inside the script, since RunModal would hide a dialog
                               // still open afterwards and conceal the difference.
                               EXPECT_FALSE(d.isVisible());
                           });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.m_strLinkURL, u"https://example.org/enter");
    // A separate combo box loads the list by the same name, which proves that the entry was stored
    // and not merely kept in the dialog's own control.
    CHistoryComboBox history;
    history.LoadHistory(u"URL_History");
    EXPECT_EQ(HistoryEntries(history), QStringList{QStringLiteral("https://example.org/enter")});
}

// Puts a bar into one field at a time. OK must then show one message naming that field, keep the
// dialog open and move the focus to the field; once the text is corrected, a second OK goes
// through.
TEST_F(EventDialog, ABarInAnyFieldIsRefusedByNameAndTheFieldFocused)
{
    const struct
    {
        int id;
        const char16_t* message;
    } cases[] = {
        {IDC_START_DATE,
         u"\"|\" cannot be used in \"Start date:\": it separates the fields of a stored event."},
        {IDC_START_TIME,
         u"\"|\" cannot be used in \"Start time:\": it separates the fields of a stored event."},
        {IDC_END_DATE, u"\"|\" cannot be used in \"End date:\": it separates the fields of a stored event."},
        {IDC_END_TIME, u"\"|\" cannot be used in \"End time:\": it separates the fields of a stored event."},
        {IDC_EVENT_NAME, u"\"|\" cannot be used in \"Name:\": it separates the fields of a stored event."},
        {IDC_LINK_URL, u"\"|\" cannot be used in \"URL:\": it separates the fields of a stored event."},
    };
    for (const auto& c : cases)
    {
        // These take the place of the fixture's own for one case. An empty history and an empty
        // message list are what allow both counts below to be exactly one.
        CTemporaryConfig config;
        CScriptedServices services;
        CEventDialog dialog;
        // An address and a name are filled in beforehand, so that the field under test holds the
        // one bar in the dialog.
        dialog.m_strLinkURL = u"https://example.org/";
        dialog.m_strEventName = u"Fair";
        services.OnModal(
            [&](QDialog&)
            {
                // The address field is a combo box, so its inner edit is fetched directly; a cast
                // of the control to QLineEdit would fail.
                QLineEdit* edit =
                    c.id == IDC_LINK_URL ? dialog.m_comboURL.lineEdit() : Control<QLineEdit>(&dialog, c.id);
                TypeText(edit, QStringLiteral("a|b"));
                Click(Control<QPushButton>(&dialog, IDOK));
                EXPECT_TRUE(dialog.isVisible()) << "kept open";
                // ASSERT leaves this script at once if the count is wrong, before the index below
                // could reach past the end. RunModal then hides the dialog that is still open.
                ASSERT_EQ(services.messages.size(), 1u);
                EXPECT_EQ(services.messages[0].text, c.message);
                EXPECT_EQ(services.messages[0].type, MB_OK | MB_ICONEXCLAMATION);
                // An editable combo box holds the focus for its edit field.
                EXPECT_EQ(QApplication::focusWidget(),
                          c.id == IDC_LINK_URL ? static_cast<QWidget*>(&dialog.m_comboURL) : edit);
                // The refused text is selected as a whole, so the user can type over it straight
                // away.
                EXPECT_EQ(edit->selectedText(), QStringLiteral("a|b"));
                TypeText(edit, QStringLiteral("a-b"));
                Click(Control<QPushButton>(&dialog, IDOK));
                EXPECT_FALSE(dialog.isVisible());
            });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        // Still one message after the second OK, so the corrected text raised no further
        // complaint.
        EXPECT_EQ(services.messages.size(), 1u);
        CHistoryComboBox history;
        history.LoadHistory(u"URL_History");
        // In the address case the accepted text is "a-b" and in the others the prefilled address.
        // Storing on the refused attempt as well would make two entries in the address case.
        EXPECT_EQ(history.count(), 1) << "only the accepted address went into the history";
    }
}
