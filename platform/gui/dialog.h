// Dialogs built from templates: the controls of a template made as Qt widgets at the
// rectangles its dialog units give for the dialog's font, found by id; the class library's
// dialog flow (OnInitDialog, DoDataExchange, UpdateData, OnOK, OnCancel, EndDialog).
#pragma once

#include "platform/base/cstring.h"
#include "platform/base/qt-text.h"
#include "platform/base/wintypes.h"
#include "platform/gui/dialog-template.h"
#include "platform/gui/window.h"

#include <QDialog>
#include <QFont>
#include <QRect>

#include <functional>

class CDataExchange;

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
