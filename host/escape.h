// Texts on one line: how `show` writes a text member and how `set` reads one back.
#pragma once

#include "platform/base/cstring.h"

#include <string>
#include <string_view>

/// A text on one line: a backslash as \\, control characters as \xHH; UnescapeText reads it back.
[[nodiscard]] std::string EscapeText(const CString& text);
/// EscapeText of `text`, appended to `out`: a long listing written in one pass over its texts.
void AppendEscaped(std::string& out, const CString& text);
/// The text of an escaped value: \\ and \xHH are read, any other backslash is kept as it is.
[[nodiscard]] std::string UnescapeText(std::string_view value);
