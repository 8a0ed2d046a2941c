// The font families of this machine (fontconfig), as a web site could carry them.
#pragma once

#include "platform/base/cstring.h"
#include "platform/base/font-tables.h"

#include <string>
#include <vector>

/// One face of a family in a file that a web site may serve.
struct CServableFace
{
    std::string file;    // the font file on this machine
    int weight = 400;    // 400 (regular) or 700 (bold), as a stylesheet asks for it
    bool italic = false; // italic or oblique
    bool postScriptOutlines = false;
};

/// Whether a site may carry a family of this machine.
enum class FontAvailability
{
    Servable,       // its regular face can be served
    NotInstalled,   // the machine has no upright face of normal width of the family
    LicenceRefuses, // the regular face's licence does not allow a web site to serve it
    NoWebFile,      // the regular face is not in a single-font TrueType or OpenType file
};

/// A family as this machine has it.
struct CInstalledFamily
{
    FontAvailability availability = FontAvailability::NotInstalled;
    /// When Servable: the regular face first, then the italic, bold and bold italic faces the
    /// machine has, each in a single-font TrueType or OpenType file whose licence allows a web
    /// site to serve it (AllowsWebEmbedding). Otherwise empty.
    std::vector<CServableFace> faces;
    /// The kind of family: from the regular face's OS/2 table, else from the desktop's font
    /// configuration (which knows the common families by name), else sans-serif, the
    /// configuration's own default. Never Unknown.
    FontKind kind = FontKind::SansSerif;
};

/// Looks `family` up among the machine's fonts, by its exact name (fontconfig's comparison:
/// case and blanks do not count); no similar family stands in for it.
[[nodiscard]] CInstalledFamily FindInstalledFamily(const CString& family);
