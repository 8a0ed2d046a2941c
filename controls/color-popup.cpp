#include "controls/color-popup.h"

#include "controls/color-picker.h"
#include "platform/dialog-services.h"
#include "platform/system-metrics.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QToolTip>

const std::array<CNamedColor, 140> g_namedColors = {{
    {RGB(0x00, 0x00, 0x00), u"Black"},
    {RGB(0x19, 0x19, 0x70), u"Midnight Blue"},
    {RGB(0x4B, 0x00, 0x82), u"Indigo"},
    {RGB(0x80, 0x00, 0x80), u"Purple"},
    {RGB(0x80, 0x00, 0x00), u"Maroon"},
    {RGB(0xA5, 0x2A, 0x2A), u"Brown"},
    {RGB(0xBC, 0x8F, 0x8F), u"Rosy Brown"},
    {RGB(0xBD, 0xB7, 0x6B), u"Dark Khaki"},
    {RGB(0x2E, 0x8B, 0x57), u"Sea Green"},
    {RGB(0x00, 0x64, 0x00), u"Dark Green"},
    {RGB(0x70, 0x80, 0x90), u"Slate Gray"},
    {RGB(0x00, 0x8B, 0x8B), u"Dark Cyan"},
    {RGB(0xFF, 0x14, 0x93), u"Deep Pink"},
    {RGB(0xC7, 0x15, 0x85), u"Medium Violet Red"},
    {RGB(0x2F, 0x4F, 0x4F), u"Dark Slate Gray"},
    {RGB(0x00, 0x00, 0x80), u"Navy"},
    {RGB(0x48, 0x3D, 0x8B), u"Dark Slate Blue"},
    {RGB(0x8B, 0x00, 0x8B), u"Dark Magenta"},
    {RGB(0x8B, 0x00, 0x00), u"Dark Red"},
    {RGB(0xB2, 0x22, 0x22), u"Firebrick"},
    {RGB(0xDE, 0xB8, 0x87), u"Burly Wood"},
    {RGB(0xF0, 0xE6, 0x8C), u"Khaki"},
    {RGB(0x3C, 0xB3, 0x71), u"Medium Sea Green"},
    {RGB(0x00, 0x80, 0x80), u"Teal"},
    {RGB(0x77, 0x88, 0x99), u"Light Slate Gray"},
    {RGB(0x20, 0xB2, 0xAA), u"Light Sea Green"},
    {RGB(0xFF, 0x69, 0xB4), u"Hot Pink"},
    {RGB(0xDB, 0x70, 0x93), u"Pale Violet Red"},
    {RGB(0x69, 0x69, 0x69), u"Dim Gray"},
    {RGB(0x00, 0x00, 0x8B), u"Dark Blue"},
    {RGB(0x6A, 0x5A, 0xCD), u"Slate Blue"},
    {RGB(0x8A, 0x2B, 0xE2), u"Blue Violet"},
    {RGB(0x8B, 0x45, 0x13), u"Saddle Brown"},
    {RGB(0xCD, 0x5C, 0x5C), u"Indian Red"},
    {RGB(0xF5, 0xDE, 0xB3), u"Wheat"},
    {RGB(0xEE, 0xE8, 0xAA), u"Pale Goldenrod"},
    {RGB(0x32, 0xCD, 0x32), u"Lime Green"},
    {RGB(0x55, 0x6B, 0x2F), u"Dark Olive Green"},
    {RGB(0x5F, 0x9E, 0xA0), u"Cadet Blue"},
    {RGB(0x00, 0xCE, 0xD1), u"Dark Turquoise"},
    {RGB(0xFE, 0x00, 0xFE), u"Fuchsia"},
    {RGB(0xF0, 0x80, 0x80), u"Light Coral"},
    {RGB(0x80, 0x80, 0x80), u"Gray"},
    {RGB(0x00, 0x00, 0xCD), u"Medium Blue"},
    {RGB(0x7B, 0x68, 0xEE), u"Medium Slate Blue"},
    {RGB(0x94, 0x00, 0xD3), u"Dark Violet"},
    {RGB(0xA0, 0x52, 0x2D), u"Sienna"},
    {RGB(0xDC, 0x14, 0x3C), u"Crimson"},
    {RGB(0xFF, 0xDE, 0xAD), u"Navajo White"},
    {RGB(0xFF, 0xFF, 0xE0), u"Light Yellow"},
    {RGB(0x90, 0xEE, 0x90), u"Light Green"},
    {RGB(0x80, 0x80, 0x00), u"Olive"},
    {RGB(0x46, 0x82, 0xB4), u"Steel Blue"},
    {RGB(0x66, 0xCD, 0xAA), u"Medium Aquamarine"},
    {RGB(0xFF, 0x00, 0xFF), u"Magenta"},
    {RGB(0xE9, 0x96, 0x7A), u"Dark Salmon"},
    {RGB(0xA9, 0xA9, 0xA9), u"Dark Gray"},
    {RGB(0x00, 0x00, 0xFF), u"Blue"},
    {RGB(0x93, 0x70, 0xDB), u"Medium Purple"},
    {RGB(0x99, 0x32, 0xCC), u"Dark Orchid"},
    {RGB(0xD2, 0x69, 0x1E), u"Chocolate"},
    {RGB(0xFF, 0x00, 0x00), u"Red"},
    {RGB(0xFF, 0xDA, 0xB9), u"Peach Puff"},
    {RGB(0xFA, 0xFA, 0xD2), u"Light Goldenrod Yellow"},
    {RGB(0x98, 0xFB, 0x98), u"Pale Green"},
    {RGB(0x6B, 0x8E, 0x23), u"Olive Drab"},
    {RGB(0x64, 0x95, 0xED), u"Cornflower Blue"},
    {RGB(0x48, 0xD1, 0xCC), u"Medium Turquoise"},
    {RGB(0xFF, 0xB6, 0xC1), u"Light Pink"},
    {RGB(0xD2, 0xB4, 0x8C), u"Tan"},
    {RGB(0xC0, 0xC0, 0xC0), u"Silver"},
    {RGB(0x41, 0x69, 0xE1), u"Royal Blue"},
    {RGB(0xD8, 0xBF, 0xD8), u"Thistle"},
    {RGB(0xBA, 0x55, 0xD3), u"Medium Orchid"},
    {RGB(0xCD, 0x85, 0x3F), u"Peru"},
    {RGB(0xFF, 0x45, 0x00), u"Orange Red"},
    {RGB(0xFF, 0xE4, 0xB5), u"Moccasin"},
    {RGB(0xFF, 0xFA, 0xCD), u"Lemon Chiffon"},
    {RGB(0x00, 0xFF, 0x7F), u"Spring Green"},
    {RGB(0x00, 0x80, 0x00), u"Green"},
    {RGB(0xB0, 0xC4, 0xDE), u"Light Steel Blue"},
    {RGB(0x40, 0xE0, 0xD0), u"Turquoise"},
    {RGB(0xFF, 0xE4, 0xE1), u"Misty Rose"},
    {RGB(0xFF, 0xA5, 0x00), u"Orange"},
    {RGB(0xD3, 0xD3, 0xD3), u"Light Gray"},
    {RGB(0x1E, 0x90, 0xFF), u"Dodger Blue"},
    {RGB(0xE6, 0xE6, 0xFA), u"Lavender"},
    {RGB(0xDA, 0x70, 0xD6), u"Orchid"},
    {RGB(0xB8, 0x86, 0x0B), u"Dark Goldenrod"},
    {RGB(0xFF, 0x63, 0x47), u"Tomato"},
    {RGB(0xFF, 0xE4, 0xC4), u"Bisque"},
    {RGB(0xFD, 0xF5, 0xE6), u"Old Lace"},
    {RGB(0x00, 0xFF, 0x00), u"Lime"},
    {RGB(0x22, 0x8B, 0x22), u"Forest Green"},
    {RGB(0xAD, 0xD8, 0xE6), u"Light Blue"},
    {RGB(0x7F, 0xFF, 0xD4), u"Aquamarine"},
    {RGB(0xFF, 0xEF, 0xD5), u"Papaya Whip"},
    {RGB(0xFF, 0xD7, 0x00), u"Gold"},
    {RGB(0xDC, 0xDC, 0xDC), u"Gainsboro"},
    {RGB(0x00, 0xBF, 0xFF), u"Deep Sky Blue"},
    {RGB(0xF0, 0xF8, 0xFF), u"Alice Blue"},
    {RGB(0xEE, 0x82, 0xEE), u"Violet"},
    {RGB(0xDA, 0xA5, 0x20), u"Goldenrod"},
    {RGB(0xFF, 0x7F, 0x50), u"Coral"},
    {RGB(0xFF, 0xEB, 0xCD), u"Blanched Almond"},
    {RGB(0xFA, 0xF0, 0xE6), u"Linen"},
    {RGB(0x7C, 0xFC, 0x00), u"Lawn Green"},
    {RGB(0x8F, 0xBC, 0x8F), u"Dark Sea Green"},
    {RGB(0xB0, 0xE0, 0xE6), u"Powder Blue"},
    {RGB(0xAF, 0xEE, 0xEE), u"Pale Turquoise"},
    {RGB(0xFF, 0xF0, 0xF5), u"Lavender Blush"},
    {RGB(0xFF, 0xFF, 0x00), u"Yellow"},
    {RGB(0xF5, 0xF5, 0xF5), u"White Smoke"},
    {RGB(0x87, 0xCE, 0xFA), u"Light Sky Blue"},
    {RGB(0xF0, 0xFF, 0xF0), u"Honeydew"},
    {RGB(0xDD, 0xA0, 0xDD), u"Plum"},
    {RGB(0xFF, 0x8C, 0x00), u"Dark Orange"},
    {RGB(0xFA, 0x80, 0x72), u"Salmon"},
    {RGB(0xFF, 0xF8, 0xDC), u"Cornsilk"},
    {RGB(0xFF, 0xFA, 0xFA), u"Snow"},
    {RGB(0x7F, 0xFF, 0x00), u"Chartreuse"},
    {RGB(0x9A, 0xCD, 0x32), u"Yellow Green"},
    {RGB(0xE0, 0xFF, 0xFF), u"Light Cyan"},
    {RGB(0x00, 0xFE, 0xFE), u"Aqua"},
    {RGB(0xFF, 0xFA, 0xF0), u"Floral White"},
    {RGB(0xFA, 0xEB, 0xD7), u"Antique White"},
    {RGB(0xFF, 0xFF, 0xFF), u"White"},
    {RGB(0x87, 0xCE, 0xEB), u"Sky Blue"},
    {RGB(0xF5, 0xFF, 0xFA), u"Mint Cream"},
    {RGB(0xFF, 0xC0, 0xCB), u"Pink"},
    {RGB(0xF4, 0xA4, 0x60), u"Sandy Brown"},
    {RGB(0xFF, 0xA0, 0x7A), u"Light Salmon"},
    {RGB(0xF5, 0xF5, 0xDC), u"Beige"},
    {RGB(0xF8, 0xF8, 0xFF), u"Ghost White"},
    {RGB(0xAD, 0xFF, 0x2F), u"Green Yellow"},
    {RGB(0x00, 0xFA, 0x9A), u"Medium Spring Green"},
    {RGB(0xF0, 0xFF, 0xFF), u"Azure"},
    {RGB(0x00, 0xFF, 0xFF), u"Cyan"},
    {RGB(0xFF, 0xFF, 0xF0), u"Ivory"},
    {RGB(0xFF, 0xF5, 0xEE), u"Sea Shell"},
}};

