#include "platform/base/cstring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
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

namespace
{
// `text` converted through a buffer of `room` bytes, emptied after each call, the way a page
// goes into its file: each call must make progress, write within its room and end between
// whole characters, so that every piece reads as its own units read alone.
std::string ThroughBuffer(std::u16string_view text, size_t room, std::u16string_view from = {},
                          std::string_view to = {})
{
    constexpr char kGuard = '\x5A';
    constexpr size_t kGuardBytes = 8;
    std::string converted;
    std::string buffer;
    while (!text.empty())
    {
        buffer.assign(room + kGuardBytes, kGuard);
        const Utf8Converted done = ConvertToUtf8(text, buffer.data(), room, from, to);
        EXPECT_GT(done.units, 0u) << "no progress in " << room << " bytes";
        EXPECT_LE(done.bytes, room);
        EXPECT_EQ(buffer.substr(room), std::string(kGuardBytes, kGuard)) << "written past the room";
        EXPECT_EQ(buffer.substr(0, done.bytes), ReferenceUtf8(text.substr(0, done.units), from, to))
            << "a character split at " << converted.size();
        if (done.units == 0)
            break;
        converted.append(buffer, 0, done.bytes);
        text.remove_prefix(done.units);
    }
    return converted;
}
} // namespace

TEST(CStringUtf8, AppendsBlocksAsTheCharactersWouldOneByOne)
{
    // Pieces placed at every offset within and across the converter's blocks of units, and
    // across the ends of its buffers: the smallest room that always fits a character up to
    // rooms of several blocks.
    const std::u16string pieces[] = {
        u"a",          u"$",      u"$ID$",   u"$I",     u"\u00E9",       u"\u20AC",
        u"\U0001F600", u"\xD800", u"\xDC00", u"\uFFFF", u"\xDBFF\xDFFF", u"\uD7FF",
        u"\uE000",     u"\u007F", u"\u0080", u"\u07FF", u"\u0800",       u"0123456789abcdef"};
    std::mt19937 random(7);
    for (int round = 0; round < 4000; ++round)
    {
        std::u16string text;
        for (int n = static_cast<int>(random() % 24); n > 0; --n)
            text += pieces[random() % std::size(pieces)];
        for (const auto& [from, to] : std::vector<std::pair<std::u16string_view, std::string_view>>{
                 {u"", ""}, {u"$ID$", "KaloCalendar12"}, {u"$ID$", ""}, {u"\u20AC", "EUR"}})
        {
            const std::string expected = ReferenceUtf8(text, from, to);
            std::string out = "kept";
            AppendUtf8(out, text, from, to);
            ASSERT_EQ(out, "kept" + expected) << round;
            const size_t room = std::max<size_t>(4, to.size()) + random() % 72;
            ASSERT_EQ(ThroughBuffer(text, room, from, to), expected) << round << ", room " << room;
        }
    }
}

