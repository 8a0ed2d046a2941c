#include "platform/base/cstring.h"

#include "platform/base/qt-text.h"

#include <QStringDecoder>
#include <iconv.h>
#include <langinfo.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

namespace
{
constexpr std::u16string_view kWhiteSpace = u" \t\n\v\f\r";
} // namespace

CString CString::FromUtf8(std::string_view utf8)
{
    std::u16string text;
    AppendUtf16(text, utf8);
    return CString(std::move(text));
}

std::string CString::ToUtf8() const
{
    std::string out;
    AppendUtf8(out, m_str);
    return out;
}

namespace
{
// Where a conversion is: the next unit of the text and the next byte of the buffer.
struct Cursor
{
    size_t unit = 0;
    char* byte = nullptr;
};

// Writes one character of `text` at `at` (a surrogate pair, or `from` replaced by `to`) when it
// fits before `end`, and returns where it ends; `at` itself when it does not fit. Written out
// here rather than through Qt's encoder, which turns an unpaired surrogate into '?', not U+FFFD.
Cursor ConvertCharacter(std::u16string_view text, Cursor at, std::u16string_view from, std::string_view to,
                        const char* end)
{
    const auto room = static_cast<size_t>(end - at.byte);
    if (!from.empty() && text.substr(at.unit, from.size()) == from)
    {
        if (to.size() > room)
            return at;
        return {at.unit + from.size(), std::copy(to.begin(), to.end(), at.byte)};
    }
    size_t next = at.unit + 1;
    unsigned c = text[at.unit];
    if (c >= 0xD800 && c <= 0xDFFF)
    {
        if (c <= 0xDBFF && next < text.size() && text[next] >= 0xDC00 && text[next] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[next++] - 0xDC00u);
        else
            c = 0xFFFD;
    }
    const size_t size = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    if (size > room)
        return at;
    char* out = at.byte;
    const auto put = [&out](unsigned byte) { *out++ = static_cast<char>(byte); };
    switch (size)
    {
    case 1:
        put(c);
        break;
    case 2:
        put(0xC0 | (c >> 6));
        put(0x80 | (c & 0x3F));
        break;
    case 3:
        put(0xE0 | (c >> 12));
        put(0x80 | ((c >> 6) & 0x3F));
        put(0x80 | (c & 0x3F));
        break;
    default:
        put(0xF0 | (c >> 18));
        put(0x80 | ((c >> 12) & 0x3F));
        put(0x80 | ((c >> 6) & 0x3F));
        put(0x80 | (c & 0x3F));
    }
    return {next, out};
}

#if defined(__SSE2__)
constexpr size_t kLanes = 8; // units in a vector
// Room a step of the vector loop may write into: sixteen ASCII bytes, or eight units of three
// bytes each (a pair that ends past them, one more) with the last four-byte store's spare bytes.
constexpr size_t kStepRoom = 32;

__m128i LoadUnits(const char16_t* at)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// Lanes set where a unit is above `bound` (the units are unsigned: nothing is left of them by
// the saturating subtraction otherwise).
__m128i Above(__m128i units, unsigned short bound)
{
    const __m128i left = _mm_subs_epu16(units, _mm_set1_epi16(static_cast<short>(bound)));
    return _mm_xor_si128(_mm_cmpeq_epi16(left, _mm_setzero_si128()), _mm_set1_epi8(-1));
}

// The UTF-8 of four code points below U+10000, none a surrogate, each in the low bytes of its
// 32-bit lane, first byte lowest.
__m128i Utf8Lanes(__m128i c)
{
    const __m128i six = _mm_set1_epi32(0x3F);
    const __m128i last = _mm_or_si128(_mm_and_si128(c, six), _mm_set1_epi32(0x80));
    const __m128i middle = _mm_or_si128(_mm_and_si128(_mm_srli_epi32(c, 6), six), _mm_set1_epi32(0x80));
    const __m128i two =
        _mm_or_si128(_mm_or_si128(_mm_srli_epi32(c, 6), _mm_set1_epi32(0xC0)), _mm_slli_epi32(last, 8));
    const __m128i three = _mm_or_si128(_mm_or_si128(_mm_srli_epi32(c, 12), _mm_set1_epi32(0xE0)),
                                       _mm_or_si128(_mm_slli_epi32(middle, 8), _mm_slli_epi32(last, 16)));
    const __m128i isTwo = _mm_cmpgt_epi32(c, _mm_set1_epi32(0x7F));
    const __m128i isThree = _mm_cmpgt_epi32(c, _mm_set1_epi32(0x7FF));
    const __m128i oneOrTwo = _mm_or_si128(_mm_and_si128(isTwo, two), _mm_andnot_si128(isTwo, c));
    return _mm_or_si128(_mm_and_si128(isThree, three), _mm_andnot_si128(isThree, oneOrTwo));
}

// Writes the UTF-8 of eight units, none a surrogate, at `out`: each lane's four bytes stored
// where its character starts, the next character's store covering what it does not use.
// Returns the end of what was written; at most three bytes past it are overwritten.
char* ConvertBasicUnits(__m128i units, char* out)
{
    alignas(16) std::uint32_t lanes[kLanes];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes),
                    Utf8Lanes(_mm_unpacklo_epi16(units, _mm_setzero_si128())));
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes + 4),
                    Utf8Lanes(_mm_unpackhi_epi16(units, _mm_setzero_si128())));
    const auto bits = [](__m128i lanesSet)
    { return static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(lanesSet, lanesSet))); };
    const unsigned twoOrMore = bits(Above(units, 0x7F));
    const unsigned three = bits(Above(units, 0x7FF));
    for (size_t k = 0; k < kLanes; ++k)
    {
        std::memcpy(out, &lanes[k], sizeof lanes[k]);
        out += 1 + ((twoOrMore >> k) & 1) + ((three >> k) & 1);
    }
    return out;
}
#endif
} // namespace

