/*
 * Carries a small set of GDI drawing calls over to a QPainter. The select and set calls only store
 * state in the device context; DrawText reads that state, while the fill and frame calls get their
 * colours as arguments. DrawFrameControl is put together from those fill and frame calls and the
 * desktop's palette colours. The surface holds a plain pointer to its painter, so the painter must
 * outlive it. Font and bitmap handles are heap objects that the caller gives back through
 * DeleteObject.
 */
#include "platform/draw/drawing-surface.h"

#include "platform/base/resources.h"
#include "platform/draw/system-colors.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>

#include <cstring>

CDrawingSurface::CDrawingSurface(QPainter* p) : painter(p) {}

namespace
{
QColor ToQColor(COLORREF c)
{
    return QColor(static_cast<int>(GetRValue(c)), static_cast<int>(GetGValue(c)),
                  static_cast<int>(GetBValue(c)));
}
} // namespace

LOGFONT GetStockFontDescription(int /*stockObject*/)
{
    // The desktop's general user-interface font stands for the system's default GUI font.
    const QFont system = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    LOGFONT lf;
    // A font sized in points reports no pixel size, so points are converted at 96 dots per inch,
    // with 36 added to round to the nearest pixel: 11 points give (1056 + 36) / 72 = 15.
    const int pixels = system.pixelSize() > 0 ? system.pixelSize() : (system.pointSize() * 96 + 36) / 72;
    lf.lfHeight = -(pixels > 0 ? pixels : 11);
    lf.lfWeight = system.bold() ? 700 : 400;
    lf.lfItalic = system.italic() ? 1 : 0;
    const std::u16string family = system.family().toStdU16String();
    // At most 31 units are copied, so the last element of the zeroed lfFaceName stays null;
    // CreateFontIndirect reads the name up to that null.
    const size_t n = std::min<size_t>(family.size(), 31);
    std::memcpy(lf.lfFaceName, family.data(), n * sizeof(char16_t));
    return lf;
}

HFONT CreateFontIndirect(const LOGFONT& description)
{
    auto* handle = new CFontObject; // released by DeleteObject
    handle->font.setFamily(QString::fromUtf16(description.lfFaceName));
    // The sign of the height is dropped, so -12 and 12 both give 12 pixels. Zero becomes 11,
    // because Qt needs a pixel size above zero.
    handle->font.setPixelSize(description.lfHeight < 0
                                  ? -description.lfHeight
                                  : (description.lfHeight > 0 ? description.lfHeight : 11));
    // Only two weights come out: 600 gives Normal, 700 and above give Bold.
    handle->font.setWeight(description.lfWeight >= 700 ? QFont::Bold : QFont::Normal);
    handle->font.setItalic(description.lfItalic != 0);
    return handle;
}

HFONT SelectFont(HDC dc, HFONT font)
{
    // Only the pointer is kept, so the font must live as long as it is selected. Selecting the
    // returned handle again puts the old state back, and null goes back to the painter's own font.
    HFONT previous = dc->font;
    dc->font = font;
    return previous;
}

COLORREF SetTextColor(HDC dc, COLORREF color)
{
    const COLORREF previous = dc->textColor;
    dc->textColor = color;
    return previous;
}

int SetBkMode(HDC dc, int mode)
{
    const int previous = dc->bkMode;
    // DrawText compares the mode with OPAQUE alone; with any other value it leaves the background
    // unpainted.
    dc->bkMode = mode;
    return previous;
}

COLORREF SetBkColor(HDC dc, COLORREF color)
{
    const COLORREF previous = dc->bkColor;
    dc->bkColor = color;
    return previous;
}

void Draw3dRect(HDC dc, const RECT& rect, COLORREF topLeft, COLORREF bottomRight)
{
    const int x = rect.left;
    const int y = rect.top;
    const int w = rect.right - rect.left;
    const int h = rect.bottom - rect.top;
    if (w <= 0 || h <= 0)
        return;
    QPainter& p = *dc->painter;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    // The top and left edges stop one pixel short, which leaves the top right and bottom left
    // corners to the second colour. In a 10 by 10 rectangle at 0,0 the top edge covers x 0 to 8
    // and the right edge takes x 9.
    p.fillRect(x, y, w - 1, 1, ToQColor(topLeft));
    p.fillRect(x, y, 1, h - 1, ToQColor(topLeft));
    p.fillRect(x + w - 1, y, 1, h, ToQColor(bottomRight));
    p.fillRect(x, y + h - 1, w, 1, ToQColor(bottomRight));
    p.restore();
}

int DrawText(HDC dc, const CString& text, const RECT& rect, UINT format)
{
    QPainter& p = *dc->painter;
    p.save();
    if (dc->font)
        p.setFont(dc->font->font);
    // The metrics are taken after the font is set, so that shortening, background and returned
    // height all fit the font that is drawn.
    const QFontMetrics metrics(p.font());
    const QRect box(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    QString shown = QString::fromUtf16(text.GetString(), text.GetLength());
    if (format & DT_SINGLELINE)
        shown.replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (format & DT_END_ELLIPSIS)
        shown = metrics.elidedText(shown, Qt::ElideRight, box.width());
    int align = (format & DT_CENTER) ? Qt::AlignHCenter : Qt::AlignLeft;
    // Vertical centring needs DT_SINGLELINE as well; DT_VCENTER alone leaves the text at the top.
    align |= (format & DT_VCENTER) && (format & DT_SINGLELINE) ? Qt::AlignVCenter : Qt::AlignTop;
    // The background covers the bounding rectangle of the text, not the whole box, and has to be
    // painted before the text.
    if (dc->bkMode == OPAQUE)
        p.fillRect(metrics.boundingRect(box, align, shown), ToQColor(dc->bkColor));
    p.setPen(ToQColor(dc->textColor));
    p.setClipRect(box);
    p.drawText(box, align | Qt::TextSingleLine, shown);
    p.restore();
    // This is the line height of the font, whatever the text or the rectangle.
    return metrics.height();
}

void FillSolidRect(HDC dc, const RECT& rect, COLORREF color)
{
    if (rect.right > rect.left && rect.bottom > rect.top)
        dc->painter->fillRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                              ToQColor(color));
}

