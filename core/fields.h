// The text helpers every generator uses.
#pragma once

#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"

#include <span>

/// Field `index` (from 0) of `text` split on `separator`; empty when the text has fewer
/// than `index` separators. No trimming, no unescaping.
[[nodiscard]] CString ExtractField(const CString& text, int index, char16_t separator);

/// Fields 0 to fields.size() - 1 of `text` split on `separator`, each as ExtractField gives it,
/// as views into `text`: the line is looked at once, and no field is copied.
void SplitFields(std::u16string_view text, char16_t separator, std::span<std::u16string_view> fields);

/// Appends `value` as the next field of a line joined on `separator` (the caller writes the
/// separators): a separator or a backslash in the value goes after a backslash, so that no
/// value's own text can move the fields after it. SplitJoinedFields reads the values back.
void AppendJoinedField(CString& line, std::u16string_view value, char16_t separator);

/// Fields 0 to fields.size() - 1 of a line of AppendJoinedField's fields, each as it was
/// appended: split on the separators that follow no backslash, every backslash pair read as the
/// character after it. A field without backslashes is a view into `line`; one with them is read
/// into `scratch`, which holds it until it is next handed in.
void SplitJoinedFields(std::u16string_view line, char16_t separator, std::span<std::u16string_view> fields,
                       std::u16string& scratch);

/// Decimal text of a signed 32-bit integer, as "%d" writes it.
[[nodiscard]] CString IntToString(int value);
/// Appends IntToString(value).
void AppendInt(CString& out, int value);

/// "%d-%02d" of a year and a month 1-12: "2025-03".
[[nodiscard]] CString YearMonthText(int year, int month);

/// The C library's text-to-integer reading: leading white space, an optional sign, digits
/// up to the first non-digit; 0 when the text does not start with a number.
[[nodiscard]] int StringToInt(const CString& text);

/// Whether the CSV separator setting can be handed to PHP's CSV reader, which takes one byte:
/// empty (the default applies) or starting with a character below U+0080.
[[nodiscard]] bool IsSingleByteSeparator(const CString& separator);

/// "#RRGGBB" (as the page and the event line write a colour) in upper-case hexadecimal, red first; the top
/// byte of the COLORREF is ignored.
[[nodiscard]] CString ColorToHex(COLORREF color);
