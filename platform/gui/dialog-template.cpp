/*
 * Turns resource script text into dialog templates. LoadDialogTemplate fetches the resource and
 * caches the result; ParseDialogTemplate walks the lines with one shared index and gives each line
 * that is not blank its own CLineReader, which splits it into tokens with one token of lookahead.
 * Names of styles, window classes and control statements are resolved through the constant tables.
 * A fault ends the parse with a CTemplateError, so no half-read template reaches a caller. A
 * dialog's DLGINIT block must follow its DIALOGEX block, because the entries are stored in
 * controls already read.
 */
#include "platform/gui/dialog-template.h"

#include "platform/base/resources.h"

#include <cctype>
#include <charconv>
#include <map>
#include <string>

namespace
{
struct CNamedStyle
{
    std::string_view name;
    DWORD value;
};

// Searched by exact, case-sensitive name, whatever the control's class: SS_CENTER,
// BS_DEFPUSHBUTTON and LVS_REPORT all stand for 0x1, and the script has to use the one that fits.
// A style that is not listed here can still be written as a number. Names with the value 0, such
// as SS_LEFT, are accepted and change nothing.
constexpr CNamedStyle kStyles[] = {
    {"WS_POPUP", WS_POPUP},
    {"WS_CHILD", WS_CHILD},
    {"WS_VISIBLE", WS_VISIBLE},
    {"WS_DISABLED", WS_DISABLED},
    {"WS_CLIPSIBLINGS", WS_CLIPSIBLINGS},
    {"WS_CLIPCHILDREN", WS_CLIPCHILDREN},
    {"WS_CAPTION", WS_CAPTION},
    {"WS_BORDER", WS_BORDER},
    {"WS_VSCROLL", WS_VSCROLL},
    {"WS_HSCROLL", WS_HSCROLL},
    {"WS_SYSMENU", WS_SYSMENU},
    {"WS_THICKFRAME", WS_THICKFRAME},
    {"WS_GROUP", WS_GROUP},
    {"WS_TABSTOP", WS_TABSTOP},
    {"WS_MAXIMIZEBOX", WS_MAXIMIZEBOX},
    {"DS_SETFONT", DS_SETFONT},
    {"DS_MODALFRAME", DS_MODALFRAME},
    {"DS_CENTER", DS_CENTER},
    {"SS_LEFT", SS_LEFT},
    {"SS_CENTER", SS_CENTER},
    {"SS_RIGHT", SS_RIGHT},
    {"BS_PUSHBUTTON", BS_PUSHBUTTON},
    {"BS_DEFPUSHBUTTON", BS_DEFPUSHBUTTON},
    {"BS_CHECKBOX", BS_CHECKBOX},
    {"BS_AUTOCHECKBOX", BS_AUTOCHECKBOX},
    {"BS_GROUPBOX", BS_GROUPBOX},
    {"BS_OWNERDRAW", BS_OWNERDRAW},
    {"ES_LEFT", 0},
    {"ES_PASSWORD", ES_PASSWORD},
    {"ES_AUTOHSCROLL", ES_AUTOHSCROLL},
    {"ES_READONLY", ES_READONLY},
    {"ES_NUMBER", ES_NUMBER},
    {"CBS_DROPDOWN", CBS_DROPDOWN},
    {"CBS_DROPDOWNLIST", CBS_DROPDOWNLIST},
    {"CBS_OWNERDRAWFIXED", CBS_OWNERDRAWFIXED},
    {"CBS_SORT", CBS_SORT},
    {"CBS_HASSTRINGS", CBS_HASSTRINGS},
    {"TVS_HASBUTTONS", TVS_HASBUTTONS},
    {"TVS_HASLINES", TVS_HASLINES},
    {"TVS_LINESATROOT", TVS_LINESATROOT},
    {"TVS_SHOWSELALWAYS", TVS_SHOWSELALWAYS},
    {"LVS_REPORT", LVS_REPORT},
    {"LVS_SINGLESEL", LVS_SINGLESEL},
    {"LVS_SHOWSELALWAYS", LVS_SHOWSELALWAYS},
    {"LVS_NOSORTHEADER", LVS_NOSORTHEADER},
    {"UDS_SETBUDDYINT", UDS_SETBUDDYINT},
    {"UDS_ALIGNRIGHT", UDS_ALIGNRIGHT},
    {"UDS_AUTOBUDDY", UDS_AUTOBUDDY},
    {"UDS_ARROWKEYS", UDS_ARROWKEYS},
    {"UDS_NOTHOUSANDS", UDS_NOTHOUSANDS},
};

struct CNamedClass
{
    std::string_view name;
    CControlClass value;
};

// Class names are compared with case, so "static" is rejected as unknown.
constexpr CNamedClass kClasses[] = {
    {"Static", CControlClass::Static},
    {"Button", CControlClass::Button},
    {"Edit", CControlClass::Edit},
    {"ComboBox", CControlClass::ComboBox},
    {"SysListView32", CControlClass::ListView},
    {"SysTreeView32", CControlClass::TreeView},
    {"msctls_updown32", CControlClass::UpDown},
    {"ScrollBar", CControlClass::ScrollBar},
};

// The statements of the script form, with the class and styles each one implies.
struct CStatement
{
    std::string_view keyword;
    CControlClass controlClass;
    DWORD style;
    // Whether a quoted text precedes the id; EDITTEXT and COMBOBOX start with the id.
    bool hasText;
};

// These styles are joined to WS_CHILD | WS_VISIBLE before the line's own styles are applied, so a
// plain DEFPUSHBUTTON ends up as 0x50010001 and a script can drop a default with NOT, as in "NOT
// WS_TABSTOP".
constexpr CStatement kStatements[] = {
    {"LTEXT", CControlClass::Static, SS_LEFT | WS_GROUP, true},
    {"CTEXT", CControlClass::Static, SS_CENTER | WS_GROUP, true},
    {"RTEXT", CControlClass::Static, SS_RIGHT | WS_GROUP, true},
    {"GROUPBOX", CControlClass::Button, BS_GROUPBOX, true},
    {"PUSHBUTTON", CControlClass::Button, BS_PUSHBUTTON | WS_TABSTOP, true},
    {"DEFPUSHBUTTON", CControlClass::Button, BS_DEFPUSHBUTTON | WS_TABSTOP, true},
    {"CHECKBOX", CControlClass::Button, BS_CHECKBOX | WS_TABSTOP, true},
    {"AUTOCHECKBOX", CControlClass::Button, BS_AUTOCHECKBOX | WS_TABSTOP, true},
    {"EDITTEXT", CControlClass::Edit, WS_BORDER | WS_TABSTOP, false},
    {"COMBOBOX", CControlClass::ComboBox, WS_TABSTOP, false},
};

enum class TokenKind
{
    End,
    Word,
    Number,
    Text,
    Comma,
    Bar,
};

struct CToken
{
    // `text` is filled for Word and Text tokens and `number` for Number tokens; the other kinds
    // leave both at their defaults.
    TokenKind kind = TokenKind::End;
    std::string text;
    // Wide enough to hold a style such as 0x80000000 as a positive value.
    long long number = 0;
};

// Splits one line into tokens; "//" starts a comment, "" inside a text is a quote.
class CLineReader
{
public:
    // Reads the first token at once, so constructing a reader can already throw on a malformed
    // line.
    CLineReader(std::string_view line, int lineNumber) : m_line(line), m_lineNumber(lineNumber) { Advance(); }