void FrameRect(HDC dc, const RECT& rect, COLORREF color)
{
    Draw3dRect(dc, rect, color, color);
}

void DrawFocusRect(HDC dc, const RECT& rect)
{
    const int w = rect.right - rect.left;
    const int h = rect.bottom - rect.top;
    if (w <= 0 || h <= 0)
        return;
    QPainter& p = *dc->painter;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    // Difference with white inverts a pixel: a channel of 200 becomes 55, and a second pass makes
    // it 200 again. Drawing the same frame twice therefore removes it, provided no pixel is
    // touched twice in one pass.
    p.setCompositionMode(QPainter::CompositionMode_Difference);
    // Every other pixel along the frame, walked once round, as the system's dotted focus rectangle.
    int step = 0;
    // The four loops share one counter, so the on-off pattern runs on round the corners.
    auto dot = [&p, &step](int x, int y)
    {
        if (step++ % 2 == 0)
            p.fillRect(x, y, 1, 1, Qt::white);
    };
    // Each later loop starts past the corner already walked, and the h > 1 and w > 1 tests keep a
    // single row or column from being walked back over. A 4 by 3 rectangle takes 4 + 2 + 3 + 1 =
    // 10 steps and gets 5 dots.
    for (int x = rect.left; x < rect.right; ++x)
        dot(x, rect.top);
    for (int y = rect.top + 1; y < rect.bottom; ++y)
        dot(rect.right - 1, y);
    for (int x = rect.right - 2; x >= rect.left && h > 1; --x)
        dot(x, rect.bottom - 1);
    for (int y = rect.bottom - 2; y > rect.top && w > 1; --y)
        dot(rect.left, y);
    p.restore();
}

namespace
{
/// A downward triangle centred in the rectangle, drawn row by row so that it stays crisp.
void DrawDownArrow(QPainter& p, const RECT& rect, int dx, int dy, const QColor& color)
{
    const int side = std::min(rect.right - rect.left, rect.bottom - rect.top);
    // Setting the lowest bit makes the width odd, so the rows shrink by two down to a tip of one
    // pixel. A 17 by 17 rectangle gives width 9 and height 5, with rows of 9, 7, 5, 3 and 1.
    const int width = std::max(3, (side / 2) | 1);
    const int height = (width + 1) / 2;
    const int left = rect.left + (rect.right - rect.left - width) / 2 + dx;
    const int top = rect.top + (rect.bottom - rect.top - height) / 2 + dy;
    for (int row = 0; row < height; ++row)
        p.fillRect(left + row, top + row, width - 2 * row, 1, color);
}
} // namespace

BOOL DrawFrameControl(HDC dc, const RECT& rect, UINT type, UINT state)
{
    // The low byte of the state names the button; the pushed and inactive flags lie above it and
    // must be masked off before comparing.
    if (type != DFC_SCROLL || (state & 0xFF) != DFCS_SCROLLDOWN)
        return FALSE;
    QPainter& p = *dc->painter;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    FillSolidRect(dc, rect, GetSysColor(COLOR_BTNFACE));
    const bool pushed = (state & DFCS_PUSHED) != 0;
    if (pushed)
        FrameRect(dc, rect, GetSysColor(COLOR_BTNSHADOW));
    else
    {
        Draw3dRect(dc, rect, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW));
        // The second frame lies one pixel further in, which gives the raised face an edge two
        // pixels thick.
        const RECT inner{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
        Draw3dRect(dc, inner, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
    }
    const int shift = pushed ? 1 : 0;
    if (state & DFCS_INACTIVE)
    {
        // The highlight arrow goes first, one pixel down and right, so that the shadow arrow
        // covers all but its rim; the other order would hide the wrong one.
        DrawDownArrow(p, rect, shift + 1, shift + 1, ToQColor(GetSysColor(COLOR_BTNHIGHLIGHT)));
        DrawDownArrow(p, rect, shift, shift, ToQColor(GetSysColor(COLOR_BTNSHADOW)));
    }
    else
        DrawDownArrow(p, rect, shift, shift, ToQColor(GetSysColor(COLOR_BTNTEXT)));
    p.restore();
    return TRUE;
}

void DeleteObject(HFONT font)
{
    // Deleting a null handle does nothing. A font must no longer be selected in a surface that
    // will draw text again.
    delete font;
}
void DeleteObject(HBITMAP bitmap)
{
    delete bitmap;
}

HBITMAP LoadBitmapResource(unsigned id)
{
    const CResourceEntry* entry = AfxFindResource(u"BITMAP", id);
    if (!entry)
        return nullptr;
    QImage image;
    // The handle is made only after the data has been decoded, so neither failure leaves anything
    // to release.
    if (!image.loadFromData(entry->data, static_cast<int>(entry->size), "BMP"))
        return nullptr;
    auto* bitmap = new CBitmapObject; // the caller owns it
    bitmap->image = std::move(image);
    return bitmap;
}
