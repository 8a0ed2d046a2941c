/*
 * Lets the user edit the calendar's look on a property page. Load copies the extension's settings
 * into the page's members, the dialog edits those members, and Store copies them back. Edits reach
 * the members in two ways: DoDataExchange moves colours, numbers, the check box and the header
 * style, while the font family and both sizes are selected in OnInitDialog and written back by the
 * selection handlers. Load and Store share one list of member pairs, CopySettings.
 */
#include "ui/style-page.h"

#include "controls/color-picker-exchange.h"
#include "core/extension.h"
#include "core/number-text.h"
#include "platform/gui/combo-box.h"
#include "platform/gui/data-exchange.h"
#include "platform/gui/spin-button.h"
#include "ui/manual.h"
#include "ui/page-settings.h"

#include <QComboBox>
#include <QMetaType>

namespace
{
// Runs during static initialisation, so the page can be found by name before the first one is
// made.
const int kStylePageTypeRegistered = qRegisterMetaType<CStylePage*>("CStylePage*");

// Finds the entry by its text. The member is not touched, so a stored size the list lacks, such as
// 17, is kept unless the user picks another.
void SelectSize(QComboBox* combo, int size)
{
    combo->setCurrentIndex(ComboFindStringExact(combo, IntToString(size)));
}

void SetSpinRange(const CStylePage& page, int id, int lower, int upper)
{
    // The cast gives null when the item is missing or is not a spin button, and no range is set
    // then.
    if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(page.GetDlgItem(id)))
        spin->SetRange32(lower, upper);
}

// Every setting the page edits, with its member of the extension; the blank colour and the
// paddings are the page's own.
template <class Extension, class Page, class Copy> void CopySettings(Extension& e, Page& p, Copy copy)
{
    // The extension's member comes first in each pair, and the copier decides which side is
    // written: Load passes a const extension, Store a const page. A new setting needs one line
    // here to travel both ways.
    copy(e.m_strFontFamily, p.m_strFontFamily);
    copy(e.m_nFontSize, p.m_nFontSize);
    copy(e.m_clrBackground, p.m_clrBackground);
    copy(e.m_clrBorder, p.m_clrBorder);
    copy(e.m_nBorderWidth, p.m_nBorderWidth);
    copy(e.m_nBorderRadius, p.m_nBorderRadius);
    copy(e.m_clrText, p.m_clrText);
    copy(e.m_clrAccent, p.m_clrAccent);
    copy(e.m_clrAccentHover, p.m_clrAccentHover);
    copy(e.m_nHeaderFontSize, p.m_nHeaderFontSize);
    copy(e.m_nHeaderFontStyle, p.m_nHeaderFontStyle);
    copy(e.m_clrEvents, p.m_clrEvents);
    copy(e.m_clrAccentText, p.m_clrAccentText);
    copy(e.m_bShadows, p.m_bShadows);
    copy(e.m_clrDayHover, p.m_clrDayHover);
    copy(e.m_clrDayBorder, p.m_clrDayBorder);
    copy(e.m_clrDayEventText, p.m_clrDayEventText);
    copy(e.m_clrTodayBackground, p.m_clrTodayBackground);
    copy(e.m_clrTodayText, p.m_clrTodayText);
}
} // namespace

CStylePage::CStylePage() : CPropertyPage(IDD_STYLE_PAGE)
{
    (void)kStylePageTypeRegistered;
}

CStylePage::~CStylePage() = default;

void CStylePage::Load(const CMarvaneExtension& e)
{
    CopySettings(e, *this, CLoadSetting{});
}

void CStylePage::Store(CMarvaneExtension& e) const
{
    // Takes the members as they stand and reads no control, so the edits must have been exchanged
    // into them before this call.
    CopySettings(e, *this, CStoreSetting{});
}

const std::vector<int>& CStylePage::FontSizes()
{
    static const std::vector<int> sizes = []
    {
        std::vector<int> list;
        for (int size = 6; size <= 16; ++size)
            list.push_back(size);
        // After 6 to 16 the step grows to 2, up to 28; then come 32 and 36, and the last loop adds
        // 40, 48 and on to 160: 11 + 6 + 2 + 16 = 35 sizes.
        for (int size = 18; size <= 28; size += 2)
            list.push_back(size);
        list.push_back(32);
        list.push_back(36);
        for (int size = 40; size <= 160; size += 8)
            list.push_back(size);
        return list;
    }();
    return sizes;
}

