// The further settings of a calendar: settings beyond the record's fields, kept in its reserved
// text m_strReserved as key=value pairs joined by "&", keys and values percent-encoded as in a
// URL query ("fontlink=google&calname=Club%20events"). Empty means every default.
#pragma once

#include "platform/base/cstring.h"

#include <optional>
#include <string_view>

/// The value of the first pair whose key is `key`, decoded: "%" and two hexadecimal digits is
/// that byte, "+" a space, the bytes read as UTF-8 (invalid sequences replaced as
/// CString::FromUtf8 replaces them); a "%" without two hexadecimal digits stays as it is. A
/// pair without "=" has an empty value; nothing when no pair has the key.
[[nodiscard]] std::optional<CString> FurtherSetting(const CString& settings, std::u16string_view key);
