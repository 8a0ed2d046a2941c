#include "ui/general-page.h"

#include "core/extension.h"
#include "platform/base/message-box.h"
#include "platform/gui/combo-box.h"
#include "platform/gui/data-exchange.h"
#include "platform/gui/dialog-services.h"
#include "ui/manual.h"
#include "ui/page-settings.h"
#include "ui/tables.h"

#include <QComboBox>
#include <QTreeWidget>

namespace
{
constexpr const char16_t* kSeparatorMessage =
    u"The separator must be one ASCII character, such as ; or , or a tab: the web server's CSV reader "
    u"takes no other.";

constexpr unsigned Sources(std::initializer_list<int> sources)
{
    unsigned mask = 0;
    for (const int source : sources)
        mask |= 1u << source;
    return mask;
}

struct CSourceControl
{
    int id;
    unsigned sources; // bit n: shown for data source n
};

constexpr unsigned kMySql = Sources({kSourceMySql});
constexpr unsigned kEventList = Sources({kSourceNone});

constexpr CSourceControl kSourceControls[] = {
    {IDC_FILENAME_LABEL, Sources({kSourceCsvLocal, kSourceCsvOnline, kSourceAccess, kSourceJson,
                                  kSourceIcsOnline, kSourceIcsLocal})},
    {IDC_FILENAME, Sources({kSourceCsvLocal, kSourceAccess, kSourceIcsLocal})},
    {IDC_BROWSE, Sources({kSourceCsvLocal, kSourceAccess, kSourceIcsLocal})},
    {IDC_URL, Sources({kSourceCsvOnline, kSourceJson, kSourceIcsOnline})},
    {IDC_SEPARATOR_LABEL, Sources({kSourceCsvLocal, kSourceCsvOnline})},
    {IDC_SEPARATOR, Sources({kSourceCsvLocal, kSourceCsvOnline})},
    {IDC_MYSQL_SERVER_LABEL, kMySql},
    {IDC_MYSQL_SERVER, kMySql},
    {IDC_MYSQL_DATABASE_LABEL, kMySql},
    {IDC_MYSQL_DATABASE, kMySql},
    {IDC_MYSQL_USERNAME_LABEL, kMySql},
    {IDC_MYSQL_USERNAME, kMySql},
    {IDC_MYSQL_PASSWORD_LABEL, kMySql},
    {IDC_MYSQL_PASSWORD, kMySql},
    {IDC_MYSQL_TABLE_LABEL, kMySql},
    {IDC_MYSQL_TABLE, kMySql},
    {IDC_MYSQL_FILTER_LABEL, kMySql},
    {IDC_MYSQL_FILTER, kMySql},
    {IDC_TABLE_LABEL, Sources({kSourceAccess})},
    {IDC_TABLE, Sources({kSourceAccess})},
    {IDC_EVENTS, kEventList},
    {IDC_ADD_EVENT, kEventList},
    {IDC_EDIT_EVENT, kEventList},
    {IDC_DELETE_EVENT, kEventList},
    {IDC_MOVE_EVENT_UP, kEventList},
    {IDC_MOVE_EVENT_DOWN, kEventList},
};

// Every setting the page edits, with its member of the extension.
template <class Extension, class Page, class Copy> void CopySettings(Extension& e, Page& p, Copy copy)
{
    copy(e.m_nDataSource, p.m_nDataSource);
    copy(e.m_strFileName, p.m_strFileName);
    copy(e.m_strSeparator, p.m_strSeparator);
    copy(e.m_strMySQLServer, p.m_strMySQLServer);
    copy(e.m_strMySQLDatabase, p.m_strMySQLDatabase);
    copy(e.m_strMySQLUsername, p.m_strMySQLUsername);
    copy(e.m_strMySQLPassword, p.m_strMySQLPassword);
    copy(e.m_strMySQLTable, p.m_strMySQLTable);
    copy(e.m_strMySQLFilter, p.m_strMySQLFilter);
    copy(e.m_strURL, p.m_strURL);
    copy(e.m_strTable, p.m_strTable);
    copy(e.m_strLanguage, p.m_strLanguage);
    copy(e.m_nWeekStart, p.m_nWeekStart);
    copy(e.m_nDisplayMode, p.m_nDisplayMode);
    copy(e.m_bTodayHighlight, p.m_bTodayHighlight);
    copy(e.m_bEventDisplayDefault, p.m_bEventDisplayDefault);
    copy(e.m_bSidebarDisplayDefault, p.m_bSidebarDisplayDefault);
    copy(e.m_bEventListToggler, p.m_bEventListToggler);
    copy(e.m_bSidebarToggler, p.m_bSidebarToggler);
    copy(e.m_arrEvents, p.m_arrEvents);
}
} // namespace

