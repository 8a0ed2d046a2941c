// Message boxes, which every layer may show: through the dialog services
// (platform/dialog-services.h) in a program that has them, on standard error otherwise.
#pragma once

#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"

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

/// The string resource that holds the application's title, the caption of its message boxes.
constexpr unsigned AFX_IDS_APP_TITLE = 0xE000;

/// The application's title from its string resource, empty when no module in the chain holds it.
[[nodiscard]] CString ApplicationTitle();

/// Shows `text` under the application's title and returns the button chosen.
int AfxMessageBox(const CString& text, UINT type = MB_OK);

/// Shows a message box where no dialog can be shown: the text on standard error, and the
/// button a user who reads it would take (IDYES for a question, IDOK otherwise).
int MessageBoxOnStandardError(const CString& text, UINT type);

/// Where AfxMessageBox shows its boxes; the dialog services install theirs when they are
/// part of the program. Null: standard error.
using MessageBoxHandler = int (*)(const CString& text, const CString& caption, UINT type);
void SetMessageBoxHandler(MessageBoxHandler handler);
