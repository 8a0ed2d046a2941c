/*
 * Shows a colour as a swatch beside a drop-down arrow and runs the popup that changes it. A click
 * opens the popup with the current colour; the popup answers with events that event() routes to a
 * handler, which updates the state and then passes the news on to the parent widget. The picker
 * holds no pointer to the popup, so m_bDropped falls back to FALSE only when an accept or cancel
 * event arrives.
 */
#include "controls/color-picker.h"

#include "controls/color-popup.h"
#include "platform/draw/drawing-surface.h"
#include "platform/draw/system-colors.h"
#include "platform/gui/system-metrics.h"
#include "platform/gui/window.h"

#include <QCoreApplication>
#include <QMetaType>
#include <QPainter>

namespace
{
// Dynamic creation by class name goes through Qt's type registry.
const int kPickerTypeRegistered = qRegisterMetaType<CColorPicker*>("CColorPicker*");
} // namespace

CColorPicker::CColorPicker(QWidget* parent)
    : QPushButton(parent), m_clrColor(GetSysColor(COLOR_BTNFACE)), m_strMoreText(u"More Colors...")
{
    (void)kPickerTypeRegistered;
    connect(this, &QPushButton::clicked, this, &CColorPicker::OnClicked);
    AdjustSize();
}

CColorPicker::~CColorPicker() = default;

void CColorPicker::SetColor(COLORREF color)
{
    if (color == m_clrColor)
        return;
    m_clrColor = color;
    repaint();
}

void CColorPicker::PreSubclassWindow()
{
    AdjustSize();
}

namespace
{
/// The arrow is a square as wide as a scroll-bar thumb, and at least five edges.
int ArrowSide()
{
    const int arrowWidth = std::max(GetSystemMetrics(SM_CXHTHUMB), 5 * GetSystemMetrics(SM_CXEDGE));
    const int arrowHeight = std::max(GetSystemMetrics(SM_CYVTHUMB), 5 * GetSystemMetrics(SM_CYEDGE));
    return std::max(arrowWidth, arrowHeight);
}
} // namespace

void CColorPicker::AdjustSize()
{
    // With an arrow side of 17 and edges of 2, the width becomes at least 2 * (17 + 2) = 38 and
    // the height 17 + 4 = 21.
    const int side = ArrowSide();
    setGeometry(x(), y(), std::max(width(), 2 * (side + GetSystemMetrics(SM_CXEDGE))),
                side + 2 * GetSystemMetrics(SM_CYEDGE));
    update();
    // Called directly because a resize event need not follow at once: the size may be unchanged,
    // or the button still hidden, in which case Qt delays the event.
    PlaceArrow();
}

void CColorPicker::PlaceArrow()
{
    const int side = ArrowSide();
    const int cxEdge = GetSystemMetrics(SM_CXEDGE);
    const int cyEdge = GetSystemMetrics(SM_CYEDGE);
    // A width of 100, a height of 21, a side of 17 and edges of 2 give {81, 2, 98, 19}.
    m_rcArrow = RECT{width() - side - cxEdge, cyEdge, width() - cxEdge, height() - cyEdge};
}

void CColorPicker::resizeEvent(QResizeEvent* e)
{
    // The arrow keeps to the right end when the dialog's layout resizes the button later.
    PlaceArrow();
    QPushButton::resizeEvent(e);
}

void CColorPicker::paintEvent(QPaintEvent* /*e*/)
{
    QPainter painter(this);
    CDrawingSurface dc(&painter);
    // m_bDropped keeps the button drawn as pressed after the mouse is released, until the popup
    // reports back.
    DrawItem(&dc, RECT{0, 0, width(), height()}, isDown() || m_bDropped, hasFocus());
}

