#include "core/extension.h"
#include "core/fields.h"

namespace
{
constexpr const char16_t* kJQuery = u"jquery-1.12.4.min.js";

// The extension of the final path component, from its last "." on, dot included.
std::u16string_view PathExtension(std::u16string_view fileName)
{
    const size_t slash = fileName.find_last_of(u'/');
    const std::u16string_view component =
        slash == std::u16string_view::npos ? fileName : fileName.substr(slash + 1);
    const size_t dot = component.find_last_of(u'.');
    return dot == std::u16string_view::npos ? std::u16string_view() : component.substr(dot);
}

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

CString CMarvaneExtension::GetHtml(const char16_t*)
{
    return u"<div id=\"$ID$\"></div>";
}

CString CMarvaneExtension::GetHeaderHtml()
{
    const CString cssFolder = GetPublishSubFolder(u"x.css");
    const CString scriptFolder = GetPublishSubFolder(u"x.js");
    CString html;
    html.Preallocate(160 + cssFolder.GetLength() + scriptFolder.GetLength());
    html += u"<link href=\"";
    AppendReference(html, cssFolder, u"kalo-calendar.min.css");
    html += u"\" rel=\"stylesheet\" type=\"text/css\">\r\n";
    html += u"<script type=\"text/javascript\" src=\"";
    AppendReference(html, scriptFolder, u"kalo-calendar.min.js");
    html += u"\"></script>\r\n";
    return html;
}

CString CMarvaneExtension::GetPublishSubFolder(const CString& fileName)
{
    CString extension(PathExtension(fileName.view()));
    if (extension.IsEmpty())
        return CString();
    extension.MakeLower();
    extension.Remove(u'.');

    // Every entry is stored back lower-cased, and a later match replaces an earlier one.
    CString folder;
    for (INT_PTR i = 0; i < m_arrPublishFolders.GetSize(); ++i)
    {
        CString& entry = m_arrPublishFolders.ElementAt(i);
        entry.MakeLower();
        if (ExtractField(entry, 0, u'|') == extension)
            folder = ExtractField(entry, 1, u'|');
    }
    return folder;
}

void CMarvaneExtension::IncludeResource(CStringArray& list)
{
    AddIfAbsent(list, kJQuery);
}

void CMarvaneExtension::IncludeFonts(CStringArray& list)
{
    AddIfAbsent(list, m_strFontFamily);
}