Utf8Converted ConvertToUtf8(std::u16string_view text, char* out, size_t room, std::u16string_view from,
                            std::string_view to)
{
    const char* const end = out + room;
    Cursor at{0, out};
    const auto converted = [&] { return Utf8Converted{at.unit, static_cast<size_t>(at.byte - out)}; };
#if defined(__SSE2__)
    // Sixteen or eight units at a time while they are neither surrogates nor the start of
    // `from`: plain ASCII packed into bytes, other characters encoded lane by lane.
    const bool marked = !from.empty();
    const __m128i mark = _mm_set1_epi16(static_cast<short>(marked ? from.front() : 0));
    // Lanes left set where a unit of `units` starts `from`, added to `stops`.
    const auto markStops = [&](__m128i stops, __m128i units)
    { return marked ? _mm_or_si128(stops, _mm_cmpeq_epi16(units, mark)) : stops; };
    for (;;)
    {
        // Plain ASCII, the most of most texts, sixteen units at a time: units and bytes go on
        // alike, so one count bounds both.
        const size_t blocks =
            std::min(text.size() - at.unit, static_cast<size_t>(end - at.byte)) / (2 * kLanes);
        for (size_t k = 0; k < blocks; ++k)
        {
            const __m128i low = LoadUnits(text.data() + at.unit);
            const __m128i high = LoadUnits(text.data() + at.unit + kLanes);
            const __m128i nonAscii =
                _mm_and_si128(_mm_or_si128(low, high), _mm_set1_epi16(static_cast<short>(0xFF80)));
            if (_mm_movemask_epi8(_mm_cmpeq_epi16(markStops(markStops(nonAscii, low), high),
                                                  _mm_setzero_si128())) != 0xFFFF)
                break;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(at.byte), _mm_packus_epi16(low, high));
            at = {at.unit + 2 * kLanes, at.byte + 2 * kLanes};
        }
        // Then eight units of other characters, or of ASCII too near an end for sixteen.
        if (at.unit + kLanes > text.size() || static_cast<size_t>(end - at.byte) < kStepRoom)
            break;
        const __m128i low = LoadUnits(text.data() + at.unit);
        const __m128i surrogates =
            _mm_cmpeq_epi16(_mm_and_si128(low, _mm_set1_epi16(static_cast<short>(0xF800))),
                            _mm_set1_epi16(static_cast<short>(0xD800)));
        if (_mm_movemask_epi8(markStops(surrogates, low)) == 0)
        {
            at = {at.unit + kLanes, ConvertBasicUnits(low, at.byte)};
            continue;
        }
        // A surrogate or a possible `from` among them: those eight a character at a time.
        for (const size_t stop = at.unit + kLanes; at.unit < stop;)
        {
            const Cursor next = ConvertCharacter(text, at, from, to, end);
            if (next.unit == at.unit)
                return converted();
            at = next;
        }
    }
#endif
    while (at.unit < text.size())
    {
        const Cursor next = ConvertCharacter(text, at, from, to, end);
        if (next.unit == at.unit)
            break;
        at = next;
    }
    return converted();
}

void AppendUtf8(std::string& out, std::u16string_view text, std::u16string_view from, std::string_view to)
{
    // Room for three bytes a unit, the most any unit takes, and for one replacement: converted
    // in one go unless replacements take more, when the rest goes in another.
    size_t size = out.size();
    while (!text.empty())
    {
        out.resize(size + 3 * text.size() + to.size());
        const Utf8Converted done = ConvertToUtf8(text, out.data() + size, out.size() - size, from, to);
        size += done.bytes;
        text.remove_prefix(done.units);
    }
    out.resize(size);
}

