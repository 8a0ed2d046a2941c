// The decimal texts of numbers as the generators write and read them.
#pragma once

#include "platform/base/cstring.h"

/// Decimal text of a signed 32-bit integer, as "%d" writes it.
[[nodiscard]] CString IntToString(int value);
/// Appends IntToString(value).
void AppendInt(CString& out, int value);

/// "%d-%02d" of a year and a month 1-12: "2025-03".
[[nodiscard]] CString YearMonthText(int year, int month);

/// The C library's text-to-integer reading: leading white space, an optional sign, digits
/// up to the first non-digit; 0 when the text does not start with a number.
[[nodiscard]] int StringToInt(const CString& text);
