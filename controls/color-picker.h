// The colour field of the properties dialogs: a button showing a colour swatch and a drop-down arrow,
// which opens the colour palette popup under itself.
#pragma once

#include "controls/color-messages.h"
#include "controls/visual-style.h"
#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"
#include "platform/draw/gdi.h"

#include <QPushButton>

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
