/*
 * Records colour notifications and stands in for the dialogs that controls open. A test fills the
 * answers queue first; ChooseColor then logs each request and takes one answer from the front. The
 * other dialog calls fail the test but still return a cancelling or negative result, so the
 * calling code can carry on.
 */
#include "tests/support/color-dialog-answers.h"

#include <iomanip>

#include "platform/message-box.h"

#include <gtest/gtest.h>

bool NoteRecorder::event(QEvent* e)
{
    const auto type = static_cast<UINT>(e->type());
    if (type >= WM_COLOR_SELCHANGE && type <= WM_COLOR_SELENDCANCEL)
    {
        // The cast is valid only because the range check let colour messages through.
        const auto* note = static_cast<CColorMessage*>(e);
        notes.push_back({note->Message(), note->Color(), note->Param()});
        return true;
    }
    return QWidget::event(e);
}

// GoogleTest calls this for failure messages; colour 0xFF prints as 0x000000ff.
void PrintTo(const ColorNote& note, std::ostream* out)
{
    *out << "{" << note.message << ", 0x" << std::hex << std::setw(8) << std::setfill('0') << note.color
         << std::dec << ", " << note.param << "}";
}

std::optional<COLORREF> ColorDialogAnswers::ChooseColor(HWND owner, COLORREF initial, unsigned flags)
{
    requests.push_back({owner, initial, flags});
    // An empty queue fails the test, whereas a queued nullopt is a planned cancel.
    if (answers.empty())
    {
        ADD_FAILURE() << "a colour dialog nobody answers";
        return std::nullopt;
    }
    const std::optional<COLORREF> answer = answers.front();
    answers.pop_front();
    return answer;
}

int ColorDialogAnswers::MessageBox(HWND, const CString& text, const CString&, UINT)
{
    ADD_FAILURE() << "unexpected message box: " << text.ToUtf8();
    return IDCANCEL;
}

std::optional<CString> ColorDialogAnswers::GetOpenFileName(HWND, const COpenFileRequest&)
{
    ADD_FAILURE() << "unexpected open-file dialog";
    return std::nullopt;
}

int ColorDialogAnswers::RunModal(QDialog&)
{
    ADD_FAILURE() << "unexpected modal dialog";
    return IDCANCEL;
}

bool ColorDialogAnswers::ShellOpen(const CString&)
{
    ADD_FAILURE() << "unexpected shell request";
    return false;
}
