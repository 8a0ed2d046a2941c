// CEventDialog: one event of the calendar's own list. Its link is an external web address,
// typed or taken from the address history, or a page of the project chosen in Select Page;
// reopened, the dialog tells the two apart from the stored address.
#pragma once

#include "controls/color-picker.h"
#include "controls/history-combo.h"
#include "platform/gui/dialog.h"
#include "site/site-structure.h"

constexpr unsigned IDD_EVENT_DIALOG = 32742;

constexpr int IDC_START_DATE = 1100;
constexpr int IDC_START_TIME = 1101;
constexpr int IDC_END_DATE = 1102;
constexpr int IDC_END_TIME = 1103;
constexpr int IDC_EVENT_NAME = 1104;
constexpr int IDC_EVENT_COLOR = 1105;
constexpr int IDC_LINK_TYPE = 1110;
constexpr int IDC_LINK_LABEL = 1111; // "&URL:" or "&Page:"
constexpr int IDC_LINK_URL = 1112;
constexpr int IDC_PAGE_NAME = 1113;
constexpr int IDC_SELECT_PAGE = 1114;

/// The entries of "Link to:".
constexpr int kLinkExternal = 0;
constexpr int kLinkPage = 1;

class CEventDialog : public CDialog
{
public:
    explicit CEventDialog(QWidget* parent = nullptr);

    COLORREF m_clrEvent = 0;
    CSiteStructure* m_pSiteStructure = nullptr;
    CColorPicker m_btnColor;
    CString m_strStartDate;
    CString m_strStartTime;
    CString m_strEndDate;
    CString m_strEndTime;
    CString m_strEventName;
    CHistoryComboBox m_comboURL;
    CString m_strLinkURL;
    int m_nLinkType = kLinkPage;
    CString m_strPageName;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    /// Refuses a "|" in any field (it would split the stored event line), naming the field
    /// and focusing it; otherwise adds the address to the history and closes with OK.
    void OnOK() override;

private:
    void OnLinkTypeChanged();
    void OnSelectPage();
    /// Works out from m_strLinkURL whether it is an external address (it has a ":") or a
    /// page of the project (it has "./" and names a page of the site structure).
    void DetectLinkType();
    void ApplyLinkType(int type);
    /// Shows the page box and Select... (page) or the address box, and relabels the row.
    void ShowLinkRow(bool page);
    [[nodiscard]] bool FieldsAreFreeOfSeparators();
};