TEST(CStringUtf8, BufferEndsFallBetweenWholeCharacters)
{
    // Whatever the room, a pair is written whole or left for the next buffer, and an unpaired
    // surrogate becomes U+FFFD as in the whole text, wherever the buffer ends.
    const std::string ascii16 = "0123456789abcdef";
    const std::u16string ascii16u = u"0123456789abcdef";
    const struct
    {
        std::u16string text;
        std::string utf8;
    } cases[] = {
        {u"ab\U0001F600c", "ab\xF0\x9F\x98\x80"
                           "c"},
        {u"a\xD800"
         u"b",
         "a\xEF\xBF\xBD"
         "b"},                                                   // high before a non-surrogate
        {u"a\xD83D", "a\xEF\xBF\xBD"},                           // high that ends the text
        {u"\xDE00x", "\xEF\xBF\xBDx"},                           // low with no high before it
        {u"\xD800\xD83D\xDE00", "\xEF\xBF\xBD\xF0\x9F\x98\x80"}, // high, then a pair
        {u"\xDC00\xD800", "\xEF\xBF\xBD\xEF\xBF\xBD"},           // low then high: no pair
        {u"\U0001F600\U0001F600\U0001F600", "\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80"},
        // Pairs and lone ones where the vector loop runs out of room in the middle of its steps.
        {ascii16u + u"\U0001F600" + ascii16u + u"\xD800" + ascii16u + u"\xDFFF\xDBFF\xDFFF",
         ascii16 + "\xF0\x9F\x98\x80" + ascii16 + "\xEF\xBF\xBD" + ascii16 + "\xEF\xBF\xBD\xF4\x8F\xBF\xBF"},
        {ascii16u + u"Caf\u00E9 M\u00FCller \u20AC\u0800\u07FF\u0080\u007F" + ascii16u,
         ascii16 + "Caf\xC3\xA9 M\xC3\xBCller \xE2\x82\xAC\xE0\xA0\x80\xDF\xBF\xC2\x80\x7F" + ascii16},
    };
    for (const auto& c : cases)
    {
        std::string whole;
        AppendUtf8(whole, c.text);
        EXPECT_EQ(whole, c.utf8);
        for (size_t room = 4; room <= c.utf8.size() + 40; ++room)
            EXPECT_EQ(ThroughBuffer(c.text, room), c.utf8) << "room " << room;
    }
    // A replacement is written whole too, so the smallest room that makes progress holds it.
    EXPECT_EQ(ThroughBuffer(u"$('#$ID$')$ID$", 14, u"$ID$", "KaloCalendar12"),
              "$('#KaloCalendar12')KaloCalendar12");
    char small[13];
    EXPECT_EQ(ConvertToUtf8(u"$ID$x", small, sizeof small, u"$ID$", "KaloCalendar12").units, 0u);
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

namespace
{
// One call on a text: what the text becomes, and the index or length the call returns (none
// for the calls that give a text).
struct EditCase
{
    const char16_t* text;
    const char* call;
    std::function<std::optional<int>(CString&)> edit;
    const char16_t* expected;
    std::optional<int> returned;
};

// A call that gives a text (Mid, Left, the Trim and Make calls): the text becomes what it gives.
std::function<std::optional<int>(CString&)> Giving(std::function<CString(const CString&)> call)
{
    return [call](CString& s) -> std::optional<int>
    {
        s = call(s);
        return std::nullopt;
    };
}
} // namespace

TEST(CStringEdit, TableOfTheCallsEveryLayerUses)
{
    const EditCase cases[] = {
        {u"abcdef", "Mid(2)", Giving([](const CString& s) { return s.Mid(2); }), u"cdef", std::nullopt},
        {u"abcdef", "Mid(2, 3)", Giving([](const CString& s) { return s.Mid(2, 3); }), u"cde", std::nullopt},
        {u"abcdef", "Mid(4, 99)", Giving([](const CString& s) { return s.Mid(4, 99); }), u"ef", std::nullopt},
        // Out-of-range starts and counts are clamped, never read past the text.
        {u"abcdef", "Mid(-3, 2)", Giving([](const CString& s) { return s.Mid(-3, 2); }), u"ab", std::nullopt},
        {u"abcdef", "Mid(6)", Giving([](const CString& s) { return s.Mid(6); }), u"", std::nullopt},
        {u"abcdef", "Mid(10)", Giving([](const CString& s) { return s.Mid(10); }), u"", std::nullopt},
        {u"abcdef", "Mid(1, -1)", Giving([](const CString& s) { return s.Mid(1, -1); }), u"", std::nullopt},
        {u"abcdef", "Left(3)", Giving([](const CString& s) { return s.Left(3); }), u"abc", std::nullopt},
        {u"abcdef", "Left(0)", Giving([](const CString& s) { return s.Left(0); }), u"", std::nullopt},
        {u"abcdef", "Left(99)", Giving([](const CString& s) { return s.Left(99); }), u"abcdef", std::nullopt},
        {u"abcdef", "Left(-1)", Giving([](const CString& s) { return s.Left(-1); }), u"", std::nullopt},
        {u"abcdef", "Right(2)", Giving([](const CString& s) { return s.Right(2); }), u"ef", std::nullopt},
        {u"abcdef", "Right(99)", Giving([](const CString& s) { return s.Right(99); }), u"abcdef",
         std::nullopt},
        {u"a.b.c", "Find('.')", [](CString& s) { return s.Find(u'.'); }, u"a.b.c", 1},
        {u"a.b.c", "Find('.', 2)", [](CString& s) { return s.Find(u'.', 2); }, u"a.b.c", 3},
        {u"a.b.c", "Find('.', 4)", [](CString& s) { return s.Find(u'.', 4); }, u"a.b.c", -1},
        {u"a.b.c", "Find('.', -1)", [](CString& s) { return s.Find(u'.', -1); }, u"a.b.c", -1},
        {u"a.b.c", "Find(\"b.c\")", [](CString& s) { return s.Find(u"b.c"); }, u"a.b.c", 2},
        {u"a.b.c", "Find(\"c\", 99)", [](CString& s) { return s.Find(u"c", 99); }, u"a.b.c", -1},
        {u"a.b.c", "Find(\"\", 5)", [](CString& s) { return s.Find(u"", 5); }, u"a.b.c", 5},
        {u"a/b/c", "ReverseFind('/')", [](CString& s) { return s.ReverseFind(u'/'); }, u"a/b/c", 3},
        {u"a/b/c", "ReverseFind('x')", [](CString& s) { return s.ReverseFind(u'x'); }, u"a/b/c", -1},
        {u"", "ReverseFind('/')", [](CString& s) { return s.ReverseFind(u'/'); }, u"", -1},
        {u"abc", "Insert(1, \"XY\")", [](CString& s) { return s.Insert(1, u"XY"); }, u"aXYbc", 5},
        {u"abc", "Insert(-2, \"X\")", [](CString& s) { return s.Insert(-2, u"X"); }, u"Xabc", 4},
        {u"abc", "Insert(99, \"X\")", [](CString& s) { return s.Insert(99, u"X"); }, u"abcX", 4},
        {u"abc", "Insert(1, \"\")", [](CString& s) { return s.Insert(1, u""); }, u"abc", 3},
        {u"abcdef", "Delete(1)", [](CString& s) { return s.Delete(1); }, u"acdef", 5},
        {u"abcdef", "Delete(1, 3)", [](CString& s) { return s.Delete(1, 3); }, u"aef", 3},
        {u"abcdef", "Delete(4, 99)", [](CString& s) { return s.Delete(4, 99); }, u"abcd", 4},
        {u"abcdef", "Delete(-1, 2)", [](CString& s) { return s.Delete(-1, 2); }, u"abcdef", 6},
        {u"abcdef", "Delete(6)", [](CString& s) { return s.Delete(6); }, u"abcdef", 6},
        {u"abcdef", "Delete(2, 0)", [](CString& s) { return s.Delete(2, 0); }, u"abcdef", 6},
        {u" \t a b \r\n", "Trim()", Giving([](CString s) { return s.Trim(); }), u"a b", std::nullopt},
        {u" \t a b \r\n", "TrimLeft()", Giving([](CString s) { return s.TrimLeft(); }), u"a b \r\n",
         std::nullopt},
        {u" \t a b \r\n", "TrimRight()", Giving([](CString s) { return s.TrimRight(); }), u" \t a b",
         std::nullopt},
        {u" \v\f ", "Trim()", Giving([](CString s) { return s.Trim(); }), u"", std::nullopt},
        {u"", "Trim()", Giving([](CString s) { return s.Trim(); }), u"", std::nullopt},
        // No-break space is not the C library's white space.
        {u"\u00A0a ", "Trim()", Giving([](CString s) { return s.Trim(); }), u"\u00A0a", std::nullopt},
        {u"xyaxbyyx", "Trim(\"xy\")", Giving([](CString s) { return s.Trim(u"xy"); }), u"axb", std::nullopt},
        {u"xxa x", "TrimLeft(\"x\")", Giving([](CString s) { return s.TrimLeft(u"x"); }), u"a x",
         std::nullopt},
        {u"a;b;;", "TrimRight(';')", Giving([](CString s) { return s.TrimRight(u';'); }), u"a;b",
         std::nullopt},
        {u";;;", "TrimRight(\";\")", Giving([](CString s) { return s.TrimRight(u";"); }), u"", std::nullopt},
        {u"Abc Déf ΣΑΒ", "MakeUpper()", Giving([](CString s) { return s.MakeUpper(); }), u"ABC DÉF ΣΑΒ",
         std::nullopt},
        {u"Abc Déf ΣΑΒ", "MakeLower()", Giving([](CString s) { return s.MakeLower(); }), u"abc déf σαβ",
         std::nullopt},
        {u"Ǆ ǅ ǆ", "MakeLower()", Giving([](CString s) { return s.MakeLower(); }), u"ǆ ǆ ǆ", std::nullopt},
        {u"123 -_/", "MakeUpper()", Giving([](CString s) { return s.MakeUpper(); }), u"123 -_/",
         std::nullopt},
        {u"", "MakeLower()", Giving([](CString s) { return s.MakeLower(); }), u"", std::nullopt},
    };
    for (const EditCase& c : cases)
    {
        CString text(c.text);
        const std::optional<int> returned = c.edit(text);
        EXPECT_EQ(text, c.expected) << CString(c.text).ToUtf8() << " ." << c.call;
        EXPECT_EQ(returned, c.returned) << CString(c.text).ToUtf8() << " ." << c.call;
    }
}

// Each sequence at every place among ASCII bytes, so that it falls at every offset of the blocks
// the check skips through.
TEST(CStringUtf8, ValidityOfEachSequenceWhereverItFalls)
{
    const struct
    {
        std::string bytes;
        bool valid;
    } cases[] = {
        {"\xC3\xA9", true},          {"\xE2\x80\xA8", true},
        {"\xF0\x9F\x98\x80", true},  {"\xF4\x8F\xBF\xBF", true},
        {"\xEF\xBB\xBF", true},      {"\xC3", false},
        {"\xC0\xAF", false},         {"\xE0\x80\xAF", false},
        {"\xED\xA0\x80", false},     {"\xF4\x90\x80\x80", false},
        {"\xF5\x80\x80\x80", false}, {"\x80", false},
        {"\xE2\x80", false},         {"\xFF", false},
        {"\xC3\xA9\xA9", false},
    };
    for (const auto& c : cases)
        for (size_t before = 0; before <= 33; ++before)
            for (const size_t after : {size_t{0}, size_t{1}, size_t{17}})
            {
                const std::string text = std::string(before, 'a') + c.bytes + std::string(after, 'b');
                EXPECT_EQ(IsValidUtf8(text), c.valid) << before << " " << after;
            }
    EXPECT_TRUE(IsValidUtf8(""));
    EXPECT_TRUE(IsValidUtf8(std::string(100, 'x')));
}