namespace
{
constexpr COLORREF kHighlightBackground = 0x00C2F1FC;
constexpr COLORREF kHighlightFrame = 0x003695F2;

bool Contains(const RECT& rect, QPoint point)
{
    return point.x() >= rect.left && point.x() < rect.right && point.y() >= rect.top &&
           point.y() < rect.bottom;
}

QRect ToQRect(const RECT& rect)
{
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}
} // namespace

CColorPopup::CColorPopup(QPoint point, COLORREF color, QWidget* owner, const CString& moreText)
    : QWidget(owner, Qt::Popup), m_strMoreText(moreText), m_clrOriginal(color), m_clrResult(color),
      m_pOwner(owner), m_nOwnerHeight(owner ? owner->height() : 0)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);

    // 18 pixels at 96 pixels per inch, scaled with the screen's resolution.
    const QScreen* screen = QGuiApplication::screenAt(point);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const double resolution = screen ? screen->logicalDotsPerInchX() : 96.0;
    m_nCellSize = static_cast<int>(resolution * 0.0104166670 * 18);
    m_nEdge = GetSystemMetrics(SM_CXEDGE);
    m_nCellSize = std::max(m_nCellSize, 2 * m_nEdge + 7);
    m_font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    setFont(m_font);

    LayoutPopup(point);
    FindCurrentCell();
    // Closing on deactivation goes through the same path as a click outside.
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state)
            {
                if (state != Qt::ApplicationActive)
                    EndSelection(WM_COLOR_SELENDCANCEL);
            });
    show();
    setFocus(Qt::PopupFocusReason);
}

