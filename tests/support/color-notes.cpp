/*
 * Keeps the colour messages a widget receives in order of arrival, leaves other events to QWidget,
 * and formats a note for GoogleTest's failure messages.
 */
#include "tests/support/color-notes.h"

#include <iomanip>

bool NoteRecorder::event(QEvent* e)
{
    const auto type = static_cast<UINT>(e->type());
    if (type >= WM_COLOR_SELCHANGE && type <= WM_COLOR_SELENDCANCEL)
    {
        // The range check above makes this cast valid.
        const auto* note = static_cast<CColorMessage*>(e);
        notes.push_back({note->Message(), note->Color(), note->Param()});
        return true;
    }
    return QWidget::event(e);
}

void PrintTo(const ColorNote& note, std::ostream* out)
{
    *out << "{" << note.message << ", 0x" << std::hex << std::setw(8) << std::setfill('0') << note.color
         << std::dec << ", " << note.param << "}";
}
