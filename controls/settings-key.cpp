/*
 * Holds one registry key handle: Create fills it, the value methods work through it, and Close or
 * the destructor gives it back. Registry status codes are passed on unchanged for the caller to
 * compare with ERROR_SUCCESS.
 */
#include "controls/settings-key.h"

#include <string_view>

CSettingsKey::~CSettingsKey()
{
    Close();
}

LSTATUS CSettingsKey::Create(HKEY parent, const char16_t* keyPath, const char16_t* keyClass, DWORD options,
                             REGSAM access, const void* security, DWORD* disposition)
{
    HKEY key = nullptr;
    DWORD created = 0;
    const LSTATUS status =
        RegCreateKeyExW(parent, keyPath, 0, keyClass, options, access, security, &key, &created);
    if (status != ERROR_SUCCESS)
        return status;
    Close();
    m_hKey = key;
    if (disposition)
        *disposition = created;
    return ERROR_SUCCESS;
}

LSTATUS CSettingsKey::QueryValue(char16_t* buffer, const char16_t* valueName, DWORD* bytes) const
{
    DWORD type = REG_NONE;
    return RegQueryValueExW(m_hKey, valueName, nullptr, &type, reinterpret_cast<BYTE*>(buffer), bytes);
}

LSTATUS CSettingsKey::SetStringValue(const char16_t* text, const char16_t* valueName)
{
    const std::u16string_view value(text ? text : u"");
    // The size is in bytes and counts the null: "abc" takes (3 + 1) * 2 = 8. A null text is
    // written as an empty string.
    const auto bytes = static_cast<DWORD>((value.size() + 1) * sizeof(char16_t));
    return RegSetValueExW(m_hKey, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.data()), bytes);
}

LSTATUS CSettingsKey::Close()
{
    if (!m_hKey)
        return ERROR_SUCCESS;
    const LSTATUS status = RegCloseKey(m_hKey);
    // Cleared whatever the status, so a later Close does nothing.
    m_hKey = nullptr;
    return status;
}