CColorPopup::~CColorPopup() = default;

void CColorPopup::LayoutPopup(QPoint point)
{
    const QFontMetrics metrics(m_font);
    const QString more = QString::fromUtf16(m_strMoreText.GetString(), m_strMoreText.GetLength());
    const int textWidth = metrics.horizontalAdvance(more) + 2 * m_nEdge;
    const int textHeight = metrics.height() + 4 * m_nEdge + 2;

    m_nColumns = 14;
    m_nRows = m_nColorCount / m_nColumns + (m_nColorCount % m_nColumns ? 1 : 0);

    const int gridHeight = m_nRows * m_nCellSize + 2 * m_nEdge;
    const int width = std::max(m_nColumns * m_nCellSize + 2 * m_nEdge, textWidth);
    m_rcMore = RECT{m_nEdge, gridHeight, width - m_nEdge, gridHeight + m_nEdge + textHeight};
    const int height = gridHeight + 2 * m_nEdge + (m_rcMore.bottom - m_rcMore.top);
    m_rcPopup = RECT{point.x(), point.y(), point.x() + width, point.y() + height};

    // Keep it on the screen that holds the point; past the bottom it opens above the picker.
    const QScreen* screen = QGuiApplication::screenAt(point);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry()
                              : QRect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    auto shift = [this](int dx, int dy)
    {
        m_rcPopup.left += dx;
        m_rcPopup.right += dx;
        m_rcPopup.top += dy;
        m_rcPopup.bottom += dy;
    };
    if (m_rcPopup.right > area.right() + 1)
        shift(area.right() + 1 - m_rcPopup.right, 0);
    if (m_rcPopup.left < area.left())
        shift(area.left() - m_rcPopup.left, 0);
    if (m_rcPopup.bottom > area.bottom() + 1)
        shift(0, -(height + m_nOwnerHeight));
    setGeometry(ToQRect(m_rcPopup));
}

