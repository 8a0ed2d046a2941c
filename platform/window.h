// Window identities: the control id a dialog gives each of its controls.
#pragma once

#include "platform/wintypes.h"

/// The control id of a dialog control; 0 when none was given.
[[nodiscard]] int GetDlgCtrlID(HWND window);
/// Gives a control its id (kept with the widget, so it travels wherever the widget goes).
void SetDlgCtrlID(HWND window, int id);
