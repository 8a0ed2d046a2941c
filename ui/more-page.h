// CMorePage: the third page of the calendar's properties: its further settings
// (core/further-settings.h), a subscription, the view it starts with, the upcoming list's length
// and the font service. Creatable by class name: QMetaType::fromName("CMorePage*").
#pragma once

#include "platform/gui/property-sheet.h"

class CMarvaneExtension;

constexpr unsigned IDD_MORE_PAGE = 32745;

constexpr int IDC_SUBSCRIBE = 5201;
constexpr int IDC_CALENDAR_NAME = 5202;
constexpr int IDC_START_VIEW = 5203;
constexpr int IDC_UPCOMING = 5204;
constexpr int IDC_UPCOMING_SPIN = 5205;
constexpr int IDC_FONT_LINK = 5206;

class CMorePage : public CPropertyPage
{
    Q_OBJECT

public:
    Q_INVOKABLE CMorePage();
    ~CMorePage() override;

    /// Takes the further settings from `e`, each the value it has in effect.
    void Load(const CMarvaneExtension& e);
    /// Writes back into `e` each setting the page holds another value of, so that a page left as
    /// it opened changes nothing, not even a stored value that is none of its setting's.
    void Store(CMarvaneExtension& e) const;

    BOOL OnNotify(NMHDR* pNMHDR, LRESULT* pResult) override;

    BOOL m_bSubscribe = FALSE;
    CString m_strCalendarName;
    int m_nStartView = 0; // the index of start's value: month, upcoming, auto
    int m_nUpcoming = 10;
    BOOL m_bFontLink = FALSE;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};