bool CColorPopup::GetCellRect(int index, RECT& rect) const
{
    if (index == kMoreEntry)
    {
        rect = m_rcMore;
        return true;
    }
    if (index < 0 || index >= m_nColorCount)
        return false;
    const int left = (index % m_nColumns) * m_nCellSize + m_nEdge;
    const int top = (index / m_nColumns) * m_nCellSize + m_nEdge;
    rect = RECT{left, top, left + m_nCellSize, top + m_nCellSize};
    return true;
}

void CColorPopup::FindCurrentCell()
{
    m_nCurrentCell = kMoreEntry;
    for (int i = 0; i < m_nColorCount; ++i)
        if (g_namedColors[static_cast<size_t>(i)].value == m_clrOriginal)
        {
            m_nCurrentCell = i;
            break;
        }
}

void CColorPopup::paintEvent(QPaintEvent* /*e*/)
{
    // The backing store already double-buffers the window, so painting goes straight to it.
    QPainter painter(this);
    CDrawingSurface dc(&painter);
    const RECT client{0, 0, width(), height()};
    FillSolidRect(&dc, client, GetSysColor(COLOR_WINDOW));
    for (int i = 0; i < m_nColorCount; ++i)
        DrawCell(&dc, i);
    DrawCell(&dc, kMoreEntry);
    FrameRect(&dc, client, GetSysColor(COLOR_BTNSHADOW));
}

