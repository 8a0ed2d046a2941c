// The host application as the module sees it: its registry key name and profile name, and
// its profile, which lives in the per-user registry under
// "Software\<registry key>\<profile name>\<section>".
#pragma once

#include "platform/base/cstring.h"

class CWinApp
{
public:
    /// Empty until the host's names are known (the module sets them when it is loaded).
    CString m_strRegistryKey;
    CString m_strProfileName;

    /// The text value `entry` of `section`, or `defaultValue` when it is missing, is not
    /// text, or the application has no registry key.
    [[nodiscard]] CString GetProfileString(const char16_t* section, const char16_t* entry,
                                           const char16_t* defaultValue = u"") const;
    /// Writes `value` as the text value `entry` of `section`; false when it could not.
    bool WriteProfileString(const char16_t* section, const char16_t* entry, const char16_t* value);
};

/// The host application object.
[[nodiscard]] CWinApp* AfxGetApp();
