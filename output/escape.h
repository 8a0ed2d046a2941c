// Escaping of setting values and event data, one small function per output language.
#pragma once

#include "platform/base/cstring.h"

/// Appends `value` as the inside of a JavaScript string literal (quoted with ' or "), so it
/// stays one string and cannot end the script element: backslash, both quotes, line breaks,
/// U+2028/U+2029 and the "<" of "</", "<!--" and "<?" (which would open PHP code on a page
/// served through PHP) are escaped, and so is the "$" that starts "$ID$", which the host would
/// replace with the element's identifier; other characters are unchanged.
void AppendJsString(CString& out, std::u16string_view value);
inline void AppendJsString(CString& out, const CString& value)
{
    AppendJsString(out, value.view());
}

/// Whether `text` holds none of the characters AppendJsString looks at, so that it appends the
/// text, and every part of it, unchanged.
[[nodiscard]] bool IsPlainJsText(std::u16string_view text);

/// AppendJsString, or `value` as it is when `plain` says it is part of a text that IsPlainJsText
/// found plain: the fields of a line looked at once rather than each.
inline void AppendJsString(CString& out, std::u16string_view value, bool plain)
{
    if (plain)
        out.Append(value);
    else
        AppendJsString(out, value);
}

/// Appends `value` as the inside of a CSS string in single quotes: quotes, backslash, line
/// breaks and "<" become CSS escapes, so no value can end the string or a style element; so
/// does the "$" that starts "$ID$", the host's marker.
void AppendCssString(CString& out, const CString& value);

/// Appends `value` as the inside of a PHP single-quoted string: backslash and quote are
/// escaped, so the literal holds exactly `value`. Where "$ID$" (the host's marker) occurs, the
/// literal is ended after its "$" and a new one concatenated, so that the host finds no marker:
/// the value is then a PHP expression, not one literal.
void AppendPhpString(CString& out, const CString& value);

/// Appends `value` as the inside of a PHP double-quoted string: backslash, quote and dollar
/// sign are escaped, so nothing is interpolated and the literal holds exactly `value` (and no
/// "$ID$" for the host to replace).
void AppendPhpDoubleQuotedString(CString& out, const CString& value);

/// Appends `value` as the inside of a MySQL identifier in grave accents (a grave accent doubled).
void AppendSqlIdentifier(CString& out, const CString& value);
