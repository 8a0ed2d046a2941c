#include "output/stylesheet.h"

#include "core/event-line.h"
#include "core/extension.h"
#include "core/number-text.h"
#include "output/css-format.h"
#include "output/escape.h"

#include <initializer_list>
#include <string_view>

namespace
{
// One piece of a selector or value: a fixed text or a formatted setting.
struct CPiece
{
    CPiece(const char16_t* literal) : text(literal) {}   // NOLINT: lets literals and settings mix
    CPiece(std::u16string_view view) : text(view) {}     // NOLINT
    CPiece(const CString& value) : text(value.view()) {} // NOLINT
    std::u16string_view text;
};
using Pieces = std::initializer_list<CPiece>;

// Writes the rules of the calendar's stylesheet: selector lines, "{", declarations indented by
// three spaces, "}", every line ended by CR LF.
class CStyleWriter
{
public:
    CStyleWriter(CString& out, bool shadows) : m_out(out), m_shadows(shadows) {}

    /// Selector lines (each already carries its trailing comma where it has one), then "{".
    void Open(Pieces selectors)
    {
        for (const CPiece& line : selectors)
        {
            m_out += line.text;
            m_out += u"\r\n";
        }
        m_out += u"{\r\n";
    }
    void Close() { m_out += u"}\r\n"; }

    void Declare(std::u16string_view property, Pieces value)
    {
        m_out += u"   ";
        m_out += property;
        m_out += u": ";
        for (const CPiece& piece : value)
            m_out += piece.text;
        m_out += u";\r\n";
    }

    /// The prefixed and the standard box shadow, or both set to none when shadows are off.
    void Shadow(Pieces value)
    {
        for (const std::u16string_view property : {u"-webkit-box-shadow", u"box-shadow"})
        {
            if (m_shadows)
                Declare(property, value);
            else
                Declare(property, {u"none"});
        }
    }

    /// A CSS string in single quotes; escaping keeps any value inside the quotes.
    void DeclareQuoted(std::u16string_view property, const CString& value)
    {
        m_out += u"   ";
        m_out += property;
        m_out += u": '";
        AppendCssString(m_out, value);
        m_out += u"';\r\n";
    }

    /// A rule with one declaration.
    void Rule(Pieces selectors, std::u16string_view property, Pieces value)
    {
        Open(selectors);
        Declare(property, value);
        Close();
    }

private:
    CString& m_out;
    bool m_shadows;
};
} // namespace

