// The calendar's property sheet: what OK, Cancel and Help do to the calendar's settings.
#include "tests/support/gui-test-support.h"

#include "core/extension.h"
#include "module/calendar.h"
#include "platform/base/resources.h"
#include "platform/gui/property-sheet.h"
#include "platform/gui/spin-button.h"
#include "ui/general-page.h"
#include "ui/manual.h"
#include "ui/style-page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace
{
CPropertySheet& Sheet(QDialog& dialog)
{
    return dynamic_cast<CPropertySheet&>(dialog);
}

// Changes every field of the General page and the Style page.
void EditEverything(CPropertySheet& sheet)
{
    QWidget* general = sheet.GetPage(0);
    ChooseEntry(Control<QComboBox>(general, IDC_DATA_SOURCE), kSourceCsvLocal);
    TypeText(Control<QLineEdit>(general, IDC_FILENAME), QStringLiteral("/tmp/events.csv"));
    TypeText(Control<QLineEdit>(general, IDC_SEPARATOR), QStringLiteral(","));
    ChooseEntry(Control<QComboBox>(general, IDC_DATA_SOURCE), kSourceMySql);
    for (const int id : {IDC_MYSQL_SERVER, IDC_MYSQL_DATABASE, IDC_MYSQL_USERNAME, IDC_MYSQL_PASSWORD,
                         IDC_MYSQL_TABLE, IDC_MYSQL_FILTER})
        TypeText(Control<QLineEdit>(general, id), QStringLiteral("typed"));
    ChooseEntry(Control<QComboBox>(general, IDC_DATA_SOURCE), kSourceJson);
    TypeText(Control<QLineEdit>(general, IDC_URL), QStringLiteral("https://example.org/events.json"));
    ChooseEntry(Control<QComboBox>(general, IDC_LANGUAGE), 2);
    ChooseEntry(Control<QComboBox>(general, IDC_DISPLAY_MODE), 0);
    ChooseEntry(Control<QComboBox>(general, IDC_WEEK_START), 1);
    for (const int id : {IDC_TODAY_HIGHLIGHT, IDC_EVENT_DISPLAY_DEFAULT, IDC_SIDEBAR_DISPLAY_DEFAULT,
                         IDC_EVENT_LIST_TOGGLER, IDC_SIDEBAR_TOGGLER})
        Toggle(Control<QCheckBox>(general, id));

    ClickTab(sheet, 1);
    auto& style = dynamic_cast<CStylePage&>(*sheet.GetPage(1));
    ChooseEntry(&style.m_comboFontFamily, 0);
    ChooseEntry(Control<QComboBox>(&style, IDC_FONT_SIZE), 0);
    ChooseEntry(Control<QComboBox>(&style, IDC_HEADER_FONT_SIZE), 1);
    ChooseEntry(Control<QComboBox>(&style, IDC_HEADER_FONT_STYLE), 3);
    Toggle(Control<QCheckBox>(&style, IDC_SHADOWS));
    for (const int id : {IDC_BORDER_WIDTH, IDC_BORDER_RADIUS, IDC_PADDING, IDC_DAYS_PADDING})
        TypeText(Control<QLineEdit>(&style, id), QStringLiteral("7"));
    for (CColorPicker* picker :
         {&style.m_btnBackground, &style.m_btnAccent, &style.m_btnBorder, &style.m_btnText,
          &style.m_btnAccentHover, &style.m_btnEvents, &style.m_btnAccentText, &style.m_btnDayHover,
          &style.m_btnBlank, &style.m_btnDayBorder, &style.m_btnDayEventText, &style.m_btnTodayBackground,
          &style.m_btnTodayText})
        picker->SetColor(0x123456);
    ClickTab(sheet, 0);
}
} // namespace

