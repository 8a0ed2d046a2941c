/*
 * Runs a modal dialog of tabbed pages that take part in each step by answering notifications.
 * DoModal builds the tabs and buttons once, so pages must be added before it. Tab changes and
 * button presses then go through Notify to the page's OnNotify, which calls the matching handler
 * and turns its answer into a result code. The active page is the one in m_nActive; the tab
 * control is put back to it until the page being left agrees to go.
 */
#include "platform/gui/property-sheet.h"

#include "platform/base/message-box.h"
#include "platform/base/qt-text.h"
#include "platform/gui/dialog-services.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

CPropertyPage::CPropertyPage(unsigned templateId) : CDialog(templateId, nullptr)
{
    // A dialog is a window of its own by default; as a plain widget it can sit inside the tab
    // control.
    setWindowFlags(Qt::Widget);
    setMinimumSize(TemplateSize());
    // No upper limit, so a small page can fill a tab area sized for a larger one.
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

BOOL CPropertyPage::OnNotify(NMHDR* pNMHDR, LRESULT* pResult)
{
    LRESULT result = 0;
    switch (pNMHDR->code)
    {
    case PSN_SETACTIVE:
        result = OnSetActive() ? 0 : -1;
        break;
    case PSN_KILLACTIVE:
        result = OnKillActive() ? 0 : 1;
        break;
    case PSN_APPLY:
        result = OnApply() ? PSNRET_NOERROR : PSNRET_INVALID;
        break;
    case PSN_RESET:
        OnReset();
        break;
    case PSN_QUERYCANCEL:
        result = OnQueryCancel() ? 0 : 1;
        break;
    case PSN_HELP:
        break;
    default:
        return FALSE;
    }
    if (pResult)
        *pResult = result;
    return TRUE;
}

BOOL CPropertyPage::OnSetActive()
{
    // On the first visit OnInitDialog has just filled the controls. Later visits refill them from
    // the members, which shows values that changed while the page was hidden.
    if (m_bFirstSetActive)
        m_bFirstSetActive = false;
    else
        UpdateData(FALSE);
    return TRUE;
}

BOOL CPropertyPage::OnKillActive()
{
    return UpdateData(TRUE);
}

BOOL CPropertyPage::OnApply()
{
    OnOK();
    return TRUE;
}

void CPropertyPage::OnReset()
{
    OnCancel();
}

BOOL CPropertyPage::OnQueryCancel()
{
    return TRUE;
}

void CPropertyPage::OnOK() {}

void CPropertyPage::OnCancel() {}

// Enter and Escape belong to the sheet, not to the page.
void CPropertyPage::keyPressEvent(QKeyEvent* event)
{
    // An ignored key event goes on to the parent widget and so reaches the sheet; QDialog's own
    // handler would act on the key here.
    event->ignore();
}

CPropertySheet::CPropertySheet(const CString& caption, QWidget* pParentWnd, UINT iSelectPage)
    : QDialog(pParentWnd), m_nStartPage(iSelectPage)
{
    setWindowTitle(ToQString(caption));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::CustomizeWindowHint);
}

CPropertySheet::~CPropertySheet()
{
    // The pages belong to the caller: take them out before the tab control is destroyed.
    for (CPropertyPage* page : m_pages)
        page->setParent(nullptr);
}

void CPropertySheet::AddPage(CPropertyPage* pPage)
{
    m_pages.push_back(pPage);
}

CPropertyPage* CPropertySheet::GetActivePage() const
{
    return m_nActive >= 0 ? m_pages[static_cast<size_t>(m_nActive)] : nullptr;
}

