/*
 * Checks the text CalendarStylesheet builds from the settings in a CMarvaneExtension against a
 * full reference copy, kDefaultCss. A test changes settings on a new extension, builds the text
 * through Css, and compares it with the reference changed in the same way or looks for a line in
 * one numbered rule. WithCrLf brings the reference to the line ends of the real text, and Lines
 * and Rule cut a text into pieces. Rule numbers follow the order in kDefaultCss, so adding or
 * moving a rule there means renumbering the cases.
 */
#include "core/extension.h"
#include "output/stylesheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The stylesheet of a new calendar, written here with LF line ends.
constexpr const char kDefaultCss[] = R"(#$ID$
{
   border: 1px solid #EBEBEB;
   border-radius: 0px;
   color: #5A5A5A;
   font-family: 'Arial';
   font-size: 19px;
   vertical-align: top;
   width: 100%;
   -webkit-box-shadow: 0 10px 50px -20px #8773C1;
   box-shadow: 0 10px 50px -20px #8773C1;
}
#$ID$ .calendar-inner
{
   background-color: #FFFFFF;
   -webkit-box-shadow: 5px 0 18px -3px rgba(0,0,0,.15);
   box-shadow: 5px 0 18px -3px rgba(0,0,0,.15);
}
#$ID$ .calendar-events
{
   background-color: #FBFBFB;
}
#$ID$ .calendar-inner .calendar-table
{
   font-size: 19px;
}
#$ID$ .calendar-sidebar > .month-list > .calendar-months > li,
#$ID$ .event-container > .event-info > p.event-title
{
   font-size: 19px;
}
#$ID$ .event-container:hover
{
   background-color: #FFFFFF;
   -webkit-box-shadow: 0 3px 12px -4px rgba(0,0,0,.65);
   box-shadow: 0 3px 12px -4px rgba(0,0,0,.65);
}
#$ID$ .calendar-sidebar > .calendar-year > p,
#$ID$ .calendar-events > .event-header > p,
#$ID$ th[colspan="7"]
{
   font-size: 29px;
}
#$ID$ .calendar-sidebar
{
   background-color: #8773C1;
   color: #FFFFFF;
   -webkit-box-shadow: 5px 0 18px -3px #8773C1;
   box-shadow: 5px 0 18px -3px #8773C1;
}
#$ID$ tr.calendar-header .calendar-header-day,
#$ID$ tr.calendar-body .calendar-day .day,
#$ID$ .calendar-events > .event-header > p,
#$ID$ .event-container > .event-info > p
{
   color: #5A5A5A;
}
#$ID$ tr.calendar-body .calendar-day .day.calendar-active, #$ID$ tr.calendar-body .calendar-day .day.calendar-active:hover
{
   border-color: rgba(90,90,90,0.50);
}
#$ID$ tr.calendar-body .calendar-day .day:hover
{
   background-color: #DADADA;
}
#$ID$ .calendar-sidebar > span#sidebarToggler,
#$ID$ #eventListToggler
{
   display: flex;
   background-color: #8773C1;
   -webkit-box-shadow: 5px 0 18px -3px #8773C1;
   box-shadow: 5px 0 18px -3px #8773C1;
}
#$ID$ th[colspan="7"],
#$ID$ #eventListToggler
{
   color: #8773C1;
}
#$ID$ th[colspan="7"]::after
{
   background-color: rgba(135,115,193,0.15);
}
#$ID$ .calendar-sidebar > .month-list > .calendar-months > li:hover
{
   background-color: #A692E0;
}
#$ID$ .calendar-sidebar > .month-list > .calendar-months > li.active-month
{
   background-color: #A692E0;
}
#$ID$ .calendar-sidebar > .calendar-year > button.icon-button > span
{
   border-right: 4px solid #FFFFFF;
   border-bottom: 4px solid #FFFFFF;
}
#$ID$ button.icon-button > span.chevron-arrow-left
{
   border-right: 6px solid #FFFFFF;
   border-bottom: 6px solid #FFFFFF;
}
#$ID$ button.icon-button > span.chevron-arrow-right
{
   border-right: 4px solid #FFFFFF;
   border-bottom: 4px solid #FFFFFF;
}
#$ID$ button.icon-button > span.bars::before, #$ID$ button.icon-button > span.bars::after,
#$ID$ button.icon-button > span.bars
{
   background-color: #FFFFFF;
}
)";

