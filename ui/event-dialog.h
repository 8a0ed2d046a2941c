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
constexpr int IDC_REPEAT_KIND = 1120;
constexpr int IDC_REPEAT_INTERVAL = 1121;
constexpr int IDC_REPEAT_INTERVAL_SPIN = 1122;
constexpr int IDC_REPEAT_UNIT = 1123;   // "days", "weeks", ...
constexpr int IDC_REPEAT_MONDAY = 1124; // to IDC_REPEAT_MONDAY + 6, Sunday
constexpr int IDC_REPEAT_MONTHLY = 1131;
constexpr int IDC_REPEAT_END = 1132;
constexpr int IDC_REPEAT_UNTIL = 1133;
constexpr int IDC_REPEAT_COUNT = 1134;
constexpr int IDC_REPEAT_TIMES = 1135;
constexpr int IDC_EXCLUDED_DATES = 1136;
constexpr int IDC_REPEAT_WORDS = 1137;

/// The entries of "Link to:".
constexpr int kLinkExternal = 0;
constexpr int kLinkPage = 1;

/// The entries of "Repeat:": does not repeat, then RepeatFrequency's in its order; a rule the
/// controls cannot show adds kRepeatCustom, which keeps it as it is.
constexpr int kRepeatNone = 0;
constexpr int kRepeatCustom = 5;
/// The entries of "Monthly:".
constexpr int kMonthlySameDay = 0;
constexpr int kMonthlySameWeekday = 1;
/// The entries of "Ends:".
constexpr int kEndsNever = 0;
constexpr int kEndsOnDate = 1;
constexpr int kEndsAfter = 2;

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
    /// The repeat rule (an RRULE value, empty for a single event) and the days left out
    /// (YYYY-MM-DD separated by commas). A rule the Repeat controls cannot show comes back as it
    /// went in unless the user changes the Repeat controls; OK writes the dates separated by
    /// commas alone.
    CString m_strRule;
    CString m_strExcludedDates;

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
    /// Sets the Repeat controls to m_strRule; false when they cannot show it.
    bool ShowRule();
    /// The rule the Repeat controls make for the start date in the dialog.
    [[nodiscard]] CString RuleOfControls() const;
    /// The rule OK would store: the kept one until the user changes the Repeat controls.
    [[nodiscard]] CString CurrentRule() const;
    /// Enables and shows the Repeat controls the kind and the end call for, and the words.
    void UpdateRepeatControls();
    void OnRepeatChanged();
    /// Refuses an every or a count that is no number from 1, an end that is no date or a day
    /// left out that is none, naming it and focusing its box.
    [[nodiscard]] bool RepeatIsValid();

    bool m_bRuleEdited = false;
};
