#include "module/calendar.h"

#include "output/ics-source.h"
#include "output/markup.h"
#include "output/publish.h"
#include "output/script.h"
#include "output/stylesheet.h"
#include "output/web-fonts.h"
#include "resources/resource-table.h"
#include "ui/properties.h"

void CKaloCalendar::Properties(HWND parent)
{
    ShowProperties(*this, parent);
}

CString CKaloCalendar::GetHtml(const char16_t*)
{
    return CalendarHtml();
}

CString CKaloCalendar::GetHeaderHtml()
{
    return HeaderHtml(*this);
}

int CKaloCalendar::CopyFiles(const char16_t* publishFolder, const char16_t*)
{
    (void)CopyFontFiles(*this, publishFolder);
    // As for the widget's files, one that cannot be written does not stop the host.
    (void)CopyIcsSource(*this, publishFolder, KaloResourceModule());
    return CopyWidgetFiles(*this, publishFolder, KaloResourceModule());
}

CString CKaloCalendar::GetDocumentReadyScript()
{
    return DocumentReadyScript(*this);
}

void CKaloCalendar::IncludeResource(CStringArray& list)
{
    AddPageScripts(list);
}

CString CKaloCalendar::GetCSS()
{
    return CalendarStylesheet(*this);
}

void CKaloCalendar::IncludeFonts(CStringArray& list)
{
    AddPageFonts(*this, list);
}
