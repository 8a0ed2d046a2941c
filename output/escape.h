// Escaping of setting values and event data, one small function per output language.
#pragma once

#include "platform/cstring.h"

/// Appends `value` as the inside of a JavaScript string literal (quoted with ' or "), so it
/// stays one string and cannot end the script element: backslash, both quotes, line breaks,
/// U+2028/U+2029 and the "<" of "</", "<!--" and "<?" (which would open PHP code on a page
/// served through PHP) are escaped; other characters are unchanged.
void AppendJsString(CString& out, const CString& value);

/// Appends `value` as the inside of a CSS string in single quotes: quotes, backslash, line
/// breaks and "<" become CSS escapes, so no value can end the string or a style element.
void AppendCssString(CString& out, const CString& value);

/// Appends `value` as the inside of a PHP single-quoted string: backslash and quote are
/// escaped, so the literal holds exactly `value`.
void AppendPhpString(CString& out, const CString& value);

/// Appends `value` as the inside of a PHP double-quoted string: backslash, quote and dollar
/// sign are escaped, so nothing is interpolated and the literal holds exactly `value`.
void AppendPhpDoubleQuotedString(CString& out, const CString& value);

/// Appends `value` as the inside of a MySQL identifier in grave accents (a grave accent doubled).
void AppendSqlIdentifier(CString& out, const CString& value);
