// Message boxes, shown through the dialog services (platform/dialog-services.h): a real
// dialog when a display is there, standard error otherwise.
#pragma once

#include "platform/cstring.h"
#include "platform/wintypes.h"

constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_OKCANCEL = 0x0001;
constexpr UINT MB_YESNO = 0x0004;
constexpr UINT MB_ICONERROR = 0x0010;
constexpr UINT MB_ICONQUESTION = 0x0020;
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
constexpr UINT MB_ICONINFORMATION = 0x0040;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

/// Shows `text` and returns the button chosen (IDOK when shown on standard error).
int AfxMessageBox(const CString& text, UINT type = MB_OK);
