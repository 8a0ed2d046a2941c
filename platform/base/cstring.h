// CString: the class library's UTF-16 string, as a value type over std::u16string.
#pragma once

#include <compare>
#include <cstddef>
#include <string>
#include <string_view>

using WCHAR = char16_t;
using LPCWSTR = const char16_t*;

class CString
{
public:
    CString() = default;
    CString(const char16_t* text) : m_str(text ? text : u"") {} // NOLINT: implicit like the class library's
    CString(const char16_t* text, int length) : m_str(text, static_cast<size_t>(length > 0 ? length : 0)) {}
    CString(std::u16string_view text) : m_str(text) {}       // NOLINT
    CString(std::u16string text) : m_str(std::move(text)) {} // NOLINT
    CString(char16_t ch, int repeat) : m_str(static_cast<size_t>(repeat), ch) {}

    /// UTF-8 in, UTF-16 out; invalid sequences become U+FFFD.
    [[nodiscard]] static CString FromUtf8(std::string_view utf8);
    /// UTF-16 out as UTF-8; unpaired surrogates become U+FFFD.
    [[nodiscard]] std::string ToUtf8() const;

    [[nodiscard]] int GetLength() const { return static_cast<int>(m_str.size()); }
    [[nodiscard]] bool IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }
    [[nodiscard]] char16_t GetAt(int index) const { return m_str[static_cast<size_t>(index)]; }
    void SetAt(int index, char16_t ch) { m_str[static_cast<size_t>(index)] = ch; }
    char16_t operator[](int index) const { return GetAt(index); }
    [[nodiscard]] const char16_t* GetString() const { return m_str.c_str(); }
    operator const char16_t*() const { return m_str.c_str(); } // NOLINT: as the class library
    [[nodiscard]] const std::u16string& str() const { return m_str; }
    [[nodiscard]] std::u16string& str() { return m_str; }
    [[nodiscard]] std::u16string_view view() const { return m_str; }

    /// Room for `length` characters in all, in pages of the usual size: a text held in huge
    /// pages is faulted 2 MiB at a time, and on a virtual machine that hands memory free for a
    /// while back to its host (free page reporting) each such page is fetched anew from the host,
    /// five times slower than small pages taken on a first touch.
    void Preallocate(size_t length) { m_str.reserve(length); }
    void Preallocate(int length) { Preallocate(static_cast<size_t>(length > 0 ? length : 0)); }
    [[nodiscard]] int GetAllocLength() const { return static_cast<int>(m_str.capacity()); }

    [[nodiscard]] CString Left(int count) const;
    [[nodiscard]] CString Right(int count) const;
    [[nodiscard]] CString Mid(int first) const;
    [[nodiscard]] CString Mid(int first, int count) const;

    /// Index of the first occurrence at or after start, or -1.
    [[nodiscard]] int Find(char16_t ch, int start = 0) const;
    [[nodiscard]] int Find(std::u16string_view sub, int start = 0) const;
    [[nodiscard]] int ReverseFind(char16_t ch) const;

    /// Replaces every occurrence; returns how many were replaced.
    int Replace(std::u16string_view oldText, std::u16string_view newText);
    int Replace(char16_t oldCh, char16_t newCh);
    int Remove(char16_t ch);
    int Insert(int index, std::u16string_view text);
    int Delete(int index, int count = 1);

    /// Unicode-aware case mapping (not ASCII only).
    CString& MakeLower();
    CString& MakeUpper();

    /// Trims the C library's white space (space, \t \n \v \f \r) or the given characters.
    CString& Trim();
    CString& TrimLeft();
    CString& TrimRight();
    CString& Trim(std::u16string_view chars);
    CString& TrimLeft(std::u16string_view chars);
    CString& TrimRight(std::u16string_view chars);
    CString& TrimRight(char16_t ch);

    [[nodiscard]] int Compare(std::u16string_view other) const;
    /// Unicode-aware comparison without regard to case.
    [[nodiscard]] int CompareNoCase(std::u16string_view other) const;

    CString& operator+=(const CString& other)
    {
        m_str += other.m_str;
        return *this;
    }
    CString& operator+=(const char16_t* other)
    {
        if (other)
            m_str += other;
        return *this;
    }
    CString& operator+=(std::u16string_view other)
    {
        m_str += other;
        return *this;
    }
    CString& operator+=(char16_t ch)
    {
        m_str += ch;
        return *this;
    }
    void Append(std::u16string_view text) { m_str += text; }
    void AppendChar(char16_t ch) { m_str += ch; }

    friend CString operator+(const CString& a, const CString& b) { return CString(a.m_str + b.m_str); }
    friend CString operator+(const CString& a, const char16_t* b)
    {
        CString r(a);
        r += b;
        return r;
    }
    friend CString operator+(const char16_t* a, const CString& b)
    {
        CString r(a);
        r += b;
        return r;
    }
    friend CString operator+(const CString& a, char16_t b)
    {
        CString r(a);
        r += b;
        return r;
    }

    friend bool operator==(const CString& a, const CString& b) { return a.m_str == b.m_str; }
    friend bool operator==(const CString& a, const char16_t* b) { return a.m_str == (b ? b : u""); }
    friend std::strong_ordering operator<=>(const CString& a, const CString& b)
    {
        return a.m_str <=> b.m_str;
    }

