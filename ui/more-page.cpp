#include "ui/more-page.h"

#include "core/extension.h"
#include "core/further-settings.h"
#include "core/number-text.h"
#include "platform/base/message-box.h"
#include "platform/gui/data-exchange.h"
#include "platform/gui/spin-button.h"
#include "ui/manual.h"

#include <QMetaType>

namespace
{
const int kMorePageTypeRegistered = qRegisterMetaType<CMorePage*>("CMorePage*");

// The values of start, in the order of the page's list.
constexpr std::u16string_view kStartViews[] = {u"month", u"upcoming", u"auto"};

constexpr int kFewestUpcoming = 1;
constexpr int kMostUpcoming = 100;
constexpr const char16_t* kUpcomingMessage = u"Please enter a number of events from 1 to 100.";

const CString kOn(u"1");
const CString kOff(u"0");

// The settings' texts as the page holds them.
struct CFurtherValues
{
    CString subscribe;
    CString calendarName;
    CString start;
    CString upcoming;
    CString fontLink;
};

CFurtherValues PageValues(const CMorePage& page)
{
    const size_t start =
        page.m_nStartView >= 0 && page.m_nStartView < 3 ? static_cast<size_t>(page.m_nStartView) : 0;
    return {page.m_bSubscribe ? kOn : kOff, page.m_strCalendarName, CString(kStartViews[start]),
            IntToString(page.m_nUpcoming), page.m_bFontLink ? CString(u"google") : CString()};
}
} // namespace

CMorePage::CMorePage() : CPropertyPage(IDD_MORE_PAGE)
{
    (void)kMorePageTypeRegistered;
}

CMorePage::~CMorePage() = default;

void CMorePage::Load(const CMarvaneExtension& e)
{
    const CString& settings = e.m_strReserved;
    m_bSubscribe = FurtherSettingValue(settings, further::kSubscribe) == kOn;
    m_strCalendarName = FurtherSettingValue(settings, further::kCalendarName);
    const CString start = FurtherSettingValue(settings, further::kStart);
    for (size_t i = 0; i < std::size(kStartViews); ++i)
        if (start.view() == kStartViews[i])
            m_nStartView = static_cast<int>(i);
    m_nUpcoming = FurtherSettingNumber(settings, further::kUpcoming);
    m_bFontLink = FurtherSettingValue(settings, further::kFontLink) == CString(u"google");
}

void CMorePage::Store(CMarvaneExtension& e) const
{
    const CFurtherValues values = PageValues(*this);
    const std::pair<std::u16string_view, const CString*> settings[] = {
        {further::kSubscribe, &values.subscribe}, {further::kCalendarName, &values.calendarName},
        {further::kStart, &values.start},         {further::kUpcoming, &values.upcoming},
        {further::kFontLink, &values.fontLink},
    };
    for (const auto& [key, value] : settings)
        if (*value != FurtherSettingValue(e.m_strReserved, key))
            e.m_strReserved = WithFurtherSetting(e.m_strReserved, *FindFurtherSetting(key), *value);
}

void CMorePage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_SUBSCRIBE, m_bSubscribe);
    DDX_Text(pDX, IDC_CALENDAR_NAME, m_strCalendarName);
    DDX_CBIndex(pDX, IDC_START_VIEW, m_nStartView);
    DDX_Text(pDX, IDC_UPCOMING, m_nUpcoming);
    if (pDX->m_bSaveAndValidate && (m_nUpcoming < kFewestUpcoming || m_nUpcoming > kMostUpcoming))
    {
        AfxMessageBox(kUpcomingMessage, MB_OK | MB_ICONEXCLAMATION);
        pDX->Fail();
    }
    DDX_Check(pDX, IDC_FONT_LINK, m_bFontLink);
}

BOOL CMorePage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_UPCOMING_SPIN)))
        spin->SetRange32(kFewestUpcoming, kMostUpcoming);
    return TRUE;
}

BOOL CMorePage::OnNotify(NMHDR* pNMHDR, LRESULT* pResult)
{
    if (pNMHDR->code == PSN_HELP)
        ShowManual();
    return CPropertyPage::OnNotify(pNMHDR, pResult);
}
