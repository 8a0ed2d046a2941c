/*
 * Edits one calendar event: the caller fills the public members, the controls show them, and after
 * OK the members hold the result. Plain fields travel through DoDataExchange, while the repeat
 * rule has a path of its own: ShowRule spreads its text over the Repeat controls and
 * RuleOfControls builds a text from them again. m_bRuleEdited decides which text counts, so a rule
 * whose controls nobody touched is stored exactly as it came. For that reason the repeat handlers
 * are connected last during setup. OK checks the controls first and stores nothing if a check
 * fails.
 */
#include "ui/event-dialog.h"

#include "controls/color-picker-exchange.h"
#include "core/event-line.h"
#include "core/number-text.h"
#include "core/recurrence-words.h"
#include "platform/base/message-box.h"
#include "platform/gui/data-exchange.h"
#include "platform/gui/spin-button.h"
#include "ui/select-page-dialog.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

namespace
{
constexpr const char16_t* kHistorySection = u"URL_History";

// A control whose text goes into the stored line, with the label that the refusal message shows
// for it.
struct CTextField
{
    int id;
    const char16_t* label;
};

// The texts that become fields of the stored event line.
constexpr CTextField kTextFields[] = {
    {IDC_START_DATE, u"Start date:"},    {IDC_START_TIME, u"Start time:"}, {IDC_END_DATE, u"End date:"},
    {IDC_END_TIME, u"End time:"},        {IDC_EVENT_NAME, u"Name:"},       {IDC_LINK_URL, u"URL:"},
    {IDC_EXCLUDED_DATES, u"Except on:"},
};

// "Every:" and its unit for each kind of repeat, RepeatFrequency's order.
constexpr const char16_t* kRepeatUnits[] = {u"days", u"weeks", u"months", u"years"};

// Both limits are also written out in the messages of RepeatIsValid, so a change here needs the
// same change there.
constexpr int kMaximumInterval = 999;
constexpr int kMaximumCount = 9999;

// A whole number from 1 to `highest` typed alone in a box.
std::optional<int> TypedCount(const QString& text, int highest)
{
    // toInt clears ok for empty text, stray characters and numbers too large for int. With a
    // highest of 999, " 12 " gives 12, while "0", "" and "1000" give nothing.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok && value >= 1 && value <= highest ? std::optional<int>(value) : std::nullopt;
}
} // namespace

CEventDialog::CEventDialog(QWidget* parent) : CDialog(IDD_EVENT_DIALOG, parent) {}

