// CStylePage: the second page of the calendar's properties: fonts, colours, border, radius
// and shadows. Creatable by class name: QMetaType::fromName("CStylePage*").
#pragma once

#include "controls/color-picker.h"
#include "controls/font-combo.h"
#include "platform/gui/property-sheet.h"

class CMarvaneExtension;
class CSpinButtonCtrl;

constexpr unsigned IDD_STYLE_PAGE = 32743;

constexpr int IDC_FONT_FAMILY = 5043;
constexpr int IDC_FONT_SIZE = 282;
constexpr int IDC_HEADER_FONT_SIZE = 284;
constexpr int IDC_HEADER_FONT_STYLE = 278;
constexpr int IDC_SHADOWS = 5094;
constexpr int IDC_BORDER_WIDTH = 5076;
constexpr int IDC_BORDER_WIDTH_SPIN = 5077;
constexpr int IDC_BORDER_RADIUS = 168;
constexpr int IDC_BORDER_RADIUS_SPIN = 1462;
constexpr int IDC_PADDING = 172;
constexpr int IDC_PADDING_SPIN = 1466;
constexpr int IDC_DAYS_PADDING = 173;
constexpr int IDC_DAYS_PADDING_SPIN = 1467;
constexpr int IDC_BACKGROUND = 5083;
constexpr int IDC_ACCENT = 5088;
constexpr int IDC_BORDER_COLOR = 304;
constexpr int IDC_TEXT = 147;
constexpr int IDC_ACCENT_HOVER = 5090;
constexpr int IDC_EVENTS_COLOR = 5092;
constexpr int IDC_ACCENT_TEXT = 5093;
constexpr int IDC_DAY_HOVER = 5085;
constexpr int IDC_BLANK = 5086;
constexpr int IDC_DAY_BORDER = 5087;
constexpr int IDC_DAY_EVENT_TEXT = 5089;
constexpr int IDC_TODAY_BACKGROUND = 5095;
constexpr int IDC_TODAY_TEXT = 5096;

class CStylePage : public CPropertyPage
{
    Q_OBJECT

public:
    Q_INVOKABLE CStylePage();
    ~CStylePage() override;

    /// Takes the settings the page edits from `e`, before the sheet opens.
    void Load(const CMarvaneExtension& e);
    /// Gives them back to `e`, after the sheet's OK; the page's own members stay its own.
    void Store(CMarvaneExtension& e) const;

    /// The 35 sizes both size lists offer, in their order.
    [[nodiscard]] static const std::vector<int>& FontSizes();

    BOOL OnNotify(NMHDR* pNMHDR, LRESULT* pResult) override;

    CString m_strFontFamily;
    int m_nFontSize = 0;
    int m_nHeaderFontSize = 0;
    int m_nHeaderFontStyle = -1;
    BOOL m_bShadows = FALSE;
    int m_nBorderWidth = 0;
    int m_nBorderRadius = 0;
    COLORREF m_clrBackground = 0;
    COLORREF m_clrAccent = 0;
    COLORREF m_clrBorder = 0;
    COLORREF m_clrText = 0;
    COLORREF m_clrAccentHover = 0;
    COLORREF m_clrEvents = 0;
    COLORREF m_clrAccentText = 0;
    COLORREF m_clrDayHover = 0;
    COLORREF m_clrDayBorder = 0;
    COLORREF m_clrDayEventText = 0;
    COLORREF m_clrTodayBackground = 0;
    COLORREF m_clrTodayText = 0;
    // The page's own, not settings: dropped when the sheet closes.
    COLORREF m_clrBlank = 0xFFFFFF;
    int m_nPadding = 0;
    int m_nDaysPadding = 0;

    CFontComboBox m_comboFontFamily;
    CColorPicker m_btnBackground;
    CColorPicker m_btnAccent;
    CColorPicker m_btnBorder;
    CColorPicker m_btnText;
    CColorPicker m_btnAccentHover;
    CColorPicker m_btnEvents;
    CColorPicker m_btnAccentText;
    CColorPicker m_btnDayHover;
    CColorPicker m_btnBlank;
    CColorPicker m_btnDayBorder;
    CColorPicker m_btnDayEventText;
    CColorPicker m_btnTodayBackground;
    CColorPicker m_btnTodayText;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnFontFamilyChanged();
    void OnFontSizeChanged();
    void OnHeaderFontSizeChanged();
};
