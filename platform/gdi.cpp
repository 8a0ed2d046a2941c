/*
 * Maps font, text, frame and bitmap calls in the GDI style onto Qt. A LOGFONT becomes a handle in
 * CreateFontIndirect, SelectFont stores that handle in the device context, and DrawText applies it
 * to the painter for the length of one call. The drawing functions save and restore the painter,
 * so nothing they set on it leaks into later drawing.
 */
#include "platform/gdi.h"

#include "platform/resources.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>

#include <cstring>

CDrawingSurface::CDrawingSurface(QPainter* p) : painter(p) {}

namespace
{
QColor ToQColor(COLORREF c) { return QColor(static_cast<int>(GetRValue(c)), static_cast<int>(GetGValue(c)), static_cast<int>(GetBValue(c))); }
} // namespace

LOGFONT GetStockFontDescription(int /*stockObject*/)
{
    // The desktop's general user-interface font stands for the system's default GUI font.
    const QFont system = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    LOGFONT lf;
    // Qt gives a pixel size of -1 for a font sized in points; the conversion then assumes 96 dots
    // per inch and rounds, so 10 points give 996 / 72 = 13.
    const int pixels = system.pixelSize() > 0 ? system.pixelSize() : (system.pointSize() * 96 + 36) / 72;
    lf.lfHeight = -(pixels > 0 ? pixels : 11);
    lf.lfWeight = system.bold() ? 700 : 400;
    lf.lfItalic = system.italic() ? 1 : 0;
    const std::u16string family = system.family().toStdU16String();
    // The cut at 31 units keeps the closing null that the zeroed array already holds.
    const size_t n = std::min<size_t>(family.size(), 31);
    std::memcpy(lf.lfFaceName, family.data(), n * sizeof(char16_t));
    return lf;
}

HFONT CreateFontIndirect(const LOGFONT& description)
{
    auto* handle = new CFontObject; // released by DeleteObject
    handle->font.setFamily(QString::fromUtf16(description.lfFaceName));
    // Negative and positive heights both count as pixels here, and a height of 0 falls back to 11.
    handle->font.setPixelSize(description.lfHeight < 0 ? -description.lfHeight : (description.lfHeight > 0 ? description.lfHeight : 11));
    handle->font.setWeight(description.lfWeight >= 700 ? QFont::Bold : QFont::Normal);
    handle->font.setItalic(description.lfItalic != 0);
    return handle;
}

HFONT SelectFont(HDC dc, HFONT font)
{
    // The surface does not take ownership of the font; whoever made it must deselect it before
    // deleting it.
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
    dc->bkMode = mode;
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
    // Both light edges leave out their far end, so the dark edges own the two shared corners.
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
    const QFontMetrics metrics(p.font());
    const QRect box(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    QString shown = QString::fromUtf16(text.GetString(), text.GetLength());
    if (format & DT_SINGLELINE)
        shown.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Shortening comes after line breaks have become spaces, so the width is measured on the text
    // as it will be shown.
    if (format & DT_END_ELLIPSIS)
        shown = metrics.elidedText(shown, Qt::ElideRight, box.width());
    int align = (format & DT_CENTER) ? Qt::AlignHCenter : Qt::AlignLeft;
    align |= (format & DT_VCENTER) && (format & DT_SINGLELINE) ? Qt::AlignVCenter : Qt::AlignTop;
    // In OPAQUE mode the area behind the text is filled with white, before the text so as not to
    // cover it.
    if (dc->bkMode == OPAQUE)
        p.fillRect(metrics.boundingRect(box, align, shown), Qt::white);
    p.setPen(ToQColor(dc->textColor));
    p.setClipRect(box);
    // The single-line flag is added whatever the format says, so the text stays on one line
    // without DT_SINGLELINE too.
    p.drawText(box, align | Qt::TextSingleLine, shown);
    p.restore();
    return metrics.height();
}

// As with any delete, a null handle is accepted and ignored.
void DeleteObject(HFONT font) { delete font; }
void DeleteObject(HBITMAP bitmap) { delete bitmap; }

HBITMAP LoadBitmapResource(unsigned id)
{
    const CResourceEntry* entry = AfxFindResource(u"BITMAP", id);
    if (!entry)
        return nullptr;
    QImage image;
    // An unknown number and data that cannot be decoded both end in null, before any handle
    // exists.
    if (!image.loadFromData(entry->data, static_cast<int>(entry->size), "BMP"))
        return nullptr;
    auto* bitmap = new CBitmapObject; // the caller owns it
    bitmap->image = std::move(image);
    return bitmap;
}
