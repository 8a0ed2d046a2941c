#include "platform/cstring.h"

#include <gtest/gtest.h>

TEST(CStringCase, UnicodeAwareNotAsciiOnly)
{
    CString s(u"\u00C9T\u00C9 \u0391\u0392\u0393 Stra\u00DFe");
    s.MakeLower();
    EXPECT_EQ(s, u"\u00E9t\u00E9 \u03B1\u03B2\u03B3 stra\u00DFe");
    EXPECT_EQ(CString(u"\u00C9t\u00E9").CompareNoCase(u"\u00E9T\u00C9"), 0);
    EXPECT_EQ(CString(u"Page").CompareNoCase(u"PAGE"), 0);
    EXPECT_NE(CString(u"page").CompareNoCase(u"pages"), 0);
    EXPECT_LT(CString(u"a").CompareNoCase(u"B"), 0);
}

TEST(CStringUtf8, RoundTripsAndReplacesBadSequences)
{
    const CString text(u"a\u00E9\u20AC\U0001F600");
    EXPECT_EQ(text.ToUtf8(), "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    EXPECT_EQ(CString::FromUtf8(text.ToUtf8()), text);
    EXPECT_EQ(CString::FromUtf8("a\xFF"
                                "b"),
              u"a\uFFFDb");
    // Unpaired surrogates: a high one before a non-surrogate or at the end, a lone low one.
    EXPECT_EQ(CString(u"x\xD800y").ToUtf8(), "x\xEF\xBF\xBDy");
    EXPECT_EQ(CString(u"x\xD83D").ToUtf8(), "x\xEF\xBF\xBD");
    EXPECT_EQ(CString(u"\xDE00x").ToUtf8(), "\xEF\xBF\xBDx");
}

TEST(CStringEdit, TrimFindReplace)
{
    CString s(u" \t\n\v\f\r mid dle \r\n");
    s.Trim();
    EXPECT_EQ(s, u"mid dle");
    EXPECT_EQ(s.Find(u' '), 3);
    EXPECT_EQ(s.Find(u"dle"), 4);
    EXPECT_EQ(s.Find(u'x'), -1);
    EXPECT_EQ(s.Find(u'm', 99), -1);
    CString r(u"2023-08-01|2023-08-10");
    EXPECT_EQ(r.Replace(u"2023-08", u"2025-03"), 2);
    EXPECT_EQ(r, u"2025-03-01|2025-03-10");
    EXPECT_EQ(r.Replace(u"", u"x"), 0);
    EXPECT_EQ(CString(u"abc").Mid(1, 99), u"bc");
    EXPECT_EQ(CString(u"abc").Left(-1), u"");
    EXPECT_EQ(CString(u"abc").Right(2), u"bc");
}