    [[nodiscard]] const CToken& Peek() const { return m_token; }
    CToken Take()
    {
        // The copy is needed because Advance overwrites the current token. Advance also scans the
        // token after this one, so a fault there is reported now. At the end of the line, End is
        // returned again and again.
        CToken t = m_token;
        Advance();
        return t;
    }
    [[noreturn]] void Fail(const std::string& what) const
    {
        // Never returns, which lets functions with a result end in a call to it.
        throw CTemplateError("dialog template line " + std::to_string(m_lineNumber) + ": " + what);
    }
    CToken Expect(TokenKind kind, const char* what)
    {
        if (m_token.kind != kind)
            Fail(std::string("expected ") + what);
        return Take();
    }
    void ExpectComma() { Expect(TokenKind::Comma, "a comma"); }
    int ExpectInt()
    {
        // Besides numbers, three names are understood: IDC_STATIC gives -1, IDOK gives 1 and
        // IDCANCEL gives 2. Other symbolic ids are refused, so scripts write those as numbers.
        const CToken t = Take();
        if (t.kind == TokenKind::Number)
            return static_cast<int>(t.number);
        if (t.kind == TokenKind::Word && t.text == "IDC_STATIC")
            return IDC_STATIC;
        if (t.kind == TokenKind::Word && t.text == "IDOK")
            return 1;
        if (t.kind == TokenKind::Word && t.text == "IDCANCEL")
            return 2;
        Fail("expected a number");
    }
    void ExpectEnd()
    {
        if (m_token.kind != TokenKind::End)
            Fail("unexpected text at the end of the line");
    }