CGeneralPage::CGeneralPage() : CPropertyPage(IDD_GENERAL_PAGE) {}

void CGeneralPage::Load(const CMarvaneExtension& e)
{
    CopySettings(e, *this, CLoadSetting{});
}

void CGeneralPage::Store(CMarvaneExtension& e) const
{
    CopySettings(e, *this, CStoreSetting{});
}

BOOL CGeneralPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_comboTable = GetDlgItemAs<QComboBox>(IDC_TABLE);
    OnSelChange(IDC_DATA_SOURCE, [this] { OnDataSourceChanged(); });
    OnClicked(IDC_BROWSE, [this] { OnBrowse(); });
    OnSelChange(IDC_TABLE, [this] { OnTableChanged(); });
    UpdateSourceControls();
    if (m_nDataSource == kSourceAccess)
        FillTableCombo();
    m_eventList.Attach(GetDlgItemAs<QTreeWidget>(IDC_EVENTS), m_arrEvents);
    OnClicked(IDC_ADD_EVENT, [this] { OnAddEvent(); });
    OnClicked(IDC_EDIT_EVENT, [this] { OnEditEvent(); });
    OnClicked(IDC_DELETE_EVENT, [this] { OnDeleteEvent(); });
    OnClicked(IDC_MOVE_EVENT_UP, [this] { OnMoveEventUp(); });
    OnClicked(IDC_MOVE_EVENT_DOWN, [this] { OnMoveEventDown(); });
    connect(m_eventList.List(), &QTreeWidget::itemDoubleClicked, this, [this] { OnEditEvent(); });
    return TRUE;
}

void CGeneralPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_DATA_SOURCE, m_nDataSource);
    DDX_Text(pDX, IDC_FILENAME, m_strFileName);
    DDX_Text(pDX, IDC_URL, m_strURL);
    DDX_Text(pDX, IDC_SEPARATOR, m_strSeparator);
    // The web server's CSV reader takes a separator of one byte; the edit shows for CSV sources.
    if (pDX->m_bSaveAndValidate && (m_nDataSource == kSourceCsvLocal || m_nDataSource == kSourceCsvOnline) &&
        !IsSingleByteSeparator(m_strSeparator))
    {
        AfxMessageBox(kSeparatorMessage, MB_OK | MB_ICONEXCLAMATION);
        pDX->Fail();
    }
    DDX_Text(pDX, IDC_MYSQL_SERVER, m_strMySQLServer);
    DDX_Text(pDX, IDC_MYSQL_DATABASE, m_strMySQLDatabase);
    DDX_Text(pDX, IDC_MYSQL_USERNAME, m_strMySQLUsername);
    DDX_Text(pDX, IDC_MYSQL_PASSWORD, m_strMySQLPassword);
    DDX_Text(pDX, IDC_MYSQL_TABLE, m_strMySQLTable);
    DDX_Text(pDX, IDC_MYSQL_FILTER, m_strMySQLFilter);
    DDX_CBString(pDX, IDC_LANGUAGE, m_strLanguage);
    DDX_CBIndex(pDX, IDC_DISPLAY_MODE, m_nDisplayMode);
    DDX_CBIndex(pDX, IDC_WEEK_START, m_nWeekStart);
    DDX_Check(pDX, IDC_TODAY_HIGHLIGHT, m_bTodayHighlight);
    DDX_Check(pDX, IDC_EVENT_DISPLAY_DEFAULT, m_bEventDisplayDefault);
    DDX_Check(pDX, IDC_SIDEBAR_DISPLAY_DEFAULT, m_bSidebarDisplayDefault);
    DDX_Check(pDX, IDC_EVENT_LIST_TOGGLER, m_bEventListToggler);
    DDX_Check(pDX, IDC_SIDEBAR_TOGGLER, m_bSidebarToggler);
}

