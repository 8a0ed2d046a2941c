/*
 * Shows the palette as a grid of cells with a text entry below, and turns mouse and keyboard input
 * into one colour. The constructor measures, places and shows the window; after that, pointer
 * moves and arrow keys go through ChangeHotCell, which updates the highlight and tells the owner.
 * Releases, accept keys, Escape, deactivation and outside closes meet in EndSelection, which sends
 * the outcome and closes the window. Indexes from 0 up are colours, kMoreEntry is the text entry
 * and kNone means no highlight.
 */
#include "controls/color-popup.h"

#include "controls/color-messages.h"
#include "platform/draw/drawing-surface.h"
#include "platform/draw/system-colors.h"
#include "platform/gui/dialog-services.h"
#include "platform/gui/system-metrics.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QToolTip>

namespace
{
constexpr COLORREF kHighlightBackground = 0x00C2F1FC;
constexpr COLORREF kHighlightFrame = 0x003695F2;

// The right and bottom edges are excluded, so a point on the border between two cells belongs to
// one of them only.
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
    // Without tracking, Qt reports moves only while a button is held, and hovering would highlight
    // nothing.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);

    // 18 pixels at 96 pixels per inch, scaled with the screen's resolution.
    const QScreen* screen = QGuiApplication::screenAt(point);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const double resolution = screen ? screen->logicalDotsPerInchX() : 96.0;
    // The factor is slightly above 1/96, so truncation does not lose a pixel: 96 gives 18 and 144
    // gives 27.
    m_nCellSize = static_cast<int>(resolution * 0.0104166670 * 18);
    m_nEdge = GetSystemMetrics(SM_CXEDGE);
    // DrawCell insets the swatch by m_nEdge + 1 on each side, so this minimum leaves at least 5
    // pixels of colour.
    m_nCellSize = std::max(m_nCellSize, 2 * m_nEdge + 7);
    m_font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    setFont(m_font);

    // Uses the cell size, the edge and the font, so it has to come after them.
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

    // With cells of 18, edges of 2, 10 rows and a font height of 16, the grid takes 184, m_rcMore
    // spans 184 to 212, and the window is 216 high and, for a short text, 256 wide.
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
    // QRect::right() is the last pixel inside, while the RECT's right lies one past it, hence the
    // + 1. The left edge is tested after the right so that it wins when the popup is wider than
    // the screen.
    if (m_rcPopup.right > area.right() + 1)
        shift(area.right() + 1 - m_rcPopup.right, 0);
    if (m_rcPopup.left < area.left())
        shift(area.left() - m_rcPopup.left, 0);
    // The point is the picker's bottom, so the owner's height is added to clear the picker: with y
    // 1000, a height of 216 and an owner of 21, the popup spans 763 to 979, ending at the picker's
    // top.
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
    // rect is left unset here, so callers must check the result before using it.
    if (index < 0 || index >= m_nColorCount)
        return false;
    // Index 15 with cells of 18 and edges of 2 is column 1, row 1, giving {20, 20, 38, 38}.
    const int left = (index % m_nColumns) * m_nCellSize + m_nEdge;
    const int top = (index / m_nColumns) * m_nCellSize + m_nEdge;
    rect = RECT{left, top, left + m_nCellSize, top + m_nCellSize};
    return true;
}

void CColorPopup::FindCurrentCell()
{
    // This value stays when the colour is not in the palette, so the more entry is marked instead.
    // If two names share a value, the first one is marked.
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
    // The hovered entry and the entry of the starting colour look the same, so two can be lit at
    // once.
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
        // font is local, so it has to leave the dc before it is destroyed.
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
    // m_clrResult is not touched for the more entry: its colour is known only after the dialog in
    // EndSelection, so the owner is sent the original meanwhile.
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
    // With cells of 18 and edges of 2, client (20, 20) was reduced to (18, 18), so column 1, row
    // 1, index 15: the cell GetCellRect places there.
    const int index = row * m_nColumns + column;
    return index < m_nColorCount ? index : kNone;
}

void CColorPopup::mouseMoveEvent(QMouseEvent* e)
{
    const int candidate = CellAt(e->position().toPoint());
    // Off the cells the last highlight stays, and moving within one cell sends nothing.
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
    // A release inside accepts the highlighted entry rather than the position: with nothing
    // highlighted yet, the starting colour is sent as accepted.
    EndSelection(Contains(m_rcPopup, e->globalPosition().toPoint()) ? WM_COLOR_SELENDOK
                                                                    : WM_COLOR_SELENDCANCEL);
}

void CColorPopup::keyPressEvent(QKeyEvent* e)
{
    const int last = m_nColorCount - 1;
    // A row of -1 means nothing is highlighted; from there every arrow key goes to the more entry.
    // kMoreEntry is negative too, so each case tests for it before the general row < 0.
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
    // From index 130 (row 9, column 4) the next row would be 144, past 139, so the more entry
    // follows; from 125 it is 139.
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
    // Right and Left run on through the rows: 13 is followed by 14, and 139 by the more entry,
    // which leads on to 0.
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
        // Set while the dialog runs, so that a close or a cancel arriving meanwhile does not close
        // the popup under this call.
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
        // Set before close(), whose closeEvent would otherwise start a second, cancelling end.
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
    // Only colour cells have tips; over the more entry or a margin a tip still showing is hidden.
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
