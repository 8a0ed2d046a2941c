/*
 * Answers Windows system colour indexes with colours from the Qt application palette. The palette
 * is fetched on each call, so a changed palette shows at the next call and callers need not be
 * told.
 */
#include "platform/draw/system-colors.h"

#include <QGuiApplication>
#include <QPalette>

COLORREF GetSysColor(int index)
{
    const QPalette palette = QGuiApplication::palette();
    QColor color;
    switch (index)
    {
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
        // Greyed text is the one entry read from the Disabled group; the others use Active, so
        // they do not depend on which window has the focus.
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
        // Black is also a valid palette colour, so a caller cannot tell an unknown index by the
        // result.
        return 0;
    }
    // A COLORREF keeps red in the lowest byte, so red 255, green 128, blue 0 becomes 0x000080FF.
    // Alpha is dropped.
    return RGB(static_cast<unsigned>(color.red()), static_cast<unsigned>(color.green()),
               static_cast<unsigned>(color.blue()));
}