void CGeneralPage::UpdateSourceControls()
{
    const bool known = m_nDataSource >= kSourceCsvLocal && m_nDataSource <= kSourceIcsLocal;
    for (const CSourceControl& control : kSourceControls)
        if (QWidget* widget = GetDlgItem(control.id))
            widget->setVisible(known && (control.sources & (1u << m_nDataSource)) != 0);
    const bool online = m_nDataSource == kSourceCsvOnline || m_nDataSource == kSourceJson ||
                        m_nDataSource == kSourceIcsOnline;
    SetWindowText(GetDlgItem(IDC_FILENAME_LABEL), online ? u"URL:" : u"Filename:");
}

void CGeneralPage::FillTableCombo()
{
    m_comboTable->clear();
    CStringArray names;
    try
    {
        ListAccessTables(m_strFileName, names);
    }
    catch (const CDBException& e)
    {
        AfxMessageBox(e.m_strError, MB_OK | MB_ICONEXCLAMATION);
    }
    for (const CString& name : names)
        ComboAddString(m_comboTable, name);
    m_comboTable->setCurrentIndex(TableToSelect(names, m_strTable));
    OnTableChanged();
}

void CGeneralPage::OnTableChanged()
{
    if (m_comboTable->currentIndex() >= 0)
        m_strTable = FromQString(m_comboTable->currentText());
}

void CGeneralPage::OnDataSourceChanged()
{
    UpdateData(TRUE);
    UpdateSourceControls();
    if (m_nDataSource == kSourceAccess)
        FillTableCombo();
}

void CGeneralPage::OnBrowse()
{
    COpenFileRequest request;
    if (m_nDataSource == kSourceAccess)
    {
        request.defaultExtension = u"mdb";
        request.fileName = u"*.mdb";
        request.filter = u"MS Access Database (*.mdb)|*.mdb|All files (*.*)|*.*||";
    }
    else if (m_nDataSource == kSourceIcsLocal)
    {
        request.defaultExtension = u"ics";
        request.fileName = u"*.ics";
        request.filter = u"iCalendar (*.ics)|*.ics|All files (*.*)|*.*||";
    }
    else
    {
        request.defaultExtension = u"csv";
        request.fileName = u"*.csv";
        request.filter = u"CSV (*.csv)|*.csv|All files (*.*)|*.*||";
    }
    request.flags = OFN_HIDEREADONLY | OFN_NOVALIDATE;
    const std::optional<CString> chosen = DialogServices().GetOpenFileName(this, request);
    if (!chosen)
        return;
    UpdateData(TRUE);
    m_strFileName = *chosen;
    UpdateData(FALSE);
    if (m_nDataSource == kSourceAccess)
        FillTableCombo();
}

void CGeneralPage::OnAddEvent()
{
    m_eventList.Add(m_pSiteStructure);
}

void CGeneralPage::OnEditEvent()
{
    m_eventList.EditSelected(m_pSiteStructure);
}

void CGeneralPage::OnDeleteEvent()
{
    m_eventList.DeleteSelected();
}

void CGeneralPage::OnMoveEventUp()
{
    m_eventList.MoveSelected(-1);
}

void CGeneralPage::OnMoveEventDown()
{
    m_eventList.MoveSelected(+1);
}

void CGeneralPage::OnOK()
{
    m_arrEvents = m_eventList.Lines();
    CPropertyPage::OnOK();
}

BOOL CGeneralPage::OnNotify(NMHDR* pNMHDR, LRESULT* pResult)
{
    if (pNMHDR->code == PSN_HELP)
        ShowManual();
    return CPropertyPage::OnNotify(pNMHDR, pResult);
}
