// The drop-down palette of the colour picker: 140 named colours, 14 per row, and a "More Colors..."
// entry that opens the system colour dialog (through the dialog services).
#pragma once

#include "controls/color-table.h"
#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"
#include "platform/draw/gdi.h"

#include <QFont>
#include <QWidget>

/// The popup window. Created by the picker with `new`, it shows itself at once under the picker,
/// takes the mouse and keyboard, reports every highlight change, the accepted colour or a cancel to its
/// owner (CColorMessage events with lParam 0) and deletes itself when it closes.
class CColorPopup : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kNone = -1;
    static constexpr int kMoreEntry = -2;

    /// Opens at `point` (screen coordinates, the picker's bottom-left corner), kept on the screen.
    CColorPopup(QPoint point, COLORREF color, QWidget* owner, const CString& moreText);
    ~CColorPopup() override;

    /// Cell rectangle in client coordinates: 0..139 a colour cell, kMoreEntry the more entry;
    /// false for other indexes.
    bool GetCellRect(int index, RECT& rect) const;
    [[nodiscard]] int GetHotCell() const { return m_nHotCell; }
    [[nodiscard]] int GetCurrentCell() const { return m_nCurrentCell; }
    [[nodiscard]] int GetCellSize() const { return m_nCellSize; }
    [[nodiscard]] int GetEdge() const { return m_nEdge; }
    /// Window rectangle in screen coordinates.
    [[nodiscard]] const RECT& GetPopupRect() const { return m_rcPopup; }
    [[nodiscard]] COLORREF GetResult() const { return m_clrResult; }

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void LayoutPopup(QPoint point);
    void FindCurrentCell();
    void DrawCell(HDC dc, int index);
    void ChangeHotCell(int index);
    void EndSelection(UINT message);
    [[nodiscard]] int CellAt(QPoint client) const;

    int m_nColorCount = static_cast<int>(g_namedColors.size());
    int m_nColumns = 14;
    int m_nRows = 10;
    int m_nCellSize = 18;
    int m_nEdge = 2;
    int m_nHotCell = kNone;
    int m_nCurrentCell = kNone;
    CString m_strMoreText;
    RECT m_rcMore{};
    RECT m_rcPopup{};
    QFont m_font;
    COLORREF m_clrOriginal;
    COLORREF m_clrResult;
    QWidget* m_pOwner;
    BOOL m_bDialogOpen = FALSE;
    bool m_bEnded = false;
    int m_nOwnerHeight = 0;
};
