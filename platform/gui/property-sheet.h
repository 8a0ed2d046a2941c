// Property sheets: a modal dialog of tabbed pages with OK, Cancel and, on request, Apply and
// Help; and the pages, each a dialog template whose controls are made the first time the
// page is shown. The sheet talks to its pages through the page notifications below.
#pragma once

#include "platform/gui/dialog.h"

#include <vector>

class QPushButton;
class QTabWidget;

using LRESULT = long;

/// A notification's header, as a page receives it.
struct NMHDR
{
    QWidget* hwndFrom = nullptr;
    int idFrom = 0;
    UINT code = 0;
};

constexpr UINT PSN_SETACTIVE = static_cast<UINT>(-200);
constexpr UINT PSN_KILLACTIVE = static_cast<UINT>(-201);
constexpr UINT PSN_APPLY = static_cast<UINT>(-202);
constexpr UINT PSN_RESET = static_cast<UINT>(-203);
constexpr UINT PSN_HELP = static_cast<UINT>(-205);
constexpr UINT PSN_QUERYCANCEL = static_cast<UINT>(-209);

constexpr DWORD PSH_HASHELP = 0x00000200;
constexpr DWORD PSH_NOAPPLYNOW = 0x00000080;
constexpr DWORD PSP_HASHELP = 0x00000020;

constexpr LRESULT PSNRET_NOERROR = 0;
constexpr LRESULT PSNRET_INVALID = 1;

struct PROPSHEETHEADER
{
    DWORD dwFlags = 0;
};

struct PROPSHEETPAGE
{
    DWORD dwFlags = 0;
};

class CPropertyPage : public CDialog
{
public:
    explicit CPropertyPage(unsigned templateId);

    /// The page's notification handler: runs the handler of each PSN_ code and sets the
    /// result; TRUE when the notification was handled.
    virtual BOOL OnNotify(NMHDR* pNMHDR, LRESULT* pResult);

    /// Shown: exchanges the members into the controls again (not the first time, when the
    /// dialog initialisation did it); FALSE keeps the page from being shown.
    virtual BOOL OnSetActive();
    /// Left: exchanges the controls into the members; FALSE keeps the page shown.
    virtual BOOL OnKillActive();
    /// The sheet's OK reached this page.
    virtual BOOL OnApply();
    /// The sheet was cancelled.
    virtual void OnReset();
    virtual BOOL OnQueryCancel();

    PROPSHEETPAGE m_psp;

protected:
    /// A page's OK and Cancel end nothing: the sheet does. Pages override OnOK for their own
    /// OK processing.
    void OnOK() override;
    void OnCancel() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_bFirstSetActive = true;
};

class CPropertySheet : public QDialog
{
public:
    CPropertySheet(const CString& caption, QWidget* pParentWnd, UINT iSelectPage = 0);
    ~CPropertySheet() override;

    /// Adds a page (not owned) as the next tab.
    void AddPage(CPropertyPage* pPage);
    /// Shows the sheet modally (through the dialog services): IDOK or IDCANCEL.
    int DoModal();

    [[nodiscard]] int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    [[nodiscard]] CPropertyPage* GetPage(int index) const { return m_pages[static_cast<size_t>(index)]; }
    [[nodiscard]] int GetActiveIndex() const { return m_nActive; }
    [[nodiscard]] CPropertyPage* GetActivePage() const;
    /// Brings a page to the front as a click on its tab does; FALSE when the page shown
    /// refused to be left.
    BOOL SetActivePage(int index);

    /// The sheet's OK, Cancel and Help buttons (Help exists with PSH_HASHELP).
    [[nodiscard]] QPushButton* OkButton() const { return m_pOk; }
    [[nodiscard]] QPushButton* CancelButton() const { return m_pCancel; }
    [[nodiscard]] QPushButton* HelpButton() const { return m_pHelp; }
    [[nodiscard]] QTabWidget* TabControl() const { return m_pTabs; }

    PROPSHEETHEADER m_psh;

protected:
    void reject() override;

private:
    void Build();
    LRESULT Notify(CPropertyPage* page, UINT code);
    void ActivatePage(int index);
    void OnTabChanged(int index);
    void PressOk();
    void PressCancel();
    void PressHelp();
    void UpdateHelpButton();

    std::vector<CPropertyPage*> m_pages;
    UINT m_nStartPage;
    int m_nActive = -1;
    bool m_bBuilt = false;
    QTabWidget* m_pTabs = nullptr;
    QPushButton* m_pOk = nullptr;
    QPushButton* m_pCancel = nullptr;
    QPushButton* m_pHelp = nullptr;
};
