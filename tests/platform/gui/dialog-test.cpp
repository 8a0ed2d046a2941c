// The dialog layer: templates, dialog units, data exchange and the file-dialog filters.
#include "tests/support/gui-test-support.h"

#include "platform/gui/data-exchange.h"
#include "platform/gui/dialog-template.h"
#include "platform/gui/dialog.h"
#include "platform/gui/spin-button.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace
{
constexpr char kTestTemplate[] = "// a dialog of every kind of exchange\n"
                                 "901 DIALOGEX 0, 0, 160, 90\n"
                                 "STYLE DS_SETFONT | WS_POPUP | WS_CAPTION\n"
                                 "CAPTION \"Exchange \"\"test\"\"\"\n"
                                 "FONT 8, \"MS Sans Serif\"\n"
                                 "BEGIN\n"
                                 "    GROUPBOX \"Group\",IDC_STATIC,2,2,156,86\n"
                                 "    LTEXT \"&Number:\",IDC_STATIC,7,9,40,8\n"
                                 "    EDITTEXT 10,50,7,40,14,ES_AUTOHSCROLL | NOT WS_BORDER\n"
                                 "    COMBOBOX 11,50,25,60,80,CBS_DROPDOWNLIST | CBS_SORT | WS_TABSTOP\n"
                                 "    COMBOBOX 12,50,43,60,80,CBS_DROPDOWN\n"
                                 "    AUTOCHECKBOX \"Check\",13,50,61,60,10,WS_DISABLED\n"
                                 "    EDITTEXT 14,50,75,40,12,NOT WS_VISIBLE\n"
                                 "END\n"
                                 "901 DLGINIT\n"
                                 "BEGIN\n"
                                 "    11, \"pear\"\n"
                                 "    11, \"Apple\"\n"
                                 "    11, \"banana\"\n"
                                 "    12, \"one\"\n"
                                 "END\n";

class CExchangeDialog : public CDialog
{
public:
    CExchangeDialog() : CDialog(901, nullptr) {}
    int m_nNumber = 0;
    int m_nIndex = 0;
    CString m_strText;
    int m_nCheck = 0;
    CString m_strHidden;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, 10, m_nNumber);
        DDX_CBIndex(pDX, 11, m_nIndex);
        DDX_CBString(pDX, 12, m_strText);
        DDX_Check(pDX, 13, m_nCheck);
        DDX_Text(pDX, 14, m_strHidden);
    }
};

class DialogLayer : public testing::Test
{
protected:
    CTestDialogResource m_resource{901, kTestTemplate};
};
} // namespace

TEST(DialogTemplate, TheModuleTemplatesHoldTheirControls)
{
    const CDialogTemplate& select = LoadDialogTemplate(32667);
    EXPECT_EQ(select.caption, u"Select Page");
    EXPECT_EQ(select.fontName, u"MS Shell Dlg");
    EXPECT_EQ(select.rect.cx, 300);
    EXPECT_EQ(select.rect.cy, 254);
    EXPECT_TRUE(select.style & WS_THICKFRAME);
    const CDialogItemTemplate* tree = select.FindItem(1006);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->controlClass, CControlClass::TreeView);
    EXPECT_EQ(tree->rect.x, 7);
    EXPECT_EQ(tree->rect.cy, 221);
    EXPECT_EQ(tree->style & (TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | WS_BORDER |
                             WS_TABSTOP),
              TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP);
    ASSERT_NE(select.FindItem(1), nullptr);
    EXPECT_EQ(select.FindItem(1)->style & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    EXPECT_EQ(select.FindItem(2)->rect.x, 242);

    const CDialogTemplate& style = LoadDialogTemplate(32743);
    EXPECT_EQ(style.rect.cy, 280);
    const std::vector<CString> fontStyles = {u"normal", u"italic", u"bold", u"bold italic"};
    EXPECT_EQ(style.FindItem(278)->initialStrings, fontStyles);
    EXPECT_EQ(style.FindItem(5043)->initialStrings, std::vector<CString>{CString()});
    EXPECT_TRUE(style.FindItem(5043)->style & CBS_SORT);
    EXPECT_EQ(style.FindItem(5076)->rect.cx, 48);
    for (const int id : {5083, 5088, 304, 147, 5090, 5092, 5093, 5085, 5086, 5087, 5089, 5095, 5096})
        EXPECT_EQ(style.FindItem(id)->rect.x % 213, 80) << id; // 80 or 293

    const CDialogTemplate& general = LoadDialogTemplate(32741);
    EXPECT_EQ(general.rect.cx, 392);
    EXPECT_EQ(general.rect.cy, 278);
    const std::vector<CString> sources = {
        u"CSV (local)",   u"CSV (online)", u"MySQL (online)",     u"MS Access Database (local)",
        u"JSON (online)", u"(none)",       u"iCalendar (online)", u"iCalendar (local)"};
    EXPECT_EQ(general.FindItem(1000)->initialStrings, sources);
    EXPECT_TRUE(general.FindItem(1023)->style & ES_PASSWORD);
}

