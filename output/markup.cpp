#include "output/markup.h"

#include "core/extension.h"
#include "output/events-section.h"
#include "output/ics-source.h"
#include "output/publish.h"
#include "output/web-fonts.h"

namespace
{
constexpr const char16_t* kJQuery = u"jquery-1.12.4.min.js";

void AddIfAbsent(CStringArray& list, const CString& name)
{
    for (const CString& entry : list)
        if (entry == name)
            return;
    list.Add(name);
}

// A page reference to one of the widget's files, in the sub-folder of its type when there is one.
void AppendReference(CString& out, const CString& folder, std::u16string_view fileName)
{
    if (!folder.IsEmpty())
    {
        out += folder;
        out += u'/';
    }
    out += fileName;
}
} // namespace

CString CalendarHtml()
{
    return u"<div id=\"$ID$\"></div>";
}

CString HeaderHtml(CMarvaneExtension& e)
{
    const CString cssFolder = e.GetPublishSubFolder(u"x.css");
    const CString scriptFolder = e.GetPublishSubFolder(u"x.js");
    CString html;
    html.Preallocate(240 + cssFolder.GetLength() + 2 * scriptFolder.GetLength());
    html += u"<link href=\"";
    AppendReference(html, cssFolder, u"kalo-calendar.min.css");
    html += u"\" rel=\"stylesheet\" type=\"text/css\">\r\n";
    html += u"<script type=\"text/javascript\" src=\"";
    AppendReference(html, scriptFolder, u"kalo-calendar.min.js");
    html += u"\"></script>\r\n";
    e.m_pageEventsRepeat = PageEventsRepeat(e);
    if (*e.m_pageEventsRepeat || IsIcsSource(e))
    {
        html += u"<script type=\"text/javascript\" src=\"";
        AppendReference(html, scriptFolder, kRecurrenceScript);
        html += u"\"></script>\r\n";
    }
    if (UsesViewsScript(e))
    {
        html += u"<script type=\"text/javascript\" src=\"";
        AppendReference(html, scriptFolder, kViewsScript);
        html += u"\"></script>\r\n";
    }
    html += FontFaceStyle(e, PageFont(e));
    return html;
}

void AddPageScripts(CStringArray& list)
{
    AddIfAbsent(list, kJQuery);
}

void AddPageFonts(const CMarvaneExtension& e, CStringArray& list)
{
    // The host links a listed family from a font service; one the site serves, or one a generic
    // family stands in for, is not listed.
    const CPageFont::Source source = PageFont(e).source;
    if (source == CPageFont::Source::WebSafe || source == CPageFont::Source::Linked)
        AddIfAbsent(list, e.m_strFontFamily);
}
