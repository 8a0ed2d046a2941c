// The Style page: what it shows for the settings, the limits of its arrows, the refusal of
// a text that is no number, and what reaches the settings.
#include "tests/support/gui-test-support.h"

#include "core/extension.h"
#include "module/calendar.h"
#include "platform/base/qt-text.h"
#include "platform/gui/property-sheet.h"
#include "platform/gui/spin-button.h"
#include "ui/style-page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMetaType>
#include <QTest>

namespace
{
void WithStylePage(CKaloCalendar& calendar, CScriptedServices& services,
                   const std::function<void(CPropertySheet&, CStylePage&)>& script)
{
    services.OnModal(
        [&script](QDialog& dialog)
        {
            auto& sheet = dynamic_cast<CPropertySheet&>(dialog);
            ClickTab(sheet, 1);
            script(sheet, dynamic_cast<CStylePage&>(*sheet.GetPage(1)));
        });
    calendar.Properties(nullptr);
}

QString Selected(QComboBox* combo)
{
    return combo->currentIndex() < 0 ? QString() : combo->currentText();
}

int FirstEntryBeginningWith(const QComboBox& combo, const QString& prefix)
{
    for (int i = 0; i < combo.count(); ++i)
        if (combo.itemText(i).startsWith(prefix, Qt::CaseInsensitive))
            return i;
    return -1;
}
} // namespace

TEST(StylePage, OpensWithTheDefaults)
{
    CScriptedServices services;
    CKaloCalendar calendar;
    WithStylePage(
        calendar, services,
        [](CPropertySheet& sheet, CStylePage& page)
        {
            // "Arial" where a family of that name is installed, else nothing selected.
            EXPECT_EQ(page.m_comboFontFamily.currentIndex(),
                      FirstEntryBeginningWith(page.m_comboFontFamily, "Arial"));
            EXPECT_EQ(Selected(Control<QComboBox>(&page, IDC_FONT_SIZE)), QStringLiteral("14"));
            EXPECT_EQ(Selected(Control<QComboBox>(&page, IDC_HEADER_FONT_SIZE)), QStringLiteral("22"));
            EXPECT_EQ(Selected(Control<QComboBox>(&page, IDC_HEADER_FONT_STYLE)), QStringLiteral("normal"));
            EXPECT_TRUE(Control<QCheckBox>(&page, IDC_SHADOWS)->isChecked());
            EXPECT_EQ(Control<QLineEdit>(&page, IDC_BORDER_WIDTH)->text(), QStringLiteral("1"));
            EXPECT_EQ(Control<QLineEdit>(&page, IDC_BORDER_RADIUS)->text(), QStringLiteral("0"));
            EXPECT_EQ(Control<QLineEdit>(&page, IDC_PADDING)->text(), QStringLiteral("0"));
            EXPECT_EQ(page.m_btnAccent.GetColor(), 0xC17387u);
            EXPECT_EQ(page.m_btnTodayBackground.GetColor(), 0x6565EAu);
            Click(sheet.CancelButton());
        });
}

TEST(StylePage, ListsTheFontsAfterAnEmptyEntryAndTheSameThirtyFiveSizesTwice)
{
    CScriptedServices services;
    CKaloCalendar calendar;
    WithStylePage(calendar, services,
                  [](CPropertySheet& sheet, CStylePage& page)
                  {
                      const QComboBox& fonts = page.m_comboFontFamily;
                      ASSERT_GT(fonts.count(), 1);
                      EXPECT_EQ(fonts.itemText(0), QString());
                      for (int i = 2; i < fonts.count(); ++i)
                          EXPECT_LE(fonts.itemText(i - 1).compare(fonts.itemText(i), Qt::CaseInsensitive), 0)
                              << i;
                      QStringList expected;
                      for (const int size :
                           {6,  7,  8,  9,  10, 11, 12, 13, 14, 15,  16,  18,  20,  22,  24,  26,  28, 32,
                            36, 40, 48, 56, 64, 72, 80, 88, 96, 104, 112, 120, 128, 136, 144, 152, 160})
                          expected << QString::number(size);
                      for (const int id : {IDC_FONT_SIZE, IDC_HEADER_FONT_SIZE})
                      {
                          auto* combo = Control<QComboBox>(&page, id);
                          QStringList entries;
                          for (int i = 0; i < combo->count(); ++i)
                              entries << combo->itemText(i);
                          EXPECT_EQ(entries, expected) << id;
                      }
                      EXPECT_EQ(CStylePage::FontSizes().size(), 35u);
                      Click(sheet.CancelButton());
                  });
}

