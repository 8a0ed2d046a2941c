// Windows as the system sees them: the control id a dialog gives each control, the styles it
// was made with, and its window text.
#pragma once

#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"

/// The control id of a dialog control; 0 when none was given.
[[nodiscard]] int GetDlgCtrlID(HWND window);
/// Gives a control its id (kept with the widget, so it travels wherever the widget goes).
void SetDlgCtrlID(HWND window, int id);
/// The template styles a widget was made with.
[[nodiscard]] DWORD GetWindowStyle(const QWidget* control);
void SetWindowStyle(QWidget* control, DWORD style);
/// The child of `parent` with that id, or null.
[[nodiscard]] QWidget* GetDlgItem(const QWidget* parent, int id);

/// Text of a widget (edit, label, button, editable combo box), as the system's window text.
[[nodiscard]] CString GetWindowText(const QWidget* control);
void SetWindowText(QWidget* control, const CString& text);
