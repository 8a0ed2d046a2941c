#include "platform/cstring.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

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

namespace
{
// UTF-8 a code point at a time, the plain way, to hold the block-wise conversion against.
std::string ReferenceUtf8(std::u16string_view text, std::u16string_view from, std::string_view to)
{
    std::string out;
    for (size_t i = 0; i < text.size();)
    {
        if (!from.empty() && text.substr(i, from.size()) == from)
        {
            out += to;
            i += from.size();
            continue;
        }
        char32_t c = text[i++];
        if (c >= 0xD800 && c < 0xDC00 && i < text.size() && text[i] >= 0xDC00 && text[i] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i++] - 0xDC00);
        else if (c >= 0xD800 && c < 0xE000)
            c = 0xFFFD;
        if (c < 0x80)
            out += static_cast<char>(c);
        else if (c < 0x800)
            out += {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
        else if (c < 0x10000)
            out += {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                    static_cast<char>(0x80 | (c & 0x3F))};
        else
            out += {static_cast<char>(0xF0 | (c >> 18)), static_cast<char>(0x80 | ((c >> 12) & 0x3F)),
                    static_cast<char>(0x80 | ((c >> 6) & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
    }
    return out;
}
} // namespace

TEST(CStringUtf8, AppendsBlocksAsTheCharactersWouldOneByOne)
{
    // Pieces placed at every offset within and across the converter's blocks of units.
    const std::u16string pieces[] = {u"a",      u"$",          u"$ID$",   u"$I",     u"\u00E9",
                                     u"\u20AC", u"\U0001F600", u"\xD800", u"\xDC00", u"\uFFFF",
                                     u"\u007F", u"\u0080",     u"\u07FF", u"\u0800", u"0123456789abcdef"};
    std::mt19937 random(7);
    for (int round = 0; round < 4000; ++round)
    {
        std::u16string text;
        for (int n = static_cast<int>(random() % 24); n > 0; --n)
            text += pieces[random() % std::size(pieces)];
        for (const auto& [from, to] : std::vector<std::pair<std::u16string_view, std::string_view>>{
                 {u"", ""}, {u"$ID$", "KaloCalendar12"}, {u"$ID$", ""}, {u"\u20AC", "EUR"}})
        {
            std::string out = "kept";
            AppendUtf8(out, text, from, to);
            ASSERT_EQ(out, "kept" + ReferenceUtf8(text, from, to)) << round;
        }
    }
}

TEST(CStringUtf8, DecodesInPiecesAsWhole)
{
    // A byte-order mark is dropped once at the start; broken sequences are cut at line feeds.
    const std::string text = "\xEF\xBB\xBF"
                             "a\xC3\n\xEF\xBB\xBF\xE2\x82\n\xF0\x9F\x98\x80\xFF\n\xED\xA0\x80x";
    std::u16string pieces;
    size_t start = 0;
    for (size_t end = text.find('\n'); start < text.size(); end = text.find('\n', start))
    {
        end = end == std::string::npos ? text.size() : end + 1;
        AppendUtf16(pieces, std::string_view(text).substr(start, end - start), start == 0);
        start = end;
    }
    EXPECT_EQ(pieces, CString::FromUtf8(text).str());
    EXPECT_EQ(pieces, u"a\uFFFD\n\uFEFF\uFFFD\uFFFD\n\U0001F600\uFFFD\n\uFFFD\uFFFD\uFFFDx");
    CAnsiDecoder decoder;
    std::u16string ansi;
    decoder.Append(ansi, "x\n");
    decoder.Append(ansi, "\xEF\xBB\xBFy");
    EXPECT_EQ(ansi, AnsiToString("x\n\xEF\xBB\xBFy").str());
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
