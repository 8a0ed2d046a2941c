// Writes pictures of the colour fields and of the open palette the way a dialog shows them, for
// the documentation: control-screenshots OUTPUT_FOLDER
#include "controls/color-picker.h"
#include "controls/color-popup.h"
#include "controls/visual-style.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

#include <cstdio>
#include <memory>
#include <vector>

namespace
{
struct Row
{
    const char* label;
    COLORREF color;
};

/// A dialog with four labelled colour fields, shown.
struct CColorsDialog
{
    CColorsDialog()
    {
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
            auto* picker = new CColorPicker(&dialog);
            picker->setGeometry(120, y, 110, 20);
            picker->PreSubclassWindow();
            // Centre the label on the picker's final height.
            label->setGeometry(16, y + (picker->height() - 22) / 2, 100, 22);
            picker->SetColor(row.color);
            pickers.push_back(picker);
            y += 30;
        }
        dialog.show();
        if (!QTest::qWaitForWindowExposed(&dialog))
            qFatal("the controls' window was not shown");
    }

    QWidget dialog;
    std::vector<CColorPicker*> pickers;
};

bool Save(const QImage& image, const QString& path)
{
    const bool ok = image.save(path, "PNG");
    std::printf("%s %s\n", ok ? "wrote" : "cannot write", path.toLocal8Bit().constData());
    return ok;
}

bool ClassicPickers(const QString& folder)
{
    const std::string themeFolder = ThemeLibraryFolder();
    SetThemeLibraryFolder("/nonexistent-folder");
    bool ok = false;
    {
        CColorsDialog colors;
        colors.pickers[3]->setEnabled(false);
        ok = Save(colors.dialog.grab().toImage(), folder + "/color-picker-classic.png");
    }
    SetThemeLibraryFolder(themeFolder);
    return ok;
}

bool PickersAndOpenPopup(const QString& folder)
{
    CColorsDialog colors;
    colors.pickers[1]->setFocus();
    bool ok = Save(colors.dialog.grab().toImage(), folder + "/color-picker.png");

    QTest::mouseClick(colors.pickers[1], Qt::LeftButton);
    auto* popup = colors.pickers[1]->findChild<CColorPopup*>();
    RECT hot;
    if (!popup || !popup->GetCellRect(31, hot))
        return false;
    // Hover a cell other than the current one, so both highlights show.
    QMouseEvent move(QEvent::MouseMove, QPointF(hot.left + 12, hot.top + 12),
                     popup->mapToGlobal(QPointF(hot.left + 12, hot.top + 12)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(popup, &move);

    // The dialog with the popup over it, as the screen shows them.
    const QPoint origin = colors.dialog.geometry().topLeft();
    const QRect popupArea(popup->geometry().topLeft() - origin, popup->size());
    const QRect canvasArea = QRect(QPoint(0, 0), colors.dialog.size()).united(popupArea).adjusted(0, 0, 8, 8);
    QImage canvas(canvasArea.size(), QImage::Format_RGB32);
    canvas.fill(QColor(0xD0, 0xD4, 0xDA));
    {
        QPainter painter(&canvas);
        painter.drawImage(-canvasArea.topLeft(), colors.dialog.grab().toImage());
        painter.drawImage(popupArea.topLeft() - canvasArea.topLeft(), popup->grab().toImage());
    }
    ok = Save(canvas, folder + "/color-popup.png") && ok;
    QTest::keyClick(popup, Qt::Key_Escape);
    return ok;
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2)
    {
        std::fputs("usage: control-screenshots OUTPUT_FOLDER\n", stderr);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    const bool ok = ClassicPickers(folder) && PickersAndOpenPopup(folder);
    return ok ? 0 : 1;
}