    // "A | B | NOT C", applied to `style`.
    DWORD ReadStyles(DWORD style)
    {
        // Applies at least one style and goes on while a bar follows; the token that ends the
        // list, such as a comma, is left for the caller. Starting from 0x50010000, "NOT WS_TABSTOP
        // | WS_BORDER" gives 0x50000000 and then 0x50800000.
        bool first = true;
        while (first || m_token.kind == TokenKind::Bar)
        {
            if (!first)
                Take();
            first = false;
            bool negate = false;
            CToken t = Take();
            // NOT covers just the one style after it; the next style in the list is added again
            // unless it has its own NOT.
            if (t.kind == TokenKind::Word && t.text == "NOT")
            {
                negate = true;
                t = Take();
            }
            DWORD value = 0;
            if (t.kind == TokenKind::Number)
                value = static_cast<DWORD>(t.number);
            else if (t.kind == TokenKind::Word)
                value = StyleValue(t.text);
            else
                Fail("expected a style");
            // Works on bits, not on names: WS_CAPTION includes the bit of WS_BORDER, so "NOT
            // WS_BORDER" after WS_CAPTION leaves 0x00400000.
            style = negate ? (style & ~value) : (style | value);
        }
        return style;
    }

private:
    DWORD StyleValue(const std::string& name) const
    {
        for (const CNamedStyle& s : kStyles)
            if (s.name == name)
                return s.value;
        Fail("unknown style " + name);
    }

