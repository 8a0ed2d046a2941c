// Dialogs built from templates: the controls of a template made as Qt widgets at the
// rectangles its dialog units give for the dialog's font, found by id; the class library's
// dialog flow (OnInitDialog, DoDataExchange, UpdateData, OnOK, OnCancel, EndDialog); and the
// list and id helpers the dialogs use on those widgets.
#pragma once

#include "platform/cstring.h"
#include "platform/dialog-template.h"
#include "platform/window.h"
#include "platform/wintypes.h"

#include <QDialog>
#include <QFont>
#include <QRect>

#include <functional>

class CDataExchange;
class QComboBox;

constexpr int CB_ERR = -1;

/// The base units of a dialog font: average character width and height in pixels.
struct CDialogUnits
{
    int baseX = 6;
    int baseY = 13;

    /// A rectangle in dialog units as pixels, each edge mapped as the system maps it.
    [[nodiscard]] QRect Map(const CDialogRect& rect) const;
    [[nodiscard]] int MapX(int x) const;
    [[nodiscard]] int MapY(int y) const;
};

/// The font a template names, at its size for the screen. The classic dialog faces
/// ("MS Sans Serif", "MS Shell Dlg") are not installed here and stand for a sans-serif face
/// of the same metrics.
[[nodiscard]] QFont DialogFont(const CDialogTemplate& dialogTemplate);
[[nodiscard]] CDialogUnits DialogUnitsFor(const QFont& font);
/// The screen's logical pixels per inch, horizontally.
[[nodiscard]] int ScreenLogPixelsX();

/// The template styles a widget was made with.
[[nodiscard]] DWORD GetWindowStyle(const QWidget* control);
void SetWindowStyle(QWidget* control, DWORD style);
/// The child of `parent` with that id, or null.
[[nodiscard]] QWidget* GetDlgItem(const QWidget* parent, int id);

/// Adds an entry as a combo box adds a string: in sorted place when the control has the sort
/// style (compared without regard to case), else at the end. Returns the entry's index.
int ComboAddString(QComboBox* combo, const CString& text);
/// Selects the first entry after `startAfter` (−1: from the start), wrapping round, whose
/// text begins with `prefix` without regard to case; returns its index, or CB_ERR with the
/// selection unchanged.
int ComboSelectString(QComboBox* combo, int startAfter, const CString& prefix);
/// Index of the entry whose text equals `text` without regard to case, or CB_ERR.
[[nodiscard]] int ComboFindStringExact(const QComboBox* combo, const CString& text);
[[nodiscard]] CString ComboItemText(const QComboBox* combo, int index);

/// Text of a widget (edit, label, button, editable combo box), as the system's window text.
[[nodiscard]] CString GetWindowText(const QWidget* control);
void SetWindowText(QWidget* control, const CString& text);

[[nodiscard]] QString ToQString(const CString& text);
[[nodiscard]] CString FromQString(const QString& text);

/// A dialog made from a template resource.
class CDialog : public QDialog
{
public:
    explicit CDialog(unsigned templateId, QWidget* parent = nullptr);
    ~CDialog() override;

    /// Creates the controls, runs OnInitDialog and the modal run (through the dialog
    /// services); the IDOK, IDCANCEL or other code given to EndDialog.
    virtual int DoModal();
    /// Creates the controls from the template and runs OnInitDialog, once.
    void Create();
    [[nodiscard]] bool IsCreated() const { return m_bCreated; }

    [[nodiscard]] QWidget* GetDlgItem(int id) const;
    template <class T> [[nodiscard]] T* GetDlgItemAs(int id) const
    {
        return qobject_cast<T*>(GetDlgItem(id));
    }

    /// Exchanges every control with its member; FALSE when a value was refused (the refusal
    /// has been shown and the control focused).
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    void EndDialog(int result);

    [[nodiscard]] const CDialogTemplate& Template() const { return m_template; }
    [[nodiscard]] const CDialogUnits& Units() const { return m_units; }
    /// The client size the template gives, in pixels.
    [[nodiscard]] QSize TemplateSize() const;

protected:
    /// Fills the combo boxes with their initial entries and exchanges the members into the
    /// controls; TRUE leaves the focus to the system.
    virtual BOOL OnInitDialog();
    virtual void DoDataExchange(CDataExchange* pDX);
    /// The OK button: exchanges out of the controls and ends with IDOK when nothing is refused.
    virtual void OnOK();
    /// The Cancel button, Escape and the close box: ends with IDCANCEL.
    virtual void OnCancel();
    /// Runs `handler` when the user clicks the button `id`.
    void OnClicked(int id, std::function<void()> handler);
    /// Runs `handler` when the user changes the selection of the combo box `id`.
    void OnSelChange(int id, std::function<void()> handler);

    void reject() override;

private:
    void CreateControls();
    void FillInitialStrings();

    const CDialogTemplate& m_template;
    QFont m_font;
    CDialogUnits m_units;
    bool m_bCreated = false;
};
