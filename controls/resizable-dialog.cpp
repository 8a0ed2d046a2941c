/*
 * Moves and stretches a dialog's controls as its size changes. InitLayout records the dialog's
 * size and the rectangles of the listed controls; later resize and window-state events go through
 * OnSize to ApplyLayout. Anchored edges are computed from the recorded rectangles, not from the
 * previous step, so repeated resizing adds up no error. InitLayout must therefore run while the
 * controls sit at their starting places.
 */
#include "controls/resizable-dialog.h"

#include <QEvent>
#include <QResizeEvent>
#include <QSizeGrip>

namespace
{
constexpr LAYOUT_ENTRY kNoLayout[] = {{-1, 0}};
constexpr DWORD kGripStyle = 0x5400001C; // child, visible, clip-siblings, size grip aligned bottom-right
constexpr DWORD kAnchors =
    LAYOUT_STRETCH_RIGHT | LAYOUT_STRETCH_BOTTOM | LAYOUT_MOVE_RIGHT | LAYOUT_MOVE_DOWN | LAYOUT_REPAINT;
} // namespace

CResizableDialog::CResizableDialog(unsigned templateId, QWidget* parent) : CDialog(templateId, parent) {}

const LAYOUT_ENTRY* CResizableDialog::GetLayoutTable() const
{
    return kNoLayout;
}

void CResizableDialog::InitLayout(BOOL bGrip, BOOL bMinTrackSize, DWORD dwExtraStyle)
{
    const DWORD style = GetWindowStyle(this);
    if ((style & dwExtraStyle) != dwExtraStyle)
    {
        SetWindowStyle(this, style | dwExtraStyle);
        if (dwExtraStyle & WS_THICKFRAME)
        {
            // A fixed size would hold the dialog despite its sizing border. Both limits are lifted
            // here, before bMinTrackSize sets the new minimum.
            setMinimumSize(0, 0);
            setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        }
    }
    m_arrLayout.clear();
    m_sizeMinTrack = QSize(-1, -1);
    m_sizeInitial = size();
    m_bGrip = FALSE;
    // When a control already has the grip's id, m_bGrip stays FALSE and OnSize leaves that
    // control's visibility alone.
    if (bGrip && !GetDlgItem(IDC_SIZE_GRIP))
    {
        m_wndGrip = new QSizeGrip(this);
        SetDlgCtrlID(m_wndGrip, IDC_SIZE_GRIP);
        SetWindowStyle(m_wndGrip, kGripStyle);
        const QSize box = m_wndGrip->sizeHint();
        m_wndGrip->setGeometry(width() - box.width(), height() - box.height(), box.width(), box.height());
        m_wndGrip->show();
        m_bGrip = TRUE;
        m_arrLayout.push_back(
            {IDC_SIZE_GRIP, LAYOUT_MOVE_RIGHT | LAYOUT_MOVE_DOWN | LAYOUT_REPAINT, m_wndGrip->geometry()});
    }
    if (bMinTrackSize)
    {
        m_sizeMinTrack = size();
        setMinimumSize(m_sizeMinTrack);
    }
    for (const LAYOUT_ENTRY* entry = GetLayoutTable(); entry->nID != -1; ++entry)
        if (QWidget* control = GetDlgItem(entry->nID))
            m_arrLayout.push_back({entry->nID, entry->dwFlags, control->geometry()});
}

void CResizableDialog::ApplyLayout(int cx, int cy)
{
    const int dx = cx - m_sizeInitial.width();
    const int dy = cy - m_sizeInitial.height();
    // Before InitLayout this list is empty, so early resize events move nothing although
    // m_sizeInitial is still 0 by 0.
    for (const CLayoutRecord& record : m_arrLayout)
    {
        QWidget* control = GetDlgItem(record.nID);
        if (!control || (record.dwFlags & kAnchors) == 0)
            continue;
        // Starting from the current edges leaves an axis without flags where the control is now.
        const QRect current = control->geometry();
        int left = current.x();
        int top = current.y();
        // Edges are x + width, because QRect::right() is one less.
        int right = current.x() + current.width();
        int bottom = current.y() + current.height();
        const QRect& initial = record.rcInitial;
        const int initialRight = initial.x() + initial.width();
        const int initialBottom = initial.y() + initial.height();
        // If the dialog grows from 400 to 500 wide, dx is 100: a control at x 10, 80 wide, gets
        // its right edge at 190 and becomes 180 wide.
        if (record.dwFlags & LAYOUT_STRETCH_RIGHT)
            right = initialRight + dx;
        if (record.dwFlags & LAYOUT_STRETCH_BOTTOM)
            bottom = initialBottom + dy;
        // Applied after stretching, so it wins when both flags are set: the control above would go
        // to x 110 and stay 80 wide.
        if (record.dwFlags & LAYOUT_MOVE_RIGHT)
        {
            left = initial.x() + dx;
            right = initialRight + dx;
        }
        if (record.dwFlags & LAYOUT_MOVE_DOWN)
        {
            top = initial.y() + dy;
            bottom = initialBottom + dy;
        }
        if (record.dwFlags & LAYOUT_REPAINT)
            control->update();
        control->setGeometry(left, top, right - left, bottom - top);
    }
    update();
}

void CResizableDialog::OnSize()
{
    if (isMinimized())
        return;
    if (m_bGrip)
        m_wndGrip->setVisible(!isMaximized());
    ApplyLayout(width(), height());
}

void CResizableDialog::resizeEvent(QResizeEvent* event)
{
    CDialog::resizeEvent(event);
    OnSize();
}

void CResizableDialog::changeEvent(QEvent* event)
{
    CDialog::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        OnSize();
}
