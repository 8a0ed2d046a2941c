#include "core/further-settings.h"

#include <gtest/gtest.h>

#include <optional>

TEST(FurtherSetting, FindsAndDecodesTheValueOfItsKey)
{
    const struct
    {
        const char16_t* settings;
        std::optional<CString> value;
        const char* what;
    } cases[] = {
        {u"fontlink=google", CString(u"google"), "the only pair"},
        {u"subscribe=1&fontlink=google&start=upcoming", CString(u"google"), "among others"},
        {u"fontlink=google&fontlink=other", CString(u"google"), "the first of two"},
        {u"font%6Cink=goo%67le", CString(u"google"), "key and value percent-encoded"},
        {u"fontlink=Club+events%20%26%3D", CString(u"Club events &="), "+, a space and the separators"},
        {u"fontlink=caf%C3%A9", CString(u"caf\u00E9"), "UTF-8 bytes"},
        {u"fontlink=%FF", CString(u"\uFFFD"), "a byte that is no UTF-8"},
        {u"fontlink=%zz%4", CString(u"%zz%4"), "a % without two hexadecimal digits stays"},
        {u"fontlink", CString(), "no '=': empty"},
        {u"fontlink=", CString(), "empty"},
        {u"fontlink=a=b", CString(u"a=b"), "only the first '=' separates"},
        {u"&&fontlink=google&", CString(u"google"), "empty pairs"},
        {u"", std::nullopt, "no settings"},
        {u"fontlinks=google", std::nullopt, "another key"},
        {u"FontLink=google", std::nullopt, "keys heed case"},
        {u"x=fontlink%3Dgoogle", std::nullopt, "an encoded '=' is part of the value"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FurtherSetting(c.settings, u"fontlink"), c.value) << c.what;
}

namespace
{
const CFurtherSettingInfo& Setting(std::u16string_view key)
{
    const CFurtherSettingInfo* setting = FindFurtherSetting(key);
    EXPECT_NE(setting, nullptr) << CString(key).ToUtf8();
    return *setting;
}
} // namespace

TEST(FurtherSetting, ListsTheKeysTheCalendarReadsWithTheirDefaults)
{
    std::string listed;
    for (const CFurtherSettingInfo& setting : FurtherSettings())
        listed += CString(setting.key).ToUtf8() + "=" + FurtherSettingDefault(setting).ToUtf8() + " ";
    EXPECT_EQ(listed, "fontlink= subscribe=0 calname= start=month upcoming=10 ");
    EXPECT_EQ(FindFurtherSetting(u"Start"), nullptr);
    EXPECT_EQ(FindFurtherSetting(u"colour"), nullptr);
}

TEST(FurtherSetting, AcceptsTheValuesOfEachSettingAndSaysWhatItTakes)
{
    const struct
    {
        const char16_t* key;
        const char16_t* value;
        const char* problem; // empty: accepted
    } cases[] = {
        {u"subscribe", u"1", ""},
        {u"subscribe", u"0", ""},
        {u"subscribe", u"yes", "subscribe takes 0 or 1"},
        {u"subscribe", u"", "subscribe takes 0 or 1"},
        {u"start", u"upcoming", ""},
        {u"start", u"auto", ""},
        {u"start", u"Month", "start takes month, upcoming or auto"},
        {u"fontlink", u"", ""},
        {u"fontlink", u"adobe", "fontlink takes nothing or google"},
        {u"upcoming", u"1", ""},
        {u"upcoming", u"100", ""},
        {u"upcoming", u"0", "upcoming takes a whole number from 1 to 100"},
        {u"upcoming", u"101", "upcoming takes a whole number from 1 to 100"},
        {u"upcoming", u"010", "upcoming takes a whole number from 1 to 100"}, // not as written back
        {u"upcoming", u"-1", "upcoming takes a whole number from 1 to 100"},
        {u"upcoming", u"+5", "upcoming takes a whole number from 1 to 100"},
        {u"upcoming", u"5 ", "upcoming takes a whole number from 1 to 100"},
        {u"upcoming", u"99999999999", "upcoming takes a whole number from 1 to 100"}, // beyond int
        {u"calname", u"Club & \u00E9v\u00E9nements", ""},
        {u"calname", u"two\nlines", "calname takes one line"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FurtherSettingProblem(Setting(c.key), c.value).ToUtf8(), c.problem)
            << CString(c.key).ToUtf8() << "=" << CString(c.value).ToUtf8();
}

TEST(FurtherSetting, ReadsTheDefaultForAMissingOrWrongValue)
{
    EXPECT_EQ(FurtherSettingValue(u"", further::kStart), u"month");
    EXPECT_EQ(FurtherSettingValue(u"start=sideways", further::kStart), u"month");
    EXPECT_EQ(FurtherSettingValue(u"x=1&start=auto", further::kStart), u"auto");
    EXPECT_EQ(FurtherSettingNumber(u"", further::kUpcoming), 10);
    EXPECT_EQ(FurtherSettingNumber(u"upcoming=250", further::kUpcoming), 10);
    EXPECT_EQ(FurtherSettingNumber(u"upcoming=25", further::kUpcoming), 25);
    EXPECT_EQ(FurtherSettingValue(u"calname=Club%20events", further::kCalendarName), u"Club events");
}

TEST(FurtherSetting, WritesOneKeyAndKeepsEveryOtherPairAsWritten)
{
    const struct
    {
        const char16_t* before;
        const char16_t* key;
        const char16_t* value;
        const char16_t* after;
        const char* what;
    } cases[] = {
        {u"", u"subscribe", u"1", u"subscribe=1", "the first pair"},
        {u"subscribe=1", u"subscribe", u"0", u"", "the default empties the text again"},
        {u"fontlink=google&x=%41+b", u"start", u"upcoming", u"fontlink=google&x=%41+b&start=upcoming",
         "appended; an unknown pair stays encoded as it was"},
        {u"a=1&start=month&b", u"start", u"auto", u"a=1&start=auto&b", "in place, a pair without '=' kept"},
        {u"start=auto&x=1&start=month", u"start", u"upcoming", u"start=upcoming&x=1",
         "a second pair of the key goes"},
        {u"x=1&upcoming=5", u"upcoming", u"10", u"x=1", "the default removes the pair"},
        {u"%73ubscribe=1", u"subscribe", u"0", u"", "an encoded key is the key"},
        {u"&&x=1&", u"subscribe", u"1", u"x=1&subscribe=1", "empty pairs go"},
        {u"", u"calname", u"Club events & more = fun", u"calname=Club%20events%20%26%20more%20%3D%20fun",
         "the separators and spaces encoded"},
        {u"", u"calname", u"caf\u00E9~", u"calname=caf%C3%A9~", "UTF-8 bytes encoded"},
        {u"calname=x", u"calname", u"", u"", "an empty name is the default"},
    };
    for (const auto& c : cases)
    {
        const CString after = WithFurtherSetting(c.before, Setting(c.key), c.value);
        EXPECT_EQ(after, c.after) << c.what;
        EXPECT_EQ(FurtherSettingValue(after, c.key), c.value) << c.what << ": read back";
    }
}
