#include "ui/properties.h"

#include "core/extension.h"
#include "platform/base/message-box.h"
#include "ui/general-page.h"
#include "ui/more-page.h"
#include "ui/style-page.h"

#include <QApplication>

void ShowProperties(CMarvaneExtension& e, HWND parent)
{
    // Dialogs need the host's widget application; without one there is nothing to show them on.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    CGeneralPage general;
    CStylePage style;
    CMorePage more;
    CPropertySheet sheet(u"KaloCalendar", parent, 0);
    sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW | PSH_HASHELP;
    general.m_psp.dwFlags |= PSP_HASHELP;
    style.m_psp.dwFlags |= PSP_HASHELP;
    more.m_psp.dwFlags |= PSP_HASHELP;
    sheet.AddPage(&general);
    sheet.AddPage(&style);
    sheet.AddPage(&more);
    general.Load(e);
    style.Load(e);
    more.Load(e);
    general.m_pSiteStructure = &e.m_siteStructure;
    if (sheet.DoModal() != IDOK)
        return;
    general.Store(e);
    style.Store(e);
    more.Store(e);
    e.StoreBreakpointData();
}
