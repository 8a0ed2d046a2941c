// The colour notifications that the colour popup, the colour picker and the picker's parent send
// one another, apart from either control so that neither needs the other's header for them.
#pragma once

#include "platform/base/wintypes.h"

#include <QEvent>

class QObject;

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
