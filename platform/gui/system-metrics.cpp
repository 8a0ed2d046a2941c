/*
 * Answers metric queries from Qt's primary screen and widget style, with fixed fallbacks where
 * there is no QApplication or no screen.
 */
#include "platform/gui/system-metrics.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

#include <cmath>

namespace
{
int ScrollBarExtent()
{
    // A style needs a full QApplication; a plain QCoreApplication or QGuiApplication gets the
    // fallback.
    if (QApplication::instance() && qobject_cast<QApplication*>(QApplication::instance()))
        return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return 16;
}

double ScreenScale()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchX() / 96.0 : 1.0;
}
} // namespace

int GetSystemMetrics(int index)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    switch (index)
    {
    case SM_CXSCREEN:
        return screen ? screen->geometry().width() : 0;
    case SM_CYSCREEN:
        return screen ? screen->geometry().height() : 0;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
        return ScrollBarExtent();
    case SM_CXEDGE:
    case SM_CYEDGE:
        // At 120 dpi the scale is 1.25, so 2.5 rounds to 3; an edge never falls below 1 pixel.
        return std::max(1, static_cast<int>(std::lround(2 * ScreenScale())));
    default:
        return 0;
    }
}