BOOL CEventDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (const int id : {IDC_START_DATE, IDC_END_DATE})
        GetDlgItemAs<QLineEdit>(id)->setPlaceholderText(QStringLiteral("YYYY-MM-DD"));
    for (const int id : {IDC_START_TIME, IDC_END_TIME})
        GetDlgItemAs<QLineEdit>(id)->setPlaceholderText(QStringLiteral("HH:MM"));
    // The history is kept under its own section name, and OnOK adds the accepted address to it.
    m_comboURL.LoadHistory(kHistorySection);
    OnSelChange(IDC_LINK_TYPE, [this] { OnLinkTypeChanged(); });
    OnClicked(IDC_SELECT_PAGE, [this] { OnSelectPage(); });
    DetectLinkType();
    // A new event has no address to judge by, so the row is set up from the link type itself,
    // which starts as a page.
    if (m_strLinkURL.IsEmpty())
        OnLinkTypeChanged();

    if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_REPEAT_INTERVAL_SPIN)))
        spin->SetRange32(1, kMaximumInterval);
    GetDlgItemAs<QLineEdit>(IDC_REPEAT_UNTIL)->setPlaceholderText(QStringLiteral("YYYY-MM-DD"));
    GetDlgItemAs<QLineEdit>(IDC_EXCLUDED_DATES)->setPlaceholderText(QStringLiteral("YYYY-MM-DD, YYYY-MM-DD"));
    // These defaults must come before ShowRule, which leaves the boxes alone when the rule is
    // empty or cannot be shown.
    SetWindowText(GetDlgItem(IDC_REPEAT_INTERVAL), u"1");
    GetDlgItemAs<QComboBox>(IDC_REPEAT_MONTHLY)->setCurrentIndex(kMonthlySameDay);
    GetDlgItemAs<QComboBox>(IDC_REPEAT_END)->setCurrentIndex(kEndsNever);
    if (!ShowRule())
    {
        // The extra entry has to land on index kRepeatCustom, 5, so the list must already hold
        // "does not repeat" and the four frequencies.
        auto* kind = GetDlgItemAs<QComboBox>(IDC_REPEAT_KIND);
        kind->addItem(QStringLiteral("Custom rule"));
        kind->setCurrentIndex(kRepeatCustom);
    }
    UpdateRepeatControls();
    // Only what the user changes from here on rewrites the rule.
    const auto changed = [this] { OnRepeatChanged(); };
    OnSelChange(IDC_REPEAT_KIND, changed);
    OnSelChange(IDC_REPEAT_MONTHLY, changed);
    OnSelChange(IDC_REPEAT_END, changed);
    for (const int id : {IDC_REPEAT_UNTIL, IDC_REPEAT_COUNT})
        connect(GetDlgItemAs<QLineEdit>(id), &QLineEdit::textEdited, this, changed);
    // The spin button's steps change the text as typing does.
    connect(GetDlgItemAs<QLineEdit>(IDC_REPEAT_INTERVAL), &QLineEdit::textChanged, this, changed);
    // clicked is emitted for the user's clicks but not for setChecked, so the day that
    // OnRepeatChanged ticks by itself does not call it again.
    for (int day = 0; day < 7; ++day)
        connect(GetDlgItemAs<QAbstractButton>(IDC_REPEAT_MONDAY + day), &QAbstractButton::clicked, this,
                changed);
    // A new start date refreshes the words but does not count as an edit of the rule. An untouched
    // rule therefore stays as stored, while an edited one is built again from the new date.
    connect(GetDlgItemAs<QLineEdit>(IDC_START_DATE), &QLineEdit::textChanged, this,
            [this] { UpdateRepeatControls(); });
    return TRUE;
}

// Each check comes before the first control is set, so a false result leaves the defaults from
// OnInitDialog in place. The controls have no box for a day of the month or a month; they take
// these from the start date, and a rule that disagrees with that date cannot be shown.
bool CEventDialog::ShowRule()
{
    auto* kind = GetDlgItemAs<QComboBox>(IDC_REPEAT_KIND);
    if (m_strRule.IsEmpty())
    {
        kind->setCurrentIndex(kRepeatNone);
        return true;
    }
    const std::optional<RepeatRule> rule = ReadRepeatRule(m_strRule.view());
    if (!rule)
        return false;
    // What the rule takes from the start's day must be what the controls would take from it.
    const std::optional<int> start = DayNumber(m_strStartDate.view());
    const std::optional<CalendarDay> startDay =
        start ? std::optional<CalendarDay>(DayOfNumber(*start)) : std::nullopt;
    // Bit 0 is Monday, matching the order of the day buttons from IDC_REPEAT_MONDAY.
    unsigned weekdays = rule->weekdays;
    int monthly = kMonthlySameDay;
    switch (rule->frequency)
    {
    case RepeatFrequency::kDaily:
        break;
    case RepeatFrequency::kWeekly:
        // A weekly rule without days falls on the start's weekday. For a start on a Wednesday the
        // mask becomes 1 << 2, which is 4; without a readable start there is no day to tick.
        if (!weekdays && !start)
            return false;
        if (!weekdays)
            weekdays = 1U << WeekdayOfNumber(*start);
        break;
    case RepeatFrequency::kMonthly:
        // A rule for the second Tuesday can be shown only if the start is itself that Tuesday of
        // its month. Likewise a rule for day 15 needs a start on a 15th. A rule that names neither
        // follows the start and fits as it is.
        if (rule->weekdayOrdinal)
        {
            if (!startDay || rule->weekday != WeekdayOfNumber(*start) ||
                rule->weekdayOrdinal != WeekdayOrdinalOfDay(*startDay))
                return false;
            monthly = kMonthlySameWeekday;
        }
        else if (rule->monthDay && (!startDay || rule->monthDay != startDay->day))
            return false;
        break;
    case RepeatFrequency::kYearly:
        // A yearly rule that names a month must name the start's month and day, since no control
        // could show another date.
        if (rule->month && (!startDay || rule->month != startDay->month || rule->monthDay != startDay->day))
            return false;
        break;
    }
    // Index 0 is "does not repeat", so each frequency sits one place higher: weekly, the second,
    // becomes index 2. RuleOfControls subtracts the 1 again.
    kind->setCurrentIndex(static_cast<int>(rule->frequency) + 1);
    SetWindowText(GetDlgItem(IDC_REPEAT_INTERVAL), IntToString(rule->interval));
    for (int day = 0; day < 7; ++day)
        GetDlgItemAs<QAbstractButton>(IDC_REPEAT_MONDAY + day)->setChecked((weekdays & (1U << day)) != 0);
    GetDlgItemAs<QComboBox>(IDC_REPEAT_MONTHLY)->setCurrentIndex(monthly);
    // A count of 0 stands for no count, so the end then depends on whether there is an until date.
    GetDlgItemAs<QComboBox>(IDC_REPEAT_END)
        ->setCurrentIndex(rule->count   ? kEndsAfter
                          : rule->until ? kEndsOnDate
                                        : kEndsNever);
    if (rule->count)
        SetWindowText(GetDlgItem(IDC_REPEAT_COUNT), IntToString(rule->count));
    if (rule->until)
        SetWindowText(GetDlgItem(IDC_REPEAT_UNTIL), DateText(*rule->until));
    return true;
}

