/*
 * Answers Windows-style metric and colour queries from Qt: sizes come from the primary screen and
 * the widget style, colours from the application palette. Nothing is cached here, so a call
 * reflects the screen, style and palette of that moment. Sizes have fallbacks for a missing screen
 * or QApplication.
 */
#include "platform/system-metrics.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QStyle>

#include <cmath>

namespace
{
int ScrollBarExtent()
{
    // The style belongs to widget applications; under a plain QGuiApplication, or with no
    // application object, 16 is used.
    if (QApplication::instance() && qobject_cast<QApplication*>(QApplication::instance()))
        return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return 16;
}

double ScreenScale()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // 96 dpi counts as scale 1, so 144 dpi gives 1.5.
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
        // At 144 dpi, 2 * 1.5 gives 3 pixels; a very low resolution still leaves 1.
        return std::max(1, static_cast<int>(std::lround(2 * ScreenScale())));
    default:
        return 0;
    }
}

COLORREF GetSysColor(int index)
{
    const QPalette palette = QGuiApplication::palette();
    QColor color;
    switch (index)
    {
    // The Active group keeps the colours the same whether or not a window has the focus.
    case COLOR_WINDOW:
        color = palette.color(QPalette::Active, QPalette::Base);
        break;
    case COLOR_WINDOWTEXT:
        color = palette.color(QPalette::Active, QPalette::Text);
        break;
    case COLOR_HIGHLIGHT:
        color = palette.color(QPalette::Active, QPalette::Highlight);
        break;
    case COLOR_HIGHLIGHTTEXT:
        color = palette.color(QPalette::Active, QPalette::HighlightedText);
        break;
    case COLOR_BTNFACE:
        color = palette.color(QPalette::Active, QPalette::Button);
        break;
    case COLOR_BTNSHADOW:
        color = palette.color(QPalette::Active, QPalette::Dark);
        break;
    case COLOR_GRAYTEXT:
        // The one entry from the Disabled group: greyed text is the normal text role in its
        // disabled shade.
        color = palette.color(QPalette::Disabled, QPalette::Text);
        break;
    case COLOR_BTNTEXT:
        color = palette.color(QPalette::Active, QPalette::ButtonText);
        break;
    case COLOR_BTNHIGHLIGHT:
        color = palette.color(QPalette::Active, QPalette::Light);
        break;
    case COLOR_3DDKSHADOW:
        color = palette.color(QPalette::Active, QPalette::Shadow);
        break;
    case COLOR_3DLIGHT:
        color = palette.color(QPalette::Active, QPalette::Midlight);
        break;
    default:
        return 0;
    }
    // A COLORREF made from red, green and blue carries no alpha, so the palette's is dropped.
    return RGB(static_cast<unsigned>(color.red()), static_cast<unsigned>(color.green()),
               static_cast<unsigned>(color.blue()));
}
