#include "output/escape.h"

#include "tests/support/run-node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
struct Pair
{
    CString in;
    CString out;
};

CString Js(const CString& value)
{
    CString out(u"kept:");
    AppendJsString(out, value);
    return out.Mid(5);
}

CString Css(const CString& value)
{
    CString out(u"kept:");
    AppendCssString(out, value);
    return out.Mid(5);
}

bool IsHexDigit(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

std::string HexUnits(const CString& text)
{
    std::string hex;
    char unit[8];
    for (const char16_t c : text.view())
    {
        std::snprintf(unit, sizeof unit, "%04x", static_cast<unsigned>(c));
        hex += unit;
    }
    return hex;
}

// Values that try to leave a string literal, end the element that holds it, or break the
// line it stands on. Each must come back unchanged from a real engine and stay inert.
const std::vector<CString> kHostile = {
    u"Mary's party",                          // the quote that ends a single-quoted literal
    u"say \"hi\"",                            // the quote that ends a double-quoted literal
    u"C:\\new\\",                             // a trailing backslash would swallow the closing quote
    u"'; alert(1); '",                        // closes the literal and runs code
    u"</script><script>alert(1)</script>",    // ends the script element inside the page
    u"</SCRIPT >",                            // the same, as HTML ignores case
    u"<!-- <script>",                         // puts the script element into its escaped state
    u"first\nsecond",                         // a line feed ends a literal with a syntax error
    u"first\r\nsecond",                       // so does a carriage return
    u"a\u2028b\u2029c",                       // line separators end literals in older engines
    CString(std::u16string(u"nul\0byte", 8)), // a NUL in the middle of the value
    u"\t\v\b\x1b",                            // other control characters
    u"\\x3C/script>",                         // text that looks like the escape itself
    u"Zoë 日本 😀",                            // non-ASCII text and a surrogate pair, kept as they are
    u"$ID$ID$",                               // the host's marker, overlapping itself
};
} // namespace

TEST(AppendJsString, OrdinaryAndSpecialCharacters)
{
    const Pair cases[] = {
        {u"", u""},
        {u"Meeting", u"Meeting"},
        {u"2024-05-12 10:30:00", u"2024-05-12 10:30:00"},
        {u"https://example.org/?a=1&b=2#top", u"https://example.org/?a=1&b=2#top"},
        {u"Mary's party", u"Mary\\'s party"},
        {u"say \"hi\"", u"say \\\"hi\\\""},
        {u"C:\\dir", u"C:\\\\dir"},
        {u"a\nb\r\n", u"a\\nb\\r\\n"},
        {u"\t", u"\\x09"},
        {CString(std::u16string(u"a\0b", 3)), u"a\\x00b"},
        {u"\u2028\u2029", u"\\u2028\\u2029"},
        {u"a < b", u"a < b"},
        {u"</script>", u"\\x3C/script>"},
        {u"<!--", u"\\x3C!--"},
        {u"<?php phpinfo(); ?>", u"\\x3C?php phpinfo(); ?>"}, // would run on a page served through PHP
        {u"Zoë", u"Zoë"},
        // The host replaces every "$ID$" it finds in the page texts; other dollars stay.
        {u"Price $ID$ here", u"Price \\x24ID$ here"},
        {u"$ID$ID$", u"\\x24ID\\x24ID$"},
        {u"$id$ $ID $5", u"$id$ $ID $5"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Js(c.in), c.out) << c.in.ToUtf8();
        // A plain text, and so each of its parts, is appended as it is; a text with an escape is
        // never plain (a lone "<" or "$" may be either).
        const std::u16string_view text = c.in.view();
        if (IsPlainJsText(text))
        {
            for (size_t from = 0; from < text.size(); ++from)
                EXPECT_EQ(Js(CString(text.substr(from))), CString(text.substr(from))) << c.in.ToUtf8();
        }
        if (c.in != c.out)
        {
            EXPECT_FALSE(IsPlainJsText(text)) << c.in.ToUtf8();
        }
        CString out;
        AppendJsString(out, text, IsPlainJsText(text));
        EXPECT_EQ(out, c.out) << c.in.ToUtf8();
    }
}

TEST(AppendJsString, HostileValuesRoundTripThroughNodeInBothQuotes)
{
    std::string source = "const cases = [\n";
    for (const CString& value : kHostile)
    {
        const std::string escaped = Js(value).ToUtf8();
        source += "['" + escaped + "', \"" + escaped + "\", '" + HexUnits(value) + "'],\n";
    }
    source += "];\n"
              "const hex = s => [...Array(s.length).keys()].map(i => "
              "s.charCodeAt(i).toString(16).padStart(4, '0')).join('');\n"
              "const bad = cases.flatMap(([a, b, h], i) => (hex(a) === h && hex(b) === h) ? [] : [i]);\n"
              "process.stdout.write(bad.length ? 'mismatch ' + bad.join(',') : 'ok');\n";
    EXPECT_EQ(RunNode(source), "ok");
}

