// What a font file says about itself in its OS/2 table: whether its licence lets a web site
// serve it, and what kind of family it is.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

/// The generic family a font can stand in for.
enum class FontKind
{
    Unknown,
    Serif,
    SansSerif,
    Monospace,
};

/// The facts of one font file that publishing it on a web site depends on.
struct CFontFileFacts
{
    std::uint16_t fsType = 0; // the embedding licence bits of the OS/2 table
    FontKind kind = FontKind::Unknown;
    bool postScriptOutlines = false; // an OpenType font with CFF outlines ('OTTO'), else TrueType
};

/// Reads the facts of a single-font OpenType or TrueType file (sfnt version 0x00010000, 'true'
/// or 'OTTO'); nothing for anything else: a collection, a WOFF file, bytes cut short, a table
/// directory or an OS/2 table that does not lie inside the bytes. The kind comes from the OS/2
/// table's IBM family class, else from its PANOSE numbers (a monospaced Latin text face is
/// monospace whatever its class); Unknown when neither says.
[[nodiscard]] std::optional<CFontFileFacts> ReadFontFileFacts(std::string_view bytes);

/// Whether a font of these embedding bits may be served by a web site, where every visitor's
/// browser loads it: installable (no bit of 0x000F set) or editable embedding (0x0008, which
/// wins over the stricter bits an old font may carry beside it), and not restricted to
/// embedding bitmaps alone (0x0200). Restricted (0x0002) and preview-and-print (0x0004)
/// embedding refuse it.
[[nodiscard]] bool AllowsWebEmbedding(std::uint16_t fsType);