CString CalendarStylesheet(const CMarvaneExtension& e)
{
    const CString borderWidth = IntToString(e.m_nBorderWidth);
    const CString borderRadius = IntToString(e.m_nBorderRadius);
    const CString border = ColorToHex(e.m_clrBorder);
    const CString text = ColorToHex(e.m_clrText);
    const CString textTranslucent = ColorToRGBA(e.m_clrText, 128);
    const CString fontSize = FontSizeToPixels(e.m_nFontSize);
    const CString headerFontSize = FontSizeToPixels(e.m_nHeaderFontSize);
    const CString accent = ColorToHex(e.m_clrAccent);
    const CString accentTranslucent = ColorToRGBA(e.m_clrAccent, 38);
    const CString background = ColorToHex(e.m_clrBackground);
    const CString events = ColorToHex(e.m_clrEvents);
    const CString accentText = ColorToHex(e.m_clrAccentText);
    const CString dayHover = ColorToHex(e.m_clrDayHover);
    const CString accentHover = ColorToHex(e.m_clrAccentHover);

    CString css;
    css.Preallocate(3072 + 4 * e.m_strFontFamily.GetLength());
    CStyleWriter w(css, e.m_bShadows != 0);

    w.Open({u"#$ID$"});
    w.Declare(u"border", {borderWidth, u"px solid ", border});
    w.Declare(u"border-radius", {borderRadius, u"px"});
    w.Declare(u"color", {text});
    w.DeclareQuoted(u"font-family", e.m_strFontFamily);
    w.Declare(u"font-size", {fontSize, u"px"});
    if (e.m_nBorderRadius != 0)
        w.Declare(u"overflow", {u"hidden"}); // rounded corners clip the panels inside
    w.Declare(u"vertical-align", {u"top"});
    w.Declare(u"width", {u"100%"});
    w.Shadow({u"0 10px 50px -20px ", accent});
    w.Close();

    w.Open({u"#$ID$ .calendar-inner"});
    w.Declare(u"background-color", {background});
    w.Shadow({u"5px 0 18px -3px rgba(0,0,0,.15)"});
    w.Close();

    w.Rule({u"#$ID$ .calendar-events"}, u"background-color", {events});
    w.Rule({u"#$ID$ .calendar-inner .calendar-table"}, u"font-size", {fontSize, u"px"});
    w.Rule({u"#$ID$ .calendar-sidebar > .month-list > .calendar-months > li,",
            u"#$ID$ .event-container > .event-info > p.event-title"},
           u"font-size", {fontSize, u"px"});

    w.Open({u"#$ID$ .event-container:hover"});
    w.Declare(u"background-color", {background});
    w.Shadow({u"0 3px 12px -4px rgba(0,0,0,.65)"});
    w.Close();

    w.Rule({u"#$ID$ .calendar-sidebar > .calendar-year > p,", u"#$ID$ .calendar-events > .event-header > p,",
            u"#$ID$ th[colspan=\"7\"]"},
           u"font-size", {headerFontSize, u"px"});

    w.Open({u"#$ID$ .calendar-sidebar"});
    w.Declare(u"background-color", {accent});
    w.Declare(u"color", {accentText});
    w.Shadow({u"5px 0 18px -3px ", accent});
    w.Close();

    w.Rule({u"#$ID$ tr.calendar-header .calendar-header-day,", u"#$ID$ tr.calendar-body .calendar-day .day,",
            u"#$ID$ .calendar-events > .event-header > p,", u"#$ID$ .event-container > .event-info > p"},
           u"color", {text});
    w.Rule({u"#$ID$ tr.calendar-body .calendar-day .day.calendar-active, "
            u"#$ID$ tr.calendar-body .calendar-day .day.calendar-active:hover"},
           u"border-color", {textTranslucent});
    w.Rule({u"#$ID$ tr.calendar-body .calendar-day .day:hover"}, u"background-color", {dayHover});

    w.Open({u"#$ID$ .calendar-sidebar > span#sidebarToggler,", u"#$ID$ #eventListToggler"});
    w.Declare(u"display", {u"flex"});
    w.Declare(u"background-color", {accent});
    w.Shadow({u"5px 0 18px -3px ", accent});
    w.Close();

    w.Rule({u"#$ID$ th[colspan=\"7\"],", u"#$ID$ #eventListToggler"}, u"color", {accent});
    w.Rule({u"#$ID$ th[colspan=\"7\"]::after"}, u"background-color", {accentTranslucent});
    w.Rule({u"#$ID$ .calendar-sidebar > .month-list > .calendar-months > li:hover"}, u"background-color",
           {accentHover});
    w.Rule({u"#$ID$ .calendar-sidebar > .month-list > .calendar-months > li.active-month"},
           u"background-color", {accentHover});

    // The year arrows and the right arrow are drawn with 4px borders, the left arrow with 6px.
    const std::pair<std::u16string_view, std::u16string_view> arrows[] = {
        {u"#$ID$ .calendar-sidebar > .calendar-year > button.icon-button > span", u"4px solid "},
        {u"#$ID$ button.icon-button > span.chevron-arrow-left", u"6px solid "},
        {u"#$ID$ button.icon-button > span.chevron-arrow-right", u"4px solid "},
    };
    for (const auto& [selector, width] : arrows)
    {
        w.Open({selector});
        w.Declare(u"border-right", {width, accentText});
        w.Declare(u"border-bottom", {width, accentText});
        w.Close();
    }

    w.Rule({u"#$ID$ button.icon-button > span.bars::before, #$ID$ button.icon-button > span.bars::after,",
            u"#$ID$ button.icon-button > span.bars"},
           u"background-color", {accentText});

    // The Style page's further settings: one rule each, only when changed. Today's rules come
    // last, so that today's number keeps its colours on a day with events.
    if (e.m_nHeaderFontStyle != kDefaultHeaderFontStyle && e.m_nHeaderFontStyle >= 1 &&
        e.m_nHeaderFontStyle <= 3)
    {
        w.Open({u"#$ID$ .calendar-sidebar > .calendar-year > p,",
                u"#$ID$ .calendar-events > .event-header > p,", u"#$ID$ th[colspan=\"7\"]"});
        if (e.m_nHeaderFontStyle != 2) // "italic", "bold italic"
            w.Declare(u"font-style", {u"italic"});
        if (e.m_nHeaderFontStyle != 1) // "bold", "bold italic"
            w.Declare(u"font-weight", {u"bold"});
        w.Close();
    }
    if (e.m_clrDayBorder != kDefaultDayBorder)
        w.Rule({u"#$ID$ tr.calendar-body .calendar-day .day"}, u"border-color",
               {ColorToHex(e.m_clrDayBorder)});
    if (e.m_clrDayEventText != kDefaultDayEventText)
        w.Rule({u"#$ID$ tr.calendar-body .calendar-day .day.has-events > .day-number"}, u"color",
               {ColorToHex(e.m_clrDayEventText)});
    if (e.m_clrTodayBackground != kDefaultTodayBackground)
        w.Rule({u"#$ID$ tr.calendar-body .calendar-day .day.calendar-today > .day-number"},
               u"background-color", {ColorToHex(e.m_clrTodayBackground)});
    if (e.m_clrTodayText != kDefaultTodayText)
        w.Rule({u"#$ID$ tr.calendar-body .calendar-day .day.calendar-today > .day-number"}, u"color",
               {ColorToHex(e.m_clrTodayText)});
    return css;
}
