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
