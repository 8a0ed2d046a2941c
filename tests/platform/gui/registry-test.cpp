// The per-user registry store and the host's profile on top of it.
#include "platform/gui/app.h"
#include "platform/gui/registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <vector>

namespace
{
class Registry : public testing::Test
{
protected:
    void SetUp() override
    {
        std::random_device random;
        m_folder = std::filesystem::temp_directory_path() / ("kalo-registry-" + std::to_string(random()));
        setenv("XDG_CONFIG_HOME", m_folder.c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("XDG_CONFIG_HOME");
        std::filesystem::remove_all(m_folder);
    }

    static HKEY Create(const char16_t* path, DWORD* disposition = nullptr)
    {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                  disposition),
                  ERROR_SUCCESS);
        return key;
    }

    static std::vector<BYTE> Text(const char16_t* text)
    {
        const auto* bytes = reinterpret_cast<const BYTE*>(text);
        return {bytes, bytes + (std::char_traits<char16_t>::length(text) + 1) * sizeof(char16_t)};
    }

    std::filesystem::path m_folder;
};
} // namespace

TEST_F(Registry, KeysAreCreatedOnceAndFoundWithoutRegardToCase)
{
    DWORD disposition = 0;
    HKEY key = Create(u"Software\\Kalo Host\\kalo-host\\URL_History", &disposition);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    EXPECT_TRUE(std::filesystem::exists(RegistryStorePath()));
    EXPECT_EQ(RegistryStorePath(), (m_folder / "kalo-calendar" / "registry.sqlite3").string());

    key = Create(u"SOFTWARE\\kalo host\\KALO-HOST\\url_history", &disposition);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    RegCloseKey(key);
    // Every key on the way was made too.
    key = Create(u"Software\\Kalo Host", &disposition);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    // A key opened under another key adds its path to the parent's.
    HKEY child = nullptr;
    EXPECT_EQ(RegCreateKeyExW(key, u"kalo-host\\URL_History", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &child,
                              &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    RegCloseKey(child);
    RegCloseKey(key);
}

TEST_F(Registry, ValuesKeepTheirTypeAndBytes)
{
    HKEY key = Create(u"Software\\Kalo Host\\kalo-host\\URL_History");
    const std::vector<BYTE> text = Text(u"https://example.org/é|");
    ASSERT_EQ(RegSetValueExW(key, u"URL_History0", 0, REG_SZ, text.data(), static_cast<DWORD>(text.size())),
              ERROR_SUCCESS);
    const BYTE binary[] = {0, 1, 0, 255, 0};
    ASSERT_EQ(RegSetValueExW(key, u"Raw", 0, REG_BINARY, binary, sizeof binary), ERROR_SUCCESS);
    RegCloseKey(key);

    key = Create(u"software\\KALO HOST\\kalo-host\\url_history");
    DWORD type = 0;
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExW(key, u"url_history0", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(size, text.size());
    std::vector<BYTE> small(4);
    DWORD smallSize = 4;
    EXPECT_EQ(RegQueryValueExW(key, u"URL_History0", nullptr, &type, small.data(), &smallSize),
              ERROR_MORE_DATA);
    EXPECT_EQ(smallSize, text.size());
    std::vector<BYTE> read(size + 8, 0xAA);
    DWORD readSize = static_cast<DWORD>(read.size());
    EXPECT_EQ(RegQueryValueExW(key, u"URL_History0", nullptr, &type, read.data(), &readSize), ERROR_SUCCESS);
    EXPECT_EQ(readSize, text.size());
    EXPECT_EQ(std::vector<BYTE>(read.begin(), read.begin() + readSize), text);

    BYTE raw[8] = {};
    DWORD rawSize = sizeof raw;
    EXPECT_EQ(RegQueryValueExW(key, u"Raw", nullptr, &type, raw, &rawSize), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_BINARY);
    EXPECT_EQ(rawSize, sizeof binary);
    EXPECT_EQ(std::memcmp(raw, binary, sizeof binary), 0);

    // Writing again replaces type and data; an empty value is a value.
    ASSERT_EQ(RegSetValueExW(key, u"Raw", 0, REG_SZ, nullptr, 0), ERROR_SUCCESS);
    rawSize = sizeof raw;
    EXPECT_EQ(RegQueryValueExW(key, u"Raw", nullptr, &type, raw, &rawSize), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(rawSize, 0u);
    EXPECT_EQ(RegQueryValueExW(key, u"URL_History1", nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
}

TEST_F(Registry, BadCallsAreRefused)
{
    HKEY key = nullptr;
    for (const char16_t* path : {u"\\Software", u"Software\\", u"Software\\\\Kalo"})
        EXPECT_EQ(
            RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_INVALID_PARAMETER)
            << CString(path).ToUtf8();
    EXPECT_EQ(RegCreateKeyExW(nullptr, u"Software", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_INVALID_HANDLE);
    const BYTE data[] = {1};
    EXPECT_EQ(RegSetValueExW(HKEY_CURRENT_USER, u"v", 0, REG_BINARY, data, 1), ERROR_INVALID_HANDLE);
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Read", 0, nullptr, 0, KEY_READ, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExW(key, u"v", 0, REG_BINARY, data, 1), ERROR_ACCESS_DENIED);
    DWORD size = 0;
    BYTE buffer[1];
    EXPECT_EQ(RegQueryValueExW(key, u"v", nullptr, nullptr, buffer, nullptr), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegQueryValueExW(key, u"v", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
}

TEST_F(Registry, TheHostProfileIsASectionOfTheStore)
{
    CWinApp app;
    EXPECT_EQ(app.GetProfileString(u"Settings", u"LastExpanded", u"default"), u"default")
        << "without the host's names there is no profile";
    EXPECT_FALSE(app.WriteProfileString(u"Settings", u"LastExpanded", u"News"));

    app.m_strRegistryKey = u"Kalo Host";
    app.m_strProfileName = u"kalo-host";
    EXPECT_EQ(app.GetProfileString(u"Settings", u"LastExpanded", u""), u"");
    ASSERT_TRUE(app.WriteProfileString(u"Settings", u"LastExpanded", u"Événements"));
    EXPECT_EQ(app.GetProfileString(u"settings", u"lastexpanded", u""), u"Événements");

    // Stored as a text value with its terminating null, where the host keeps its settings.
    HKEY key = Create(u"Software\\Kalo Host\\kalo-host\\Settings");
    std::vector<BYTE> read(64);
    DWORD size = static_cast<DWORD>(read.size());
    DWORD type = 0;
    ASSERT_EQ(RegQueryValueExW(key, u"LastExpanded", nullptr, &type, read.data(), &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    read.resize(size);
    EXPECT_EQ(read, Text(u"Événements"));
    // A value of another type is not a profile string.
    const BYTE binary[] = {'a', 0};
    RegSetValueExW(key, u"Other", 0, REG_BINARY, binary, 2);
    EXPECT_EQ(app.GetProfileString(u"Settings", u"Other", u"none"), u"none");
    RegCloseKey(key);
}
