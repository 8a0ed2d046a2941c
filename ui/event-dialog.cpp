#include "ui/event-dialog.h"

#include "controls/color-picker-exchange.h"
#include "core/event-line.h"
#include "platform/base/message-box.h"
#include "platform/gui/data-exchange.h"
#include "ui/select-page-dialog.h"

#include <QComboBox>
#include <QLineEdit>

namespace
{
constexpr const char16_t* kHistorySection = u"URL_History";

struct CTextField
{
    int id;
    const char16_t* label;
};

// The texts that become fields of the stored event line.
constexpr CTextField kTextFields[] = {
    {IDC_START_DATE, u"Start date:"}, {IDC_START_TIME, u"Start time:"}, {IDC_END_DATE, u"End date:"},
    {IDC_END_TIME, u"End time:"},     {IDC_EVENT_NAME, u"Name:"},       {IDC_LINK_URL, u"URL:"},
};
} // namespace

CEventDialog::CEventDialog(QWidget* parent) : CDialog(IDD_EVENT_DIALOG, parent) {}

BOOL CEventDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (const int id : {IDC_START_DATE, IDC_END_DATE})
        GetDlgItemAs<QLineEdit>(id)->setPlaceholderText(QStringLiteral("YYYY-MM-DD"));
    for (const int id : {IDC_START_TIME, IDC_END_TIME})
        GetDlgItemAs<QLineEdit>(id)->setPlaceholderText(QStringLiteral("HH:MM"));
    m_comboURL.LoadHistory(kHistorySection);
    OnSelChange(IDC_LINK_TYPE, [this] { OnLinkTypeChanged(); });
    OnClicked(IDC_SELECT_PAGE, [this] { OnSelectPage(); });
    DetectLinkType();
    if (m_strLinkURL.IsEmpty())
        OnLinkTypeChanged();
    return TRUE;
}

void CEventDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_EVENT_COLOR, m_btnColor);
    DDX_Control(pDX, IDC_LINK_URL, m_comboURL);
    DDX_Text(pDX, IDC_START_DATE, m_strStartDate);
    DDX_Text(pDX, IDC_START_TIME, m_strStartTime);
    DDX_Text(pDX, IDC_END_DATE, m_strEndDate);
    DDX_Text(pDX, IDC_END_TIME, m_strEndTime);
    DDX_Text(pDX, IDC_EVENT_NAME, m_strEventName);
    DDX_ColorPicker(pDX, IDC_EVENT_COLOR, m_clrEvent);
    DDX_CBIndex(pDX, IDC_LINK_TYPE, m_nLinkType);
    DDX_Text(pDX, IDC_LINK_URL, m_strLinkURL);
    DDX_Text(pDX, IDC_PAGE_NAME, m_strPageName);
}

void CEventDialog::ShowLinkRow(bool page)
{
    GetDlgItem(IDC_SELECT_PAGE)->setVisible(page);
    GetDlgItem(IDC_PAGE_NAME)->setVisible(page);
    m_comboURL.setVisible(!page);
    SetWindowText(GetDlgItem(IDC_LINK_LABEL), page ? u"&Page:" : u"&URL:");
}

void CEventDialog::DetectLinkType()
{
    auto* linkType = GetDlgItemAs<QComboBox>(IDC_LINK_TYPE);
    if (m_strLinkURL.Find(u':') >= 0)
    {
        linkType->setCurrentIndex(kLinkExternal);
        ShowLinkRow(false);
        return;
    }
    if (m_strLinkURL.Find(u"./") < 0)
        return;
    m_strPageName = m_strLinkURL.Mid(m_strLinkURL.ReverseFind(u'/') + 1);
    if (const int dot = m_strPageName.ReverseFind(u'.'); dot >= 0)
        m_strPageName = m_strPageName.Left(dot);
    // An address that names no page of the project stays a plain address.
    if (!m_pSiteStructure || !m_pSiteStructure->FindNodeByName(m_strPageName))
        return;
    linkType->setCurrentIndex(kLinkPage);
    ShowLinkRow(true);
    SetWindowText(GetDlgItem(IDC_PAGE_NAME), m_strPageName);
}

void CEventDialog::ApplyLinkType(int type)
{
    if (type == kLinkPage)
    {
        ShowLinkRow(true);
        m_strLinkURL.Empty();
        m_strPageName = kSelectPagePlaceholder;
        GetDlgItem(IDC_SELECT_PAGE)->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (type == kLinkExternal)
    {
        // A page address is kept, so that switching back and forth loses nothing.
        if (m_strLinkURL.Find(u"./") < 0)
            m_strLinkURL = u"http://";
        ShowLinkRow(false);
    }
    m_comboURL.setFocus(Qt::OtherFocusReason);
}

void CEventDialog::OnLinkTypeChanged()
{
    UpdateData(TRUE);
    ApplyLinkType(m_nLinkType);
    UpdateData(FALSE);
}

void CEventDialog::OnSelectPage()
{
    UpdateData(TRUE);
    CSelectPageDialog dialog;
    dialog.m_pSiteStructure = m_pSiteStructure;
    dialog.m_strPageName = m_strPageName;
    if (dialog.DoModal() != IDOK)
        return;
    if (const CSiteNode* node = dialog.m_pSelectedNode)
    {
        m_strPageName = node->GetAttribute(u"name");
        m_strLinkURL = node->GetAttribute(u"url");
    }
    m_nLinkType = kLinkPage;
    UpdateData(FALSE);
}

bool CEventDialog::FieldsAreFreeOfSeparators()
{
    for (const CTextField& field : kTextFields)
    {
        QWidget* control = GetDlgItem(field.id);
        if (GetWindowText(control).Find(kEventSeparator) < 0)
            continue;
        AfxMessageBox(CString(u"\"|\" cannot be used in \"") + field.label +
                          u"\": it separates the fields of a stored event.",
                      MB_OK | MB_ICONEXCLAMATION);
        control->setFocus(Qt::OtherFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            edit->selectAll();
        else if (QLineEdit* comboEdit = m_comboURL.lineEdit())
            comboEdit->selectAll();
        return false;
    }
    return true;
}

void CEventDialog::OnOK()
{
    if (!FieldsAreFreeOfSeparators())
        return;
    m_comboURL.AddToHistory();
    CDialog::OnOK();
}
