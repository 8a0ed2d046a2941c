/*
 * Stands in for the user whenever the code under test opens a dialog. Answers are queued
 * beforehand and taken first in, first out, while the requests are recorded for the test to
 * examine. A dialog without a queued answer fails the test and is treated as cancelled; answers
 * left over fail it on destruction.
 */
#include "tests/support/scripted-services.h"

#include <QApplication>

#include <gtest/gtest.h>

CScriptedServices::CScriptedServices()
{
    SetDialogServices(this);
}

CScriptedServices::~CScriptedServices()
{
    SetDialogServices(nullptr);
    EXPECT_TRUE(m_modal.empty()) << m_modal.size() << " modal dialog(s) expected but never run";
    EXPECT_TRUE(m_openFile.empty()) << "an open-file answer was never asked for";
    EXPECT_TRUE(m_color.empty()) << "a colour answer was never asked for";
}

int CScriptedServices::MessageBox(HWND, const CString& text, const CString&, UINT type)
{
    messages.push_back({text, type});
    // The low four bits name the set of buttons, so an icon flag in `type` does not disturb the
    // comparison.
    return (type & 0xF) == MB_YESNO ? IDYES : IDOK;
}

std::optional<CString> CScriptedServices::GetOpenFileName(HWND, const COpenFileRequest& request)
{
    openFileRequests.push_back(request);
    if (m_openFile.empty())
    {
        ADD_FAILURE() << "an open-file dialog nobody answers";
        return std::nullopt;
    }
    std::optional<CString> answer = m_openFile.front();
    m_openFile.pop_front();
    return answer;
}

std::optional<COLORREF> CScriptedServices::ChooseColor(HWND owner, COLORREF initial, unsigned flags)
{
    colorRequests.push_back({owner, initial, flags});
    if (m_color.empty())
    {
        ADD_FAILURE() << "a colour dialog nobody answers";
        return std::nullopt;
    }
    const std::optional<COLORREF> answer = m_color.front();
    m_color.pop_front();
    return answer;
}

int CScriptedServices::RunModal(QDialog& dialog)
{
    if (m_modal.empty())
    {
        ADD_FAILURE() << "a modal dialog nobody answers: " << dialog.windowTitle().toStdString();
        return IDCANCEL;
    }
    std::function<void(QDialog&)> script = std::move(m_modal.front());
    // The script leaves the queue before it runs, so a dialog opened from inside it takes the next
    // script, not this one again.
    m_modal.pop_front();
    dialog.setResult(0);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ProcessEvents();
    script(dialog);
    // A script that did not end its dialog is noted and the dialog hidden, which lets the modal
    // call return.
    if (dialog.isVisible())
    {
        leftOpen = true;
        dialog.hide();
    }
    return dialog.result();
}

bool CScriptedServices::ShellOpen(const CString& path)
{
    shellOpened.push_back(path);
    return true;
}

void ProcessEvents()
{
    QApplication::processEvents();
}