void CColorPicker::DrawItem(HDC dc, const RECT& item, bool selected, bool focused)
{
    const bool disabled = !isEnabled();
    // An owner-drawn button paints its whole face.
    FillSolidRect(dc, item, GetSysColor(COLOR_BTNFACE));

    bool themed = false;
    if (m_theme.IsThemed() && m_theme.OpenTheme(window(), u"COMBOBOX"))
    {
        const int state = disabled ? CBXS_DISABLED : (selected ? CBXS_PRESSED : CBXS_NORMAL);
        themed = m_theme.DrawBackground(dc, CP_DROPDOWNBUTTON, state, m_rcArrow, &m_rcArrow) == S_OK;
        m_theme.CloseTheme(true);
    }
    if (!themed)
    {
        UINT state = DFCS_SCROLLDOWN;
        if (selected)
            state |= DFCS_PUSHED;
        if (disabled)
            state |= DFCS_INACTIVE;
        DrawFrameControl(dc, m_rcArrow, DFC_SCROLL, state);
    }

    FrameRect(dc, item, GetSysColor(COLOR_BTNSHADOW));

    const int arrowWidth = m_rcArrow.right - m_rcArrow.left;
    RECT swatch{item.left + 3, item.top + 3, item.right - 3 - arrowWidth, item.bottom - 3 + 1};
    const COLORREF fill = disabled || m_clrColor == CLR_NONE_COLOR ? GetSysColor(COLOR_BTNFACE) : m_clrColor;
    FillSolidRect(dc, swatch, fill);

    if (focused)
    {
        swatch = RECT{swatch.left + 1, swatch.top + 1, swatch.right - 1, swatch.bottom - 1};
        DrawFocusRect(dc, swatch);
    }
}

void CColorPicker::OnClicked()
{
    m_bDropped = TRUE;
    repaint();
    // The popup owns itself: it deletes itself when it closes, and the picker keeps no pointer to it.
    new CColorPopup(mapToGlobal(QPoint(0, height())), m_clrColor, this, m_strMoreText);
    NotifyParent(WM_COLOR_DROPDOWN, m_clrColor);
}

void CColorPicker::OnSelEndOk(COLORREF color)
{
    // Read before SetColor overwrites it, since the comparison below decides whether this counts
    // as a change.
    const COLORREF previous = m_clrColor;
    m_bDropped = FALSE;
    SetColor(color);
    // SetColor paints nothing when the colour is unchanged, yet the button must still lose its
    // pressed look.
    repaint();
    // The new colour is already stored here, so a parent that calls GetColor while handling these
    // messages gets the value they carry.
    NotifyParent(WM_COLOR_CLOSEUP, color);
    NotifyParent(WM_COLOR_SELENDOK, color);
    if (color != previous)
    {
        NotifyParent(WM_COLOR_SELCHANGE, color);
        emit colorChanged(color);
    }
}

void CColorPicker::OnSelEndCancel(COLORREF color)
{
    m_bDropped = FALSE;
    SetColor(color);
    repaint();
    NotifyParent(WM_COLOR_CLOSEUP, color);
    NotifyParent(WM_COLOR_SELENDCANCEL, color);
}

// The popup's highlight moved: the parent can preview the colour, but m_clrColor stays as it was
// until an accept.
void CColorPicker::OnSelChange(COLORREF color)
{
    NotifyParent(WM_COLOR_SELCHANGE, color);
}

void CColorPicker::NotifyParent(UINT message, COLORREF color)
{
    SendColorMessage(parentWidget(), message, color, GetDlgCtrlID(this));
}

bool CColorPicker::event(QEvent* e)
{
    // The casts below rely on these event numbers being used for CColorMessage alone.
    switch (static_cast<UINT>(e->type()))
    {
    case WM_COLOR_SELENDOK:
        OnSelEndOk(static_cast<CColorMessage*>(e)->Color());
        return true;
    case WM_COLOR_SELENDCANCEL:
        OnSelEndCancel(static_cast<CColorMessage*>(e)->Color());
        return true;
    case WM_COLOR_SELCHANGE:
        OnSelChange(static_cast<CColorMessage*>(e)->Color());
        return true;
    default:
        return QPushButton::event(e);
    }
}
