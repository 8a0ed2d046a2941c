#include "output/escape.h"

namespace
{
void AppendHexEscape(CString& out, const char16_t* prefix, char16_t c, int digits)
{
    static constexpr char16_t kHex[] = u"0123456789ABCDEF";
    out += prefix;
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        out += kHex[(c >> shift) & 0xF];
}
} // namespace

void AppendJsString(CString& out, const CString& value)
{
    const std::u16string_view text = value.view();
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char16_t c = text[i];
        switch (c)
        {
        case u'\\': out += u"\\\\"; break;
        case u'\'': out += u"\\'"; break;
        case u'"': out += u"\\\""; break;
        case u'\n': out += u"\\n"; break;
        case u'\r': out += u"\\r"; break;
        case u'\u2028': out += u"\\u2028"; break;
        case u'\u2029': out += u"\\u2029"; break;
        case u'<':
            // Only "</" and "<!--" can end or confuse the script element; a lone "<" stays.
            if (i + 1 < text.size() && (text[i + 1] == u'/' || text[i + 1] == u'!'))
                out += u"\\x3C";
            else
                out += c;
            break;
        default:
            if (c < 0x20)
                AppendHexEscape(out, u"\\x", c, 2);
            else
                out += c;
        }
    }
}

void AppendCssString(CString& out, const CString& value)
{
    for (const char16_t c : value.view())
    {
        switch (c)
        {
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
    for (const char16_t c : value.view())
    {
        if (c == u'\\' || c == u'\'')
            out += u'\\';
        out += c;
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
