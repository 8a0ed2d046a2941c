// How the calendar's family reaches the page, over the machine's fonts and the test fonts
// (tests/support/make-test-fonts.py) that FONTCONFIG_FILE adds to them.
#include "core/extension.h"
#include "output/markup.h"
#include "output/stylesheet.h"
#include "output/web-fonts.h"
#include "platform/base/file-system.h"
#include "platform/base/message-box.h"

#include "tests/support/string-arrays.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
std::unique_ptr<CMarvaneExtension> Calendar(const char16_t* family, const char16_t* further = u"")
{
    auto e = std::make_unique<CMarvaneExtension>();
    e->SetDefaults();
    e->m_strFontFamily = family;
    e->m_strReserved = further;
    return e;
}

std::string FamilyLine(const CMarvaneExtension& e)
{
    const std::string css = CalendarStylesheet(e).ToUtf8();
    const size_t start = css.find("   font-family: ");
    return css.substr(start, css.find("\r\n", start) - start);
}

std::vector<CString> g_messages;
int KeepMessage(const CString& text, const CString&, UINT)
{
    g_messages.push_back(text);
    return IDOK;
}
} // namespace

TEST(PageFont, FromTheFamilyTheFurtherSettingAndTheMachinesFonts)
{
    using Source = CPageFont::Source;
    const struct
    {
        const char16_t* family;
        const char16_t* further;
        Source source;
        const char16_t* generic;
        FontAvailability availability;
        size_t faces;
        const char* what;
    } cases[] = {
        {u"Arial", u"", Source::WebSafe, u"", FontAvailability::NotInstalled, 0, "every browser has it"},
        {u"TIMES NEW ROMAN", u"", Source::WebSafe, u"", FontAvailability::NotInstalled, 0, "in any case"},
        {u"sans-serif", u"", Source::WebSafe, u"", FontAvailability::NotInstalled, 0, "a generic family"},
        {u"", u"", Source::WebSafe, u"", FontAvailability::NotInstalled, 0, "no family"},
        {u"Arial", u"fontlink=google", Source::WebSafe, u"", FontAvailability::NotInstalled, 0,
         "nothing to link"},
        {u"DejaVu Sans", u"", Source::Served, u"", FontAvailability::NotInstalled, 4, "the site carries it"},
        {u"Kalo Test Faces", u"", Source::Served, u"", FontAvailability::NotInstalled, 2,
         "the faces whose licence allows it"},
        {u"DejaVu Sans", u"start=upcoming&fontlink=google", Source::Linked, u"",
         FontAvailability::NotInstalled, 0, "the designer chose the font service"},
        {u"DejaVu Sans", u"fontlink=other", Source::Served, u"", FontAvailability::NotInstalled, 4,
         "a service this module does not know"},
        {u"Open Sans", u"fontlink=google", Source::Linked, u"", FontAvailability::NotInstalled, 0,
         "linked though this machine lacks it"},
        {u"Open Sans", u"", Source::Generic, u"sans-serif", FontAvailability::NotInstalled, 0,
         "not on this machine"},
        {u"Kalo Test Restricted", u"", Source::Generic, u"serif", FontAvailability::LicenceRefuses, 0,
         "its licence forbids it; a serif by its own table"},
        {u"Kalo Test Collection", u"", Source::Generic, u"sans-serif", FontAvailability::NoWebFile, 0,
         "in a collection"},
    };
    for (const auto& c : cases)
    {
        const CPageFont font = PageFont(*Calendar(c.family, c.further));
        EXPECT_EQ(font.source, c.source) << c.what;
        EXPECT_EQ(CString(font.generic), c.generic) << c.what;
        if (c.source == Source::Generic)
        {
            EXPECT_EQ(font.availability, c.availability) << c.what;
        }
        EXPECT_EQ(font.faces.size(), c.faces) << c.what;
    }
}

TEST(PageFont, EachPageTextFollowsTheWay)
{
    const struct
    {
        const char16_t* family;
        const char16_t* further;
        bool listed;      // IncludeFonts hands the family to the host, which may link it
        bool fontFaces;   // the head carries @font-face rules
        const char* line; // the stylesheet's font-family
    } cases[] = {
        {u"Arial", u"", true, false, "   font-family: 'Arial';"},
        {u"DejaVu Sans", u"", false, true, "   font-family: 'DejaVu Sans';"},
        {u"DejaVu Sans", u"fontlink=google", true, false, "   font-family: 'DejaVu Sans';"},
        {u"Open Sans", u"", false, false, "   font-family: 'Open Sans', sans-serif;"},
        {u"Kalo Test Restricted", u"", false, false, "   font-family: 'Kalo Test Restricted', serif;"},
    };
    for (const auto& c : cases)
    {
        const std::unique_ptr<CMarvaneExtension> calendar = Calendar(c.family, c.further);
        CMarvaneExtension& e = *calendar;
        CStringArray list;
        AddPageFonts(e, list);
        EXPECT_EQ(list, c.listed ? Array({c.family}) : Array({})) << c.line;
        EXPECT_EQ(HeaderHtml(e).Find(u"@font-face") >= 0, c.fontFaces) << c.line;
        EXPECT_EQ(FamilyLine(e), c.line);
    }
}

