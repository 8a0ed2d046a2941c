// Renders the picker and its open popup the way a dialog shows them, into build/screenshots/, for the
// user documentation; and checks that what they show fits.
#include "controls/color-picker.h"
#include "controls/color-popup.h"
#include "platform/system-metrics.h"
#include "test-app.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QTest>

namespace
{
const QString kFolder = QStringLiteral(KALO_BINARY_DIR "/screenshots");
// Read once at start-up, before a test body can change the folder, so that TearDown has the
// original value to put back.
const std::string kThemeFolder = ThemeLibraryFolder();

struct Row
{
    const char* label;
    COLORREF color;
};

class ScreenshotTest : public ::testing::Test
{
protected:
    // The classic test points the library folder at a path that does not exist. Without this reset
    // the popup test could draw without its theme.
    void TearDown() override { SetThemeLibraryFolder(kThemeFolder); }

    // Call this after choosing the theme folder, as the classic test does, because the pickers are
    // created here. The dialog owns labels and pickers as their Qt parent; the vector only borrows
    // the pointers.
    void Build()
    {
        ASSERT_TRUE(QDir().mkpath(kFolder));
        dialog.setWindowTitle(QStringLiteral("Colors"));
        dialog.setGeometry(120, 80, 260, 150);
        const Row rows[] = {{"Background:", RGB(0xFF, 0xFF, 0xFF)},
                            {"Accent:", RGB(0x46, 0x82, 0xB4)},
                            {"Text:", RGB(0x2F, 0x4F, 0x4F)},
                            {"Border:", CLR_NONE_COLOR}};
        int y = 16;
        for (const Row& row : rows)
        {
            auto* label = new QLabel(QString::fromLatin1(row.label), &dialog);
            label->setGeometry(16, y, 100, 22);
            auto* picker = new CColorPicker(&dialog);
            picker->setGeometry(120, y, 110, 20);
            // This call may change the picker's height, so the label is placed again after it. A
            // picker still 20 high moves its 22-high label up by one pixel: (20 - 22) / 2 = -1.
            picker->PreSubclassWindow();
            // Centre the label on the picker's final height.
            label->setGeometry(16, y + (picker->height() - 22) / 2, 100, 22);
            picker->SetColor(row.color);
            pickers.push_back(picker);
            y += 30;
        }
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }

    NoteRecorder dialog;
    std::vector<CColorPicker*> pickers;
};

TEST_F(ScreenshotTest, ClassicPickersWithoutTheThemeLibrary)
{
    SetThemeLibraryFolder("/nonexistent-folder");
    Build();
    // Row 3 is the border row, which holds no colour, so one picture shows both that state and the
    // disabled look.
    pickers[3]->setEnabled(false);
    ASSERT_TRUE(dialog.grab().toImage().save(kFolder + "/color-picker-classic.png"));
}

TEST_F(ScreenshotTest, PickerRowsAndOpenPopup)
{
    Build();
    pickers[1]->setFocus();
    QImage closed = dialog.grab().toImage();
    ASSERT_TRUE(closed.save(kFolder + "/color-picker.png"));

    QTest::mouseClick(pickers[1], Qt::LeftButton);
    auto* popup = pickers[1]->findChild<CColorPopup*>();
    ASSERT_NE(popup, nullptr);
    // Hover a cell other than the current one, so both highlights show.
    RECT hot;
    ASSERT_TRUE(popup->GetCellRect(31, hot));
    // sendEvent delivers the move before it returns, so the hot cell can be checked at once,
    // without a real pointer or an event loop.
    QMouseEvent move(QEvent::MouseMove, QPointF(hot.left + 12, hot.top + 12),
                     popup->mapToGlobal(QPointF(hot.left + 12, hot.top + 12)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(popup, &move);
    ASSERT_EQ(popup->GetHotCell(), 31);

    // The more entry's text fits inside it.
    RECT more;
    ASSERT_TRUE(popup->GetCellRect(CColorPopup::kMoreEntry, more));
    const QFontMetrics metrics(popup->font());
    EXPECT_LT(metrics.horizontalAdvance(QStringLiteral("More Colors...")), more.right - more.left - 4);
    // The text height must leave room for the edge at top and bottom and two more pixels.
    EXPECT_LE(metrics.height(), more.bottom - more.top - 2 * popup->GetEdge() - 2);
    EXPECT_LE(more.bottom + popup->GetEdge(), popup->height());

    // The dialog with the popup over it, as the screen shows them.
    const QPoint origin = dialog.geometry().topLeft();
    // Subtracting the dialog's screen position puts the popup into the dialog's own coordinates.
    const QRect popupArea(popup->geometry().topLeft() - origin, popup->size());
    // The union covers a popup that reaches past the dialog. If it began at x = -10, the canvas
    // would too, and the dialog would be drawn at x = 10.
    const QRect canvasArea = QRect(QPoint(0, 0), dialog.size()).united(popupArea).adjusted(0, 0, 8, 8);
    QImage canvas(canvasArea.size(), QImage::Format_RGB32);
    canvas.fill(QColor(0xD0, 0xD4, 0xDA));
    {
        // The block ends the painter before the canvas is saved.
        QPainter painter(&canvas);
        painter.drawImage(-canvasArea.topLeft(), dialog.grab().toImage());
        painter.drawImage(popupArea.topLeft() - canvasArea.topLeft(), popup->grab().toImage());
    }
    ASSERT_TRUE(canvas.save(kFolder + "/color-popup.png"));
    QTest::keyClick(popup, Qt::Key_Escape);
}
} // namespace