TEST(DialogTemplate, FaultsNameTheirLine)
{
    const struct
    {
        const char* script;
        const char* error;
    } cases[] = {
        {"5 DIALOGEX 0, 0, 10, 10\nSTYLE WS_NOPE\nBEGIN\nEND\n", "line 2: unknown style WS_NOPE"},
        {"5 DIALOGEX 0, 0, 10, 10\nBEGIN\n LTEXT \"a\",1,2,3,4\nEND\n", "line 3: expected a comma"},
        {"5 DIALOGEX 0, 0, 10, 10\nBEGIN\n LTEXT \"a,1,2,3,4,5\nEND\n", "line 3: unterminated text"},
        {"5 DIALOGEX 0, 0, 10, 10\nBEGIN\n CONTROL \"\",1,\"Slider\",0,1,2,3,4\nEND\n",
         "line 3: unknown window class Slider"},
        {"5 DIALOGEX 0, 0, 10, 10\nBEGIN\n", "line 2: BEGIN without END"},
        {"5 DIALOGEX 0, 0, 10, 10\nBEGIN\nEND\n5 DLGINIT\nBEGIN\n 7, \"x\"\nEND\n",
         "line 6: initial entries for a control the dialog does not have"},
        {"6 DIALOGEX 0, 0, 10, 10\nBEGIN\nEND\n", "dialog template 5 not found"},
    };
    for (const auto& c : cases)
    {
        try
        {
            (void)ParseDialogTemplate(c.script, 5);
            ADD_FAILURE() << "accepted: " << c.script;
        }
        catch (const CTemplateError& error)
        {
            EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos) << error.what();
        }
    }
}

TEST(DialogTemplate, DialogUnitsFollowTheFontsBaseUnits)
{
    const CDialogUnits units{6, 13};
    EXPECT_EQ(units.Map({7, 8, 285, 221}), QRect(11, 13, 427, 359));
    EXPECT_EQ(units.MapX(50), 75);
    EXPECT_EQ(units.MapY(14), 23);
    // Each edge is mapped on its own, so neighbours that touch in units touch in pixels.
    EXPECT_EQ(units.Map({0, 0, 3, 3}).right() + 1, units.Map({3, 3, 3, 3}).left());
}

TEST(DataExchange, IntegersAreReadStrictly)
{
    const struct
    {
        const char16_t* text;
        bool ok;
        int value;
    } cases[] = {
        {u"0", true, 0},
        {u"  42\t", true, 42},
        {u"-5", true, -5},
        {u"+7", true, 7},
        {u"-0", true, 0},
        {u"2147483647", true, 2147483647},
        {u"-2147483648", true, -2147483647 - 1},
        {u"2147483648", false, 0}, // too large for an int: refused, not cut
        {u"99999999999999999999", false, 0},
        {u"", false, 0},
        {u"  ", false, 0},
        {u"-", false, 0},
        {u"12px", false, 0},
        {u"1 2", false, 0},
        {u"0x10", false, 0},
        {u"3.5", false, 0},
        {u"١٢", false, 0}, // digits of another script
    };
    for (const auto& c : cases)
    {
        int value = -99;
        EXPECT_EQ(ParseDialogInt(c.text, value), c.ok) << CString(c.text).ToUtf8();
        if (c.ok)
            EXPECT_EQ(value, c.value) << CString(c.text).ToUtf8();
        else
            EXPECT_EQ(value, -99) << "a refused text leaves the value alone";
    }
}