private:
    std::u16string m_str;
};

/// Appends `text` to `out` as UTF-8, every occurrence of `from` (when not empty) written as the
/// UTF-8 bytes `to`; unpaired surrogates become U+FFFD.
void AppendUtf8(std::string& out, std::u16string_view text, std::u16string_view from = {},
                std::string_view to = {});

/// How far one call of ConvertToUtf8 went.
struct Utf8Converted
{
    size_t units = 0; // read from the text
    size_t bytes = 0; // written
};

/// Writes the UTF-8 of `text` at `out`, as AppendUtf8 appends it, as far as whole characters
/// (a surrogate pair, a replaced `from`) fit in `room` bytes; the text that is left goes in a
/// later call, so a text of any length goes through one buffer of a fixed size and is read
/// once. No character is split: an unpaired surrogate reads as it reads in the whole text.
/// Bytes past those written, within `room`, may be overwritten. A `room` of four bytes, and of
/// the size of `to`, always takes at least one character.
[[nodiscard]] Utf8Converted ConvertToUtf8(std::u16string_view text, char* out, size_t room,
                                          std::u16string_view from = {}, std::string_view to = {});

/// Whether `bytes` are well-formed UTF-8: no overlong forms, surrogates or values beyond U+10FFFF.
[[nodiscard]] bool IsValidUtf8(std::string_view bytes);

/// Appends UTF-8 to `out` as UTF-16, invalid sequences replaced as FromUtf8 replaces them. A
/// byte-order mark that starts `utf8` is dropped when `atStart`, kept otherwise: text decoded in
/// pieces that end after a line feed reads as it reads whole.
void AppendUtf16(std::u16string& out, std::string_view utf8, bool atStart = true);

/// Decodes text in the platform's 8-bit character set (the locale's, UTF-8 under the C locale)
/// piece by piece: pieces that end after a line feed read as the whole text reads. A byte the
/// set does not define reads as U+FFFD.
class CAnsiDecoder
{
public:
    CAnsiDecoder();
    ~CAnsiDecoder();
    CAnsiDecoder(const CAnsiDecoder&) = delete;
    CAnsiDecoder& operator=(const CAnsiDecoder&) = delete;

    void Append(std::u16string& out, std::string_view bytes);

private:
    void* m_converter = nullptr; // the iconv descriptor; none when the set is UTF-8
    bool m_atStart = true;
};

/// Text in the platform's 8-bit character set to UTF-16, as CAnsiDecoder reads it.
[[nodiscard]] CString AnsiToString(std::string_view bytes);
/// The name of that character set, as iconv knows it.
[[nodiscard]] std::string AnsiCodeSetName();