CString CEventDialog::RuleOfControls() const
{
    const int kind = GetDlgItemAs<QComboBox>(IDC_REPEAT_KIND)->currentIndex();
    if (kind == kRepeatNone || kind == kRepeatCustom)
        return {};
    RepeatRule rule;
    rule.frequency = static_cast<RepeatFrequency>(kind - 1);
    rule.interval =
        TypedCount(GetDlgItemAs<QLineEdit>(IDC_REPEAT_INTERVAL)->text(), kMaximumInterval).value_or(1);
    const std::optional<int> start =
        DayNumber(FromQString(GetDlgItemAs<QLineEdit>(IDC_START_DATE)->text()).view());
    // The day buttons keep their ticks while disabled, so they are read for a weekly rule alone.
    if (rule.frequency == RepeatFrequency::kWeekly)
        for (int day = 0; day < 7; ++day)
            if (GetDlgItemAs<QAbstractButton>(IDC_REPEAT_MONDAY + day)->isChecked())
                rule.weekdays |= 1U << day;
    // The weekday and its ordinal come from the start date. Without a readable date both stay
    // unset, and so does the day of the month in the "same day" case, which leaves the rule to
    // follow the start.
    if (rule.frequency == RepeatFrequency::kMonthly &&
        GetDlgItemAs<QComboBox>(IDC_REPEAT_MONTHLY)->currentIndex() == kMonthlySameWeekday && start)
    {
        rule.weekday = WeekdayOfNumber(*start);
        rule.weekdayOrdinal = WeekdayOrdinalOfDay(DayOfNumber(*start));
    }
    const int end = GetDlgItemAs<QComboBox>(IDC_REPEAT_END)->currentIndex();
    if (end == kEndsAfter)
        rule.count = TypedCount(GetDlgItemAs<QLineEdit>(IDC_REPEAT_COUNT)->text(), kMaximumCount).value_or(0);
    if (end == kEndsOnDate)
        if (const std::optional<int> until =
                DayNumber(FromQString(GetDlgItemAs<QLineEdit>(IDC_REPEAT_UNTIL)->text().trimmed()).view()))
            rule.until = DayOfNumber(*until);
    return RepeatRuleText(rule);
}

CString CEventDialog::CurrentRule() const
{
    // The kept text is returned as it is instead of being rebuilt, since the controls may be
    // unable to express it.
    return m_bRuleEdited ? RuleOfControls() : m_strRule;
}

