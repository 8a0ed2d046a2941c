// What the drawing handles of platform/gdi.h hold: a device context is a drawing surface
// over a QPainter, a font a QFont, a bitmap a QImage. Only the platform, the controls and
// the harness look inside.
#pragma once

#include "platform/draw/gdi.h"

#include <QFont>
#include <QImage>

class QPainter;

/// A font handle made by CreateFontIndirect; released with DeleteObject.
struct CFontObject
{
    QFont font;
};

/// A device context: where the module draws, and the state GDI keeps with it.
struct CDrawingSurface
{
    explicit CDrawingSurface(QPainter* p);
    QPainter* painter;
    COLORREF textColor = 0;
    int bkMode = OPAQUE;
    COLORREF bkColor = RGB(255, 255, 255); // behind text drawn in OPAQUE mode
    HFONT font = nullptr;                  // null: the surface's own default font
};

/// A bitmap handle; the receiver owns it and releases it with DeleteObject.
struct CBitmapObject
{
    QImage image;
};
