// The event dialog's Repeat group: every kind of rule it offers made with its controls and shown
// again by them, a rule they cannot show kept as it is, the days left out, and the refusals.
#include "tests/support/gui-test-support.h"

#include "ui/event-dialog.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace
{
// What the Repeat controls show.
struct CRepeatControls
{
    int kind = kRepeatNone;
    QString interval = QStringLiteral("1");
    unsigned weekdays = 0; // bit 0 Monday
    int monthly = kMonthlySameDay;
    int end = kEndsNever;
    QString until; // when shown
    QString count; // when shown
    bool operator==(const CRepeatControls&) const = default;
};

void PrintTo(const CRepeatControls& c, std::ostream* out)
{
    *out << "{kind " << c.kind << ", every " << c.interval.toStdString() << ", days " << c.weekdays
         << ", monthly " << c.monthly << ", end " << c.end << " '" << c.until.toStdString() << "' '"
         << c.count.toStdString() << "'}";
}

QCheckBox* Weekday(CEventDialog& dialog, int day)
{
    return Control<QCheckBox>(&dialog, IDC_REPEAT_MONDAY + day);
}

CRepeatControls ReadControls(CEventDialog& dialog)
{
    CRepeatControls c;
    c.kind = Control<QComboBox>(&dialog, IDC_REPEAT_KIND)->currentIndex();
    c.interval = Control<QLineEdit>(&dialog, IDC_REPEAT_INTERVAL)->text();
    for (int day = 0; day < 7; ++day)
        if (Weekday(dialog, day)->isChecked())
            c.weekdays |= 1U << day;
    c.monthly = Control<QComboBox>(&dialog, IDC_REPEAT_MONTHLY)->currentIndex();
    c.end = Control<QComboBox>(&dialog, IDC_REPEAT_END)->currentIndex();
    if (auto* until = Control<QLineEdit>(&dialog, IDC_REPEAT_UNTIL); until->isVisible())
        c.until = until->text();
    if (auto* count = Control<QLineEdit>(&dialog, IDC_REPEAT_COUNT); count->isVisible())
        c.count = count->text();
    return c;
}

// Sets the controls as the user does, each only where it is enabled.
void SetControls(CEventDialog& dialog, const CRepeatControls& c)
{
    ChooseEntry(Control<QComboBox>(&dialog, IDC_REPEAT_KIND), c.kind);
    if (c.kind == kRepeatNone)
        return;
    TypeText(Control<QLineEdit>(&dialog, IDC_REPEAT_INTERVAL), c.interval);
    if (c.kind == kRepeatNone + 2)
    {
        // The days wanted first: the last day unchecked would be checked again.
        for (const bool wanted : {true, false})
            for (int day = 0; day < 7; ++day)
                if (((c.weekdays >> day) & 1U) == wanted && Weekday(dialog, day)->isChecked() != wanted)
                    Toggle(Weekday(dialog, day));
    }
    if (c.kind == kRepeatNone + 3)
        ChooseEntry(Control<QComboBox>(&dialog, IDC_REPEAT_MONTHLY), c.monthly);
    ChooseEntry(Control<QComboBox>(&dialog, IDC_REPEAT_END), c.end);
    if (c.end == kEndsOnDate)
        TypeText(Control<QLineEdit>(&dialog, IDC_REPEAT_UNTIL), c.until);
    if (c.end == kEndsAfter)
        TypeText(Control<QLineEdit>(&dialog, IDC_REPEAT_COUNT), c.count);
}

CString Words(CEventDialog& dialog)
{
    return GetWindowText(dialog.GetDlgItem(IDC_REPEAT_WORDS));
}

class EventRepeat : public testing::Test
{
protected:
    // Runs the dialog on an event starting on `start` with `rule` and `dates`, `script` driving it.
    int Run(CEventDialog& dialog, const CString& start, const CString& rule, const CString& dates,
            const std::function<void(CEventDialog&)>& script)
    {
        dialog.m_strEventName = u"Training";
        dialog.m_strStartDate = start;
        dialog.m_strLinkURL = u"http://example.com/";
        dialog.m_strRule = rule;
        dialog.m_strExcludedDates = dates;
        m_services.OnModal([&](QDialog&) { script(dialog); });
        return dialog.DoModal();
    }

    CTemporaryConfig m_config;
    CScriptedServices m_services;
};

constexpr unsigned kTuesday = 1U << 1;
constexpr unsigned kThursday = 1U << 3;
} // namespace

