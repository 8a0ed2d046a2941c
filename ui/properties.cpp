#include "ui/properties.h"

#include "core/extension.h"
#include "platform/base/message-box.h"
#include "ui/general-page.h"
#include "ui/style-page.h"

#include <QApplication>

namespace
{
template <class T> void CopyValue(T& member, T& pageMember, bool toPage)
{
    if (toPage)
        pageMember = member;
    else
        member = pageMember;
}

// The members the General page edits, one way or the other.
void CopyGeneral(CMarvaneExtension& e, CGeneralPage& p, bool toPage)
{
    CopyValue(e.m_nDataSource, p.m_nDataSource, toPage);
    CopyValue(e.m_strFileName, p.m_strFileName, toPage);
    CopyValue(e.m_strSeparator, p.m_strSeparator, toPage);
    CopyValue(e.m_strMySQLServer, p.m_strMySQLServer, toPage);
    CopyValue(e.m_strMySQLDatabase, p.m_strMySQLDatabase, toPage);
    CopyValue(e.m_strMySQLUsername, p.m_strMySQLUsername, toPage);
    CopyValue(e.m_strMySQLPassword, p.m_strMySQLPassword, toPage);
    CopyValue(e.m_strMySQLTable, p.m_strMySQLTable, toPage);
    CopyValue(e.m_strMySQLFilter, p.m_strMySQLFilter, toPage);
    CopyValue(e.m_strURL, p.m_strURL, toPage);
    CopyValue(e.m_strTable, p.m_strTable, toPage);
    CopyValue(e.m_strLanguage, p.m_strLanguage, toPage);
    CopyValue(e.m_nWeekStart, p.m_nWeekStart, toPage);
    CopyValue(e.m_nDisplayMode, p.m_nDisplayMode, toPage);
    CopyValue(e.m_bTodayHighlight, p.m_bTodayHighlight, toPage);
    CopyValue(e.m_bEventDisplayDefault, p.m_bEventDisplayDefault, toPage);
    CopyValue(e.m_bSidebarDisplayDefault, p.m_bSidebarDisplayDefault, toPage);
    CopyValue(e.m_bEventListToggler, p.m_bEventListToggler, toPage);
    CopyValue(e.m_bSidebarToggler, p.m_bSidebarToggler, toPage);
    CopyValue(e.m_arrEvents, p.m_arrEvents, toPage);
}

// The members the Style page edits; its blank colour and paddings are its own.
void CopyStyle(CMarvaneExtension& e, CStylePage& p, bool toPage)
{
    CopyValue(e.m_strFontFamily, p.m_strFontFamily, toPage);
    CopyValue(e.m_nFontSize, p.m_nFontSize, toPage);
    CopyValue(e.m_clrBackground, p.m_clrBackground, toPage);
    CopyValue(e.m_clrBorder, p.m_clrBorder, toPage);
    CopyValue(e.m_nBorderWidth, p.m_nBorderWidth, toPage);
    CopyValue(e.m_nBorderRadius, p.m_nBorderRadius, toPage);
    CopyValue(e.m_clrText, p.m_clrText, toPage);
    CopyValue(e.m_clrAccent, p.m_clrAccent, toPage);
    CopyValue(e.m_clrAccentHover, p.m_clrAccentHover, toPage);
    CopyValue(e.m_nHeaderFontSize, p.m_nHeaderFontSize, toPage);
    CopyValue(e.m_nHeaderFontStyle, p.m_nHeaderFontStyle, toPage);
    CopyValue(e.m_clrEvents, p.m_clrEvents, toPage);
    CopyValue(e.m_clrAccentText, p.m_clrAccentText, toPage);
    CopyValue(e.m_bShadows, p.m_bShadows, toPage);
    CopyValue(e.m_clrDayHover, p.m_clrDayHover, toPage);
    CopyValue(e.m_clrDayBorder, p.m_clrDayBorder, toPage);
    CopyValue(e.m_clrDayEventText, p.m_clrDayEventText, toPage);
    CopyValue(e.m_clrTodayBackground, p.m_clrTodayBackground, toPage);
    CopyValue(e.m_clrTodayText, p.m_clrTodayText, toPage);
}
} // namespace

void ShowProperties(CMarvaneExtension& e, HWND parent)
{
    // Dialogs need the host's widget application; without one there is nothing to show them on.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    CGeneralPage general;
    CStylePage style;
    CPropertySheet sheet(u"KaloCalendar", parent, 0);
    sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW | PSH_HASHELP;
    general.m_psp.dwFlags |= PSP_HASHELP;
    style.m_psp.dwFlags |= PSP_HASHELP;
    sheet.AddPage(&general);
    sheet.AddPage(&style);
    CopyGeneral(e, general, true);
    CopyStyle(e, style, true);
    general.m_pSiteStructure = &e.m_siteStructure;
    if (sheet.DoModal() != IDOK)
        return;
    CopyGeneral(e, general, false);
    CopyStyle(e, style, false);
    e.StoreBreakpointData();
}