void CPropertySheet::Build()
{
    if (m_bBuilt)
        return;
    m_bBuilt = true;
    // Margins, gaps and button sizes follow the first page's font, which the sheet also takes
    // over.
    const CDialogUnits units = m_pages.empty() ? CDialogUnits{} : m_pages.front()->Units();
    if (!m_pages.empty())
        setFont(m_pages.front()->font());
    auto* layout = new QVBoxLayout(this);
    const int margin = units.MapX(7);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(units.MapY(7));
    m_pTabs = new QTabWidget(this);
    for (CPropertyPage* page : m_pages)
        m_pTabs->addTab(page, page->windowTitle());
    layout->addWidget(m_pTabs);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(units.MapX(4));
    buttons->addStretch(1);
    const QSize buttonSize(units.MapX(50), units.MapY(14));
    auto makeButton = [&](const char16_t* text)
    {
        auto* button = new QPushButton(ToQString(text), this);
        button->setFixedSize(buttonSize);
        buttons->addWidget(button);
        return button;
    };
    m_pOk = makeButton(u"OK");
    m_pOk->setDefault(true);
    m_pCancel = makeButton(u"Cancel");
    if ((m_psh.dwFlags & PSH_NOAPPLYNOW) == 0)
        makeButton(u"&Apply")->setEnabled(false); // no page marks itself changed
    if (m_psh.dwFlags & PSH_HASHELP)
        m_pHelp = makeButton(u"Help");
    layout->addLayout(buttons);
    connect(m_pOk, &QPushButton::clicked, this, [this] { PressOk(); });
    connect(m_pCancel, &QPushButton::clicked, this, [this] { PressCancel(); });
    if (m_pHelp)
        connect(m_pHelp, &QPushButton::clicked, this, [this] { PressHelp(); });

    // A start page out of range falls back to the first: 5 with three pages gives 0.
    const int start = m_nStartPage < m_pages.size() ? static_cast<int>(m_nStartPage) : 0;
    if (!m_pages.empty())
    {
        const QSignalBlocker block(m_pTabs);
        m_pTabs->setCurrentIndex(start);
        ActivatePage(start);
    }
    // Connected last: adding the first tab already changes the current index, and the handler
    // would then create page 0 even when the sheet starts on another page.
    connect(m_pTabs, &QTabWidget::currentChanged, this, [this](int index) { OnTabChanged(index); });
    setFixedSize(sizeHint());
}

int CPropertySheet::DoModal()
{
    Build();
    return DialogServices().RunModal(*this);
}

LRESULT CPropertySheet::Notify(CPropertyPage* page, UINT code)
{
    NMHDR header{this, 0, code};
    // Starts at 0, so a code the page does not handle counts as consent.
    LRESULT result = 0;
    page->OnNotify(&header, &result);
    return result;
}

void CPropertySheet::ActivatePage(int index)
{
    CPropertyPage* page = m_pages[static_cast<size_t>(index)];
    page->Create();
    // Set before the notification, so that the page's handler and UpdateHelpButton see the new
    // page as the active one.
    m_nActive = index;
    Notify(page, PSN_SETACTIVE);
    UpdateHelpButton();
}

BOOL CPropertySheet::SetActivePage(int index)
{
    if (index < 0 || index >= GetPageCount())
        return FALSE;
    m_pTabs->setCurrentIndex(index);
    // The tab control signals the change synchronously, so OnTabChanged has finished by now and
    // m_nActive tells whether the move was accepted.
    return m_nActive == index;
}

void CPropertySheet::OnTabChanged(int index)
{
    if (index == m_nActive || index < 0)
        return;
    // Qt has already switched tabs when this runs. Going from 0 to 2, the control is set back to
    // 0, page 0 is asked, and 2 is selected again only if it agrees. Without the blocker these
    // moves would re-enter this method.
    const QSignalBlocker block(m_pTabs);
    // The page being left may refuse (a value it cannot take); it stays in front then, with
    // the refused control focused.
    m_pTabs->setCurrentIndex(m_nActive);
    if (CPropertyPage* active = GetActivePage(); active && Notify(active, PSN_KILLACTIVE) != 0)
        return;
    m_pTabs->setCurrentIndex(index);
    ActivatePage(index);
}

void CPropertySheet::PressOk()
{
    if (CPropertyPage* active = GetActivePage(); active && Notify(active, PSN_KILLACTIVE) != 0)
        return;
    // Pages never shown have no controls to apply. When a page refuses, those before it have
    // already applied and will be asked again at the next OK, so OnApply must bear repeated calls.
    for (size_t i = 0; i < m_pages.size(); ++i)
        if (m_pages[i]->IsCreated() && Notify(m_pages[i], PSN_APPLY) == PSNRET_INVALID)
        {
            SetActivePage(static_cast<int>(i));
            return;
        }
    done(IDOK);
}

void CPropertySheet::PressCancel()
{
    // Only the active page can veto the cancel, but every created page is then told to reset.
    if (CPropertyPage* active = GetActivePage(); active && Notify(active, PSN_QUERYCANCEL) != 0)
        return;
    for (CPropertyPage* page : m_pages)
        if (page->IsCreated())
            Notify(page, PSN_RESET);
    done(IDCANCEL);
}

void CPropertySheet::PressHelp()
{
    if (CPropertyPage* active = GetActivePage())
        Notify(active, PSN_HELP);
}

void CPropertySheet::UpdateHelpButton()
{
    if (m_pHelp)
        m_pHelp->setEnabled(GetActivePage() && (GetActivePage()->m_psp.dwFlags & PSP_HASHELP));
}

void CPropertySheet::reject()
{
    // QDialog sends Escape and the close box here, so they ask the page just as the Cancel button
    // does.
    PressCancel();
}
