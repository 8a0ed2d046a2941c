/*
 * Edits, searches and converts the UTF-16 text held in m_str. Positions, counts and lengths are
 * code units, so a surrogate pair counts as two. Case changes and decoding from UTF-8 go through
 * QString, while encoding to UTF-8 is done by hand. Text in the locale's character set is decoded
 * with iconv, falling back on UTF-8.
 */
#include "platform/cstring.h"

#include "platform/qt-text.h"

#include <iconv.h>
#include <langinfo.h>

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

namespace
{
constexpr std::u16string_view kWhiteSpace = u" \t\n\v\f\r";
} // namespace

CString CString::FromUtf8(std::string_view utf8)
{
    return FromQString(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

std::string CString::ToUtf8() const
{
    // Written out here: Qt's encoder turns an unpaired surrogate into '?', not U+FFFD.
    std::string out;
    out.reserve(m_str.size());
    const auto put = [&out](unsigned c) { out.push_back(static_cast<char>(c)); };
    for (size_t i = 0; i < m_str.size(); ++i)
    {
        unsigned c = m_str[i];
        // A high half followed by a low half is one character, and ++i consumes the low half. D83D
        // DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written as F0 9F 98 80. A half
        // without its partner falls to the next branch.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < m_str.size() && m_str[i + 1] >= 0xDC00 &&
            m_str[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (m_str[++i] - 0xDC00u);
        else if (c >= 0xD800 && c <= 0xDFFF)
            c = 0xFFFD;
        if (c < 0x80)
            put(c);
        else if (c < 0x800)
        {
            put(0xC0 | (c >> 6));
            put(0x80 | (c & 0x3F));
        }
        else if (c < 0x10000)
        {
            put(0xE0 | (c >> 12));
            put(0x80 | ((c >> 6) & 0x3F));
            put(0x80 | (c & 0x3F));
        }
        else
        {
            put(0xF0 | (c >> 18));
            put(0x80 | ((c >> 12) & 0x3F));
            put(0x80 | ((c >> 6) & 0x3F));
            put(0x80 | (c & 0x3F));
        }
    }
    return out;
}

CString CString::Left(int count) const
{
    count = std::clamp(count, 0, GetLength());
    return CString(m_str.substr(0, static_cast<size_t>(count)));
}

// A negative count gives an empty string, and one beyond the length gives the whole text.
CString CString::Right(int count) const
{
    count = std::clamp(count, 0, GetLength());
    return CString(m_str.substr(m_str.size() - static_cast<size_t>(count)));
}

CString CString::Mid(int first) const
{
    return Mid(first, GetLength());
}

// The start is clamped first, because the room left for the count depends on it: Mid(2, 10) of
// "abcd" becomes first 2, count 2 and gives "cd".
CString CString::Mid(int first, int count) const
{
    first = std::clamp(first, 0, GetLength());
    count = std::clamp(count, 0, GetLength() - first);
    return CString(m_str.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

int CString::Find(char16_t ch, int start) const
{
    // A start equal to the length is allowed: an empty `sub` is found there, any other text is
    // not.
    if (start < 0 || start > GetLength())
        return -1;
    const size_t at = m_str.find(ch, static_cast<size_t>(start));
    return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

int CString::Find(std::u16string_view sub, int start) const
{
    if (start < 0 || start > GetLength())
        return -1;
    const size_t at = m_str.find(sub, static_cast<size_t>(start));
    return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(char16_t ch) const
{
    const size_t at = m_str.rfind(ch);
    return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

// Builds the result in one pass and returns the number of replacements. The search resumes after
// each match in the old text, so inserted text is not searched again: "a" to "aa" turns "aba" into
// "aabaa" and returns 2.
int CString::Replace(std::u16string_view oldText, std::u16string_view newText)
{
    // An empty text matches at every position without moving `from` on, so the loop would not end.
    if (oldText.empty())
        return 0;
    int count = 0;
    std::u16string result;
    size_t from = 0;
    for (size_t at = m_str.find(oldText); at != std::u16string::npos; at = m_str.find(oldText, from))
    {
        if (count == 0)
            result.reserve(m_str.size());
        result.append(m_str, from, at - from);
        result += newText;
        from = at + oldText.size();
        ++count;
    }
    // Without a match m_str is left untouched; otherwise the tail after the last match is still to
    // be copied.
    if (count > 0)
    {
        result.append(m_str, from);
        m_str = std::move(result);
    }
    return count;
}

int CString::Replace(char16_t oldCh, char16_t newCh)
{
    int count = 0;
    for (char16_t& c : m_str)
        if (c == oldCh)
        {
            c = newCh;
            ++count;
        }
    return count;
}

int CString::Remove(char16_t ch)
{
    const size_t before = m_str.size();
    std::erase(m_str, ch);
    return static_cast<int>(before - m_str.size());
}

// An index outside the text is moved to the nearer end; the new length is returned.
int CString::Insert(int index, std::u16string_view text)
{
    index = std::clamp(index, 0, GetLength());
    m_str.insert(static_cast<size_t>(index), text);
    return GetLength();
}

// An index outside the text or a count below 1 deletes nothing, and a count past the end stops
// there. Returns the resulting length.
int CString::Delete(int index, int count)
{
    if (index >= 0 && index < GetLength() && count > 0)
        m_str.erase(static_cast<size_t>(index), static_cast<size_t>(std::min(count, GetLength() - index)));
    return GetLength();
}

CString& CString::MakeLower()
{
    m_str = std::move(FromQString(ToQString(view()).toLower()).str());
    return *this;
}

// The length may change, as Qt maps "ß" to "SS".
CString& CString::MakeUpper()
{
    m_str = std::move(FromQString(ToQString(view()).toUpper()).str());
    return *this;
}

CString& CString::Trim()
{
    return Trim(kWhiteSpace);
}
CString& CString::TrimLeft()
{
    return TrimLeft(kWhiteSpace);
}
CString& CString::TrimRight()
{
    return TrimRight(kWhiteSpace);
}
CString& CString::Trim(std::u16string_view chars)
{
    return TrimRight(chars).TrimLeft(chars);
}

CString& CString::TrimLeft(std::u16string_view chars)
{
    // npos means that the text consists of `chars` alone or is empty, and then everything goes.
    const size_t first = m_str.find_first_not_of(chars);
    m_str.erase(0, first == std::u16string::npos ? m_str.size() : first);
    return *this;
}

CString& CString::TrimRight(std::u16string_view chars)
{
    const size_t last = m_str.find_last_not_of(chars);
    m_str.erase(last == std::u16string::npos ? 0 : last + 1);
    return *this;
}

CString& CString::TrimRight(char16_t ch)
{
    return TrimRight(std::u16string_view(&ch, 1));
}

// Orders by code unit value, without regard to locale, and reduces the result to -1, 0 or 1.
int CString::Compare(std::u16string_view other) const
{
    const int r = std::u16string_view(m_str).compare(other);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int CString::CompareNoCase(std::u16string_view other) const
{
    const int r = QString::compare(ToQString(view()), ToQString(other), Qt::CaseInsensitive);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

std::string AnsiCodeSetName()
{
    const char* name = nl_langinfo(CODESET);
    const std::string set = name ? name : "";
    // The C locale reports plain ASCII; text files here are UTF-8 then.
    if (set.empty() || set == "ANSI_X3.4-1968" || set == "ASCII" || set == "US-ASCII")
        return "UTF-8";
    return set;
}

// Decodes bytes in the locale's character set, taking them as UTF-8 when that is the set or iconv
// has no converter for it.
CString AnsiToString(std::string_view bytes)
{
    const std::string set = AnsiCodeSetName();
    if (set == "UTF-8")
        return CString::FromUtf8(bytes);
    iconv_t cd = iconv_open("UTF-16LE", set.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return CString::FromUtf8(bytes);
    std::u16string out;
    // One unit per byte is usually enough; the loop enlarges the buffer when it is not.
    out.resize(bytes.size() + 4);
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    char* outPtr = reinterpret_cast<char*>(out.data());
    size_t outLeft = out.size() * sizeof(char16_t);
    while (inLeft > 0)
    {
        if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1))
            break;
        // Also taken when not even one unit fits, so that the replacement below has room.
        if (errno == E2BIG || outLeft < sizeof(char16_t))
        {
            // The bytes written are counted before the resize, which may move the buffer and leave
            // outPtr dangling.
            const size_t used = out.size() * sizeof(char16_t) - outLeft;
            out.resize(out.size() * 2);
            outPtr = reinterpret_cast<char*>(out.data()) + used;
            outLeft = out.size() * sizeof(char16_t) - used;
            continue;
        }
        // A byte the character set does not define: show the replacement character and go on.
        const char16_t replacement = u'\uFFFD';
        std::copy_n(reinterpret_cast<const char*>(&replacement), sizeof(char16_t), outPtr);
        outPtr += sizeof(char16_t);
        outLeft -= sizeof(char16_t);
        // Skipping a single byte guarantees progress and lets iconv pick up again at the next one.
        // A sequence cut off at the end is replaced byte by byte in the same way.
        ++in;
        --inLeft;
    }
    iconv_close(cd);
    // Drops the unused units: 10 ASCII bytes get 14 units, leave 8 bytes free, and end as 14 - 4 =
    // 10.
    out.resize(out.size() - outLeft / sizeof(char16_t));
    return CString(std::move(out));
}