void CEventDialog::UpdateRepeatControls()
{
    const int kind = GetDlgItemAs<QComboBox>(IDC_REPEAT_KIND)->currentIndex();
    // This also guards the lookup in kRepeatUnits below: the custom entry, 5, would give index 4,
    // past the four units, while weekly, 2, gives index 1, "weeks".
    const bool repeats = kind != kRepeatNone && kind != kRepeatCustom;
    const int end = GetDlgItemAs<QComboBox>(IDC_REPEAT_END)->currentIndex();
    GetDlgItem(IDC_REPEAT_INTERVAL)->setEnabled(repeats);
    GetDlgItem(IDC_REPEAT_INTERVAL_SPIN)->setEnabled(repeats);
    SetWindowText(GetDlgItem(IDC_REPEAT_UNIT), repeats ? kRepeatUnits[kind - 1] : u"");
    for (int day = 0; day < 7; ++day)
        GetDlgItem(IDC_REPEAT_MONDAY + day)
            ->setEnabled(kind == static_cast<int>(RepeatFrequency::kWeekly) + 1);
    GetDlgItem(IDC_REPEAT_MONTHLY)->setEnabled(kind == static_cast<int>(RepeatFrequency::kMonthly) + 1);
    GetDlgItem(IDC_REPEAT_END)->setEnabled(repeats);
    GetDlgItem(IDC_REPEAT_UNTIL)->setVisible(repeats && end == kEndsOnDate);
    GetDlgItem(IDC_REPEAT_COUNT)->setVisible(repeats && end == kEndsAfter);
    GetDlgItem(IDC_REPEAT_TIMES)->setVisible(repeats && end == kEndsAfter);
    // Taken from CurrentRule, so the sentence describes the rule that OK would store. A custom
    // rule is shown by its raw text instead.
    const CString rule = CurrentRule();
    const CString words =
        RepeatRuleWords(rule.view(), FromQString(GetDlgItemAs<QLineEdit>(IDC_START_DATE)->text()).view());
    SetWindowText(GetDlgItem(IDC_REPEAT_WORDS), kind == kRepeatCustom ? u"Custom rule: " + rule : words);
}

void CEventDialog::OnRepeatChanged()
{
    const int kind = GetDlgItemAs<QComboBox>(IDC_REPEAT_KIND)->currentIndex();
    // While the custom entry is still selected the stored rule stays in force. Once the flag is
    // set the entry is gone, so an edited rule cannot be custom.
    if (kind != kRepeatCustom)
    {
        m_bRuleEdited = true;
        // Picking another kind drops the custom entry: the rule is the controls' from now on.
        auto* combo = GetDlgItemAs<QComboBox>(IDC_REPEAT_KIND);
        // The entry is there only if the list holds more than five items. It is the last one and
        // not the selected one, so removing it does not shift the current index.
        if (combo->count() > kRepeatCustom)
            combo->removeItem(kRepeatCustom);
    }
    // A weekly rule repeats on some day: the start's, until the user picks others.
    const std::optional<int> start =
        DayNumber(FromQString(GetDlgItemAs<QLineEdit>(IDC_START_DATE)->text()).view());
    bool anyDay = false;
    for (int day = 0; day < 7; ++day)
        anyDay = anyDay || GetDlgItemAs<QAbstractButton>(IDC_REPEAT_MONDAY + day)->isChecked();
    // Unticking the last day of a weekly rule thus brings the start's day back. With no readable
    // start date, no day is ticked.
    if (kind == static_cast<int>(RepeatFrequency::kWeekly) + 1 && !anyDay && start)
        GetDlgItemAs<QAbstractButton>(IDC_REPEAT_MONDAY + WeekdayOfNumber(*start))->setChecked(true);
    UpdateRepeatControls();
}

void CEventDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // The color button and the address box are bound to their controls before the lines below
    // exchange values with the same ids. The repeat rule is absent here because ShowRule and OnOK
    // carry it.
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
    DDX_Text(pDX, IDC_EXCLUDED_DATES, m_strExcludedDates);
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
    // The colon is tested first, so a full web address that also contains "./" still counts as
    // external.
    if (m_strLinkURL.Find(u':') >= 0)
    {
        linkType->setCurrentIndex(kLinkExternal);
        ShowLinkRow(false);
        return;
    }
    if (m_strLinkURL.Find(u"./") < 0)
        return;
    // For "../pages/news.html" the text after the last slash is "news.html", and cutting at the
    // last dot leaves "news", the name looked up in the site structure.
    m_strPageName = m_strLinkURL.Mid(m_strLinkURL.ReverseFind(u'/') + 1);
    if (const int dot = m_strPageName.ReverseFind(u'.'); dot >= 0)
        m_strPageName = m_strPageName.Left(dot);
    // An address that names no page of the project stays a plain address.
    if (!m_pSiteStructure || !m_pSiteStructure->FindNodeByName(m_strPageName))
        return;
    linkType->setCurrentIndex(kLinkPage);
    ShowLinkRow(true);
    // Written straight to the box, since this path does not end in UpdateData(FALSE).
    SetWindowText(GetDlgItem(IDC_PAGE_NAME), m_strPageName);
}

