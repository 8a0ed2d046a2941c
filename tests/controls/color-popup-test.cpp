/*
 * Tests the colour popup as a user meets it: a real click on a picker opens it, then synthetic
 * mouse, key and system events drive it. Results are read in three places: the popup's cells, the
 * picker's colour and signal, and the ordered notes the dialog receives with the picker's id 1234.
 * Accepting and cancelling both start with a close-up note, and the popup object goes away later
 * through deferred deletion. Tests that open a second popup therefore flush that deletion first,
 * or the lookup could find the old one. The platform's colour dialog is replaced by scripted
 * answers.
 */
#include "controls/color-picker.h"
#include "controls/color-popup.h"
#include "platform/draw/system-colors.h"
#include "platform/gui/system-metrics.h"
#include "platform/gui/window.h"
#include "tests/support/color-notes.h"
#include "tests/support/scripted-services.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QColorDialog>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <set>

namespace
{
constexpr int kMore = CColorPopup::kMoreEntry;
constexpr int kNone = CColorPopup::kNone;

// Exact, case-sensitive search of the colour table. A missing name gives kNone, so a caller that
// uses the result as an index must ask for a name the table holds.
int IndexOf(const char16_t* name)
{
    for (size_t i = 0; i < g_namedColors.size(); ++i)
        if (std::u16string_view(g_namedColors[i].name) == name)
            return static_cast<int>(i);
    return kNone;
}

// For cell 0, which is (2, 2, 20, 20), this gives (11, 11).
QPoint Centre(const RECT& r)
{
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

/// A dialog with one picker; opens the popup with a real click on the picker.
class PopupTest : public ::testing::Test
{
protected:
    // The picker is created before the dialog is shown, so it appears together with it and needs
    // no show() of its own.
    void SetUp() override
    {
        dialog.setGeometry(100, 100, 300, 200);
        picker = new CColorPicker(&dialog);
        SetDlgCtrlID(picker, 1234);
        picker->setGeometry(20, 20, 80, 20);
        picker->PreSubclassWindow();
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }

    // Some tests end with the popup still open or with its deletion pending. It is deleted here
    // while the picker, the dialog and the scripted services still exist.
    void TearDown() override
    {
        EXPECT_TRUE(services.messages.empty()) << "a message box the popup does not show";
        if (CColorPopup* popup = Popup())
            delete popup;
    }

    // Finds the popup as a child of the picker. A popup that has closed but is not yet destroyed
    // is still a child, which is why Settle() comes before a second Open().
    CColorPopup* Popup() const { return picker->findChild<CColorPopup*>(); }

    /// Clicks the picker, which opens the popup; the notes start empty after the drop-down.
    CColorPopup* Open(COLORREF color)
    {
        picker->SetColor(color);
        dialog.notes.clear();
        QTest::mouseClick(picker, Qt::LeftButton);
        CColorPopup* popup = Popup();
        // EXPECT rather than ASSERT, because an ASSERT can only be used in a function returning
        // void.
        EXPECT_NE(popup, nullptr);
        EXPECT_EQ(dialog.notes, (std::vector<ColorNote>{{WM_COLOR_DROPDOWN, color, 1234}}));
        dialog.notes.clear();
        return popup;
    }

    // The event is sent, not posted, so the highlight has been updated by the time this returns.
    // The position is relative to the popup.
    static void Move(CColorPopup* popup, QPoint client)
    {
        QMouseEvent move(QEvent::MouseMove, client, popup->mapToGlobal(client), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(popup, &move);
    }

    // Sends a whole click at one point. The release carries no held buttons, since the left one
    // has just gone up. The point may lie outside the popup, which is how the tests cancel with
    // the mouse.
    static void Release(CColorPopup* popup, QPoint client)
    {
        const QPoint global = popup->mapToGlobal(client);
        QMouseEvent press(QEvent::MouseButtonPress, client, global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(popup, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, client, global, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(popup, &release);
    }

    // A failed ASSERT in here leaves this helper but not the test that called it, so such a test
    // goes on and may report further failures.
    static void Hover(CColorPopup* popup, int cell)
    {
        RECT r;
        ASSERT_TRUE(popup->GetCellRect(cell, r));
        // The popup takes the edge off the position before it looks for the cell.
        Move(popup, Centre(r) + QPoint(popup->GetEdge(), popup->GetEdge()));
        ASSERT_EQ(popup->GetHotCell(), cell);
    }

    static void Key(CColorPopup* popup, Qt::Key key) { QTest::keyClick(popup, key); }

    /// Lets the popup's deferred deletion run.
    static void Settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Declared before the dialog, so the scripted services exist before any widget does and are
    // destroyed after them.
    CScriptedServices services;
    NoteRecorder dialog;
    CColorPicker* picker = nullptr;
};

TEST(NamedColors, TableHoldsTheCssColoursWithFuchsiaAndAquaApart)
{
    ASSERT_EQ(g_namedColors.size(), 140u);
    std::set<std::u16string_view> names;
    for (const CNamedColor& c : g_namedColors)
    {
        // insert() reports false in its second member when the name is already in the set, so a
        // duplicate name fails here.
        EXPECT_TRUE(names.insert(c.name).second) << QString::fromUtf16(c.name).toStdString();
        const QString name = QString::fromUtf16(c.name);
        if (name == u"Fuchsia" || name == u"Aqua")
            continue;
        // Every other colour is its CSS keyword's colour.
        QColor css = QColor::fromString(QString(name).remove(QLatin1Char(' ')).toLower());
        // Names become keywords by dropping the spaces and the capitals: "Sea Shell" is looked up
        // as "seashell". A name that is not a CSS keyword gives an invalid colour and stops the
        // test.
        ASSERT_TRUE(css.isValid()) << name.toStdString();
        EXPECT_EQ(c.value, RGB(static_cast<unsigned>(css.red()), static_cast<unsigned>(css.green()),
                               static_cast<unsigned>(css.blue())))
            << name.toStdString();
        EXPECT_FALSE(name.contains(u"Grey"));
    }
    // A COLORREF holds red in its lowest byte, so this is red 0x19, green 0x19, blue 0x70.
    EXPECT_EQ(g_namedColors[1].value, 0x00701919u);
    // CSS gives fuchsia the colour of magenta, and aqua that of cyan. Here both differ from their
    // twins by one step in two channels, so a colour value can identify one cell.
    EXPECT_EQ(g_namedColors[static_cast<size_t>(IndexOf(u"Fuchsia"))].value, 0x00FE00FEu);
    EXPECT_EQ(g_namedColors[static_cast<size_t>(IndexOf(u"Aqua"))].value, 0x00FEFE00u);
    EXPECT_EQ(std::u16string_view(g_namedColors[139].name), u"Sea Shell");
}

TEST_F(PopupTest, LaysOutFourteenColumnsOfEighteenPixelsUnderThePicker)
{
    CColorPopup* popup = Open(RGB(0, 0, 0));
    // The pixel numbers below hold for 96 dots per inch and an edge of 2. These two checks stop
    // the test early on a differently scaled screen.
    ASSERT_EQ(QGuiApplication::primaryScreen()->logicalDotsPerInchX(), 96.0);
    const int edge = GetSystemMetrics(SM_CXEDGE);
    ASSERT_EQ(edge, 2);
    EXPECT_EQ(popup->GetCellSize(), 18);
    RECT first, last, more;
    ASSERT_TRUE(popup->GetCellRect(0, first));
    ASSERT_TRUE(popup->GetCellRect(139, last));
    ASSERT_TRUE(popup->GetCellRect(kMore, more));
    RECT none;
    // 140 is one past the last cell, and kNone stands for no cell; neither has a rectangle.
    EXPECT_FALSE(popup->GetCellRect(140, none));
    EXPECT_FALSE(popup->GetCellRect(kNone, none));
    EXPECT_EQ((std::vector<LONG>{first.left, first.top, first.right, first.bottom}),
              (std::vector<LONG>{2, 2, 20, 20}));
    // Cell 139 is in row 9, column 13: left = 2 + 13 * 18 = 236 and top = 2 + 9 * 18 = 164.
    EXPECT_EQ((std::vector<LONG>{last.left, last.top, last.right, last.bottom}),
              (std::vector<LONG>{236, 164, 254, 182}));
    // The grid is 256 x 184; the more entry sits under it across the popup's width.
    EXPECT_EQ(popup->width(), 256);
    EXPECT_EQ(more.left, 2);
    EXPECT_EQ(more.top, 184);
    EXPECT_EQ(more.right, 254);
    // Below the grid's 184 pixels come the more entry and two further edges.
    EXPECT_EQ(popup->height(), 184 + 2 * edge + (more.bottom - more.top));
    // Opened at the picker's bottom-left corner.
    const QPoint corner = picker->mapToGlobal(QPoint(0, picker->height()));
    EXPECT_EQ(popup->geometry().topLeft(), corner);
    const RECT& r = popup->GetPopupRect();
    EXPECT_EQ(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top), popup->geometry());
}

TEST_F(PopupTest, MoreEntryHoldsItsTextInTheDialogFont)
{
    CColorPopup* popup = Open(RGB(0x46, 0x82, 0xB4));
    RECT more;
    ASSERT_TRUE(popup->GetCellRect(kMore, more));
    const QFontMetrics metrics(popup->font());
    // Measured with the popup's own font, so the test holds for different fonts. The text must
    // leave at least 4 pixels free across the entry, and its height must fit after an edge and one
    // more pixel are taken off at the top and at the bottom.
    EXPECT_LT(metrics.horizontalAdvance(QStringLiteral("More Colors...")), more.right - more.left - 4);
    EXPECT_LE(metrics.height(), more.bottom - more.top - 2 * popup->GetEdge() - 2);
    EXPECT_LE(more.bottom + popup->GetEdge(), popup->height());
}

TEST_F(PopupTest, OpeningColourSelectsItsOwnCellNotItsTwin)
{
    struct Case
    {
        COLORREF color;
        int cell;
    };
    // The first three colours differ by at most one step per channel from another entry, so a
    // nearest-colour search or a mixed-up table entry would show up here. A colour the table lacks
    // selects the more entry.
    const Case cases[] = {
        {RGB(0xFF, 0x00, 0xFF), IndexOf(u"Magenta")}, // not Fuchsia, which is #FE00FE here
        {0x00FFFF00, IndexOf(u"Cyan")},               // not Aqua, which is #00FEFE here
        {0x00FE00FE, IndexOf(u"Fuchsia")},
        {RGB(0, 0, 0), 0},
        {RGB(0x12, 0x34, 0x56), kMore}, // outside the table
    };
    for (const Case& c : cases)
    {
        CColorPopup* popup = Open(c.color);
        EXPECT_EQ(popup->GetCurrentCell(), c.cell) << std::hex << c.color;
        // The opening colour marks the current cell but highlights nothing; the hot cell stays
        // unset until a key or the mouse moves it.
        EXPECT_EQ(popup->GetHotCell(), kNone);
        Key(popup, Qt::Key_Escape);
        // Without this the next round's Open() could be handed the popup that has just closed.
        Settle();
    }
    // Also fails if both names were missing, since both lookups would then give kNone.
    EXPECT_NE(IndexOf(u"Magenta"), IndexOf(u"Fuchsia"));
}

TEST_F(PopupTest, ArrowKeysFollowTheTable)
{
    struct Case
    {
        int from; // hot cell before the key (kNone: nothing highlighted yet)
        Qt::Key key;
        int to;
    };
    // Left and Right move by 1, Up and Down by a row of 14. A step that leaves 0 to 139 lands on
    // the more entry: 126 + 14 = 140 and 5 - 14 = -9 both do. Left and Right run on across row
    // ends, as 13 to 14 shows. From the more entry, Down and Right enter at cell 0, Up and Left at
    // cell 139.
    const Case cases[] = {
        {kNone, Qt::Key_Down, kMore},  {kNone, Qt::Key_Up, kMore}, {kNone, Qt::Key_Left, kMore},
        {kNone, Qt::Key_Right, kMore}, {kMore, Qt::Key_Down, 0},   {kMore, Qt::Key_Right, 0},
        {kMore, Qt::Key_Up, 139},      {kMore, Qt::Key_Left, 139}, {0, Qt::Key_Down, 14},
        {0, Qt::Key_Up, kMore},        {0, Qt::Key_Left, kMore},   {0, Qt::Key_Right, 1},
        {13, Qt::Key_Right, 14},       {14, Qt::Key_Left, 13},     {20, Qt::Key_Up, 6},
        {126, Qt::Key_Down, kMore},    {139, Qt::Key_Down, kMore}, {139, Qt::Key_Right, kMore},
        {139, Qt::Key_Left, 138},      {130, Qt::Key_Up, 116},     {5, Qt::Key_Up, kMore},
    };
    for (const Case& c : cases)
    {
        CColorPopup* popup = Open(RGB(0, 0, 0));
        // A fresh popup already has no highlight, so the kNone cases need no mouse move.
        if (c.from != kNone)
            Hover(popup, c.from);
        Key(popup, c.key);
        EXPECT_EQ(popup->GetHotCell(), c.to) << "from " << c.from << " key " << c.key;
        Key(popup, Qt::Key_Escape);
        Settle();
    }
}

TEST_F(PopupTest, EveryHighlightChangeIsReportedThroughThePicker)
{
    // This colour is outside the table, so the more entry has no table colour to report and the
    // opening colour stands in for it.
    const COLORREF opening = RGB(0x12, 0x34, 0x56);
    CColorPopup* popup = Open(opening);
    Key(popup, Qt::Key_Right); // first arrow key: the more entry, reported with the opening colour
    Key(popup, Qt::Key_Right); // cell 0
    Key(popup, Qt::Key_Right); // cell 1
    Hover(popup, 1);           // no change: nothing reported
    EXPECT_EQ(dialog.notes, (std::vector<ColorNote>{{WM_COLOR_SELCHANGE, opening, 1234},
                                                    {WM_COLOR_SELCHANGE, g_namedColors[0].value, 1234},
                                                    {WM_COLOR_SELCHANGE, g_namedColors[1].value, 1234}}));
    // The picker's own colour does not follow the highlight.
    EXPECT_EQ(picker->GetColor(), opening);
    EXPECT_TRUE(picker->IsDropped());
    Key(popup, Qt::Key_Escape);
}

TEST_F(PopupTest, EnterOrSpaceWithoutMovingAcceptsTheOpeningColour)
{
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space})
    {
        const COLORREF opening = g_namedColors[7].value;
        // Created before Open() sets the picker's colour, so the zero count below also covers that
        // programmatic change.
        QSignalSpy changed(picker, &CColorPicker::colorChanged);
        // The QPointer turns null when the popup is destroyed, which lets the test see the
        // deletion without touching a dangling pointer.
        QPointer<CColorPopup> popup = Open(opening);
        Key(popup, key);
        Settle();
        EXPECT_TRUE(popup.isNull());
        // Accepting the colour the picker already had: close-up and accept, no selection change.
        EXPECT_EQ(dialog.notes, (std::vector<ColorNote>{{WM_COLOR_CLOSEUP, opening, 1234},
                                                        {WM_COLOR_SELENDOK, opening, 1234}}))
            << key;
        EXPECT_EQ(changed.count(), 0);
        EXPECT_FALSE(picker->IsDropped());
        dialog.notes.clear();
    }
}

TEST_F(PopupTest, EscapeAfterHoveringRestoresTheOpeningColour)
{
    const COLORREF opening = RGB(0xFF, 0x00, 0xFF);
    QSignalSpy changed(picker, &CColorPicker::colorChanged);
    CColorPopup* popup = Open(opening);
    Hover(popup, 3);
    Hover(popup, 77);
    // The popup's result follows the highlight, so at this moment it holds the colour of cell 77.
    // The cancel below must report the opening colour instead.
    EXPECT_EQ(popup->GetResult(), g_namedColors[77].value);
    dialog.notes.clear();
    Key(popup, Qt::Key_Escape);
    EXPECT_EQ(dialog.notes, (std::vector<ColorNote>{{WM_COLOR_CLOSEUP, opening, 1234},
                                                    {WM_COLOR_SELENDCANCEL, opening, 1234}}));
    EXPECT_EQ(picker->GetColor(), opening);
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(PopupTest, ClickInsideAcceptsTheCellAndClickOutsideCancels)
{
    const COLORREF opening = RGB(0, 0, 0);
    QSignalSpy changed(picker, &CColorPicker::colorChanged);
    CColorPopup* popup = Open(opening);
    RECT cell;
    ASSERT_TRUE(popup->GetCellRect(30, cell));
    // Cell 30 is row 2, column 2, with its centre at (47, 47). The 2 pixels added make up for the
    // edge the popup takes off.
    Move(popup, Centre(cell) + QPoint(2, 2));
    Release(popup, Centre(cell) + QPoint(2, 2));
    const COLORREF chosen = g_namedColors[30].value;
    // The first note comes from the hover, the next two from accepting. The last one follows
    // because the picker's colour really changed; it is absent when the opening colour is accepted
    // again.
    EXPECT_EQ(dialog.notes, (std::vector<ColorNote>{{WM_COLOR_SELCHANGE, chosen, 1234},
                                                    {WM_COLOR_CLOSEUP, chosen, 1234},
                                                    {WM_COLOR_SELENDOK, chosen, 1234},
                                                    {WM_COLOR_SELCHANGE, chosen, 1234}}));
    EXPECT_EQ(picker->GetColor(), chosen);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<COLORREF>(), chosen);
    Settle();

    // Hovered, then released outside the popup: a cancel with the colour it opened with.
    popup = Open(chosen);
    Hover(popup, 50);
    dialog.notes.clear();
    // Thirty pixels beyond the right border, so the click hits no cell and the highlight on cell
    // 50 is dropped.
    Release(popup, QPoint(popup->width() + 30, 10));
    EXPECT_EQ(dialog.notes, (std::vector<ColorNote>{{WM_COLOR_CLOSEUP, chosen, 1234},
                                                    {WM_COLOR_SELENDCANCEL, chosen, 1234}}));
    EXPECT_EQ(picker->GetColor(), chosen);
    // Still the one signal from the accepted click; the cancel adds none.
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(PopupTest, MarginAboveAndLeftOfTheGridCountsAsTheFirstRowAndColumn)
{
    CColorPopup* popup = Open(RGB(0, 0, 0));
    // Less the edge of 2 this is (-1, -1), yet it counts as cell 0.
    Move(popup, QPoint(1, 1));
    EXPECT_EQ(popup->GetHotCell(), 0);
    // The popup is 256 wide, so x is 255 - 2 = 253, past the 14 * 18 = 252 pixels of the columns.
    // The earlier highlight stays.
    Move(popup, QPoint(popup->width() - 1, 30)); // right of the last column: no candidate, no change
    EXPECT_EQ(popup->GetHotCell(), 0);
    RECT more;
    ASSERT_TRUE(popup->GetCellRect(kMore, more));
    Move(popup, Centre(more));
    EXPECT_EQ(popup->GetHotCell(), kMore);
    Key(popup, Qt::Key_Escape);
}

TEST_F(PopupTest, MoreColorsRunsTheColourDialogAndReportsItsAnswer)
{
    const COLORREF custom = RGB(0x12, 0x34, 0x56);
    // Two answers are prepared: the first run of the colour dialog returns a colour, the second is
    // cancelled.
    services.AnswerColor(custom);
    services.AnswerColor(std::nullopt);
    const COLORREF opening = g_namedColors[10].value;
    QPointer<CColorPopup> popup = Open(opening);
    Key(popup, Qt::Key_Down); // the more entry
    dialog.notes.clear();
    Key(popup, Qt::Key_Return);
    // An ASSERT, because the lines below index the first request.
    ASSERT_EQ(services.colorRequests.size(), 1u);
    EXPECT_EQ(services.colorRequests[0].owner, popup.data());
    EXPECT_EQ(services.colorRequests[0].initial, opening);
    EXPECT_EQ(services.colorRequests[0].flags, CC_FULLOPEN | CC_ANYCOLOR);
    // The highlight's own note was cleared before Return, so these three come from accepting. The
    // chosen colour is used throughout, not the opening one the dialog started with.
    EXPECT_EQ(dialog.notes, (std::vector<ColorNote>{{WM_COLOR_CLOSEUP, custom, 1234},
                                                    {WM_COLOR_SELENDOK, custom, 1234},
                                                    {WM_COLOR_SELCHANGE, custom, 1234}}));
    EXPECT_EQ(picker->GetColor(), custom);
    Settle();
    EXPECT_TRUE(popup.isNull());

    // Cancelling the colour dialog cancels the popup with the opening colour.
    popup = Open(custom);
    // Passing over cell 5 first gives the popup another colour to hold, so the cancel below shows
    // that it goes back to the opening colour.
    Hover(popup, 5);
    RECT more;
    ASSERT_TRUE(popup->GetCellRect(kMore, more));
    Move(popup, Centre(more));
    dialog.notes.clear();
    Release(popup, Centre(more));
    EXPECT_EQ(services.colorRequests.size(), 2u);
    EXPECT_EQ(dialog.notes, (std::vector<ColorNote>{{WM_COLOR_CLOSEUP, custom, 1234},
                                                    {WM_COLOR_SELENDCANCEL, custom, 1234}}));
    EXPECT_EQ(picker->GetColor(), custom);
}

TEST_F(PopupTest, CellsShowTheirColourNamesAsTooltips)
{
    CColorPopup* popup = Open(RGB(0, 0, 0));
    for (int cell : {0, 1, 40, 54, 124, 137, 139})
    {
        RECT r;
        ASSERT_TRUE(popup->GetCellRect(cell, r));
        // The centre is sent without the edge added. In an 18-pixel cell a shift of 2 still stays
        // inside, so the same cell is found.
        QHelpEvent help(QEvent::ToolTip, Centre(r), popup->mapToGlobal(Centre(r)));
        QCoreApplication::sendEvent(popup, &help);
        EXPECT_TRUE(QToolTip::isVisible());
        EXPECT_EQ(QToolTip::text().toStdU16String(),
                  std::u16string(g_namedColors[static_cast<size_t>(cell)].name));
    }
    RECT more;
    ASSERT_TRUE(popup->GetCellRect(kMore, more));
    QHelpEvent help(QEvent::ToolTip, Centre(more), popup->mapToGlobal(Centre(more)));
    QCoreApplication::sendEvent(popup, &help);
    // Runs the event loop briefly so that the tooltip left from the last cell can disappear; the
    // more entry has none.
    QTest::qWait(20);
    EXPECT_FALSE(QToolTip::isVisible());
    Key(popup, Qt::Key_Escape);
}

TEST_F(PopupTest, StaysOnTheScreenAndOpensAboveAPickerNearTheBottom)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    struct Case
    {
        QPoint dialogAt;
        const char* what;
    };
    // The picker sits 20 pixels into the dialog. At the right, a 256-pixel popup starting about
    // 130 pixels before the screen's end would run over it. At the left, the picker starts about
    // 40 pixels off the screen. At the bottom, fewer than 40 pixels remain under the picker's top,
    // far less than the grid's 184.
    const Case cases[] = {{QPoint(screen.width() - 150, 100), "right"},
                          {QPoint(-60, 100), "left"},
                          {QPoint(100, screen.height() - 60), "bottom"}};
    for (const Case& c : cases)
    {
        dialog.move(c.dialogAt);
        // Lets the move take effect before the picker's position on the screen is read.
        QCoreApplication::processEvents();
        CColorPopup* popup = Open(RGB(0, 0, 0));
        const QRect placed = popup->geometry();
        const QRect button(picker->mapToGlobal(QPoint(0, 0)), picker->size());
        EXPECT_TRUE(screen.contains(placed)) << c.what;
        if (std::string_view(c.what) == "right")
            EXPECT_EQ(placed.right(), screen.right());
        else if (std::string_view(c.what) == "left")
            EXPECT_EQ(placed.left(), 0);
        else
        {
            // QRect::bottom() is the last row inside the rectangle, so adding 1 gives the row
            // below it: the popup touches the picker without covering it.
            EXPECT_EQ(placed.bottom() + 1, button.top()) << "sits right above the picker";
            EXPECT_EQ(placed.left(), button.left());
        }
        Key(popup, Qt::Key_Escape);
        Settle();
    }
}

TEST_F(PopupTest, SwitchingToAnotherApplicationCancels)
{
    const COLORREF opening = g_namedColors[20].value;
    QPointer<CColorPopup> popup = Open(opening);
    // Highlights a cell other than the opening one, so the notes below can tell a cancel from an
    // accept.
    Hover(popup, 21);
    dialog.notes.clear();
    // What the window system reports when the user activates another application.
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    Settle();
    EXPECT_TRUE(popup.isNull());
    EXPECT_EQ(dialog.notes, (std::vector<ColorNote>{{WM_COLOR_CLOSEUP, opening, 1234},
                                                    {WM_COLOR_SELENDCANCEL, opening, 1234}}));
}

TEST_F(PopupTest, ClosedByTheWindowSystemItIsACancel)
{
    const COLORREF opening = g_namedColors[60].value;
    QPointer<CColorPopup> popup = Open(opening);
    Hover(popup, 61);
    dialog.notes.clear();
    // Closes the widget directly, without a key or a click. The parent must still get the same two
    // notes as for Escape, or it would not learn that the popup is gone.
    popup->close();
    Settle();
    EXPECT_TRUE(popup.isNull());
    EXPECT_EQ(dialog.notes, (std::vector<ColorNote>{{WM_COLOR_CLOSEUP, opening, 1234},
                                                    {WM_COLOR_SELENDCANCEL, opening, 1234}}));
}
} // namespace
