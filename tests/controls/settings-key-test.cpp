// CSettingsKey over the per-user registry store: create or open, read, write text, close.
#include "controls/settings-key.h"

#include "tests/support/gui-test-support.h"

#include <gtest/gtest.h>

#include <array>

TEST(SettingsKey, CreatesOrOpensAndKeepsTheOldKeyWhenCreateFails)
{
    CTemporaryConfig config;
    CSettingsKey key;
    EXPECT_EQ(key.Close(), ERROR_SUCCESS) << "no key held";
    DWORD disposition = 0;
    ASSERT_EQ(key.Create(HKEY_CURRENT_USER, u"Software\\Test\\Profile\\Section", nullptr, 0, KEY_ALL_ACCESS,
                         nullptr, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    ASSERT_EQ(key.SetStringValue(u"kept", u"Value"), ERROR_SUCCESS);

    // A path with an empty part cannot be created: the key held stays.
    EXPECT_NE(key.Create(HKEY_CURRENT_USER, u"Software\\\\Broken"), ERROR_SUCCESS);
    std::array<char16_t, 16> buffer{};
    // The size goes in and comes back in bytes, not characters: 32 for these 16 units.
    DWORD bytes = sizeof buffer;
    ASSERT_EQ(key.QueryValue(buffer.data(), u"Value", &bytes), ERROR_SUCCESS);
    EXPECT_EQ(CString(buffer.data()), u"kept");

    CSettingsKey again;
    // The same path in other letter case must find the existing key, which the disposition shows.
    ASSERT_EQ(again.Create(HKEY_CURRENT_USER, u"software\\test\\PROFILE\\section", nullptr, 0, KEY_ALL_ACCESS,
                           nullptr, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    EXPECT_EQ(again.Close(), ERROR_SUCCESS);
    EXPECT_EQ(again.m_hKey, nullptr);
    EXPECT_NE(again.SetStringValue(u"x", u"Value"), ERROR_SUCCESS) << "closed";
}

TEST(SettingsKey, TextValuesCarryTheirTerminatingNull)
{
    CTemporaryConfig config;
    CSettingsKey key;
    ASSERT_EQ(key.Create(HKEY_CURRENT_USER, u"Software\\Test\\Profile\\Section"), ERROR_SUCCESS);
    // The sizes count UTF-16 units plus the null, times two. The address has 21 units, so (21 + 1)
    // * 2 = 44. The last text has three characters but four units, as the clef takes a surrogate
    // pair: (4 + 1) * 2 = 10.
    const struct
    {
        const char16_t* text;
        DWORD bytes;
    } cases[] = {{u"https://example.org/|", 44}, {u"", 2}, {u"Ä€𝄞", 10}};
    for (const auto& c : cases)
    {
        ASSERT_EQ(key.SetStringValue(c.text, u"V"), ERROR_SUCCESS);
        DWORD type = REG_NONE;
        DWORD size = 0;
        // With no data buffer the call reports just the type and the size.
        ASSERT_EQ(RegQueryValueExW(key.m_hKey, u"V", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
        EXPECT_EQ(type, REG_SZ);
        EXPECT_EQ(size, c.bytes) << CString(c.text).ToUtf8();
        std::array<char16_t, 32> buffer;
        // The filler makes sure that a null found later was written by QueryValue and was not
        // there before.
        buffer.fill(u'#');
        DWORD bytes = sizeof buffer;
        ASSERT_EQ(key.QueryValue(buffer.data(), u"V", &bytes), ERROR_SUCCESS);
        EXPECT_EQ(bytes, c.bytes);
        // For 44 bytes the null is unit 21, right after the text's units 0 to 20.
        EXPECT_EQ(buffer[c.bytes / 2 - 1], u'\0');
        EXPECT_EQ(CString(buffer.data()), c.text);
    }
    // Too small a buffer: the size needed comes back.
    std::array<char16_t, 4> small{};
    // The buffer offers 8 bytes, while the 16 characters and their null need 17 * 2 = 34.
    DWORD bytes = sizeof small;
    ASSERT_EQ(key.SetStringValue(u"longer than four", u"V"), ERROR_SUCCESS);
    EXPECT_EQ(key.QueryValue(small.data(), u"V", &bytes), ERROR_MORE_DATA);
    EXPECT_EQ(bytes, 34u);
}