    void Advance()
    {
        // The carriage return counts as space because SplitLines cuts at the line feed only, which
        // leaves it at the end of lines from CR LF text.
        while (m_pos < m_line.size() &&
               (m_line[m_pos] == ' ' || m_line[m_pos] == '\t' || m_line[m_pos] == '\r'))
            ++m_pos;
        // The fresh token has kind End, which is what the early return below leaves for an
        // exhausted or commented-out rest of the line.
        m_token = CToken{};
        if (m_pos >= m_line.size() || m_line.substr(m_pos, 2) == "//")
            return;
        const char c = m_line[m_pos];
        if (c == ',' || c == '|')
        {
            m_token.kind = c == ',' ? TokenKind::Comma : TokenKind::Bar;
            ++m_pos;
        }
        else if (c == '"')
        {
            m_token.kind = TokenKind::Text;
            ++m_pos;
            for (;;)
            {
                if (m_pos >= m_line.size())
                    Fail("unterminated text");
                if (m_line[m_pos] == '"')
                {
                    // A doubled quote adds one quote and the text goes on: "Say ""hi""" reads as
                    // Say "hi". A "//" inside a text is kept, since comments are recognised only
                    // where a token starts.
                    if (m_pos + 1 < m_line.size() && m_line[m_pos + 1] == '"')
                    {
                        m_token.text += '"';
                        m_pos += 2;
                        continue;
                    }
                    ++m_pos;
                    break;
                }
                m_token.text += m_line[m_pos++];
            }
        }
        else if (c == '-' || (c >= '0' && c <= '9'))
        {
            m_token.kind = TokenKind::Number;
            const size_t start = m_pos;
            bool negative = false;
            // The sign and the "0x" prefix are consumed by hand, since from_chars accepts no
            // prefix; "-0x10" thus becomes -16.
            if (c == '-')
            {
                negative = true;
                ++m_pos;
            }
            int base = 10;
            if (m_line.substr(m_pos, 2) == "0x" || m_line.substr(m_pos, 2) == "0X")
            {
                base = 16;
                m_pos += 2;
            }
            const char* first = m_line.data() + m_pos;
            const char* last = m_line.data() + m_line.size();
            long long value = 0;
            const auto [end, error] = std::from_chars(first, last, value, base);
            // Catches both a missing digit and a value too large for long long. Scanning stops at
            // the first character that is no digit, so "12ab" yields the number 12 and then the
            // word "ab".
            if (error != std::errc() || end == first)
                Fail("bad number " + std::string(m_line.substr(start, 12)));
            m_pos = static_cast<size_t>(end - m_line.data());
            m_token.number = negative ? -value : value;
        }
        else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_')
        {
            m_token.kind = TokenKind::Word;
            // The cast keeps bytes above 127 from reaching isalnum as negative values, for which
            // its behaviour is undefined.
            while (m_pos < m_line.size() &&
                   (std::isalnum(static_cast<unsigned char>(m_line[m_pos])) || m_line[m_pos] == '_'))
                m_token.text += m_line[m_pos++];
        }
        else
            Fail(std::string("unexpected character '") + c + "'");
    }

