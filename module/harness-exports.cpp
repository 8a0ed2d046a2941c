// An entry point of the module for the host harness only, beside the five functions of the
// host boundary: the page chooser on its own, which a designer reaches through the event
// dialog. Built into the module itself, so it is always there.
#include "core/extension.h"
#include "platform/message-box.h"
#include "ui/select-page-dialog.h"

#include <QApplication>

/// Runs the Select Page dialog over `siteStructure` with `pageName` preset; IDOK with the
/// chosen page's "name" and "url" attributes, IDCANCEL otherwise (also without a widget
/// application to show it on).
extern "C" KALO_EXPORT int KaloSelectPage(HWND parent, const char16_t* siteStructure,
                                          const char16_t* pageName, CString* name, CString* url)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()) || !name || !url)
        return IDCANCEL;
    CSiteStructure site;
    site.Parse(siteStructure ? siteStructure : u"");
    CSelectPageDialog dialog(parent);
    dialog.m_pSiteStructure = &site;
    dialog.m_strPageName = pageName;
    const int result = dialog.DoModal();
    if (result != IDOK || !dialog.m_pSelectedNode)
        return IDCANCEL;
    *name = dialog.m_pSelectedNode->GetAttribute(u"name");
    *url = dialog.m_pSelectedNode->GetAttribute(u"url");
    return IDOK;
}
