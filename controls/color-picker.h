// The colour field of the properties dialogs: a button showing a colour swatch and a drop-down arrow,
// which opens the colour palette popup under itself.
#pragma once

#include "controls/visual-style.h"
#include "platform/cstring.h"
#include "platform/gdi.h"
#include "platform/wintypes.h"

#include <QEvent>
#include <QPushButton>

constexpr UINT WM_USER = 0x0400;
/// The colour notifications between popup, picker and the picker's parent. Each travels as a
/// CColorMessage event whose event type is the message number, sent synchronously.
constexpr UINT WM_COLOR_SELCHANGE = WM_USER + 1001;    // 2025: popup -> picker; picker -> parent
constexpr UINT WM_COLOR_DROPDOWN = WM_USER + 1002;     // 2026: picker -> parent
constexpr UINT WM_COLOR_CLOSEUP = WM_USER + 1003;      // 2027: picker -> parent
constexpr UINT WM_COLOR_SELENDOK = WM_USER + 1004;     // 2028: popup -> picker; picker -> parent
constexpr UINT WM_COLOR_SELENDCANCEL = WM_USER + 1005; // 2029: popup -> picker; picker -> parent

/// The value that stands for "no colour"; drawn as button face.
constexpr COLORREF CLR_NONE_COLOR = 0xFF000000;

/// One colour notification: the colour (wParam) and, from the picker to its parent, the picker's
/// control id (lParam; 0 from the popup).
class CColorMessage : public QEvent
{
public:
    CColorMessage(UINT message, COLORREF color, int param);
    [[nodiscard]] UINT Message() const { return static_cast<UINT>(type()); }
    [[nodiscard]] COLORREF Color() const { return m_color; }
    [[nodiscard]] int Param() const { return m_param; }

private:
    COLORREF m_color;
    int m_param;
};

/// Sends a colour notification to `target` synchronously; returns whether it was handled.
bool SendColorMessage(QObject* target, UINT message, COLORREF color, int param);

/// The colour picker button. Its colour is a property: SetColor never notifies; the user's accepting a
/// different colour in the popup emits colorChanged and the notifications to the parent.
/// Creatable by class name: QMetaType::fromName("CColorPicker*").metaObject()->newInstance().
class CColorPicker : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(COLORREF color READ GetColor WRITE SetColor NOTIFY colorChanged USER true)

public:
    /// Starts with the system button-face colour and the more text "More Colors...".
    Q_INVOKABLE explicit CColorPicker(QWidget* parent = nullptr);
    ~CColorPicker() override;

    [[nodiscard]] COLORREF GetColor() const { return m_clrColor; }
    /// Stores the colour and repaints at once; nothing when the colour is unchanged. Never notifies.
    void SetColor(COLORREF color);

    /// Run when the picker is bound to its dialog item, after the item's geometry is set: sizes the
    /// button to hold its arrow (same top-left corner; height arrow side + 2 edges; at least two arrows
    /// wide) and places the arrow.
    void PreSubclassWindow();

    /// Drop-down arrow area in client coordinates.
    [[nodiscard]] const RECT& GetArrowRect() const { return m_rcArrow; }
    /// True from the click that opens the popup until the popup reports back.
    [[nodiscard]] bool IsDropped() const { return m_bDropped != FALSE; }
    [[nodiscard]] const CString& GetMoreText() const { return m_strMoreText; }

signals:
    /// The user accepted a colour other than the one the picker held.
    void colorChanged(COLORREF color);

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void AdjustSize();
    void PlaceArrow();
    void DrawItem(HDC dc, const RECT& item, bool selected, bool focused);
    void OnClicked();
    void OnSelEndOk(COLORREF color);
    void OnSelEndCancel(COLORREF color);
    void OnSelChange(COLORREF color);
    void NotifyParent(UINT message, COLORREF color);

    CThemeWrapper m_theme;
    BOOL m_bDropped = FALSE;
    COLORREF m_clrColor;
    RECT m_rcArrow{};
    CString m_strMoreText;
};