TEST(StylePage, StoredValuesTheListsDoNotHoldShowNoSelectionAndSurvive)
{
    CScriptedServices services;
    CKaloCalendar calendar;
    calendar.m_nFontSize = 17;
    calendar.m_nHeaderFontSize = 500;
    calendar.m_nHeaderFontStyle = 4;
    calendar.m_strFontFamily = u"Not Installed Anywhere";
    WithStylePage(calendar, services,
                  [](CPropertySheet& sheet, CStylePage& page)
                  {
                      EXPECT_EQ(Control<QComboBox>(&page, IDC_FONT_SIZE)->currentIndex(), -1);
                      EXPECT_EQ(Control<QComboBox>(&page, IDC_HEADER_FONT_SIZE)->currentIndex(), -1);
                      EXPECT_EQ(Control<QComboBox>(&page, IDC_HEADER_FONT_STYLE)->currentIndex(), -1);
                      EXPECT_EQ(page.m_comboFontFamily.currentIndex(),
                                FirstEntryBeginningWith(page.m_comboFontFamily, "Arial"));
                      Click(sheet.OkButton());
                  });
    EXPECT_EQ(calendar.m_nFontSize, 17);
    EXPECT_EQ(calendar.m_nHeaderFontSize, 500);
    EXPECT_EQ(calendar.m_nHeaderFontStyle, -1) << "the style list had no selection when the page was left";
    EXPECT_EQ(calendar.m_strFontFamily, u"Not Installed Anywhere");
}

TEST(StylePage, AFamilyThatBeginsAnInstalledNameShowsThatNameAndStaysAsStored)
{
    const QStringList families = CFontComboBox::InstalledFontFamilies();
    ASSERT_FALSE(families.isEmpty());
    const QString family = families.front();
    CScriptedServices services;
    CKaloCalendar calendar;
    calendar.m_strFontFamily = FromQString(family.left(3).toLower());
    WithStylePage(
        calendar, services,
        [&](CPropertySheet& sheet, CStylePage& page)
        {
            EXPECT_EQ(page.m_comboFontFamily.currentIndex(),
                      FirstEntryBeginningWith(page.m_comboFontFamily, family.left(3)));
            EXPECT_TRUE(page.m_comboFontFamily.currentText().startsWith(family.left(3), Qt::CaseInsensitive));
            Click(sheet.OkButton());
        });
    EXPECT_EQ(calendar.m_strFontFamily, FromQString(family.left(3).toLower()));
}

TEST(StylePage, PickingASizeOrAFontThenCancellingChangesNothing)
{
    CScriptedServices services;
    CKaloCalendar calendar;
    const std::vector<unsigned char> before = Record(calendar);
    WithStylePage(calendar, services,
                  [](CPropertySheet& sheet, CStylePage& page)
                  {
                      ChooseEntry(Control<QComboBox>(&page, IDC_FONT_SIZE), 20);
                      EXPECT_EQ(page.m_nFontSize, 48);
                      ChooseEntry(&page.m_comboFontFamily, 1);
                      EXPECT_EQ(page.m_strFontFamily, FromQString(page.m_comboFontFamily.itemText(1)));
                      Click(sheet.CancelButton());
                  });
    EXPECT_EQ(Record(calendar), before);
}

TEST(StylePage, ArrowsStayInTheirRangesWhileTypedNumbersAreTakenAsTheyAre)
{
    const struct
    {
        int edit;
        int spin;
        int upper;
    } cases[] = {
        {IDC_BORDER_WIDTH, IDC_BORDER_WIDTH_SPIN, 99},
        {IDC_BORDER_RADIUS, IDC_BORDER_RADIUS_SPIN, 99},
        {IDC_PADDING, IDC_PADDING_SPIN, 100},
        {IDC_DAYS_PADDING, IDC_DAYS_PADDING_SPIN, 100},
    };
    CScriptedServices services;
    CKaloCalendar calendar;
    WithStylePage(calendar, services,
                  [&](CPropertySheet& sheet, CStylePage& page)
                  {
                      for (const auto& c : cases)
                      {
                          auto* edit = Control<QLineEdit>(&page, c.edit);
                          auto* spin = dynamic_cast<CSpinButtonCtrl*>(page.GetDlgItem(c.spin));
                          ASSERT_NE(spin, nullptr);
                          EXPECT_EQ(spin->GetBuddy(), edit);
                          int lower = -1;
                          int upper = -1;
                          spin->GetRange32(lower, upper);
                          EXPECT_EQ(lower, 0);
                          EXPECT_EQ(upper, c.upper);
                          // The arrow keys in the edit, and the arrows themselves.
                          TypeText(edit, QString::number(c.upper - 1));
                          QTest::keyClick(edit, Qt::Key_Up);
                          EXPECT_EQ(edit->text(), QString::number(c.upper));
                          QTest::keyClick(edit, Qt::Key_Up);
                          EXPECT_EQ(edit->text(), QString::number(c.upper)) << "the top of the range";
                          QTest::mouseClick(spin, Qt::LeftButton, {},
                                            QPoint(spin->width() / 2, spin->height() * 3 / 4));
                          EXPECT_EQ(edit->text(), QString::number(c.upper - 1));
                          TypeText(edit, QStringLiteral("0"));
                          QTest::keyClick(edit, Qt::Key_Down);
                          EXPECT_EQ(edit->text(), QStringLiteral("0")) << "the bottom of the range";
                          EXPECT_EQ(edit->geometry().right() + 1, spin->geometry().x())
                              << "the arrows sit at the edit's right edge";
                      }
                      TypeText(Control<QLineEdit>(&page, IDC_BORDER_WIDTH), QStringLiteral("250"));
                      TypeText(Control<QLineEdit>(&page, IDC_BORDER_RADIUS), QStringLiteral("-3"));
                      Click(sheet.OkButton());
                  });
    EXPECT_FALSE(services.leftOpen);
    EXPECT_TRUE(services.messages.empty());
    EXPECT_EQ(calendar.m_nBorderWidth, 250);
    EXPECT_EQ(calendar.m_nBorderRadius, -3);
}

