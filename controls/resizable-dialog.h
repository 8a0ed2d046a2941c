// CResizableDialog: a dialog the user can resize. It adds a sizing border and a size grip,
// keeps the dialog from shrinking below its first size, and on every resize moves or
// stretches the controls that the derived dialog's layout table names.
#pragma once

#include "platform/gui/dialog.h"

#include <vector>

class QSizeGrip;

/// One pair of the layout table: a control id and its anchor flags. The table ends with {-1, 0}.
struct LAYOUT_ENTRY
{
    int nID;
    DWORD dwFlags;
};

constexpr DWORD LAYOUT_STRETCH_RIGHT = 0x01;  // the right edge follows the dialog's width
constexpr DWORD LAYOUT_STRETCH_BOTTOM = 0x02; // the bottom edge follows the dialog's height
constexpr DWORD LAYOUT_MOVE_RIGHT = 0x04;     // both side edges follow: the control moves sideways
constexpr DWORD LAYOUT_MOVE_DOWN = 0x08;      // top and bottom follow: the control moves down
constexpr DWORD LAYOUT_REPAINT = 0x10;        // the control is repainted before it moves

/// The size grip's child id.
constexpr int IDC_SIZE_GRIP = 59393;

class CResizableDialog : public CDialog
{
public:
    CResizableDialog(unsigned templateId, QWidget* parent);

    /// Called from the derived dialog's OnInitDialog once its controls exist: adds the
    /// `dwExtraStyle` bits (a sizing border makes the dialog resizable), creates the grip
    /// unless the dialog has a control with its id, takes the current size as the minimum
    /// with `bMinTrackSize`, and records the table's controls where they are now.
    void InitLayout(BOOL bGrip, BOOL bMinTrackSize, DWORD dwExtraStyle);
    /// The derived dialog's table; the base's holds only the end pair.
    [[nodiscard]] virtual const LAYOUT_ENTRY* GetLayoutTable() const;

    struct CLayoutRecord
    {
        int nID;
        DWORD dwFlags;
        QRect rcInitial;
    };

    [[nodiscard]] const std::vector<CLayoutRecord>& Layout() const { return m_arrLayout; }
    [[nodiscard]] QSizeGrip* Grip() const { return m_bGrip ? m_wndGrip : nullptr; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ApplyLayout(int cx, int cy);
    /// The grip's visibility for the window state, then the layout unless minimised.
    void OnSize();

    std::vector<CLayoutRecord> m_arrLayout;
    QSize m_sizeInitial{0, 0};
    QSize m_sizeMinTrack{-1, -1};
    BOOL m_bGrip = FALSE;
    QSizeGrip* m_wndGrip = nullptr;
};