void CColorPopup::DrawCell(HDC dc, int index)
{
    RECT rect;
    if (!GetCellRect(index, rect))
        return;
    const bool highlighted = index == m_nHotCell || index == m_nCurrentCell;
    if (index == kMoreEntry)
    {
        RECT box = rect;
        box.top += 2 * m_nEdge;
        FillSolidRect(dc, box, GetSysColor(COLOR_WINDOW));
        // The etched separator above the entry.
        const RECT shadow{rect.left + 2 * m_nEdge, rect.top, rect.right - 2 * m_nEdge, rect.top + 1};
        const RECT light{shadow.left, rect.top + 1, shadow.right, rect.top + 2};
        FillSolidRect(dc, shadow, GetSysColor(COLOR_BTNSHADOW));
        FillSolidRect(dc, light, GetSysColor(COLOR_BTNHIGHLIGHT));
        box = RECT{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1};
        FillSolidRect(dc, box, highlighted ? kHighlightBackground : GetSysColor(COLOR_WINDOW));
        if (highlighted)
            FrameRect(dc, box, kHighlightFrame);
        CFontObject font{m_font};
        HFONT previous = SelectFont(dc, &font);
        const int mode = SetBkMode(dc, TRANSPARENT);
        // The highlight background is a fixed light colour, so its text is always dark.
        const COLORREF text = SetTextColor(dc, highlighted ? RGB(0, 0, 0) : GetSysColor(COLOR_WINDOWTEXT));
        DrawText(dc, m_strMoreText, box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        SetTextColor(dc, text);
        SetBkMode(dc, mode);
        SelectFont(dc, previous);
        return;
    }
    FillSolidRect(dc, rect, highlighted ? kHighlightBackground : GetSysColor(COLOR_WINDOW));
    if (highlighted)
        FrameRect(dc, rect, kHighlightFrame);
    const int inset = m_nEdge + 1;
    const RECT swatch{rect.left + inset, rect.top + inset, rect.right - inset, rect.bottom - inset};
    FillSolidRect(dc, swatch, g_namedColors[static_cast<size_t>(index)].value);
    FrameRect(dc, swatch, GetSysColor(COLOR_BTNSHADOW));
}

void CColorPopup::ChangeHotCell(int index)
{
    RECT rect;
    if (m_nHotCell >= 0 || m_nHotCell == kMoreEntry)
    {
        const int previous = m_nHotCell;
        m_nHotCell = kNone;
        if (GetCellRect(previous, rect))
            update(ToQRect(rect));
    }
    m_nHotCell = index;
    if (GetCellRect(index, rect))
        update(ToQRect(rect));
    if (index == kMoreEntry)
        SendColorMessage(m_pOwner, WM_COLOR_SELCHANGE, m_clrOriginal, 0);
    else if (index >= 0)
    {
        m_clrResult = g_namedColors[static_cast<size_t>(index)].value;
        SendColorMessage(m_pOwner, WM_COLOR_SELCHANGE, m_clrResult, 0);
    }
}

int CColorPopup::CellAt(QPoint client) const
{
    const QPoint point = client - QPoint(m_nEdge, m_nEdge);
    if (Contains(m_rcMore, point))
        return kMoreEntry;
    // Integer division truncates toward zero, so the margin left of and above the grid counts as
    // column 0 and row 0.
    const int column = point.x() / m_nCellSize;
    const int row = point.y() / m_nCellSize;
    if (column < 0 || row < 0 || column >= m_nColumns || row >= m_nRows)
        return kNone;
    const int index = row * m_nColumns + column;
    return index < m_nColorCount ? index : kNone;
}

void CColorPopup::mouseMoveEvent(QMouseEvent* e)
{
    const int candidate = CellAt(e->position().toPoint());
    if (candidate != kNone && candidate != m_nHotCell)
        ChangeHotCell(candidate);
}

void CColorPopup::mousePressEvent(QMouseEvent* e)
{
    // The popup keeps the mouse: a press anywhere, inside or outside, is decided by its release.
    e->accept();
}

void CColorPopup::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    EndSelection(Contains(m_rcPopup, e->globalPosition().toPoint()) ? WM_COLOR_SELENDOK
                                                                    : WM_COLOR_SELENDCANCEL);
}