void AppendUtf16(std::u16string& out, std::string_view utf8, bool atStart)
{
    // Qt's decoder works on blocks of units at once; decoded straight into `out`.
    QStringDecoder decoder(QStringDecoder::Utf8, atStart ? QStringDecoder::Flag::Stateless
                                                         : QStringDecoder::Flag::Stateless |
                                                               QStringDecoder::Flag::ConvertInitialBom);
    const size_t start = out.size();
    out.resize(start + static_cast<size_t>(decoder.requiredSpace(static_cast<qsizetype>(utf8.size()))));
    QChar* const first = reinterpret_cast<QChar*>(out.data() + start);
    const QChar* const end =
        decoder.appendToBuffer(first, QByteArrayView(utf8.data(), static_cast<qsizetype>(utf8.size())));
    out.resize(start + static_cast<size_t>(end - first));
}

CString CString::Left(int count) const
{
    count = std::clamp(count, 0, GetLength());
    return CString(m_str.substr(0, static_cast<size_t>(count)));
}

CString CString::Right(int count) const
{
    count = std::clamp(count, 0, GetLength());
    return CString(m_str.substr(m_str.size() - static_cast<size_t>(count)));
}

CString CString::Mid(int first) const
{
    return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const
{
    first = std::clamp(first, 0, GetLength());
    count = std::clamp(count, 0, GetLength() - first);
    return CString(m_str.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

int CString::Find(char16_t ch, int start) const
{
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

int CString::Replace(std::u16string_view oldText, std::u16string_view newText)
{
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

int CString::Insert(int index, std::u16string_view text)
{
    index = std::clamp(index, 0, GetLength());
    m_str.insert(static_cast<size_t>(index), text);
    return GetLength();
}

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
    std::string set = name ? name : "";
    // The C locale reports plain ASCII; text files here are UTF-8 then.
    if (set.empty() || set == "ANSI_X3.4-1968" || set == "ASCII" || set == "US-ASCII")
        return "UTF-8";
    return set;
}

CAnsiDecoder::CAnsiDecoder()
{
    const std::string set = AnsiCodeSetName();
    if (set == "UTF-8")
        return;
    iconv_t cd = iconv_open("UTF-16LE", set.c_str());
    if (cd != reinterpret_cast<iconv_t>(-1))
        m_converter = cd;
}

CAnsiDecoder::~CAnsiDecoder()
{
    if (m_converter)
        iconv_close(static_cast<iconv_t>(m_converter));
}

void CAnsiDecoder::Append(std::u16string& text, std::string_view bytes)
{
    const bool atStart = std::exchange(m_atStart, false);
    if (!m_converter)
    {
        AppendUtf16(text, bytes, atStart);
        return;
    }
    const size_t start = text.size();
    std::u16string& out = text;
    out.resize(start + bytes.size() + 4);
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    char* outPtr = reinterpret_cast<char*>(out.data() + start);
    size_t outLeft = (out.size() - start) * sizeof(char16_t);
    while (inLeft > 0)
    {
        if (iconv(static_cast<iconv_t>(m_converter), &in, &inLeft, &outPtr, &outLeft) !=
            static_cast<size_t>(-1))
            break;
        if (errno == E2BIG || outLeft < sizeof(char16_t))
        {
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
        ++in;
        --inLeft;
    }
    out.resize(out.size() - outLeft / sizeof(char16_t));
}

CString AnsiToString(std::string_view bytes)
{
    std::u16string text;
    CAnsiDecoder().Append(text, bytes);
    return CString(std::move(text));
}

bool IsValidUtf8(std::string_view bytes)
{
    size_t i = 0;
    while (i < bytes.size())
    {
        // Many ASCII bytes at a time: most files are almost all ASCII.
#if defined(__SSE2__)
        if (i + 16 <= bytes.size() &&
            _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + i))) == 0)
        {
            i += 16;
            continue;
        }
#else
        std::uint64_t eight = 0;
        if (i + sizeof eight <= bytes.size() &&
            (std::memcpy(&eight, bytes.data() + i, sizeof eight), (eight & 0x8080808080808080u) == 0))
        {
            i += sizeof eight;
            continue;
        }
#endif
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80)
        {
            ++i;
            continue;
        }
        size_t length = 0;
        unsigned low = 0x80; // the range of the second byte, narrower after some leads
        unsigned high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF)
            length = 2;
        else if (lead >= 0xE0 && lead <= 0xEF)
        {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        }
        else if (lead >= 0xF0 && lead <= 0xF4)
        {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        }
        if (length == 0 || i + length > bytes.size())
            return false;
        for (size_t k = 1; k < length; ++k)
        {
            const auto c = static_cast<unsigned char>(bytes[i + k]);
            if (c < (k == 1 ? low : 0x80) || c > (k == 1 ? high : 0xBF))
                return false;
        }
        i += length;
    }
    return true;
}
