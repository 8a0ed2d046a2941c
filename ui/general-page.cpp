#include "ui/general-page.h"

#include "core/extension.h"
#include "platform/base/message-box.h"
#include "platform/gui/data-exchange.h"
#include "platform/gui/dialog-services.h"
#include "ui/manual.h"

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
    {IDC_FILENAME_LABEL, Sources({kSourceCsvLocal, kSourceCsvOnline, kSourceAccess, kSourceJson})},
    {IDC_FILENAME, Sources({kSourceCsvLocal, kSourceAccess})},
    {IDC_BROWSE, Sources({kSourceCsvLocal, kSourceAccess})},
    {IDC_URL, Sources({kSourceCsvOnline, kSourceJson})},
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
} // namespace

CGeneralPage::CGeneralPage() : CPropertyPage(IDD_GENERAL_PAGE) {}

BOOL CGeneralPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_listEvents = GetDlgItemAs<QTreeWidget>(IDC_EVENTS);
    m_comboTable = GetDlgItemAs<QComboBox>(IDC_TABLE);
    OnSelChange(IDC_DATA_SOURCE, [this] { OnDataSourceChanged(); });
    OnClicked(IDC_BROWSE, [this] { OnBrowse(); });
    OnSelChange(IDC_TABLE, [this] { OnTableChanged(); });
    UpdateSourceControls();
    if (m_nDataSource == kSourceAccess)
        FillTableCombo();
    InitEventList();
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
    const bool known = m_nDataSource >= kSourceCsvLocal && m_nDataSource <= kSourceNone;
    for (const CSourceControl& control : kSourceControls)
        if (QWidget* widget = GetDlgItem(control.id))
            widget->setVisible(known && (control.sources & (1u << m_nDataSource)) != 0);
    const bool online = m_nDataSource == kSourceCsvOnline || m_nDataSource == kSourceJson;
    SetWindowText(GetDlgItem(IDC_FILENAME_LABEL), online ? u"URL:" : u"Filename:");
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

void CGeneralPage::OnOK()
{
    RebuildEvents();
    CPropertyPage::OnOK();
}

BOOL CGeneralPage::OnNotify(NMHDR* pNMHDR, LRESULT* pResult)
{
    if (pNMHDR->code == PSN_HELP)
        ShowManual();
    return CPropertyPage::OnNotify(pNMHDR, pResult);
}
