/*
 * Tests the picker button from outside: creation by class name, the size it gives itself, the
 * pixels it paints and the messages its parent receives. The fixture shows a recording dialog, and
 * its helper puts pickers with control id 77 on it, so that a recorded note can be traced back to
 * the picker. Drawing is judged by grabbing the widget into an image and comparing single pixels,
 * or the arrow's part of it, before and after a change of state. Expected sizes come from the
 * system metrics, so they follow the platform's values.
 */
#include "controls/color-picker.h"
#include "controls/color-popup.h"
#include "platform/draw/system-colors.h"
#include "platform/gui/system-metrics.h"
#include "platform/gui/window.h"
#include "tests/support/color-notes.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QMetaType>
#include <QSignalSpy>
#include <QTest>

namespace
{

QImage Arrow(const QImage& image, const RECT& r)
{
    return image.copy(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// The side the picker's arrow is expected to have: the larger scroll bar thumb, but at least five
// edges. With thumbs of 17 and edges of 2 it would be max(17, 17, 10, 10) = 17.
int ArrowSide()
{
    return std::max({GetSystemMetrics(SM_CXHTHUMB), GetSystemMetrics(SM_CYVTHUMB),
                     5 * GetSystemMetrics(SM_CXEDGE), 5 * GetSystemMetrics(SM_CYEDGE)});
}

class PickerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dialog.setGeometry(50, 50, 320, 160);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }

    // The geometry is set before PreSubclassWindow, so the picker already has its requested
    // rectangle when that step runs. The dialog is the parent, so the tests do not delete the
    // picker.
    CColorPicker* Make(QRect geometry)
    {
        auto* picker = new CColorPicker(&dialog);
        SetDlgCtrlID(picker, 77);
        picker->setGeometry(geometry);
        picker->PreSubclassWindow();
        picker->show();
        return picker;
    }

    NoteRecorder dialog;
};

TEST_F(PickerTest, CreatedByClassNameWithButtonFaceAndTheMoreText)
{
    // The lookup by name succeeds only if the pointer type is registered with Qt's meta-type
    // system, and newInstance needs a constructor marked invokable that takes a QWidget*. Losing
    // either breaks creation by class name without a compile error.
    const QMetaType type = QMetaType::fromName("CColorPicker*");
    ASSERT_TRUE(type.isValid());
    QObject* made = type.metaObject()->newInstance(Q_ARG(QWidget*, &dialog));
    auto* picker = qobject_cast<CColorPicker*>(made);
    ASSERT_NE(picker, nullptr);
    EXPECT_STREQ(picker->metaObject()->className(), "CColorPicker");
    EXPECT_EQ(picker->GetColor(), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(picker->GetMoreText(), u"More Colors...");
    EXPECT_FALSE(picker->IsDropped());
    EXPECT_EQ(picker->property("color").value<COLORREF>(), GetSysColor(COLOR_BTNFACE));
}

TEST_F(PickerTest, SizesItselfToItsArrowKeepingTheTopLeftCorner)
{
    // With a side of 17 and edges of 2, the wide picker becomes 90 x 21 with its arrow at (71, 2,
    // 88, 19). The requested height is ignored both when it is too small (20) and when it is too
    // large (40). The width changes only when it is below 2 * (17 + 2) = 38, as 12 is.
    const int side = ArrowSide();
    const int cx = GetSystemMetrics(SM_CXEDGE);
    const int cy = GetSystemMetrics(SM_CYEDGE);
    // A button 12 dialog units high (about 20 pixels for the dialog font), and one too narrow for its arrow.
    CColorPicker* wide = Make(QRect(11, 13, 90, 20));
    EXPECT_EQ(wide->geometry(), QRect(11, 13, 90, side + 2 * cy));
    const RECT& arrow = wide->GetArrowRect();
    EXPECT_EQ((std::vector<LONG>{arrow.left, arrow.top, arrow.right, arrow.bottom}),
              (std::vector<LONG>{90 - side - cx, cy, 90 - cx, side + cy}));
    CColorPicker* narrow = Make(QRect(5, 60, 12, 40));
    EXPECT_EQ(narrow->geometry(), QRect(5, 60, 2 * (side + cx), side + 2 * cy));
    // Widened later by the dialog's layout, the arrow keeps to the right end.
    wide->resize(140, wide->height());
    EXPECT_EQ(wide->GetArrowRect().right, 140 - cx);
}

TEST_F(PickerTest, SetColorStoresWithoutNotifying)
{
    CColorPicker* picker = Make(QRect(10, 10, 80, 20));
    // Three silent ways to set the colour are covered: a new value, the same value again and a
    // write through the Qt property. Neither the signal nor a note to the parent may result.
    QSignalSpy changed(picker, &CColorPicker::colorChanged);
    picker->SetColor(RGB(1, 2, 3));
    picker->SetColor(RGB(1, 2, 3));
    picker->setProperty("color", QVariant::fromValue<COLORREF>(RGB(4, 5, 6)));
    EXPECT_EQ(picker->GetColor(), RGB(4, 5, 6));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(dialog.notes.empty());
}

TEST_F(PickerTest, DrawsItsSwatchFrameAndFocus)
{
    CColorPicker* picker = Make(QRect(10, 10, 80, 20));
    picker->SetColor(RGB(0x20, 0x80, 0x40));
    QImage image = picker->grab().toImage();
    const int w = picker->width();
    const int h = picker->height();
    const int side = picker->GetArrowRect().right - picker->GetArrowRect().left;
    EXPECT_EQ(Pixel(image, 0, 0), AsRgb(GetSysColor(COLOR_BTNSHADOW)));
    EXPECT_EQ(Pixel(image, w - 1, h - 1), AsRgb(GetSysColor(COLOR_BTNSHADOW)));
    // The swatch: 3 pixels in, ending an arrow's width before the right end, one row lower at the bottom.
    EXPECT_EQ(Pixel(image, 3, 3), AsRgb(RGB(0x20, 0x80, 0x40)));
    EXPECT_EQ(Pixel(image, w - 4 - side, h - 3), AsRgb(RGB(0x20, 0x80, 0x40)));
    // Between the frame and the swatch lies a gap in button face. The checks on both sides of the
    // swatch's border, such as columns w - 4 - side and w - 3 - side, pin its extent to the pixel.
    EXPECT_EQ(Pixel(image, 2, 2), AsRgb(GetSysColor(COLOR_BTNFACE)));
    EXPECT_EQ(Pixel(image, w - 3 - side, 5), AsRgb(GetSysColor(COLOR_BTNFACE)));

    // No colour is drawn as button face.
    picker->SetColor(CLR_NONE_COLOR);
    EXPECT_EQ(Pixel(picker->grab().toImage(), 6, 6), AsRgb(GetSysColor(COLOR_BTNFACE)));

    // With the focus, a dotted frame one pixel inside the swatch inverts what it covers.
    picker->SetColor(RGB(0x20, 0x80, 0x40));
    picker->setFocus();
    ASSERT_TRUE(picker->hasFocus());
    image = picker->grab().toImage();
    // Inverting (20, 80, 40) gives (DF, 7F, BF). The neighbour at (5, 4) is a gap between two dots
    // and (8, 8) lies inside the frame, so both keep the swatch colour.
    EXPECT_EQ(Pixel(image, 4, 4), AsRgb(RGB(0xFF - 0x20, 0xFF - 0x80, 0xFF - 0x40)));
    EXPECT_EQ(Pixel(image, 5, 4), AsRgb(RGB(0x20, 0x80, 0x40)));
    EXPECT_EQ(Pixel(image, 8, 8), AsRgb(RGB(0x20, 0x80, 0x40)));
}

TEST_F(PickerTest, DisabledShowsButtonFaceWhateverItsColour)
{
    CColorPicker* picker = Make(QRect(10, 10, 80, 20));
    picker->SetColor(RGB(0xC0, 0x10, 0x10));
    const QImage enabled = picker->grab().toImage();
    picker->setEnabled(false);
    const QImage disabled = picker->grab().toImage();
    EXPECT_EQ(Pixel(enabled, 10, 8), AsRgb(RGB(0xC0, 0x10, 0x10)));
    EXPECT_EQ(Pixel(disabled, 10, 8), AsRgb(GetSysColor(COLOR_BTNFACE)));
    // The arrow has to look different too, while the stored colour survives and is merely not
    // shown.
    EXPECT_NE(Arrow(enabled, picker->GetArrowRect()), Arrow(disabled, picker->GetArrowRect()));
    EXPECT_EQ(picker->GetColor(), RGB(0xC0, 0x10, 0x10));
}

TEST_F(PickerTest, ArrowIsPressedWhileThePopupIsOpen)
{
    CColorPicker* picker = Make(QRect(10, 10, 80, 20));
    const QImage closed = Arrow(picker->grab().toImage(), picker->GetArrowRect());
    QTest::mouseClick(picker, Qt::LeftButton);
    ASSERT_TRUE(picker->IsDropped());
    ASSERT_NE(picker->findChild<CColorPopup*>(), nullptr);
    const QImage dropped = Arrow(picker->grab().toImage(), picker->GetArrowRect());
    EXPECT_NE(dropped, closed);
    QTest::keyClick(picker->findChild<CColorPopup*>(), Qt::Key_Escape);
    EXPECT_FALSE(picker->IsDropped());
    EXPECT_EQ(Arrow(picker->grab().toImage(), picker->GetArrowRect()), closed);
    // Escape ends the dropped state at once, but the popup object is deleted later. No event loop
    // runs here to do that, so the deferred deletions are delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(picker->findChild<CColorPopup*>(), nullptr);
}

TEST_F(PickerTest, ReportsWithItsControlIdAndForwardsHighlightChanges)
{
    CColorPicker* picker = Make(QRect(10, 10, 80, 20));
    // No popup is open here; the messages go straight to the picker. A highlight change is passed
    // on without touching the picker's colour, and a cancel arrives at the parent as two notes,
    // the close-up before the cancel.
    picker->SetColor(RGB(0, 0, 0));
    // The popup's reports, as it sends them, reach the parent with the picker's id.
    SendColorMessage(picker, WM_COLOR_SELCHANGE, RGB(9, 9, 9), 0);
    EXPECT_EQ(picker->GetColor(), RGB(0, 0, 0));
    SendColorMessage(picker, WM_COLOR_SELENDCANCEL, RGB(0, 0, 0), 0);
    EXPECT_EQ(dialog.notes, (std::vector<ColorNote>{{WM_COLOR_SELCHANGE, RGB(9, 9, 9), 77},
                                                    {WM_COLOR_CLOSEUP, RGB(0, 0, 0), 77},
                                                    {WM_COLOR_SELENDCANCEL, RGB(0, 0, 0), 77}}));
    // Notification numbers are the user messages 2025 to 2029.
    EXPECT_EQ((std::vector<UINT>{WM_COLOR_SELCHANGE, WM_COLOR_DROPDOWN, WM_COLOR_CLOSEUP, WM_COLOR_SELENDOK,
                                 WM_COLOR_SELENDCANCEL}),
              (std::vector<UINT>{2025, 2026, 2027, 2028, 2029}));
}
} // namespace