// Puts a CR before each LF, so "a\nb\n" becomes "a\r\nb\r\n". The input must have bare LF line
// ends, because a CR already there would be doubled.
std::string WithCrLf(std::string_view text)
{
    std::string out;
    for (const char c : text)
    {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// The lines of a text ended by CR LF; a line end without its CR shows up as a failed check.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t begin = 0;
    // Each round takes the text up to the next CR LF and then steps over both characters. For
    // "a\r\nb\r\n", begin goes from 0 to 3 to 6.
    for (size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", begin))
    {
        lines.push_back(text.substr(begin, end - begin));
        EXPECT_EQ(lines.back().find('\n'), std::string::npos) << "bare line feed in " << lines.back();
        begin = end + 2;
    }
    // After the loop, begin stands just behind the last CR LF, so it equals the size only if
    // nothing follows that line end. An empty text passes and gives no lines.
    EXPECT_EQ(begin, text.size()) << "text does not end with CR LF";
    return lines;
}

// Rule n (from 1), lines with their CR LF.
std::string Rule(const std::string& css, int n)
{
    size_t begin = 0;
    // Steps over n - 1 rule ends, where 3 is the length of "}\r\n". The search includes the line
    // end because a brace can also occur inside a value, as in the font family case with
    // "x'}</style>". The text must have at least n rules, and the rules must not be nested.
    for (int i = 1; i < n; ++i)
        begin = css.find("}\r\n", begin) + 3;
    // The closing brace and its CR LF belong to the rule, so the length of a rule can be used to
    // cut it off the front of the text.
    return css.substr(begin, css.find("}\r\n", begin) + 3 - begin);
}

std::string Css(CMarvaneExtension& e)
{
    return CalendarStylesheet(e).ToUtf8();
}

// The default text with the value of every shadow declaration set to none.
std::string WithoutShadows(const std::string& css)
{
    std::string out;
    for (const std::string& line : Lines(css))
    {
        // The indentation and the colon are part of the match, so only the declarations themselves
        // are caught, with and without the prefix.
        const bool shadow =
            line.starts_with("   -webkit-box-shadow: ") || line.starts_with("   box-shadow: ");
        // Cuts at the first colon, which ends the property name: "   box-shadow: 0 10px 50px -20px
        // #8773C1;" becomes "   box-shadow: none;".
        out += shadow ? line.substr(0, line.find(':')) + ": none;" : line;
        out += "\r\n";
    }
    return out;
}
} // namespace

TEST(Stylesheet, DefaultTextIsTwentyRulesInHundredTenLines)
{
    CMarvaneExtension e;
    const CString css = CalendarStylesheet(e);
    const std::string text = css.ToUtf8();
    EXPECT_EQ(text, WithCrLf(kDefaultCss));
    // The default text is plain ASCII, so characters and UTF-8 bytes give the same count. It
    // includes the 220 characters of the 110 CR LF pairs.
    EXPECT_EQ(css.GetLength(), 2836);
    const std::vector<std::string> lines = Lines(text);
    EXPECT_EQ(lines.size(), 110u);
    int rules = 0;
    for (const std::string& line : lines)
    {
        // The comparison adds 1 for a line that is just a closing brace, which counts the rules.
        rules += line == "}";
        // Only four shapes of line are allowed: the two braces, a selector starting with #$ID$,
        // and a declaration indented by three spaces.
        EXPECT_TRUE(line == "{" || line == "}" || line.starts_with("#$ID$") || line.starts_with("   "))
            << line;
    }
    EXPECT_EQ(rules, 20);
    EXPECT_EQ(CalendarStylesheet(e), css) << "equal settings give equal text";
}

TEST(Stylesheet, RadiusAddsTheOverflowLineAfterTheFontSize)
{
    CMarvaneExtension e;
    e.m_nBorderRadius = 8;
    const std::string css = Css(e);
    EXPECT_EQ(Rule(css, 1), WithCrLf("#$ID$\n{\n"
                                     "   border: 1px solid #EBEBEB;\n"
                                     "   border-radius: 8px;\n"
                                     "   color: #5A5A5A;\n"
                                     "   font-family: 'Arial';\n"
                                     "   font-size: 19px;\n"
                                     "   overflow: hidden;\n"
                                     "   vertical-align: top;\n"
                                     "   width: 100%;\n"
                                     "   -webkit-box-shadow: 0 10px 50px -20px #8773C1;\n"
                                     "   box-shadow: 0 10px 50px -20px #8773C1;\n"
                                     "}\n"));
    // The rest of the sheet must be unaffected. Each text is cut by the length of its own first
    // rule, because the overflow line makes the two lengths differ.
    EXPECT_EQ(css.substr(Rule(css, 1).size()),
              WithCrLf(kDefaultCss).substr(Rule(WithCrLf(kDefaultCss), 1).size()));
    EXPECT_EQ(Lines(css).size(), 111u);

    e.m_nBorderRadius = -1; // any radius other than 0 clips
    EXPECT_NE(Css(e).find("   border-radius: -1px;\r\n   color: #5A5A5A;\r\n"), std::string::npos);
    EXPECT_NE(Css(e).find("   overflow: hidden;\r\n"), std::string::npos);
}

TEST(Stylesheet, ShadowsOffSetsEveryShadowPairToNone)
{
    CMarvaneExtension e;
    e.m_bShadows = 0;
    const std::string css = Css(e);
    EXPECT_EQ(css, WithoutShadows(WithCrLf(kDefaultCss)));
    // These are the rules of the default text that hold a shadow pair, and in each of them the
    // pair comes last. The full comparison above relies on WithoutShadows, while this check states
    // the expected ending directly.
    for (const int rule : {1, 2, 6, 8, 12})
        EXPECT_TRUE(
            Rule(css, rule).ends_with("   -webkit-box-shadow: none;\r\n   box-shadow: none;\r\n}\r\n"))
            << "rule " << rule;
    // The declarations are set to none, not left out, so the number of lines stays the same.
    EXPECT_EQ(Lines(css).size(), 110u);

    // The overflow line depends on the radius alone and is added with shadows off too: 110 + 1
    // lines.
    e.m_nBorderRadius = 4;
    EXPECT_EQ(Lines(Css(e)).size(), 111u);
    e.m_bShadows = 2; // any non-zero value turns them on
    EXPECT_NE(Css(e).find("   box-shadow: 0 10px 50px -20px #8773C1;\r\n"), std::string::npos);
}

TEST(Stylesheet, SettingsReachTheirDeclarations)
{
    // Each case changes one setting and names one line it must lead to. Colours are written as
    // #RRGGBB in upper case, so RGB(1, 2, 3) gives #010203, while the translucent ones use decimal
    // parts, as in rgba(255,0,16,0.50).
    const struct
    {
        const char* what;
        // The lambdas capture nothing, which is what lets them convert to a plain function
        // pointer.
        void (*change)(CMarvaneExtension&);
        // Counted from 1 in the order of kDefaultCss. One setting can reach several rules: font
        // size 161 is checked in rules 1 and 4.
        int rule;
        // Font sizes are positions in a list, not pixels: 17 gives 24px for titles, header size 7
        // gives 9.3px, and 161, beyond the list, gives 12px. In a family name the quote becomes
        // \27 and < becomes \3C. The space after such an escape ends it and is not part of the
        // name, so "Mary\27 s Hand" still reads as Mary's Hand.
        const char* line;
    } cases[] = {
        {"border 0", [](CMarvaneExtension& e) { e.m_nBorderWidth = 0; }, 1, "   border: 0px solid #EBEBEB;"},
        {"border colour", [](CMarvaneExtension& e) { e.m_clrBorder = RGB(1, 2, 3); }, 1,
         "   border: 1px solid #010203;"},
        {"empty family", [](CMarvaneExtension& e) { e.m_strFontFamily = u""; }, 1, "   font-family: '';"},
        {"family with spaces", [](CMarvaneExtension& e) { e.m_strFontFamily = u"Times New Roman"; }, 1,
         "   font-family: 'Times New Roman';"},
        // Families this machine does not have: a generic family stands in (web-fonts-test.cpp).
        {"family with a quote", [](CMarvaneExtension& e) { e.m_strFontFamily = u"Mary's Hand"; }, 1,
         "   font-family: 'Mary\\27 s Hand', sans-serif;"},
        {"family closing the style element", [](CMarvaneExtension& e) { e.m_strFontFamily = u"x'}</style>"; },
         1, "   font-family: 'x\\27 }\\3C /style>', sans-serif;"},
        {"size above the list", [](CMarvaneExtension& e) { e.m_nFontSize = 161; }, 1, "   font-size: 12px;"},
        {"size in the table", [](CMarvaneExtension& e) { e.m_nFontSize = 161; }, 4, "   font-size: 12px;"},
        {"size of titles", [](CMarvaneExtension& e) { e.m_nFontSize = 17; }, 5, "   font-size: 24px;"},
        {"header size", [](CMarvaneExtension& e) { e.m_nHeaderFontSize = 7; }, 7, "   font-size: 9.3px;"},
        {"text colour translucent", [](CMarvaneExtension& e) { e.m_clrText = RGB(255, 0, 16); }, 10,
         "   border-color: rgba(255,0,16,0.50);"},
        {"accent translucent", [](CMarvaneExtension& e) { e.m_clrAccent = RGB(0, 0, 0); }, 14,
         "   background-color: rgba(0,0,0,0.15);"},
        {"events panel", [](CMarvaneExtension& e) { e.m_clrEvents = RGB(0xAB, 0xCD, 0xEF); }, 3,
         "   background-color: #ABCDEF;"},
        {"day hover", [](CMarvaneExtension& e) { e.m_clrDayHover = RGB(1, 1, 1); }, 11,
         "   background-color: #010101;"},
        {"accent hover", [](CMarvaneExtension& e) { e.m_clrAccentHover = RGB(2, 2, 2); }, 16,
         "   background-color: #020202;"},
        {"left arrow", [](CMarvaneExtension& e) { e.m_clrAccentText = RGB(3, 3, 3); }, 18,
         "   border-bottom: 6px solid #030303;"},
        {"bars", [](CMarvaneExtension& e) { e.m_clrAccentText = RGB(3, 3, 3); }, 20,
         "   background-color: #030303;"},
    };
    for (const auto& c : cases)
    {
        CMarvaneExtension e;
        c.change(e);
        const std::string css = Css(e);
        // The CR LF on both sides makes this a match of the whole line. Searching inside the one
        // rule matters because the same declaration, such as a font size, can occur in others.
        EXPECT_NE(Rule(css, c.rule).find(std::string("\r\n") + c.line + "\r\n"), std::string::npos)
            << c.what << ":\n"
            << Rule(css, c.rule);
        // A setting changes the value of an existing line and must not add or drop one.
        EXPECT_EQ(Lines(css).size(), 110u) << c.what;
    }
}

TEST(Stylesheet, SettingsOutsideTheStylesheetLeaveItUnchanged)
{
    CMarvaneExtension e;
    e.m_nDisplayMode = 0;
    // Back at their defaults, the Style page's further settings add nothing.
    e.m_nHeaderFontStyle = 0;
    // These values have to equal the defaults of the extension: a rule is appended as soon as one
    // of them differs, and the comparison below would then fail.
    e.m_clrDayBorder = RGB(0xEB, 0xEB, 0xEB);
    e.m_clrDayEventText = RGB(0xFF, 0xFF, 0xFF);
    e.m_clrTodayText = RGB(0xFF, 0xFF, 0xFF);
    e.m_clrTodayBackground = RGB(0xEA, 0x65, 0x65);
    EXPECT_EQ(Css(e), WithCrLf(kDefaultCss));
}

TEST(Stylesheet, FurtherStyleSettingsAppendOneRuleEachWhenChanged)
{
    const char* today = "#$ID$ tr.calendar-body .calendar-day .day.calendar-today > .day-number\n";
    // The same selectors as rule 7 of the default text, which sets the header size. The appended
    // rule comes later and adds the style to the same elements.
    const char* header = "#$ID$ .calendar-sidebar > .calendar-year > p,\n"
                         "#$ID$ .calendar-events > .event-header > p,\n"
                         "#$ID$ th[colspan=\"7\"]\n";
    const struct
    {
        const char* what;
        void (*change)(CMarvaneExtension&);
        // Written with LF and converted at the comparison. Empty means that the default text must
        // come back unchanged. Header style 3 combines 1 and 2, but the value is not a plain set
        // of bits: -1 has both bits set and still gives no rule.
        std::string appended;
    } cases[] = {
        {"italic", [](CMarvaneExtension& e) { e.m_nHeaderFontStyle = 1; },
         header + std::string("{\n   font-style: italic;\n}\n")},
        {"bold", [](CMarvaneExtension& e) { e.m_nHeaderFontStyle = 2; },
         header + std::string("{\n   font-weight: bold;\n}\n")},
        {"bold italic", [](CMarvaneExtension& e) { e.m_nHeaderFontStyle = 3; },
         header + std::string("{\n   font-style: italic;\n   font-weight: bold;\n}\n")},
        // A style the page does not offer (a damaged record) has no rule.
        {"style 4", [](CMarvaneExtension& e) { e.m_nHeaderFontStyle = 4; }, ""},
        {"style -1", [](CMarvaneExtension& e) { e.m_nHeaderFontStyle = -1; }, ""},
        {"day border", [](CMarvaneExtension& e) { e.m_clrDayBorder = RGB(0x12, 0x34, 0x56); },
         "#$ID$ tr.calendar-body .calendar-day .day\n{\n   border-color: #123456;\n}\n"},
        {"day event text", [](CMarvaneExtension& e) { e.m_clrDayEventText = RGB(0, 0, 0); },
         "#$ID$ tr.calendar-body .calendar-day .day.has-events > .day-number\n{\n   color: #000000;\n}\n"},
        {"today background", [](CMarvaneExtension& e) { e.m_clrTodayBackground = RGB(0x1E, 0x88, 0xE5); },
         today + std::string("{\n   background-color: #1E88E5;\n}\n")},
        {"today text", [](CMarvaneExtension& e) { e.m_clrTodayText = RGB(1, 2, 3); },
         today + std::string("{\n   color: #010203;\n}\n")},
        // All five, in this order: today's rules last, so they win over the event text on today.
        {"all",
         [](CMarvaneExtension& e)
         {
             // Today's rules and the event text rule have selectors of equal weight, so on a day
             // that has both classes the later rule decides. Background and text of today stay two
             // separate rules even when both are changed.
             e.m_nHeaderFontStyle = 2;
             e.m_clrDayBorder = RGB(0x12, 0x34, 0x56);
             e.m_clrDayEventText = RGB(0, 0, 0);
             e.m_clrTodayBackground = RGB(0x1E, 0x88, 0xE5);
             e.m_clrTodayText = RGB(1, 2, 3);
         },
         header + std::string("{\n   font-weight: bold;\n}\n") +
             "#$ID$ tr.calendar-body .calendar-day .day\n{\n   border-color: #123456;\n}\n"
             "#$ID$ tr.calendar-body .calendar-day .day.has-events > .day-number\n{\n   color: "
             "#000000;\n}\n" +
             today + "{\n   background-color: #1E88E5;\n}\n" + today + "{\n   color: #010203;\n}\n"},
    };
    for (const auto& c : cases)
    {
        CMarvaneExtension e;
        c.change(e);
        // The default text must come first and unchanged, with the additions only at its end, so a
        // change inside the first twenty rules fails here as well.
        EXPECT_EQ(Css(e), WithCrLf(kDefaultCss) + WithCrLf(c.appended)) << c.what;
    }
}