TEST(AppendJsString, HostileValuesCannotEndTheScriptElementOrTheLine)
{
    for (const CString& value : kHostile)
    {
        const CString escaped = Js(value);
        SCOPED_TRACE(value.ToUtf8());
        EXPECT_EQ(escaped.Find(u"</"), -1);
        EXPECT_EQ(escaped.Find(u"<!"), -1);
        EXPECT_EQ(escaped.Find(u"$ID$"), -1);
        for (const char16_t c : escaped.view())
        {
            EXPECT_GE(c, 0x20) << "raw control character";
            EXPECT_TRUE(c != u'\u2028' && c != u'\u2029') << "raw line separator";
        }
    }
}

TEST(AppendCssString, OrdinaryAndSpecialCharacters)
{
    const Pair cases[] = {
        {u"", u""},
        {u"Arial", u"Arial"},
        {u"Times New Roman", u"Times New Roman"},
        {u"Noto Sans JP", u"Noto Sans JP"},
        {u"Mary's", u"Mary\\27 s"},
        {u"a\"b", u"a\\22 b"},
        {u"a\\b", u"a\\5C b"},
        {u"</style>", u"\\3C /style>"},
        {u"a\nb\r\fc", u"a\\0A b\\0D \\0C c"},
        {u"Zoë 明朝", u"Zoë 明朝"},
        {u"$ID$ID$ Sans", u"\\24 ID\\24 ID$ Sans"},
        {u"$5 Font$", u"$5 Font$"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Css(c.in), c.out) << c.in.ToUtf8();
}

TEST(AppendCssString, HostileValuesStayInsideTheQuotes)
{
    for (const CString& value : kHostile)
    {
        const CString escapedText = Css(value);
        const std::u16string_view escaped = escapedText.view();
        SCOPED_TRACE(value.ToUtf8());
        EXPECT_EQ(escaped.find(u"$ID$"), std::u16string_view::npos);
        for (size_t i = 0; i < escaped.size(); ++i)
        {
            const char16_t c = escaped[i];
            EXPECT_TRUE(c != u'\'' && c != u'"' && c != u'<' && c != u'\n' && c != u'\r' && c != u'\f') << i;
            if (c == u'\\')
            {
                // Every backslash starts a hexadecimal escape closed by a space.
                size_t end = i + 1;
                while (end < escaped.size() && IsHexDigit(escaped[end]))
                    ++end;
                ASSERT_GT(end, i + 1) << "backslash without digits at " << i;
                ASSERT_LT(end, escaped.size());
                EXPECT_EQ(escaped[end], u' ');
                i = end;
            }
        }
    }
}

namespace
{
struct EscapeCase
{
    const char16_t* value;
    const char16_t* expected;
};

using Escaper = void (*)(CString&, const CString&);

void ExpectEscapes(Escaper escape, std::initializer_list<EscapeCase> cases)
{
    for (const EscapeCase& c : cases)
    {
        CString out(u"<");
        escape(out, c.value);
        EXPECT_EQ(out.ToUtf8(), (u"<" + CString(c.expected)).ToUtf8()) << CString(c.value).ToUtf8();
    }
}

TEST(PhpString, EscapesBackslashAndQuoteOnly)
{
    ExpectEscapes(AppendPhpString,
                  {
                      {u"", u""},
                      {u"db.example.com", u"db.example.com"},
                      // A quote would end the literal and let the rest run as PHP.
                      {u"pa'ss", u"pa\\'ss"},
                      // A trailing backslash would escape the closing quote.
                      {u"secret\\", u"secret\\\\"},
                      {u"\\'", u"\\\\\\'"},
                      // Single-quoted PHP strings interpolate nothing and know no other escapes.
                      {u"$x {$y} \"q\" \\n ?> é", u"$x {$y} \"q\" \\\\n ?> é"},
                      // The host would replace "$ID$": the literal is split inside it.
                      {u"pa$ID$ss", u"pa$' . 'ID$ss"},
                      {u"$ID$ID$", u"$' . 'ID$' . 'ID$"},
                  });
}

TEST(PhpDoubleQuotedString, EscapesBackslashQuoteAndDollar)
{
    ExpectEscapes(AppendPhpDoubleQuotedString, {
                                                   {u"published = 1", u"published = 1"},
                                                   {u"name = 'x'", u"name = 'x'"},
                                                   // A double quote would end the query's literal.
                                                   {u"name = \"x\"", u"name = \\\"x\\\""},
                                                   // A dollar sign would interpolate a PHP variable.
                                                   {u"price > $mysql_password", u"price > \\$mysql_password"},
                                                   {u"{$db}", u"{\\$db}"},
                                                   {u"$ID$", u"\\$ID\\$"},
                                                   // A backslash would start a PHP escape (\n, \x41).
                                                   {u"a\\nb\\x41", u"a\\\\nb\\\\x41"},
                                               });
}

TEST(SqlIdentifier, DoublesGraveAccents)
{
    ExpectEscapes(AppendSqlIdentifier,
                  {
                      {u"events", u"events"},
                      {u"my events", u"my events"},
                      // A grave accent would end the name and let SQL follow.
                      {u"x` WHERE 1; DROP TABLE t; -- ", u"x`` WHERE 1; DROP TABLE t; -- "},
                      {u"``", u"````"},
                  });
}
} // namespace
