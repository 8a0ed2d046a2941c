// The More page: the further settings it shows, what OK writes into m_strReserved (and what it
// keeps there), and the refusal of an upcoming count outside 1 to 100.
#include "tests/support/gui-test-support.h"

#include "core/extension.h"
#include "module/calendar.h"
#include "platform/gui/property-sheet.h"
#include "ui/more-page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace
{
// Opens the sheet on the More page over `settings` and runs `script` there; the settings after.
CString WithMorePage(const CString& settings, CScriptedServices& services,
                     const std::function<void(CPropertySheet&, QWidget&)>& script)
{
    CKaloCalendar calendar;
    calendar.m_strReserved = settings;
    services.OnModal(
        [&script](QDialog& dialog)
        {
            auto& sheet = dynamic_cast<CPropertySheet&>(dialog);
            ClickTab(sheet, 2);
            script(sheet, *sheet.GetPage(2));
        });
    calendar.Properties(nullptr);
    EXPECT_FALSE(services.leftOpen);
    return calendar.m_strReserved;
}

struct Shown
{
    bool subscribe;
    QString name;
    QString start;
    QString upcoming;
    bool fontLink;
    bool operator==(const Shown&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Shown& s)
{
    return out << s.subscribe << " '" << s.name.toStdString() << "' " << s.start.toStdString() << " "
               << s.upcoming.toStdString() << " " << s.fontLink;
}

Shown ShownOn(QWidget& page)
{
    return {Control<QCheckBox>(&page, IDC_SUBSCRIBE)->isChecked(),
            Control<QLineEdit>(&page, IDC_CALENDAR_NAME)->text(),
            Control<QComboBox>(&page, IDC_START_VIEW)->currentText(),
            Control<QLineEdit>(&page, IDC_UPCOMING)->text(),
            Control<QCheckBox>(&page, IDC_FONT_LINK)->isChecked()};
}
} // namespace

TEST(MorePage, ShowsEachFurtherSettingInEffectAndOkWithoutChangesKeepsTheText)
{
    const struct
    {
        const char16_t* settings;
        Shown shown;
    } cases[] = {
        {u"", {false, "", "Month", "10", false}},
        {u"subscribe=1&calname=Club%20%26%20friends&start=auto&upcoming=25&fontlink=google",
         {true, "Club & friends", "Upcoming events below 300 pixels wide, else month", "25", true}},
        // Values that are none of their settings' show the defaults, and stay stored as they were.
        {u"later=1&start=sideways&upcoming=500&subscribe=yes", {false, "", "Month", "10", false}},
    };
    for (const auto& c : cases)
    {
        CScriptedServices services;
        const CString after = WithMorePage(c.settings, services,
                                           [&c](CPropertySheet& sheet, QWidget& page)
                                           {
                                               EXPECT_EQ(ShownOn(page), c.shown)
                                                   << CString(c.settings).ToUtf8();
                                               Click(sheet.OkButton());
                                           });
        EXPECT_EQ(after, c.settings);
    }
}

TEST(MorePage, OkWritesTheChangedSettingsBesideThePairsItDoesNotRead)
{
    CScriptedServices services;
    const CString after = WithMorePage(
        u"later=x%20y&start=sideways", services,
        [](CPropertySheet& sheet, QWidget& page)
        {
            Toggle(Control<QCheckBox>(&page, IDC_SUBSCRIBE));
            TypeText(Control<QLineEdit>(&page, IDC_CALENDAR_NAME), QStringLiteral("Club & friends"));
            ChooseEntry(Control<QComboBox>(&page, IDC_START_VIEW), 1);
            TypeText(Control<QLineEdit>(&page, IDC_UPCOMING), QStringLiteral("100"));
            Toggle(Control<QCheckBox>(&page, IDC_FONT_LINK));
            Click(sheet.OkButton());
        });
    EXPECT_EQ(after, u"later=x%20y&start=upcoming&subscribe=1&calname=Club%20%26%20friends&upcoming=100&"
                     u"fontlink=google");

    // Each back to its default: only the pair the page does not read is left.
    CScriptedServices again;
    EXPECT_EQ(WithMorePage(after, again,
                           [](CPropertySheet& sheet, QWidget& page)
                           {
                               Toggle(Control<QCheckBox>(&page, IDC_SUBSCRIBE));
                               TypeText(Control<QLineEdit>(&page, IDC_CALENDAR_NAME), QString());
                               ChooseEntry(Control<QComboBox>(&page, IDC_START_VIEW), 0);
                               TypeText(Control<QLineEdit>(&page, IDC_UPCOMING), QStringLiteral("10"));
                               Toggle(Control<QCheckBox>(&page, IDC_FONT_LINK));
                               Click(sheet.OkButton());
                           }),
              u"later=x%20y");
}

TEST(MorePage, AnUpcomingCountOutsideOneToAHundredKeepsTheSheetOpenOnIt)
{
    CScriptedServices services;
    const CString after = WithMorePage(
        u"", services,
        [&services](CPropertySheet& sheet, QWidget& page)
        {
            auto* upcoming = Control<QLineEdit>(&page, IDC_UPCOMING);
            for (const char* typed : {"0", "101", "many"})
            {
                services.messages.clear();
                TypeText(upcoming, QString::fromLatin1(typed));
                Click(sheet.OkButton());
                ASSERT_TRUE(sheet.isVisible()) << typed;
                ASSERT_EQ(services.messages.size(), 1u) << typed;
                EXPECT_EQ(services.messages[0].text, std::string_view(typed) == "many"
                                                         ? u"Please enter an integer."
                                                         : u"Please enter a number of events from 1 to 100.");
                EXPECT_EQ(QApplication::focusWidget(), upcoming) << typed;
            }
            TypeText(upcoming, QStringLiteral("1"));
            Click(sheet.OkButton());
        });
    EXPECT_EQ(after, u"upcoming=1");
}