TEST(PropertySheet, OpensAsKaloCalendarWithGeneralInFrontAndOkCancelHelp)
{
    CScriptedServices services;
    CKaloCalendar calendar;
    services.OnModal(
        [](QDialog& dialog)
        {
            CPropertySheet& sheet = Sheet(dialog);
            EXPECT_EQ(sheet.windowTitle(), QStringLiteral("KaloCalendar"));
            ASSERT_EQ(sheet.TabControl()->count(), 3);
            EXPECT_EQ(sheet.TabControl()->tabText(0), QStringLiteral("General"));
            EXPECT_EQ(sheet.TabControl()->tabText(1), QStringLiteral("Style"));
            EXPECT_EQ(sheet.TabControl()->tabText(2), QStringLiteral("More"));
            EXPECT_EQ(sheet.GetActiveIndex(), 0);
            EXPECT_FALSE(sheet.GetPage(1)->IsCreated()) << "the Style page is made when first shown";
            const QList<QPushButton*> buttons = sheet.findChildren<QPushButton*>(Qt::FindDirectChildrenOnly);
            QStringList texts;
            for (const QPushButton* b : buttons)
                texts << b->text();
            EXPECT_EQ(texts,
                      (QStringList{QStringLiteral("OK"), QStringLiteral("Cancel"), QStringLiteral("Help")}));
            EXPECT_TRUE(sheet.HelpButton()->isEnabled());
            Click(sheet.CancelButton());
        });
    calendar.Properties(nullptr);
}

TEST(PropertySheet, CancelAfterEditingEveryFieldChangesNothing)
{
    for (const bool escape : {false, true})
    {
        CScriptedServices services;
        CKaloCalendar calendar;
        calendar.LoadBreakpointData(768, 0);
        const std::vector<unsigned char> before = Record(calendar);
        services.OnModal(
            [escape](QDialog& dialog)
            {
                CPropertySheet& sheet = Sheet(dialog);
                EditEverything(sheet);
                if (escape)
                    QTest::keyClick(sheet.GetPage(0)->GetDlgItem(IDC_LANGUAGE), Qt::Key_Escape);
                else
                    Click(sheet.CancelButton());
            });
        calendar.Properties(nullptr);
        EXPECT_FALSE(services.leftOpen);
        EXPECT_EQ(Record(calendar), before) << (escape ? "Escape" : "Cancel");
        EXPECT_EQ(calendar.m_mapBreakpoints.GetCount(), 1);
    }
}

TEST(PropertySheet, OkCopiesBothPagesBackAndStoresTheFontSizeUnderTheBreakpoint)
{
    CScriptedServices services;
    CKaloCalendar calendar;
    calendar.LoadBreakpointData(768, 0);
    services.OnModal(
        [](QDialog& dialog)
        {
            CPropertySheet& sheet = Sheet(dialog);
            EditEverything(sheet);
            Click(sheet.OkButton());
        });
    calendar.Properties(nullptr);
    EXPECT_FALSE(services.leftOpen);
    EXPECT_EQ(calendar.m_nDataSource, kSourceJson);
    EXPECT_EQ(calendar.m_strFileName, u"/tmp/events.csv");
    EXPECT_EQ(calendar.m_strSeparator, u",");
    EXPECT_EQ(calendar.m_strMySQLServer, u"typed");
    EXPECT_EQ(calendar.m_strMySQLPassword, u"typed");
    EXPECT_EQ(calendar.m_strMySQLFilter, u"typed");
    EXPECT_EQ(calendar.m_strURL, u"https://example.org/events.json");
    EXPECT_EQ(calendar.m_strLanguage, u"de");
    EXPECT_EQ(calendar.m_nDisplayMode, 0);
    EXPECT_EQ(calendar.m_nWeekStart, 1);
    EXPECT_EQ(calendar.m_bTodayHighlight, 1);
    EXPECT_EQ(calendar.m_bEventDisplayDefault, 0);
    EXPECT_EQ(calendar.m_bSidebarDisplayDefault, 0);
    EXPECT_EQ(calendar.m_bEventListToggler, 0);
    EXPECT_EQ(calendar.m_bSidebarToggler, 0);
    EXPECT_EQ(calendar.m_strFontFamily, u"") << "the first entry of the font list is the empty one";
    EXPECT_EQ(calendar.m_nFontSize, 6);
    EXPECT_EQ(calendar.m_nHeaderFontSize, 7);
    EXPECT_EQ(calendar.m_nHeaderFontStyle, 3);
    EXPECT_EQ(calendar.m_bShadows, 0);
    EXPECT_EQ(calendar.m_nBorderWidth, 7);
    EXPECT_EQ(calendar.m_nBorderRadius, 7);
    for (const COLORREF colour :
         {calendar.m_clrBackground, calendar.m_clrAccent, calendar.m_clrBorder, calendar.m_clrText,
          calendar.m_clrAccentHover, calendar.m_clrEvents, calendar.m_clrAccentText, calendar.m_clrDayHover,
          calendar.m_clrDayBorder, calendar.m_clrDayEventText, calendar.m_clrTodayBackground,
          calendar.m_clrTodayText})
        EXPECT_EQ(colour, 0x123456u);
    CString stored;
    ASSERT_TRUE(calendar.m_mapBreakpoints.Lookup(u"768", stored));
    EXPECT_EQ(stored, u"6");
}

