// The one way the module reaches the desktop's modal dialogs and its file handler: message
// boxes, the open-file dialog, the colour dialog, modal runs of our own dialogs and "open
// this file". Tests install their own services to answer a modal dialog deterministically.
#pragma once

#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"

#include <optional>

class QDialog;

constexpr unsigned OFN_READONLY = 0x00000001;
constexpr unsigned OFN_OVERWRITEPROMPT = 0x00000002;
constexpr unsigned OFN_HIDEREADONLY = 0x00000004;
constexpr unsigned OFN_NOVALIDATE = 0x00000100;
constexpr unsigned OFN_FILEMUSTEXIST = 0x00001000;

constexpr unsigned CC_RGBINIT = 0x00000001;
constexpr unsigned CC_FULLOPEN = 0x00000002;
constexpr unsigned CC_ANYCOLOR = 0x00000100;

/// What the open-file dialog is asked to show.
struct COpenFileRequest
{
    CString defaultExtension; // without the dot, e.g. "csv"
    CString fileName;         // initial name, e.g. "*.csv"
    CString filter;           // "Description|pattern|...||", the class library's form
    unsigned flags = 0;       // OFN_ flags
};

class IDialogServices
{
public:
    virtual ~IDialogServices() = default;

    /// Shows a message box with the MB_ flags of platform/message-box.h; returns the IDOK,
    /// IDCANCEL, IDYES or IDNO of the button chosen.
    virtual int MessageBox(HWND owner, const CString& text, const CString& caption, UINT type) = 0;
    /// The chosen file's full path, or nothing when the user cancels.
    virtual std::optional<CString> GetOpenFileName(HWND owner, const COpenFileRequest& request) = 0;
    /// The colour dialog opened on `initial`; the chosen colour, or nothing on cancel.
    virtual std::optional<COLORREF> ChooseColor(HWND owner, COLORREF initial, unsigned flags) = 0;
    /// Runs one of our dialogs modally and returns its result (IDOK, IDCANCEL, ...).
    virtual int RunModal(QDialog& dialog) = 0;
    /// Asks the desktop to open a file with its handler; false when it refused.
    virtual bool ShellOpen(const CString& path) = 0;
};

/// The services in use: the desktop's own unless a test installed others.
[[nodiscard]] IDialogServices& DialogServices();
/// Installs `services` (not owned) in place of the desktop's; null puts the desktop's back.
void SetDialogServices(IDialogServices* services);

/// Whether there is a display to show dialogs on (not the offscreen platform, not a
/// process without a widget application).
[[nodiscard]] bool HaveDisplay();

/// The class library's filter form "Text|*.a|All|*.*||" as the pattern list of a Qt file
/// dialog: "Text (*.a);;All (*.*)". Pairs whose description already names its pattern are
/// kept as they are.
[[nodiscard]] CString FilterToQtNameFilters(const CString& filter);