TEST_F(EventRepeat, EveryKindOfRuleComesBackInTheControlsThatMadeIt)
{
    struct Case
    {
        const char16_t* start;
        CRepeatControls controls;
        const char16_t* rule;
        const char16_t* words;
    };
    // 2027-01-05 is a Tuesday, 2027-01-29 the last Friday of January.
    const Case cases[] = {
        {u"2027-01-05", {1, "1", 0, 0, kEndsNever, "", ""}, u"FREQ=DAILY", u"Every day"},
        {u"2027-01-05",
         {1, "3", 0, 0, kEndsAfter, "", "5"},
         u"FREQ=DAILY;INTERVAL=3;COUNT=5",
         u"Every 3 days, 5 times"},
        {u"2027-01-05", {2, "1", kTuesday, 0, kEndsNever, "", ""}, u"FREQ=WEEKLY;BYDAY=TU", u"Every Tuesday"},
        {u"2027-01-05",
         {2, "2", kTuesday | kThursday, 0, kEndsOnDate, "2027-12-31", ""},
         u"FREQ=WEEKLY;INTERVAL=2;BYDAY=TU,TH;UNTIL=20271231",
         u"Every 2 weeks on Tuesday and Thursday, until 31 December 2027"},
        {u"2027-01-05",
         {2, "1", kThursday, 0, kEndsNever, "", ""},
         u"FREQ=WEEKLY;BYDAY=TH",
         u"Every Thursday"},
        {u"2027-01-15",
         {3, "1", 0, kMonthlySameDay, kEndsNever, "", ""},
         u"FREQ=MONTHLY",
         u"Every month on day 15"},
        {u"2027-01-12",
         {3, "1", 0, kMonthlySameWeekday, kEndsNever, "", ""},
         u"FREQ=MONTHLY;BYDAY=2TU",
         u"Every month on the second Tuesday"},
        {u"2027-01-29",
         {3, "3", 0, kMonthlySameWeekday, kEndsAfter, "", "4"},
         u"FREQ=MONTHLY;INTERVAL=3;BYDAY=-1FR;COUNT=4",
         u"Every 3 months on the last Friday, 4 times"},
        {u"2027-12-24",
         {4, "1", 0, 0, kEndsAfter, "", "10"},
         u"FREQ=YEARLY;COUNT=10",
         u"Every year on 24 December, 10 times"},
        {u"2027-12-24", {kRepeatNone, "1", 0, 0, kEndsNever, "", ""}, u"", u""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(CString(c.rule).ToUtf8());
        CEventDialog made;
        ASSERT_EQ(Run(made, c.start, u"", u"",
                      [&](CEventDialog& dialog)
                      {
                          SetControls(dialog, c.controls);
                          EXPECT_EQ(ReadControls(dialog), c.controls);
                          EXPECT_EQ(Words(dialog), c.words);
                          Click(Control<QPushButton>(&dialog, IDOK));
                      }),
                  IDOK);
        EXPECT_EQ(made.m_strRule, c.rule);
        CEventDialog reopened;
        ASSERT_EQ(Run(reopened, c.start, made.m_strRule, u"",
                      [&](CEventDialog& dialog)
                      {
                          EXPECT_EQ(ReadControls(dialog), c.controls);
                          EXPECT_EQ(Words(dialog), c.words);
                          Click(Control<QPushButton>(&dialog, IDOK));
                      }),
                  IDOK);
        EXPECT_EQ(reopened.m_strRule, c.rule);
    }
    EXPECT_TRUE(m_services.messages.empty());
}

TEST_F(EventRepeat, ARuleTheControlsCannotShowIsKeptUntilAnotherKindIsChosen)
{
    const CString custom = u"FREQ=MONTHLY;BYDAY=TU;BYSETPOS=2";
    CEventDialog kept;
    ASSERT_EQ(Run(kept, u"2027-01-12", custom, u"2027-02-09, 2027-03-09",
                  [&](CEventDialog& dialog)
                  {
                      auto* kind = Control<QComboBox>(&dialog, IDC_REPEAT_KIND);
                      EXPECT_EQ(kind->currentIndex(), kRepeatCustom);
                      EXPECT_TRUE(kind->isEnabled()) << "another kind replaces the rule";
                      EXPECT_EQ(Words(dialog), u"Custom rule: " + custom);
                      for (const int id :
                           {IDC_REPEAT_INTERVAL, IDC_REPEAT_MONTHLY, IDC_REPEAT_END, IDC_REPEAT_MONDAY})
                          EXPECT_FALSE(dialog.GetDlgItem(id)->isEnabled()) << id;
                      EXPECT_TRUE(dialog.GetDlgItem(IDC_EXCLUDED_DATES)->isEnabled());
                      TypeText(Control<QLineEdit>(&dialog, IDC_START_DATE), QStringLiteral("2027-01-13"));
                      Click(Control<QPushButton>(&dialog, IDOK));
                  }),
              IDOK);
    EXPECT_EQ(kept.m_strRule, custom);
    EXPECT_EQ(kept.m_strExcludedDates, u"2027-02-09,2027-03-09");

    CEventDialog replaced;
    ASSERT_EQ(Run(replaced, u"2027-01-12", custom, u"2027-02-09",
                  [&](CEventDialog& dialog)
                  {
                      auto* kind = Control<QComboBox>(&dialog, IDC_REPEAT_KIND);
                      ChooseEntry(kind, 2);
                      EXPECT_EQ(kind->count(), kRepeatCustom) << "the custom entry is gone";
                      EXPECT_EQ(Words(dialog), u"Every Tuesday");
                      Click(Control<QPushButton>(&dialog, IDOK));
                  }),
              IDOK);
    EXPECT_EQ(replaced.m_strRule, u"FREQ=WEEKLY;BYDAY=TU");
    EXPECT_EQ(replaced.m_strExcludedDates, u"2027-02-09");
}

TEST_F(EventRepeat, ARuleTheControlsCanShowIsKeptAsWrittenUntilTheyChange)
{
    struct Case
    {
        const char16_t* start;
        const char16_t* rule;
        CRepeatControls controls;
    };
    const Case cases[] = {
        {u"2027-01-05",
         u"FREQ=WEEKLY;BYDAY=TH,TU;INTERVAL=2",
         {2, "2", kTuesday | kThursday, 0, kEndsNever, "", ""}},
        {u"2027-01-05", u"FREQ=WEEKLY", {2, "1", kTuesday, 0, kEndsNever, "", ""}},
        {u"2027-01-15",
         u"FREQ=MONTHLY;BYMONTHDAY=15;UNTIL=20271231T235959Z",
         {3, "1", 0, kMonthlySameDay, kEndsOnDate, "2027-12-31", ""}},
        {u"2027-12-24", u"FREQ=YEARLY;BYMONTH=12;BYMONTHDAY=24", {4, "1", 0, 0, kEndsNever, "", ""}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(CString(c.rule).ToUtf8());
        CEventDialog dialog;
        ASSERT_EQ(Run(dialog, c.start, c.rule, u"",
                      [&](CEventDialog& d)
                      {
                          EXPECT_EQ(ReadControls(d), c.controls);
                          Click(Control<QPushButton>(&d, IDOK));
                      }),
                  IDOK);
        EXPECT_EQ(dialog.m_strRule, c.rule);
    }
    // A day of the month other than the start's is no "same day": the rule is custom.
    CEventDialog other;
    ASSERT_EQ(Run(other, u"2027-01-05", u"FREQ=MONTHLY;BYMONTHDAY=15", u"",
                  [&](CEventDialog& d)
                  {
                      EXPECT_EQ(Control<QComboBox>(&d, IDC_REPEAT_KIND)->currentIndex(), kRepeatCustom);
                      Click(Control<QPushButton>(&d, IDOK));
                  }),
              IDOK);
    EXPECT_EQ(other.m_strRule, u"FREQ=MONTHLY;BYMONTHDAY=15");
}

TEST_F(EventRepeat, RefusesWhatMakesNoRuleOrNoDate)
{
    struct Case
    {
        CRepeatControls controls;
        const char16_t* dates;
        int focused;
        const char16_t* message;
    };
    const Case cases[] = {
        {{1, "0", 0, 0, kEndsNever, "", ""},
         u"",
         IDC_REPEAT_INTERVAL,
         u"\"Every:\" takes a number from 1 to 999."},
        {{1, "1", 0, 0, kEndsAfter, "", "0"},
         u"",
         IDC_REPEAT_COUNT,
         u"\"Ends: After\" takes a number of times from 1 to 9999."},
        {{1, "1", 0, 0, kEndsOnDate, "2027-02-30", ""},
         u"",
         IDC_REPEAT_UNTIL,
         u"\"Ends: On date\" takes a date as YYYY-MM-DD."},
        {{1, "1", 0, 0, kEndsNever, "", ""},
         u"2027-02-01, tomorrow",
         IDC_EXCLUDED_DATES,
         u"\"Except on:\" takes dates as YYYY-MM-DD separated by commas."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(CString(c.message).ToUtf8());
        m_services.messages.clear();
        CEventDialog dialog;
        ASSERT_EQ(Run(dialog, u"2027-01-05", u"", u"",
                      [&](CEventDialog& d)
                      {
                          SetControls(d, c.controls);
                          TypeText(Control<QLineEdit>(&d, IDC_EXCLUDED_DATES), ToQString(c.dates));
                          Click(Control<QPushButton>(&d, IDOK));
                          ASSERT_EQ(m_services.messages.size(), 1u);
                          EXPECT_EQ(m_services.messages[0].text, c.message);
                          EXPECT_EQ(QApplication::focusWidget(), d.GetDlgItem(c.focused));
                          Click(Control<QPushButton>(&d, IDCANCEL));
                      }),
                  IDCANCEL);
    }
}