TEST(ServedFaceName, AsciiLettersAndDigitsOfTheFamily)
{
    const struct
    {
        const char16_t* family;
        CServableFace face;
        const char16_t* name;
    } cases[] = {
        {u"DejaVu Sans", {"/f/DejaVuSans.ttf", 400, false, false}, u"dejavu-sans-400.ttf"},
        {u"DejaVu Sans", {"/f/DejaVuSans-BoldOblique.TTF", 700, true, false}, u"dejavu-sans-700-italic.ttf"},
        {u"  Noto Sans 3D! ", {"/f/a.otf", 400, true, true}, u"noto-sans-3d-400-italic.otf"},
        {u"Caf\u00E9 Bl\u00FC", {"/f/a.ttf", 700, false, false}, u"caf-bl-700.ttf"},
        {u"\u5B8B\u4F53", {"/f/a.ttf", 400, false, false}, u"font-400.ttf"},
        {u"x'/../y", {"/f/a.ttf", 400, false, false}, u"x-y-400.ttf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ServedFaceName(c.family, c.face), c.name);
}

TEST(FontFaceStyle, OneRulePerFaceInTheFolderOfItsType)
{
    const std::unique_ptr<CMarvaneExtension> calendar = Calendar(u"Kalo Test Faces");
    CMarvaneExtension& e = *calendar;
    HandOver(e, {u"TTF|Fonts", u"otf|fonts/cff"});
    EXPECT_EQ(
        FontFaceStyle(e, PageFont(e)),
        u"<style type=\"text/css\">"
        u"@font-face { font-family: 'Kalo Test Faces'; src: url('fonts/kalo-test-faces-400.ttf') "
        u"format('truetype'); font-weight: 400; font-style: normal; }"
        u"@font-face { font-family: 'Kalo Test Faces'; src: url('fonts/cff/kalo-test-faces-400-italic.otf') "
        u"format('opentype'); font-weight: 400; font-style: italic; }"
        u"</style>\r\n");
    for (const char16_t* family : {u"Arial", u"Open Sans"})
        EXPECT_EQ(FontFaceStyle(e, PageFont(*Calendar(family))), u"") << CString(family).ToUtf8();
}

TEST(CopyFontFiles, WritesTheServedFacesOrSaysWhatStandsInForTheFamily)
{
    std::string pattern = (fs::temp_directory_path() / "kalo-fonts-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path root = pattern;
    const CString folder = CString::FromUtf8(root.string() + "/");
    SetMessageBoxHandler(&KeepMessage);

    const std::unique_ptr<CMarvaneExtension> served = Calendar(u"DejaVu Sans");
    HandOver(*served, {u"ttf|fonts"});
    EXPECT_EQ(CopyFontFiles(*served, folder), 1);
    for (const auto& [name, source] : {std::pair{"dejavu-sans-400.ttf", "DejaVuSans.ttf"},
                                       {"dejavu-sans-400-italic.ttf", "DejaVuSans-Oblique.ttf"},
                                       {"dejavu-sans-700.ttf", "DejaVuSans-Bold.ttf"},
                                       {"dejavu-sans-700-italic.ttf", "DejaVuSans-BoldOblique.ttf"}})
    {
        std::string copied;
        std::string original;
        ASSERT_TRUE(ReadWholeFile((root / "fonts" / name).string(), copied)) << name;
        ASSERT_TRUE(ReadWholeFile(std::string("/usr/share/fonts/truetype/dejavu/") + source, original));
        EXPECT_EQ(copied, original) << name;
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(root / "fonts"), fs::directory_iterator()), 4);

    for (const char16_t* family : {u"Arial", u"Open Sans", u"Kalo Test Restricted", u"Kalo Test Collection"})
    {
        EXPECT_EQ(CopyFontFiles(*Calendar(family), folder), 1);
    }
    EXPECT_EQ(g_messages,
              (std::vector<CString>{
                  u"The page does not carry the font family 'Open Sans': it is not on this computer. "
                  u"Visitors who do not have it see sans-serif. To load it from Google Fonts "
                  u"instead, set the further setting fontlink=google.",
                  u"The page does not carry the font family 'Kalo Test Restricted': its licence does "
                  u"not allow a web site to serve it. Visitors who do not have it see serif. To load "
                  u"it from Google Fonts instead, set the further setting fontlink=google.",
                  u"The page does not carry the font family 'Kalo Test Collection': its file is not "
                  u"one a browser reads (a single TrueType or OpenType font). Visitors who do not "
                  u"have it see sans-serif. To load it from Google Fonts instead, set the further "
                  u"setting fontlink=google.",
              }));
    EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 1)
        << "only the fonts folder";
    SetMessageBoxHandler(nullptr);
    fs::remove_all(root);
}
