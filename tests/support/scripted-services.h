// The dialog services of the tests: every modal dialog, message box, file and colour dialog and
// shell request of the code under test is answered from the test's script, deterministically.
#pragma once

#include "platform/base/message-box.h"
#include "platform/gui/dialog-services.h"

#include <QDialog>

#include <deque>
#include <functional>
#include <optional>
#include <ostream>
#include <vector>

/// Texts in test messages as UTF-8.
inline void PrintTo(const CString& text, std::ostream* out)
{
    *out << '"' << text.ToUtf8() << '"';
}

/// Installed for its lifetime; every modal run, message box, file and colour dialog and shell
/// request of the code under test comes here.
class CScriptedServices final : public IDialogServices
{
public:
    CScriptedServices();
    ~CScriptedServices() override;
    CScriptedServices(const CScriptedServices&) = delete;
    CScriptedServices& operator=(const CScriptedServices&) = delete;

    /// Drives the next modal dialog: it is shown, then `script` runs and is expected to end it.
    void OnModal(std::function<void(QDialog&)> script) { m_modal.push_back(std::move(script)); }
    /// The answer of the next open-file dialog (nothing: the user cancels).
    void AnswerOpenFile(std::optional<CString> path) { m_openFile.push_back(std::move(path)); }
    /// The answer of the next colour dialog (nothing: the user cancels).
    void AnswerColor(std::optional<COLORREF> color) { m_color.push_back(color); }

    struct CMessage
    {
        CString text;
        UINT type;
    };
    std::vector<CMessage> messages;
    std::vector<COpenFileRequest> openFileRequests;
    struct CColorRequest
    {
        HWND owner;
        COLORREF initial;
        unsigned flags;
    };
    std::vector<CColorRequest> colorRequests;
    std::vector<CString> shellOpened;
    /// Whether a modal dialog was still open when its script ended.
    bool leftOpen = false;

    int MessageBox(HWND owner, const CString& text, const CString& caption, UINT type) override;
    std::optional<CString> GetOpenFileName(HWND owner, const COpenFileRequest& request) override;
    std::optional<COLORREF> ChooseColor(HWND owner, COLORREF initial, unsigned flags) override;
    int RunModal(QDialog& dialog) override;
    bool ShellOpen(const CString& path) override;

private:
    std::deque<std::function<void(QDialog&)>> m_modal;
    std::deque<std::optional<CString>> m_openFile;
    std::deque<std::optional<COLORREF>> m_color;
};

/// Lets pending events (layout, show, resize) run.
void ProcessEvents();
