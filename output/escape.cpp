#include "output/escape.h"

#include "platform/base/scan.h"

namespace
{
void AppendHexEscape(CString& out, const char16_t* prefix, char16_t c, int digits)
{
    static constexpr char16_t kHex[] = u"0123456789ABCDEF";
    out += prefix;
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        out += kHex[(c >> shift) & 0xF];
}

/// Whether the "$" at `i` starts the host's element marker, which the host would replace.
bool StartsMarker(std::u16string_view text, size_t i)
{
    return text.substr(i, 4) == u"$ID$";
}

// The first character of `text` that AppendJsString may escape, or npos.
size_t FindJsSpecial(std::u16string_view text)
{
    return FindUnitBelowOrAmong<0x20, u'\\', u'\'', u'"', u'$', u'<', u'\u2028', u'\u2029'>(text);
}
} // namespace

bool IsPlainJsText(std::u16string_view text)
{
    return FindJsSpecial(text) == std::u16string_view::npos;
}

void AppendJsString(CString& out, std::u16string_view text)
{
    // Most texts have no character that may need an escape: one look at them, then one append.
    // Those that do are looked at again below, each character whose escape depends on the next.
    size_t i = FindJsSpecial(text);
    if (i == std::u16string_view::npos)
    {
        out.Append(text);
        return;
    }
    // Characters that need no escape are appended in runs, not one by one.
    size_t run = 0;
    for (; i < text.size(); ++i)
    {
        const char16_t c = text[i];
        const char16_t* escape = nullptr;
        switch (c)
        {
        case u'\\':
            escape = u"\\\\";
            break;
        case u'\'':
            escape = u"\\'";
            break;
        case u'"':
            escape = u"\\\"";
            break;
        case u'\n':
            escape = u"\\n";
            break;
        case u'\r':
            escape = u"\\r";
            break;
        case u'\u2028':
            escape = u"\\u2028";
            break;
        case u'\u2029':
            escape = u"\\u2029";
            break;
        case u'$':
            if (StartsMarker(text, i))
                escape = u"\\x24";
            break;
        case u'<':
            // "</" and "<!--" can end or confuse the script element, and "<?" would open PHP
            // code on a page the server runs through PHP; a lone "<" stays.
            if (i + 1 < text.size() && (text[i + 1] == u'/' || text[i + 1] == u'!' || text[i + 1] == u'?'))
                escape = u"\\x3C";
            break;
        default:
            break;
        }
        if (!escape && c >= 0x20)
            continue;
        out.Append(text.substr(run, i - run));
        if (escape)
            out += escape;
        else
            AppendHexEscape(out, u"\\x", c, 2);
        run = i + 1;
    }
    out.Append(text.substr(run));
}

void AppendCssString(CString& out, const CString& value)
{
    const std::u16string_view text = value.view();
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char16_t c = text[i];
        switch (c)
        {
        case u'$':
            if (!StartsMarker(text, i))
            {
                out += c;
                break;
            }
            [[fallthrough]];
        case u'\'':
        case u'"':
        case u'\\':
        case u'<':
        case u'\n':
        case u'\r':
        case u'\f':
            // A CSS escape is the code in hexadecimal ended by a space.
            AppendHexEscape(out, u"\\", c, 2);
            out += u' ';
            break;
        default:
            out += c;
        }
    }
}

void AppendPhpString(CString& out, const CString& value)
{
    const std::u16string_view text = value.view();
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char16_t c = text[i];
        if (c == u'\\' || c == u'\'')
            out += u'\\';
        out += c;
        // A single-quoted string knows no escape for "$": the literal is split after it instead.
        if (c == u'$' && StartsMarker(text, i))
            out += u"' . '";
    }
}

void AppendPhpDoubleQuotedString(CString& out, const CString& value)
{
    for (const char16_t c : value.view())
    {
        if (c == u'\\' || c == u'"' || c == u'$')
            out += u'\\';
        out += c;
    }
}

void AppendSqlIdentifier(CString& out, const CString& value)
{
    for (const char16_t c : value.view())
    {
        if (c == u'`')
            out += u'`';
        out += c;
    }
}
