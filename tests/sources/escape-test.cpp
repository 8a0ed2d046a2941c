#include "output/escape.h"
#include "output/event-import.h"

#include <gtest/gtest.h>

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

TEST(ScriptUrl, RecognisesLinksThatRunScript)
{
    const struct
    {
        const char16_t* url;
        bool runsScript;
    } cases[] = {
        {u"javascript:alert(1)", true},
        {u"JavaScript:alert(1)", true},
        {u"vbscript:msgbox(1)", true},
        {u"data:text/html,<script>alert(1)</script>", true},
        // Browsers drop leading spaces and control characters, and tabs and line breaks inside.
        {u"  \x01javascript:alert(1)", true},
        {u"java\tscript:alert(1)", true},
        {u"java\r\nscript:alert(1)", true},
        {u"https://example.com/javascript:x", false},
        {u"./readings.html", false},
        {u"page.html?next=javascript:x", false},
        {u"mailto:info@example.com", false},
        {u"", false},
        {u"javascript", false},
        {u"javascripts:x", false},
        {u"jav\u0430script:alert(1)", false}, // Cyrillic a: not a scheme a browser knows
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsScriptUrl(c.url), c.runsScript) << CString(c.url).ToUtf8();
}
} // namespace
