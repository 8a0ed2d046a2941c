// The further settings of a calendar: settings beyond the record's fields, kept in its reserved
// text m_strReserved as key=value pairs joined by "&", keys and values percent-encoded as in a
// URL query ("fontlink=google&calname=Club%20events"). Empty means every default.
#pragma once

#include "platform/base/cstring.h"

#include <optional>
#include <span>
#include <string_view>

/// The value of the first pair whose key is `key`, decoded: "%" and two hexadecimal digits is
/// that byte, "+" a space, the bytes read as UTF-8 (invalid sequences replaced as
/// CString::FromUtf8 replaces them); a "%" without two hexadecimal digits stays as it is. A
/// pair without "=" has an empty value; nothing when no pair has the key.
[[nodiscard]] std::optional<CString> FurtherSetting(const CString& settings, std::u16string_view key);

/// One further setting the calendar reads: its key, its default and the values it takes.
struct CFurtherSettingInfo
{
    enum class Kind
    {
        Choice, // one of `choices`, the first being the default
        Number, // a whole number from `low` to `high`
        Text,   // any one line; empty is the default
    };
    std::u16string_view key;
    Kind kind;
    std::span<const std::u16string_view> choices; // Choice
    int low = 0;                                  // Number
    int high = 0;                                 // Number
    int defaultNumber = 0;                        // Number
};

/// Every further setting, in the order kalo-host lists them: fontlink, subscribe, calname,
/// start, upcoming.
[[nodiscard]] std::span<const CFurtherSettingInfo> FurtherSettings();
/// The setting of `key`, or null for a key the calendar does not read.
[[nodiscard]] const CFurtherSettingInfo* FindFurtherSetting(std::u16string_view key);

/// The default of a setting as its text ("month", "10", "").
[[nodiscard]] CString FurtherSettingDefault(const CFurtherSettingInfo& setting);
/// Why `value` is no value of `setting` ("start takes month, upcoming or auto"), or empty when
/// it is one. Numbers are written in decimal without a sign or leading zeros.
[[nodiscard]] CString FurtherSettingProblem(const CFurtherSettingInfo& setting, const CString& value);
/// The value in effect: the stored one when it is a value of the setting, else its default.
[[nodiscard]] CString FurtherSettingValue(const CString& settings, const CFurtherSettingInfo& setting);
/// FurtherSettingValue of a Number setting as its number.
[[nodiscard]] int FurtherSettingNumber(const CString& settings, const CFurtherSettingInfo& setting);

/// `settings` with `key` holding `value`: the first pair of the key gets the value in place, or
/// a pair is added at the end; a value equal to the default removes the key's pairs instead, so
/// that a calendar set back to every default holds an empty text again. Every other pair stays
/// as it was written, keys the calendar does not read included. The value is percent-encoded
/// (every byte but letters, digits and "-._~").
[[nodiscard]] CString WithFurtherSetting(const CString& settings, const CFurtherSettingInfo& setting,
                                         const CString& value);

/// The settings of this round by key, for the readers that act on them.
namespace further
{
inline constexpr std::u16string_view kFontLink = u"fontlink";
inline constexpr std::u16string_view kSubscribe = u"subscribe";
inline constexpr std::u16string_view kCalendarName = u"calname";
inline constexpr std::u16string_view kStart = u"start";
inline constexpr std::u16string_view kUpcoming = u"upcoming";
} // namespace further

/// FurtherSettingValue of the setting `key`, which must be one of FurtherSettings().
[[nodiscard]] CString FurtherSettingValue(const CString& settings, std::u16string_view key);
/// FurtherSettingValue of the Number setting `key` as its number.
[[nodiscard]] int FurtherSettingNumber(const CString& settings, std::u16string_view key);
