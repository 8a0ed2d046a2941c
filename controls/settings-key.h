// CSettingsKey: one open key of the per-user registry, closed when the object goes.
#pragma once

#include "platform/gui/registry.h"

class CSettingsKey
{
public:
    CSettingsKey() = default;
    virtual ~CSettingsKey();
    CSettingsKey(const CSettingsKey&) = delete;
    CSettingsKey& operator=(const CSettingsKey&) = delete;

    /// Creates `keyPath` under `parent`, or opens it when it exists, and stores the disposition
    /// when `disposition` is given. On success the key held before is closed and the new one
    /// kept; on failure the old one stays. 0 on success, else the error code.
    LSTATUS Create(HKEY parent, const char16_t* keyPath, const char16_t* keyClass = nullptr,
                   DWORD options = REG_OPTION_NON_VOLATILE, REGSAM access = KEY_ALL_ACCESS,
                   const void* security = nullptr, DWORD* disposition = nullptr);
    /// Reads the value `valueName` into `buffer`, whatever its type; `*bytes` is the buffer's
    /// size in bytes on the way in and the data's size on the way out.
    LSTATUS QueryValue(char16_t* buffer, const char16_t* valueName, DWORD* bytes) const;
    /// Writes `text` as a text value, its terminating null included.
    LSTATUS SetStringValue(const char16_t* text, const char16_t* valueName);
    /// Closes the key held, if any; 0 when none was held.
    LSTATUS Close();

    HKEY m_hKey = nullptr;
};