    // A view into the script, whose text must outlive the reader.
    std::string_view m_line;
    int m_lineNumber;
    // Position just behind the token held in m_token.
    size_t m_pos = 0;
    CToken m_token;
};

CDialogRect ReadRect(CLineReader& r)
{
    // Stops after the fourth number, because callers differ in what may follow: a style list or
    // the end of the line.
    CDialogRect rect;
    rect.x = r.ExpectInt();
    r.ExpectComma();
    rect.y = r.ExpectInt();
    r.ExpectComma();
    rect.cx = r.ExpectInt();
    r.ExpectComma();
    rect.cy = r.ExpectInt();
    return rect;
}

CString Utf16(const std::string& text)
{
    // Script texts are UTF-8; the tokenizer passes their bytes through unchanged and they are
    // converted here.
    return CString::FromUtf8(text);
}

CDialogItemTemplate ReadControl(CLineReader& r)
{
    // Two layouts exist: CONTROL names its class and gives the styles before the rectangle, while
    // the short statements imply a class and take optional styles after it. Either way the whole
    // line must be used up.
    const std::string keyword = r.Expect(TokenKind::Word, "a control statement").text;
    CDialogItemTemplate item;
    if (keyword == "CONTROL")
    {
        // CONTROL "text", id, "class", style, x, y, cx, cy
        item.text = Utf16(r.Expect(TokenKind::Text, "the control's text").text);
        r.ExpectComma();
        item.id = r.ExpectInt();
        r.ExpectComma();
        const std::string className = r.Expect(TokenKind::Text, "a window class").text;
        bool known = false;
        for (const CNamedClass& c : kClasses)
            if (c.name == className)
            {
                item.controlClass = c.value;
                known = true;
            }
        if (!known)
            r.Fail("unknown window class " + className);
        r.ExpectComma();
        // Only child and visible are preset here, with nothing implied by the class:
        // "TVS_HASBUTTONS | WS_BORDER | WS_TABSTOP" gives 0x50810001. "NOT WS_VISIBLE" makes a
        // control that starts hidden.
        item.style = r.ReadStyles(WS_CHILD | WS_VISIBLE);
        r.ExpectComma();
        item.rect = ReadRect(r);
        r.ExpectEnd();
        return item;
    }
    for (const CStatement& s : kStatements)
    {
        if (s.keyword != keyword)
            continue;
        // KEYWORD ["text",] id, x, y, cx, cy [, style]
        item.controlClass = s.controlClass;
        if (s.hasText)
        {
            item.text = Utf16(r.Expect(TokenKind::Text, "the control's text").text);
            r.ExpectComma();
        }
        item.id = r.ExpectInt();
        r.ExpectComma();
        item.rect = ReadRect(r);
        // Must be set before the optional list is read, so that NOT in that list can remove a
        // default.
        item.style = WS_CHILD | WS_VISIBLE | s.style;
        if (r.Peek().kind == TokenKind::Comma)
        {
            r.Take();
            item.style = r.ReadStyles(item.style);
        }
        r.ExpectEnd();
        return item;
    }
    r.Fail("unknown control statement " + keyword);
}

std::vector<std::string_view> SplitLines(std::string_view script)
{
    // Blank lines are kept, so that index + 1 is the line number used in error messages. The parts
    // are views into the script. A script ending in a line feed yields one more, empty line: "a\n"
    // gives "a" and "".
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start <= script.size())
    {
        const size_t end = script.find('\n', start);
        lines.push_back(
            script.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return lines;
}

bool IsBlank(std::string_view line)
{
    // Skips the same spaces and comments as CLineReader, so a line that is not blank holds at
    // least one token or a fault.
    const size_t first = line.find_first_not_of(" \t\r");
    return first == std::string_view::npos || line.substr(first, 2) == "//";
}
} // namespace

const CDialogItemTemplate* CDialogTemplate::FindItem(int itemId) const
{
    // Labels share this id, so it identifies no single control. For any other id used twice, the
    // first item in template order is returned.
    if (itemId == IDC_STATIC)
        return nullptr;
    for (const CDialogItemTemplate& item : items)
        if (item.id == itemId)
            return &item;
    return nullptr;
}

CDialogTemplate ParseDialogTemplate(std::string_view script, unsigned id)
{
    // Every section is parsed in full, also those with another number, so a fault anywhere in the
    // script throws. If the wanted number has two DIALOGEX sections, the later one replaces the
    // earlier one with its initial entries.
    CDialogTemplate dialog;
    dialog.id = id;
    bool found = false;
    const std::vector<std::string_view> lines = SplitLines(script);
    size_t i = 0;
    // Reads a BEGIN ... END block from line `i` on, hands each line between to `onLine` and leaves
    // `i` just past END.
    auto readBlock = [&](auto&& onLine)
    {
        while (i < lines.size() && IsBlank(lines[i]))
            ++i;
        // Past the last line an empty view is read, so a missing block is reported as "expected
        // BEGIN" instead of indexing beyond the vector.
        CLineReader begin(i < lines.size() ? lines[i] : std::string_view(), static_cast<int>(i + 1));
        if (begin.Expect(TokenKind::Word, "BEGIN").text != "BEGIN")
            begin.Fail("expected BEGIN");
        for (++i; i < lines.size(); ++i)
        {
            if (IsBlank(lines[i]))
                continue;
            CLineReader r(lines[i], static_cast<int>(i + 1));
            if (r.Peek().kind == TokenKind::Word && r.Peek().text == "END")
            {
                ++i;
                return;
            }
            onLine(r);
        }
        // Reported with the line of BEGIN, since the end of the script says nothing about which
        // block was left open.
        begin.Fail("BEGIN without END");
    };
    while (i < lines.size())
    {
        if (IsBlank(lines[i]))
        {
            ++i;
            continue;
        }
        CLineReader head(lines[i], static_cast<int>(i + 1));
        const int number = head.ExpectInt();
        const std::string kind = head.Expect(TokenKind::Word, "DIALOGEX or DLGINIT").text;
        const bool mine = number == static_cast<int>(id);
        ++i;
        if (kind == "DIALOGEX")
        {
            // Filled apart from `dialog`, so a section with another number leaves the result
            // untouched.
            CDialogTemplate parsed;
            parsed.id = static_cast<unsigned>(number);
            parsed.rect = ReadRect(head);
            head.ExpectEnd();
            // Header statements up to BEGIN.
            while (i < lines.size())
            {
                if (IsBlank(lines[i]))
                {
                    ++i;
                    continue;
                }
                CLineReader r(lines[i], static_cast<int>(i + 1));
                const std::string word = r.Peek().text;
                // `i` stays on the BEGIN line, which readBlock expects to read itself.
                if (word == "BEGIN")
                    break;
                r.Take();
                // Starts from 0, unlike a control's style: "DS_SETFONT | WS_POPUP | WS_CAPTION |
                // WS_SYSMENU" gives exactly 0x80C80040.
                if (word == "STYLE")
                    parsed.style = r.ReadStyles(0);
                else if (word == "CAPTION")
                    parsed.caption = Utf16(r.Expect(TokenKind::Text, "the caption").text);
                else if (word == "FONT")
                {
                    // Only size and face are accepted; a weight or charset after the face fails at
                    // ExpectEnd.
                    parsed.fontPointSize = r.ExpectInt();
                    r.ExpectComma();
                    parsed.fontName = Utf16(r.Expect(TokenKind::Text, "the font name").text);
                }
                else
                    r.Fail("unknown dialog statement " + word);
                r.ExpectEnd();
                ++i;
            }
            readBlock([&](CLineReader& r) { parsed.items.push_back(ReadControl(r)); });
            if (mine)
            {
                dialog = std::move(parsed);
                found = true;
            }
        }
        else if (kind == "DLGINIT")
        {
            head.ExpectEnd();
            readBlock(
                [&](CLineReader& r)
                {
                    const int control = r.ExpectInt();
                    r.ExpectComma();
                    const CString text = Utf16(r.Expect(TokenKind::Text, "an entry's text").text);
                    r.ExpectEnd();
                    // Entries of other dialogs are checked for their form and then dropped.
                    if (!mine)
                        return;
                    if (!found)
                        r.Fail("initial entries before their dialog");
                    for (CDialogItemTemplate& item : dialog.items)
                        if (item.id == control)
                        {
                            if (item.controlClass != CControlClass::ComboBox)
                                r.Fail("initial entries for a control that is no combo box");
                            // Entries are appended, so the list keeps the order of the script,
                            // also over several DLGINIT blocks.
                            item.initialStrings.push_back(text);
                            return;
                        }
                    r.Fail("initial entries for a control the dialog does not have");
                });
        }
        else
            head.Fail("unknown resource kind " + kind);
    }
    if (!found)
        throw CTemplateError("dialog template " + std::to_string(id) + " not found");
    return dialog;
}

const CDialogTemplate& LoadDialogTemplate(unsigned id)
{
    // Entries are never removed, so a returned reference stays valid while the program runs.
    static std::map<unsigned, std::unique_ptr<CDialogTemplate>> cache;
    if (auto it = cache.find(id); it != cache.end())
        return *it->second;
    const CResourceEntry* entry = AfxFindResource(u"DIALOG", id);
    if (!entry)
        throw CTemplateError("dialog template " + std::to_string(id) + " is not among the resources");
    // The length comes from the resource entry; the data needs no terminating zero.
    const std::string_view script(reinterpret_cast<const char*>(entry->data), entry->size);
    // Parsed before anything is stored: if this throws, the cache is unchanged and the next call
    // tries again.
    auto parsed = std::make_unique<CDialogTemplate>(ParseDialogTemplate(script, id));
    return *cache.emplace(id, std::move(parsed)).first->second;
}
