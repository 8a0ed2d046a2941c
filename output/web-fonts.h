// How the calendar's font family reaches a visitor's browser: a family every browser has, one a
// font service serves (when the designer chose that), one the published site carries itself,
// or a generic family in its place. No remote font is asked for unless the designer chose it,
// since every such request tells a third party each visitor's address.
#pragma once

#include "platform/base/cstring.h"
#include "platform/base/installed-fonts.h"

#include <string_view>
#include <vector>

class CMarvaneExtension;

/// The way the page gets the calendar's family.
struct CPageFont
{
    enum class Source
    {
        WebSafe, // every browser has it: nothing to do
        Linked,  // the host links it from the font service the designer chose
        Served,  // the site carries the faces below
        Generic, // the generic family below stands in for it
    };
    Source source = Source::WebSafe;
    /// Served: the faces the site carries, the regular one first.
    std::vector<CServableFace> faces;
    /// Generic: "serif", "sans-serif" or "monospace", by the family's kind.
    std::u16string_view generic;
    /// Generic: why the site does not carry the family.
    FontAvailability availability = FontAvailability::NotInstalled;
};

/// Whether every browser has the family without a web font: an empty family, the families every
/// desktop has (Arial, Georgia, Verdana, ...) and the generic families of CSS; case does not count.
[[nodiscard]] bool IsWebSafeFamily(const CString& family);

/// How the page gets the calendar's family: WebSafe (IsWebSafeFamily); Linked when the further
/// setting fontlink is "google"; Served when this machine has the family in font files whose
/// licence lets a site serve them (FindInstalledFamily); Generic otherwise.
[[nodiscard]] CPageFont PageFont(const CMarvaneExtension& e);

/// The file name under which the site carries a served face: the family's ASCII letters and
/// digits in lower case, each other run of characters one "-", then the weight, "-italic" for an
/// italic face and the file's extension: "dejavu-sans-700-italic.ttf". A family with no such
/// letter is named "font".
[[nodiscard]] CString ServedFaceName(const CString& family, const CServableFace& face);

/// The head line of a served family: one style element on one line with an @font-face rule per
/// face, each face's file in the publish sub-folder the host configured for its type. Empty
/// unless the family is Served.
[[nodiscard]] CString FontFaceStyle(CMarvaneExtension& e, const CPageFont& font);

/// Publishing the family: writes the served faces into `publishFolder`, each in the sub-folder
/// the host configured for its type, like the widget's files (a file that cannot be written does
/// not stop the page); for a generic stand-in, tells the designer in a message box which family
/// the visitors see and why. Returns 1.
int CopyFontFiles(CMarvaneExtension& e, const CString& publishFolder);