TEST(PropertySheet, OkWithoutOpeningStyleKeepsTheStyleAndStillStoresTheBreakpoint)
{
    CScriptedServices services;
    CKaloCalendar calendar;
    // Values no control of the Style page could show as they are.
    calendar.m_nFontSize = 15;
    calendar.m_nHeaderFontStyle = 9;
    calendar.m_strFontFamily = u"Not Installed Anywhere";
    calendar.m_clrBackground = 0xFF000000;
    calendar.LoadBreakpointData(1024, 0);
    // Event lines in the seven-field form that OK writes, so that they come back as they were.
    calendar.m_arrEvents.RemoveAll();
    calendar.m_arrEvents.Add(u"Meeting|2025-03-12|10:30|2025-03-12|12:30|#3788d8|https://example.org/");
    const std::vector<unsigned char> before = Record(calendar);
    services.OnModal(
        [](QDialog& dialog)
        {
            CPropertySheet& sheet = Sheet(dialog);
            EXPECT_FALSE(sheet.GetPage(1)->IsCreated());
            Click(sheet.OkButton());
            EXPECT_FALSE(sheet.GetPage(1)->IsCreated());
        });
    calendar.Properties(nullptr);
    EXPECT_EQ(calendar.m_nFontSize, 15);
    EXPECT_EQ(calendar.m_nHeaderFontStyle, 9);
    EXPECT_EQ(calendar.m_strFontFamily, u"Not Installed Anywhere");
    EXPECT_EQ(calendar.m_clrBackground, 0xFF000000u);
    CString stored;
    ASSERT_TRUE(calendar.m_mapBreakpoints.Lookup(u"1024", stored));
    EXPECT_EQ(stored, u"15");
    EXPECT_NE(Record(calendar), before) << "the new breakpoint entry is the only difference";
    calendar.m_mapBreakpoints.RemoveKey(u"1024");
    EXPECT_EQ(Record(calendar), before);
}

TEST(PropertySheet, HelpOpensTheManualBesideTheModuleOnBothTabs)
{
    CScriptedServices services;
    CKaloCalendar calendar;
    services.OnModal(
        [](QDialog& dialog)
        {
            CPropertySheet& sheet = Sheet(dialog);
            Click(sheet.HelpButton());
            ClickTab(sheet, 1);
            EXPECT_TRUE(sheet.HelpButton()->isEnabled());
            Click(sheet.HelpButton());
            Click(sheet.CancelButton());
        });
    calendar.Properties(nullptr);
    const CString manual = ManualPathFor(CString::FromUtf8(ThisModuleFileName()));
    EXPECT_EQ(services.shellOpened, (std::vector<CString>{manual, manual}));
}

TEST(PropertySheet, ARefusedNumberKeepsTheSheetOpenOnThatEdit)
{
    CScriptedServices services;
    CKaloCalendar calendar;
    const std::vector<unsigned char> before = Record(calendar);
    services.OnModal(
        [&services](QDialog& dialog)
        {
            CPropertySheet& sheet = Sheet(dialog);
            ClickTab(sheet, 1);
            auto* width = Control<QLineEdit>(sheet.GetPage(1), IDC_BORDER_WIDTH);
            TypeText(width, QStringLiteral("wide"));
            Click(sheet.OkButton());
            ASSERT_TRUE(sheet.isVisible());
            ASSERT_EQ(services.messages.size(), 1u);
            EXPECT_EQ(services.messages[0].text, u"Please enter an integer.");
            EXPECT_EQ(QApplication::focusWidget(), width);
            // Leaving the page is refused the same way.
            ClickTab(sheet, 0);
            EXPECT_EQ(sheet.GetActiveIndex(), 1);
            EXPECT_EQ(sheet.TabControl()->currentIndex(), 1);
            EXPECT_EQ(services.messages.size(), 2u);
            TypeText(width, QStringLiteral(" 250 "));
            Click(sheet.OkButton());
        });
    calendar.Properties(nullptr);
    EXPECT_FALSE(services.leftOpen);
    EXPECT_EQ(calendar.m_nBorderWidth, 250);
}
