/*
 * Stores text settings in the per-user registry under a path built from the application's two
 * names. Both profile methods open the section's key, use it and close it before they return. The
 * names must be set first on the object AfxGetApp returns: without them reads give the default and
 * writes fail.
 */
#include "platform/gui/app.h"

#include "platform/gui/registry.h"

#include <vector>

namespace
{
// The key "Software\<registry key>\<profile name>\<section>", created when missing.
HKEY OpenSectionKey(const CWinApp& app, const char16_t* section)
{
    if (app.m_strRegistryKey.IsEmpty() || app.m_strProfileName.IsEmpty() || !section || !section[0])
        return nullptr;
    const CString path =
        u"Software\\" + app.m_strRegistryKey + u'\\' + app.m_strProfileName + u'\\' + section;
    HKEY key = nullptr;
    // Reading goes through this call too, so asking for a value in a missing section creates the
    // section.
    if (RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                        &key, nullptr) != ERROR_SUCCESS)
        return nullptr;
    return key;
}
} // namespace

CString CWinApp::GetProfileString(const char16_t* section, const char16_t* entry,
                                  const char16_t* defaultValue) const
{
    HKEY key = OpenSectionKey(*this, section);
    if (!key)
        return defaultValue;
    CString result = defaultValue;
    DWORD type = REG_NONE;
    DWORD size = 0;
    // The first query passes no buffer and fetches only type and size, so other types are turned
    // down before any text is read.
    if (RegQueryValueExW(key, entry, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ)
    {
        // The size is in bytes. The extra zero unit ends the text even if the stored value has no
        // null: 8 bytes give 4 + 1 units.
        std::vector<char16_t> text(size / sizeof(char16_t) + 1, u'\0');
        if (RegQueryValueExW(key, entry, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size) ==
            ERROR_SUCCESS)
            result = CString(text.data()); // up to the first null, as stored text ends with one
    }
    RegCloseKey(key);
    return result;
}

bool CWinApp::WriteProfileString(const char16_t* section, const char16_t* entry, const char16_t* value)
{
    HKEY key = OpenSectionKey(*this, section);
    if (!key)
        return false;
    const CString text(value);
    // The closing null is stored as well, so "abc" takes 8 bytes.
    const auto bytes = static_cast<DWORD>(static_cast<size_t>(text.GetLength() + 1) * sizeof(char16_t));
    const bool ok = RegSetValueExW(key, entry, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.GetString()),
                                   bytes) == ERROR_SUCCESS;
    RegCloseKey(key);
    return ok;
}

CWinApp* AfxGetApp()
{
    static CWinApp app;
    return &app;
}
