// Entry points of the module for the host harness only, beside the five functions of the
// host boundary: the page chooser on its own, which a designer reaches through the event
// dialog, and the General page's table discovery. Built into the module itself, so they are
// always there.
#include "core/extension.h"
#include "platform/base/message-box.h"
#include "ui/select-page-dialog.h"
#include "ui/tables.h"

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

/// The tables the "Table:" list offers for the database `fileName`, appended to `names`, and
/// in `selected` the index of the one it selects for the stored name `table` (−1 for none).
/// 0 when the file was read; 1 when `fileName` names no existing file; 2 when the driver
/// cannot read it as a database, with its text in `error`.
extern "C" KALO_EXPORT int KaloListTables(const char16_t* fileName, const char16_t* table,
                                          CStringArray* names, int* selected, CString* error)
{
    if (!names || !selected || !error)
        return 2;
    try
    {
        if (!ListAccessTables(fileName, *names))
            return 1;
    }
    catch (const CDBException& e)
    {
        *error = e.m_strError;
        return 2;
    }
    *selected = TableToSelect(*names, table);
    return 0;
}
