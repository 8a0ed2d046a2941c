// Dialog data exchange in the class library's shape: one CDataExchange per pass, and one
// DDX_ function per kind of control, each copying a member into its control or back.
#pragma once

#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"
#include "platform/gui/dialog.h"

#include <stdexcept>

/// Thrown by CDataExchange::Fail to stop a pass; UpdateData catches it.
class CUserException : public std::exception
{
public:
    [[nodiscard]] const char* what() const noexcept override { return "data exchange refused a value"; }
};

class CDataExchange
{
public:
    CDataExchange(CDialog* pDlgWnd, BOOL bSaveAndValidate);

    /// The control `nIDC` of the dialog, remembered as the one to focus if the pass fails.
    /// A missing control is a fault of the dialog's code and throws std::logic_error.
    QWidget* PrepareCtrl(int nIDC);
    /// As PrepareCtrl, for an edit: on failure its text is selected as well.
    QWidget* PrepareEditCtrl(int nIDC);
    /// Stops the pass: focuses the last prepared control (selecting an edit's text) and throws.
    [[noreturn]] void Fail();

    BOOL m_bSaveAndValidate;
    CDialog* m_pDlgWnd;

private:
    QWidget* m_pLastControl = nullptr;
    bool m_bEditLastControl = false;
};

/// The text that integer exchange shows when it refuses a value.
inline constexpr const char16_t* kParseIntMessage = u"Please enter an integer.";

/// Reads a decimal integer as integer exchange does: blanks around it, an optional sign, at
/// least one digit, nothing else, and within the range of int.
[[nodiscard]] bool ParseDialogInt(const CString& text, int& value);

/// Edit text, both ways.
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
/// Edit text as an integer; a text that is not one is refused with kParseIntMessage.
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
/// Combo box by index: −1 when nothing is selected; an index outside the list selects nothing.
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
/// Combo box by entry text: the first entry beginning with the text (no regard to case) is
/// selected, none when no entry does; back, the selected entry's text, empty without one.
void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value);
/// Check box state: 0 clear, 1 checked, 2 indeterminate.
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);

/// Puts `control` (a widget of the dialog's code, not yet on screen) in the place of the
/// dialog item it stands for, as the class library subclasses an item: the same parent,
/// rectangle, id, styles, visibility, state, text or list entries, stacking and tab order.
/// The item's own widget is destroyed.
void SubclassDlgItem(QWidget* control, QWidget* item);

/// Binds a control object to the dialog item `nIDC` the first time; the control then takes
/// the item's sort style when it can sort, and runs its own attach step (PreSubclassWindow)
/// when it has one.
template <class T> void DDX_Control(CDataExchange* pDX, int nIDC, T& control)
{
    QWidget* item = pDX->PrepareCtrl(nIDC);
    if (item == &control)
        return;
    SubclassDlgItem(&control, item);
    if constexpr (requires { control.SetSorted(true); })
        control.SetSorted((GetWindowStyle(&control) & CBS_SORT) != 0);
    if constexpr (requires { control.PreSubclassWindow(); })
        control.PreSubclassWindow();
}