void CColorPopup::keyPressEvent(QKeyEvent* e)
{
    const int last = m_nColorCount - 1;
    int row = -1;
    int column = -1;
    if (m_nHotCell >= 0)
    {
        row = m_nHotCell / m_nColumns;
        column = m_nHotCell % m_nColumns;
    }
    else if (m_nHotCell == kMoreEntry)
        row = column = kMoreEntry;

    int target = kNone;
    switch (e->key())
    {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        EndSelection(WM_COLOR_SELENDOK);
        return;
    case Qt::Key_Escape:
        m_clrResult = m_clrOriginal;
        EndSelection(WM_COLOR_SELENDCANCEL);
        return;
    case Qt::Key_Down:
        if (row == kMoreEntry)
            target = 0;
        else if (row < 0)
            target = kMoreEntry;
        else
            target = (row + 1) * m_nColumns + column <= last ? (row + 1) * m_nColumns + column : kMoreEntry;
        break;
    case Qt::Key_Up:
        if (row == kMoreEntry)
            target = last;
        else if (row <= 0)
            target = kMoreEntry;
        else
            target = (row - 1) * m_nColumns + column;
        break;
    case Qt::Key_Right:
        if (row == kMoreEntry)
            target = 0;
        else if (row < 0)
            target = kMoreEntry;
        else
            target = m_nHotCell < last ? m_nHotCell + 1 : kMoreEntry;
        break;
    case Qt::Key_Left:
        if (row == kMoreEntry)
            target = last;
        else if (row < 0)
            target = kMoreEntry;
        else
            target = m_nHotCell > 0 ? m_nHotCell - 1 : kMoreEntry;
        break;
    default:
        QWidget::keyPressEvent(e);
        return;
    }
    ChangeHotCell(target);
    QWidget::keyPressEvent(e);
}

void CColorPopup::EndSelection(UINT message)
{
    if (m_bEnded)
        return;
    if (message == WM_COLOR_SELENDCANCEL)
        m_clrResult = m_clrOriginal;
    else if (m_nHotCell == kMoreEntry)
    {
        m_bDialogOpen = TRUE;
        const std::optional<COLORREF> chosen =
            DialogServices().ChooseColor(this, m_clrOriginal, CC_FULLOPEN | CC_ANYCOLOR);
        if (chosen)
            m_clrResult = *chosen;
        else
        {
            message = WM_COLOR_SELENDCANCEL;
            m_clrResult = m_clrOriginal;
        }
        m_bDialogOpen = FALSE;
    }
    SendColorMessage(m_pOwner, message, m_clrResult, 0);
    if (!m_bDialogOpen)
    {
        m_bEnded = true;
        close();
    }
}

void CColorPopup::closeEvent(QCloseEvent* e)
{
    // Closed from outside (the window system, the application): that is a cancel, unless the colour
    // dialog is still open, whose answer decides.
    if (!m_bEnded)
    {
        if (m_bDialogOpen)
        {
            e->ignore();
            return;
        }
        EndSelection(WM_COLOR_SELENDCANCEL);
    }
    QWidget::closeEvent(e);
}

bool CColorPopup::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip)
    {
        const auto* help = static_cast<QHelpEvent*>(e);
        RECT rect;
        for (int i = 0; i < m_nColorCount; ++i)
            if (GetCellRect(i, rect) && Contains(rect, help->pos()))
            {
                QToolTip::showText(help->globalPos(),
                                   QString::fromUtf16(g_namedColors[static_cast<size_t>(i)].name), this,
                                   ToQRect(rect));
                return true;
            }
        QToolTip::hideText();
        e->ignore();
        return true;
    }
    return QWidget::event(e);
}
