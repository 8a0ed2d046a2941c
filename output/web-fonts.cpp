#include "output/web-fonts.h"

#include "core/extension.h"
#include "core/further-settings.h"
#include "output/escape.h"
#include "platform/base/file-system.h"
#include "platform/base/file.h"
#include "platform/base/message-box.h"

#include <filesystem>
#include <string>

namespace
{
// Families every browser has, and the generic families of CSS.
constexpr std::u16string_view kWebSafeFamilies[] = {
    u"Arial",  u"Arial Black",    u"Comic Sans MS", u"Courier New",     u"Georgia",      u"Helvetica",
    u"Impact", u"Lucida Console", u"Tahoma",        u"Times New Roman", u"Trebuchet MS", u"Verdana",
    u"serif",  u"sans-serif",     u"monospace",     u"cursive",         u"fantasy",      u"system-ui",
};

std::u16string_view GenericOf(FontKind kind)
{
    switch (kind)
    {
    case FontKind::Serif:
        return u"serif";
    case FontKind::Monospace:
        return u"monospace";
    case FontKind::SansSerif:
    case FontKind::Unknown:
        break;
    }
    return u"sans-serif";
}

CString FaceExtension(const CServableFace& face)
{
    std::string extension = std::filesystem::path(face.file).extension().string();
    for (char& c : extension)
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    return CString::FromUtf8(extension);
}

CString ServedFacePath(CMarvaneExtension& e, const CString& name)
{
    CString path = e.GetPublishSubFolder(name);
    if (!path.IsEmpty())
        path += u'/';
    return path + name;
}

CString GenericWarning(const CMarvaneExtension& e, const CPageFont& font)
{
    CString text = u"The page does not carry the font family '" + e.m_strFontFamily + u"': ";
    switch (font.availability)
    {
    case FontAvailability::LicenceRefuses:
        text += u"its licence does not allow a web site to serve it.";
        break;
    case FontAvailability::NoWebFile:
        text += u"its file is not one a browser reads (a single TrueType or OpenType font).";
        break;
    case FontAvailability::NotInstalled:
    case FontAvailability::Servable:
        text += u"it is not on this computer.";
        break;
    }
    return text + u" Visitors who do not have it see " + CString(font.generic) +
           u". To load it from Google Fonts instead, set the further setting fontlink=google.";
}
} // namespace

bool IsWebSafeFamily(const CString& family)
{
    if (family.IsEmpty())
        return true;
    for (const std::u16string_view safe : kWebSafeFamilies)
        if (family.CompareNoCase(safe) == 0)
            return true;
    return false;
}

CPageFont PageFont(const CMarvaneExtension& e)
{
    CPageFont font;
    if (IsWebSafeFamily(e.m_strFontFamily))
        return font;
    if (FurtherSettingValue(e.m_strReserved, further::kFontLink) == CString(u"google"))
    {
        font.source = CPageFont::Source::Linked;
        return font;
    }
    CInstalledFamily installed = FindInstalledFamily(e.m_strFontFamily);
    if (installed.availability == FontAvailability::Servable)
    {
        font.source = CPageFont::Source::Served;
        font.faces = std::move(installed.faces);
        return font;
    }
    font.source = CPageFont::Source::Generic;
    font.generic = GenericOf(installed.kind);
    font.availability = installed.availability;
    return font;
}

CString ServedFaceName(const CString& family, const CServableFace& face)
{
    CString name;
    bool gap = false;
    for (const char16_t c : family.view())
    {
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
        const bool capital = c >= u'A' && c <= u'Z';
        if (!letter && !capital)
        {
            gap = !name.IsEmpty();
            continue;
        }
        if (gap)
            name += u'-';
        gap = false;
        name += capital ? static_cast<char16_t>(c - u'A' + u'a') : c;
    }
    if (name.IsEmpty())
        name = u"font";
    name += u'-';
    name += face.weight == 700 ? u"700" : u"400";
    if (face.italic)
        name += u"-italic";
    return name + FaceExtension(face);
}

CString FontFaceStyle(CMarvaneExtension& e, const CPageFont& font)
{
    if (font.source != CPageFont::Source::Served)
        return CString();
    CString style = u"<style type=\"text/css\">";
    for (const CServableFace& face : font.faces)
    {
        style += u"@font-face { font-family: '";
        AppendCssString(style, e.m_strFontFamily);
        style += u"'; src: url('";
        AppendCssString(style, ServedFacePath(e, ServedFaceName(e.m_strFontFamily, face)));
        style += face.postScriptOutlines ? u"') format('opentype'); font-weight: "
                                         : u"') format('truetype'); font-weight: ";
        style += face.weight == 700 ? u"700" : u"400";
        style += face.italic ? u"; font-style: italic; }" : u"; font-style: normal; }";
    }
    return style + u"</style>\r\n";
}

int CopyFontFiles(CMarvaneExtension& e, const CString& publishFolder)
{
    const CPageFont font = PageFont(e);
    if (font.source == CPageFont::Source::Generic)
        (void)AfxMessageBox(GenericWarning(e, font), MB_OK | MB_ICONEXCLAMATION);
    for (const CServableFace& face : font.faces)
    {
        const CString name = ServedFaceName(e.m_strFontFamily, face);
        std::string bytes;
        // Like the widget's files, a face that cannot be copied does not stop the page.
        if (ReadWholeFile(face.file, bytes))
            (void)WriteFileAtomically(
                ToNativePath(publishFolder + e.PrepareImagesFolder(publishFolder, name) + name), bytes.data(),
                bytes.size());
    }
    return 1;
}