// Changes the members but not the boxes that show them, so the caller has to exchange data before
// and after, as OnLinkTypeChanged does.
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
    // Reads all the boxes first; otherwise the exchange back below would overwrite what the user
    // has typed with old member values.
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
    // Without a chosen node the earlier page name and address stay. Otherwise both come from the
    // same node, so they match.
    if (const CSiteNode* node = dialog.m_pSelectedNode)
    {
        m_strPageName = node->GetAttribute(u"name");
        m_strLinkURL = node->GetAttribute(u"url");
    }
    m_nLinkType = kLinkPage;
    UpdateData(FALSE);
}

// Reads the controls and not the members, because it runs before OK exchanges the data. It stops
// at the first offending field, so the user sees one message at a time.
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
        // The address box is a combo box, so the cast fails for it and its inner line edit is
        // selected instead.
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            edit->selectAll();
        else if (QLineEdit* comboEdit = m_comboURL.lineEdit())
            comboEdit->selectAll();
        return false;
    }
    return true;
}

bool CEventDialog::RepeatIsValid()
{
    // Returns false so that a check can report and leave in one statement.
    const auto refuse = [this](int id, const char16_t* message)
    {
        AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
        QWidget* control = GetDlgItem(id);
        control->setFocus(Qt::OtherFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            edit->selectAll();
        return false;
    };
    const int kind = GetDlgItemAs<QComboBox>(IDC_REPEAT_KIND)->currentIndex();
    // Kept in a named variable because the split dates are views into this text.
    const CString dates = GetWindowText(GetDlgItem(IDC_EXCLUDED_DATES));
    for (const std::u16string_view date : SplitExcludedDates(dates.view()))
        if (!DayNumber(date))
            return refuse(IDC_EXCLUDED_DATES,
                          u"\"Except on:\" takes dates as YYYY-MM-DD separated by commas.");
    // The excluded dates above are checked in every case, but the repeat boxes matter only if the
    // rule will be built from them. A kept custom rule leaves them at defaults that say nothing
    // about it.
    if (!m_bRuleEdited || kind == kRepeatNone)
        return true;
    if (!TypedCount(GetDlgItemAs<QLineEdit>(IDC_REPEAT_INTERVAL)->text(), kMaximumInterval))
        return refuse(IDC_REPEAT_INTERVAL, u"\"Every:\" takes a number from 1 to 999.");
    const int end = GetDlgItemAs<QComboBox>(IDC_REPEAT_END)->currentIndex();
    if (end == kEndsAfter && !TypedCount(GetDlgItemAs<QLineEdit>(IDC_REPEAT_COUNT)->text(), kMaximumCount))
        return refuse(IDC_REPEAT_COUNT, u"\"Ends: After\" takes a number of times from 1 to 9999.");
    if (end == kEndsOnDate &&
        !DayNumber(FromQString(GetDlgItemAs<QLineEdit>(IDC_REPEAT_UNTIL)->text().trimmed()).view()))
        return refuse(IDC_REPEAT_UNTIL, u"\"Ends: On date\" takes a date as YYYY-MM-DD.");
    return true;
}

void CEventDialog::OnOK()
{
    if (!FieldsAreFreeOfSeparators() || !RepeatIsValid())
        return;
    m_comboURL.AddToHistory();
    // Read while the controls still hold the user's final choices.
    m_strRule = CurrentRule();
    CDialog::OnOK();
    // Has to follow CDialog::OnOK, whose exchange fills m_strExcludedDates from the box and would
    // undo the tidying. The result is collected in a second string because the views point into
    // the member: "2024-05-01, 2024-05-08" becomes "2024-05-01,2024-05-08".
    CString dates;
    for (const std::u16string_view date : SplitExcludedDates(m_strExcludedDates.view()))
        dates += (dates.IsEmpty() ? u"" : u",") + CString(date);
    m_strExcludedDates = dates;
}