TEST_F(DialogLayer, BuildsTheControlsAndExchangesEveryKind)
{
    CScriptedServices services;
    CExchangeDialog dialog;
    dialog.m_nNumber = -12;
    dialog.m_nIndex = 1;
    dialog.m_strText = u"free text";
    dialog.m_nCheck = 1;
    dialog.m_strHidden = u"hidden";
    dialog.Create();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Exchange \"test\""));
    EXPECT_EQ(dialog.size(), dialog.TemplateSize());
    auto* number = Control<QLineEdit>(&dialog, 10);
    auto* sorted = Control<QComboBox>(&dialog, 11);
    auto* editable = Control<QComboBox>(&dialog, 12);
    auto* check = Control<QCheckBox>(&dialog, 13);
    EXPECT_FALSE(number->hasFrame());
    EXPECT_EQ(number->geometry(), dialog.Units().Map({50, 7, 40, 14}));
    EXPECT_EQ(number->text(), QStringLiteral("-12"));
    EXPECT_EQ(sorted->itemText(0), QStringLiteral("Apple"));
    EXPECT_EQ(sorted->itemText(2), QStringLiteral("pear"));
    EXPECT_EQ(sorted->currentText(), QStringLiteral("banana"));
    EXPECT_TRUE(editable->isEditable());
    EXPECT_EQ(editable->currentText(), QStringLiteral("free text"));
    EXPECT_TRUE(check->isChecked());
    EXPECT_FALSE(check->isEnabled());
    EXPECT_FALSE(Control<QLineEdit>(&dialog, 14)->isVisibleTo(&dialog));
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    sorted->setFocus();
    QTest::keyClick(&dialog, Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), number) << "a mnemonic leads to the next control";
    dialog.hide();

    TypeText(number, QStringLiteral("77"));
    EXPECT_TRUE(dialog.UpdateData(TRUE));
    EXPECT_EQ(dialog.m_nNumber, 77);
    EXPECT_EQ(dialog.m_strHidden, u"hidden");
    EXPECT_TRUE(services.messages.empty());

    dialog.m_nIndex = 3;
    dialog.m_strText = u"ON";
    EXPECT_TRUE(dialog.UpdateData(FALSE));
    EXPECT_EQ(sorted->currentIndex(), -1) << "an index outside the list selects nothing";
    EXPECT_EQ(editable->currentIndex(), 0) << "chosen by the beginning of its text";
    EXPECT_TRUE(dialog.UpdateData(TRUE));
    EXPECT_EQ(dialog.m_nIndex, -1);
    EXPECT_EQ(dialog.m_strText, u"one");
}

TEST_F(DialogLayer, ARefusedIntegerStopsTheExchangeAtItsEdit)
{
    CScriptedServices services;
    CExchangeDialog dialog;
    dialog.m_nIndex = 2;
    dialog.Create();
    dialog.show();
    auto* number = Control<QLineEdit>(&dialog, 10);
    TypeText(number, QStringLiteral("ten"));
    Control<QComboBox>(&dialog, 11)->setFocus();
    dialog.m_nIndex = 0;
    EXPECT_FALSE(dialog.UpdateData(TRUE));
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, u"Please enter an integer.");
    EXPECT_EQ(services.messages[0].type & 0xF0, MB_ICONEXCLAMATION);
    EXPECT_EQ(dialog.focusWidget(), number);
    EXPECT_EQ(number->selectedText(), QStringLiteral("ten"));
    EXPECT_EQ(dialog.m_nIndex, 0) << "the controls after the refused one were not read";
}

TEST(DialogServices, FiltersBecomeQtNameFilters)
{
    EXPECT_EQ(FilterToQtNameFilters(u"CSV (*.csv)|*.csv|All files (*.*)|*.*||"),
              u"CSV (*.csv);;All files (*.*)");
    EXPECT_EQ(FilterToQtNameFilters(u"MS Access Database (*.mdb)|*.mdb|All files (*.*)|*.*||"),
              u"MS Access Database (*.mdb);;All files (*.*)");
    EXPECT_EQ(FilterToQtNameFilters(u"Pages|*.htm;*.html||"), u"Pages (*.htm *.html)");
    EXPECT_EQ(FilterToQtNameFilters(u""), u"");
}

TEST(SpinButton, StepsWithinItsRangeFromWhatTheBuddyHolds)
{
    QWidget parent;
    auto* edit = new QLineEdit(&parent);
    edit->setGeometry(0, 0, 80, 20);
    auto* spin = new CSpinButtonCtrl(UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS, &parent);
    spin->SetBuddy(edit);
    spin->SetRange32(0, 10);
    EXPECT_EQ(edit->width() + spin->width(), 80);
    edit->setText(QStringLiteral("250"));
    spin->Step(1);
    EXPECT_EQ(edit->text(), QStringLiteral("10"));
    edit->setText(QStringLiteral("not a number"));
    spin->Step(-1);
    EXPECT_EQ(edit->text(), QStringLiteral("9")) << "from the last position";
    spin->SetRange32(10, 0); // upside down: up counts down
    spin->Step(1);
    EXPECT_EQ(edit->text(), QStringLiteral("8"));
}
