// The per-user registry: keys with typed values, kept in an SQLite database under the
// user's configuration folder ($XDG_CONFIG_HOME, else ~/.config, then kalo-calendar/registry.sqlite3).
// Key paths and value names compare without regard to case and keep the case they were
// created with; data are kept as the bytes they were written with.
#pragma once

#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"

#include <string>

using LSTATUS = LONG;
using REGSAM = DWORD;

struct CRegistryKey;
using HKEY = CRegistryKey*;

/// The per-user hive; the only root key of this store.
extern const HKEY HKEY_CURRENT_USER;

constexpr LSTATUS ERROR_SUCCESS = 0;
constexpr LSTATUS ERROR_FILE_NOT_FOUND = 2;
constexpr LSTATUS ERROR_ACCESS_DENIED = 5;
constexpr LSTATUS ERROR_INVALID_HANDLE = 6;
constexpr LSTATUS ERROR_INVALID_PARAMETER = 87;
constexpr LSTATUS ERROR_MORE_DATA = 234;

constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;

constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

/// Creates the key `subKey` ("A\B\C", backslash-separated) under `parent`, with every key on
/// the way, or opens it when it exists. `classText`, `options` and `security` are accepted
/// for the call's shape and not kept.
LSTATUS RegCreateKeyExW(HKEY parent, const char16_t* subKey, DWORD reserved, const char16_t* classText,
                        DWORD options, REGSAM access, const void* security, HKEY* result, DWORD* disposition);
/// Reads a value. With `data` null only the size is given; a buffer smaller than the data
/// gives ERROR_MORE_DATA with the size needed in `*dataSize`.
LSTATUS RegQueryValueExW(HKEY key, const char16_t* valueName, DWORD* reserved, DWORD* type, BYTE* data,
                         DWORD* dataSize);
/// Writes a value of `type` with exactly the `dataSize` bytes at `data`.
LSTATUS RegSetValueExW(HKEY key, const char16_t* valueName, DWORD reserved, DWORD type, const BYTE* data,
                       DWORD dataSize);
LSTATUS RegCloseKey(HKEY key);

/// The database file of the store, as it is found now (the environment can change it).
[[nodiscard]] std::string RegistryStorePath();