void CStylePage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FONT_FAMILY, m_comboFontFamily);
    DDX_Control(pDX, IDC_BACKGROUND, m_btnBackground);
    DDX_Control(pDX, IDC_ACCENT, m_btnAccent);
    DDX_Control(pDX, IDC_BORDER_COLOR, m_btnBorder);
    DDX_Control(pDX, IDC_TEXT, m_btnText);
    DDX_Control(pDX, IDC_ACCENT_HOVER, m_btnAccentHover);
    DDX_Control(pDX, IDC_EVENTS_COLOR, m_btnEvents);
    DDX_Control(pDX, IDC_ACCENT_TEXT, m_btnAccentText);
    DDX_Control(pDX, IDC_DAY_HOVER, m_btnDayHover);
    DDX_Control(pDX, IDC_BLANK, m_btnBlank);
    DDX_Control(pDX, IDC_DAY_BORDER, m_btnDayBorder);
    DDX_Control(pDX, IDC_DAY_EVENT_TEXT, m_btnDayEventText);
    DDX_Control(pDX, IDC_TODAY_BACKGROUND, m_btnTodayBackground);
    DDX_Control(pDX, IDC_TODAY_TEXT, m_btnTodayText);

    DDX_Text(pDX, IDC_BORDER_RADIUS, m_nBorderRadius);
    DDX_Text(pDX, IDC_BORDER_WIDTH, m_nBorderWidth);
    // The setting is the index of the chosen entry, so reordering the list's entries would change
    // what a stored value means.
    DDX_CBIndex(pDX, IDC_HEADER_FONT_STYLE, m_nHeaderFontStyle);
    DDX_Check(pDX, IDC_SHADOWS, m_bShadows);
    DDX_Text(pDX, IDC_PADDING, m_nPadding);
    DDX_Text(pDX, IDC_DAYS_PADDING, m_nDaysPadding);
    DDX_ColorPicker(pDX, IDC_BORDER_COLOR, m_clrBorder);
    DDX_ColorPicker(pDX, IDC_TEXT, m_clrText);
    DDX_ColorPicker(pDX, IDC_BACKGROUND, m_clrBackground);
    DDX_ColorPicker(pDX, IDC_ACCENT_TEXT, m_clrAccentText);
    DDX_ColorPicker(pDX, IDC_EVENTS_COLOR, m_clrEvents);
    DDX_ColorPicker(pDX, IDC_ACCENT_HOVER, m_clrAccentHover);
    DDX_ColorPicker(pDX, IDC_DAY_HOVER, m_clrDayHover);
    DDX_ColorPicker(pDX, IDC_DAY_BORDER, m_clrDayBorder);
    DDX_ColorPicker(pDX, IDC_BLANK, m_clrBlank);
    DDX_ColorPicker(pDX, IDC_ACCENT, m_clrAccent);
    DDX_ColorPicker(pDX, IDC_DAY_EVENT_TEXT, m_clrDayEventText);
    DDX_ColorPicker(pDX, IDC_TODAY_TEXT, m_clrTodayText);
    DDX_ColorPicker(pDX, IDC_TODAY_BACKGROUND, m_clrTodayBackground);
}

BOOL CStylePage::OnInitDialog()
{
    // Comes first because, as in MFC, the base call runs DoDataExchange, which binds the
    // m_comboFontFamily used just below.
    CPropertyPage::OnInitDialog();

    // The stored family stays as it is unless the user picks another entry.
    if (ComboSelectString(&m_comboFontFamily, -1, m_strFontFamily) == CB_ERR)
        ComboSelectString(&m_comboFontFamily, -1, u"Arial");

    auto* fontSize = GetDlgItemAs<QComboBox>(IDC_FONT_SIZE);
    auto* headerFontSize = GetDlgItemAs<QComboBox>(IDC_HEADER_FONT_SIZE);
    for (const int size : FontSizes())
    {
        ComboAddString(fontSize, IntToString(size));
        ComboAddString(headerFontSize, IntToString(size));
    }
    SelectSize(fontSize, m_nFontSize);
    SelectSize(headerFontSize, m_nHeaderFontSize);

    // Only the arrows are limited; a typed value is taken as it is.
    SetSpinRange(*this, IDC_BORDER_WIDTH_SPIN, 0, 99);
    SetSpinRange(*this, IDC_BORDER_RADIUS_SPIN, 0, 99);
    SetSpinRange(*this, IDC_PADDING_SPIN, 0, 100);
    SetSpinRange(*this, IDC_DAYS_PADDING_SPIN, 0, 100);

    // Connected after the lists are filled and selected, so that setup cannot reach the handlers:
    // for a family that is not listed the box can show Arial while m_strFontFamily keeps the
    // stored name.
    OnSelChange(IDC_FONT_FAMILY, [this] { OnFontFamilyChanged(); });
    OnSelChange(IDC_FONT_SIZE, [this] { OnFontSizeChanged(); });
    OnSelChange(IDC_HEADER_FONT_SIZE, [this] { OnHeaderFontSizeChanged(); });
    return TRUE;
}

void CStylePage::OnFontFamilyChanged()
{
    if (m_comboFontFamily.currentIndex() >= 0)
        m_strFontFamily = ComboItemText(&m_comboFontFamily, m_comboFontFamily.currentIndex());
}

void CStylePage::OnFontSizeChanged()
{
    const auto* combo = GetDlgItemAs<QComboBox>(IDC_FONT_SIZE);
    // With nothing selected the index is -1, and the previous size is kept.
    if (combo->currentIndex() >= 0)
        m_nFontSize = StringToInt(ComboItemText(combo, combo->currentIndex()));
}

void CStylePage::OnHeaderFontSizeChanged()
{
    const auto* combo = GetDlgItemAs<QComboBox>(IDC_HEADER_FONT_SIZE);
    if (combo->currentIndex() >= 0)
        m_nHeaderFontSize = StringToInt(ComboItemText(combo, combo->currentIndex()));
}

BOOL CStylePage::OnNotify(NMHDR* pNMHDR, LRESULT* pResult)
{
    // The base class still gets the help notification and supplies the result.
    if (pNMHDR->code == PSN_HELP)
        ShowManual();
    return CPropertyPage::OnNotify(pNMHDR, pResult);
}