TEST(StylePage, TheFirstEditThatHoldsNoNumberIsRefusedInExchangeOrder)
{
    // Radius comes before width in the exchange, and the paddings after both.
    const struct
    {
        const char* width;
        const char* radius;
        const char* padding;
        int focused;
    } cases[] = {
        {"x", "y", "0", IDC_BORDER_RADIUS},
        {"x", "2", "0", IDC_BORDER_WIDTH},
        {"1", "2", "", IDC_PADDING},
        {"1", "2", "3.5", IDC_PADDING},
        {"99999999999", "2", "0", IDC_BORDER_WIDTH},
    };
    for (const auto& c : cases)
    {
        CScriptedServices services;
        CKaloCalendar calendar;
        WithStylePage(calendar, services,
                      [&](CPropertySheet& sheet, CStylePage& page)
                      {
                          TypeText(Control<QLineEdit>(&page, IDC_BORDER_WIDTH), QString::fromLatin1(c.width));
                          TypeText(Control<QLineEdit>(&page, IDC_BORDER_RADIUS),
                                   QString::fromLatin1(c.radius));
                          TypeText(Control<QLineEdit>(&page, IDC_PADDING), QString::fromLatin1(c.padding));
                          Click(sheet.OkButton());
                          EXPECT_TRUE(sheet.isVisible());
                          ASSERT_EQ(services.messages.size(), 1u);
                          EXPECT_EQ(services.messages[0].text, u"Please enter an integer.");
                          auto* focused = Control<QLineEdit>(&page, c.focused);
                          EXPECT_EQ(QApplication::focusWidget(), focused)
                              << c.width << " " << c.radius << " " << c.padding;
                          EXPECT_EQ(focused->selectedText(), focused->text());
                          Click(sheet.CancelButton());
                      });
        EXPECT_EQ(calendar.m_nBorderWidth, 1);
    }
}

TEST(StylePage, ShadowsFontStyleAndColoursReachTheSettings)
{
    CScriptedServices services;
    CKaloCalendar calendar;
    WithStylePage(calendar, services,
                  [](CPropertySheet& sheet, CStylePage& page)
                  {
                      Toggle(Control<QCheckBox>(&page, IDC_SHADOWS));
                      ChooseEntry(Control<QComboBox>(&page, IDC_HEADER_FONT_STYLE), 2);
                      page.m_btnDayBorder.SetColor(0x010203);
                      page.m_btnBlank.SetColor(0x040506);
                      Click(sheet.OkButton());
                  });
    EXPECT_EQ(calendar.m_bShadows, 0);
    EXPECT_EQ(calendar.m_nHeaderFontStyle, 2);
    EXPECT_EQ(calendar.m_clrDayBorder, 0x010203u);
    EXPECT_EQ(calendar.m_clrBorder, 0xEBEBEBu);
}

TEST(StylePage, CanBeCreatedByClassName)
{
    const QMetaType type = QMetaType::fromName("CStylePage*");
    ASSERT_TRUE(type.isValid());
    ASSERT_NE(type.metaObject(), nullptr);
    std::unique_ptr<QObject> page(type.metaObject()->newInstance());
    EXPECT_NE(dynamic_cast<CStylePage*>(page.get()), nullptr);
}
