#include "output/event-import.h"

#include "core/event-line.h"

#include "platform/base/file.h"
#include "platform/base/message-box.h"
#include "platform/base/odbc.h"
#include "platform/base/scan.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace
{
bool IsTrimmedSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

/// Windows-1252 to UTF-16, appended.
void AppendWindows1252(std::u16string& text, std::string_view bytes)
{
    for (const char byte : bytes)
        text += Windows1252ToUnicode(static_cast<unsigned char>(byte));
}

enum class CsvEncoding
{
    utf16le,     // UTF-16LE after its byte-order mark
    utf16be,     // UTF-16BE after its byte-order mark
    utf8,        // UTF-8 after its byte-order mark
    windows1252, // no mark, not UTF-8 where the locale expects UTF-8
    locale,      // no mark: the locale's character set
};

bool IsUtf16(CsvEncoding encoding)
{
    return encoding == CsvEncoding::utf16le || encoding == CsvEncoding::utf16be;
}

/// The encoding a byte-order mark at the start of a file's bytes names, and where its text
/// starts after it; none when there is no mark.
std::optional<CsvEncoding> MarkedEncoding(std::string_view bytes, size_t& start)
{
    const auto byte = [&bytes](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    start = 0;
    if (bytes.size() >= 2 && ((byte(0) == 0xFF && byte(1) == 0xFE) || (byte(0) == 0xFE && byte(1) == 0xFF)))
    {
        start = 2;
        return byte(0) == 0xFF ? CsvEncoding::utf16le : CsvEncoding::utf16be;
    }
    if (bytes.size() >= 3 && byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF)
    {
        start = 3;
        return CsvEncoding::utf8;
    }
    return std::nullopt;
}

/// The encoding of a file without a mark. Spreadsheet programs elsewhere often write
/// Windows-1252: where the locale expects UTF-8, a file that is not UTF-8 is read as that
/// rather than with replacement characters.
CsvEncoding UnmarkedEncoding(bool validUtf8)
{
    return AnsiCodeSetName() == "UTF-8" && !validUtf8 ? CsvEncoding::windows1252 : CsvEncoding::locale;
}

/// Where the next line end `end` (an ASCII character) lies in the text of `bytes` from its
/// start `start`, searching from `from`: the offset of its byte in the 8-bit encodings, of its
/// unit in UTF-16; npos when there is none.
size_t FindLineEnd(std::string_view bytes, size_t start, size_t from, char end, CsvEncoding encoding)
{
    const bool utf16 = IsUtf16(encoding);
    // The byte that carries the character: the unit's first in UTF-16LE, its second in UTF-16BE.
    const size_t carrier = encoding == CsvEncoding::utf16be ? 1 : 0;
    for (size_t at = from + carrier; at < bytes.size(); ++at)
    {
        at = bytes.find(end, at);
        if (at == std::string_view::npos)
            break;
        if (!utf16)
            return at;
        const size_t unit = at - carrier;
        if ((unit - start) % 2 == 0 && unit + 1 < bytes.size() && bytes[unit + 1 - carrier] == '\0')
            return unit;
    }
    return std::string_view::npos;
}

/// The end of the piece of `bytes` that starts at `start`: just after the first line end at
/// least `size` bytes on, or the end.
size_t PieceEnd(std::string_view bytes, size_t start, size_t size, char end, CsvEncoding encoding)
{
    const size_t at = FindLineEnd(bytes, start, start + size, end, encoding);
    if (at == std::string_view::npos)
        return bytes.size();
    return at + (IsUtf16(encoding) ? 2 : 1);
}

/// The end of the last line of `bytes`, which start at an even offset of their file, ended by
/// one of `ends` (ASCII characters): just after its end, or 0 when no line ends in them.
size_t LastLineEnd(std::string_view bytes, std::string_view ends, CsvEncoding encoding)
{
    const size_t carrier = encoding == CsvEncoding::utf16be ? 1 : 0;
    for (size_t before = bytes.size(); before > 0;)
    {
        const size_t at = bytes.find_last_of(ends, before - 1);
        if (at == std::string_view::npos)
            break;
        if (!IsUtf16(encoding))
            return at + 1;
        const size_t unit = at - carrier;
        if (at >= carrier && unit % 2 == 0 && unit + 1 < bytes.size() && bytes[unit + 1 - carrier] == '\0')
            return unit + 2;
        before = at;
    }
    return 0;
}

/// Calls `visit` with each line of `text` that is not blank, and the number of its line,
/// counted on from `number`, which ends as the number of the line after the last line end.
void SplitCsvLines(std::u16string_view text, char16_t end, size_t& number,
                   const std::function<void(std::u16string_view, size_t)>& visit, std::u16string& scratch)
{
    size_t start = 0;
    while (start <= text.size())
    {
        const size_t found = FindUnit(text, end, start);
        const size_t stop = found == std::u16string_view::npos ? text.size() : found;
        // Trimming first and removing the carriage returns inside after gives what removing
        // them first and trimming gives, since a carriage return is white space itself.
        size_t first = start;
        size_t last = stop;
        while (first < last && IsTrimmedSpace(text[first]))
            ++first;
        while (last > first && IsTrimmedSpace(text[last - 1]))
            --last;
        if (first < last)
        {
            const std::u16string_view line = text.substr(first, last - first);
            if (FindUnit(line, u'\r') == std::u16string_view::npos)
                visit(line, number);
            else
            {
                scratch.assign(line);
                std::erase(scratch, u'\r');
                visit(scratch, number);
            }
        }
        if (found == std::u16string_view::npos)
            break;
        ++number;
        start = stop + 1;
    }
}
/// Decodes the text of a CSV file from pieces that each end after a line end, where every
/// decoding here reads as it reads the whole text, or with the file; calls `line` with each
/// line as ReadCsvLines adds them and its number.
class CsvLineDecoder
{
public:
    CsvLineDecoder(CsvEncoding encoding, char end,
                   const std::function<void(std::u16string_view, size_t)>& line)
        : m_encoding(encoding), m_end(end), m_line(line)
    {
    }

    /// The next bytes, in pieces of a size that keeps the text decoded at a time small.
    void Add(std::string_view bytes)
    {
        constexpr size_t kPiece = 1 << 16;
        for (size_t start = 0; start < bytes.size();)
        {
            const size_t stop = PieceEnd(bytes, start, kPiece, m_end, m_encoding);
            Decode(bytes.substr(start, stop - start));
            start = stop;
        }
    }

private:
    void Decode(std::string_view piece)
    {
        m_text.clear();
        switch (m_encoding)
        {
        case CsvEncoding::utf16le:
        case CsvEncoding::utf16be:
            m_text.resize(piece.size() / 2); // an odd last byte is no character
            std::memcpy(m_text.data(), piece.data(), m_text.size() * 2);
            if ((m_encoding == CsvEncoding::utf16be) == (std::endian::native == std::endian::little))
                for (char16_t& c : m_text)
                    c = static_cast<char16_t>((c >> 8) | (c << 8));
            break;
        case CsvEncoding::utf8:
            AppendUtf16(m_text, piece, m_atStart);
            break;
        case CsvEncoding::windows1252:
            AppendWindows1252(m_text, piece);
            break;
        case CsvEncoding::locale:
            m_ansi.Append(m_text, piece);
            break;
        }
        m_atStart = false;
        SplitCsvLines(m_text, static_cast<char16_t>(m_end), m_number, m_line, m_scratch);
    }

    CsvEncoding m_encoding;
    char m_end;
    const std::function<void(std::u16string_view, size_t)>& m_line;
    CAnsiDecoder m_ansi;
    bool m_atStart = true;
    size_t m_number = 1;
    std::u16string m_text;
    std::u16string m_scratch;
};

/// Reads `file` from its start into one buffer, reused: `lines` is called with what was read up
/// to the end of its last line ended by one of `ends` (as LastLineEnd finds it), the rest kept
/// for the next read, and with the rest at the end of the file. A line longer than the buffer
/// makes it larger. False when a read fails.
bool ForEachPart(CFile& file, std::string_view ends, CsvEncoding encoding,
                 const std::function<void(std::string_view)>& lines)
{
    size_t size = 1 << 16;
    auto buffer = std::make_unique_for_overwrite<char[]>(size);
    try
    {
        file.SeekToBegin();
        size_t held = 0;
        for (;;)
        {
            if (held == size)
            {
                auto larger = std::make_unique_for_overwrite<char[]>(size * 2);
                std::memcpy(larger.get(), buffer.get(), size);
                buffer = std::move(larger);
                size *= 2;
            }
            const unsigned got = file.Read(buffer.get() + held,
                                           static_cast<unsigned>(std::min<size_t>(size - held, 1U << 30)));
            held += got;
            const std::string_view bytes(buffer.get(), held);
            const size_t end = got == 0 ? held : LastLineEnd(bytes, ends, encoding);
            if (end > 0)
                lines(bytes.substr(0, end));
            if (got == 0)
                return true;
            std::memmove(buffer.get(), buffer.get() + end, held - end);
            held -= end;
        }
    }
    catch (const CFileException&)
    {
        return false;
    }
}
} // namespace

void ForEachCsvLine(std::string_view bytes, const std::function<void(std::u16string_view, size_t)>& line)
{
    size_t start = 0;
    const std::optional<CsvEncoding> marked = MarkedEncoding(bytes, start);
    const CsvEncoding encoding = marked ? *marked : UnmarkedEncoding(IsValidUtf8(bytes));
    // A file without a line feed whose lines end in carriage returns alone (as old Mac programs
    // write them) is split at those.
    const char end = FindLineEnd(bytes, start, start, '\n', encoding) == std::string_view::npos ? '\r' : '\n';
    CsvLineDecoder(encoding, end, line).Add(bytes.substr(start));
}

void AppendCsvLines(std::string_view bytes, CStringArray& lines)
{
    ForEachCsvLine(bytes, [&lines](std::u16string_view line, size_t) { lines.Add(CString(line)); });
}

namespace
{
/// Opens the CSV file at `path`, locked against other programs, and reads its byte-order mark:
/// the encoding it names and where the text starts after it. False when the file is missing,
/// unreadable or locked.
bool OpenCsvFile(const CString& path, CFile& file, std::optional<CsvEncoding>& marked, size_t& start)
{
    if (!file.Open(path, CFile::modeRead | CFile::shareExclusive))
        return false;
    try
    {
        char mark[3];
        marked = MarkedEncoding(std::string_view(mark, file.Read(mark, sizeof mark)), start);
        return true;
    }
    catch (const CFileException&)
    {
        return false;
    }
}
} // namespace

BOOL ForEachCsvFileLine(const CString& path,
                        const std::function<void(size_t bytes, size_t lineEnds)>& measured,
                        const std::function<void(std::u16string_view, size_t)>& line)
{
    CFile file;
    size_t start = 0;
    std::optional<CsvEncoding> marked;
    if (!OpenCsvFile(path, file, marked, start))
        return FALSE;
    // The first reading, in parts that end after a line end of either kind, which no character
    // spans: whether the text is UTF-8, whether it has a line feed, the size and the line ends.
    const CsvEncoding parts = marked.value_or(CsvEncoding::locale);
    bool validUtf8 = true;
    bool lineFeed = false;
    size_t size = 0;
    size_t lineFeeds = 0;
    size_t returns = 0;
    const auto measure = [&](std::string_view part)
    {
        if (!marked)
            validUtf8 = validUtf8 && IsValidUtf8(part);
        lineFeed = lineFeed || FindLineEnd(part, 0, 0, '\n', parts) != std::string_view::npos;
        size += part.size();
        lineFeeds += CountByte(part, '\n');
        returns += CountByte(part, '\r');
    };
    if (!ForEachPart(file, "\n\r", parts, measure))
        return FALSE;
    if (measured)
        measured(size, std::max(lineFeeds, returns));

    const CsvEncoding encoding = marked ? *marked : UnmarkedEncoding(validUtf8);
    // A file without a line feed whose lines end in carriage returns alone (as old Mac programs
    // write them) is split at those.
    const char end = lineFeed ? '\n' : '\r';
    CsvLineDecoder decoder(encoding, end, line);
    bool first = true;
    const auto decode = [&](std::string_view part)
    {
        if (std::exchange(first, false))
            part.remove_prefix(std::min(start, part.size()));
        decoder.Add(part);
    };
    return ForEachPart(file, std::string_view(&end, 1), encoding, decode) ? TRUE : FALSE;
}

bool CsvLinesMayHold(const CString& path, char16_t separator, size_t count)
{
    CFile file;
    size_t start = 0;
    std::optional<CsvEncoding> marked;
    if (!OpenCsvFile(path, file, marked, start))
        return false;
    // The bytes tell where every byte below 0x80 is the character it is in ASCII, and no other
    // byte gives one: in UTF-8 and Windows-1252, which an unmarked file is read as where the
    // locale expects UTF-8. A line of the text then lies within the bytes between two line feeds
    // (or is all the file, which has none), with no more separators than they hold.
    if (separator >= 0x80 || (marked ? IsUtf16(*marked) : AnsiCodeSetName() != "UTF-8"))
        return true;
    const char wanted = static_cast<char>(separator);
    bool holds = false;
    size_t held = 0; // the separators since the last line feed
    const auto look = [&](std::string_view part)
    {
        for (size_t at = 0; !holds && at < part.size();)
        {
            const size_t feed = std::min(part.find('\n', at), part.size());
            held += CountByte(part.substr(at, feed - at), wanted);
            holds = held >= count;
            if (feed < part.size())
                held = 0;
            at = feed + 1;
        }
    };
    // Parts that end after a line end of either kind, as the first reading of ForEachCsvFileLine
    // takes them, so that a file without line feeds is not held whole.
    return !ForEachPart(file, "\n\r", CsvEncoding::utf8, look) || holds;
}

BOOL ReadCsvLines(const CString& path, CStringArray& lines)
{
    return ForEachCsvFileLine(path, {},
                              [&lines](std::u16string_view line, size_t) { lines.Add(CString(line)); });
}

namespace
{
// Digits, "-", digits, "-", digits, with spaces and tabs around: the shape of a date, which no
// part of a rule has.
bool IsDateShaped(std::u16string_view text)
{
    const size_t first = text.find_first_not_of(u" \t");
    if (first == std::u16string_view::npos)
        return false;
    text = text.substr(first, text.find_last_not_of(u" \t") + 1 - first);
    int runs = 0;
    size_t digits = 0;
    for (const char16_t c : text)
    {
        if (c >= u'0' && c <= u'9')
            ++digits;
        else if (c != u'-' || digits == 0 || ++runs > 2)
            return false;
        else
            digits = 0;
    }
    return runs == 2 && digits > 0;
}

// A column of excluded dates: empty, or dates separated by commas.
bool IsDatesColumn(std::u16string_view column)
{
    if (column.find_first_not_of(u" \t") == std::u16string_view::npos)
        return true;
    for (size_t begin = 0;;)
    {
        const size_t comma = column.find(u',', begin);
        const std::u16string_view item =
            column.substr(begin, comma == std::u16string_view::npos ? comma : comma - begin);
        if (item.find_first_not_of(u" \t") != std::u16string_view::npos && !IsDateShaped(item))
            return false;
        if (comma == std::u16string_view::npos)
            return true;
        begin = comma + 1;
    }
}
} // namespace

void SplitCsvEventFields(std::u16string_view line, char16_t separator, EventFields& fields,
                         std::u16string& scratch)
{
    SplitFields(line, separator, std::span(fields).first(kEventPlainFieldCount));
    fields[kEventRule] = {};
    fields[kEventExcludedDates] = {};
    scratch.clear();
    // The rest of the line follows the seventh separator, just after the link; a line of fewer
    // separators has none (nor a link where it has fewer than six).
    const std::u16string_view link = fields[kEventLink];
    const size_t linkEnd =
        link.data() == nullptr ? line.size() : static_cast<size_t>(link.data() - line.data()) + link.size();
    if (linkEnd == line.size())
        return;
    const std::u16string_view rest = line.substr(linkEnd + 1);
    // The dates start at the earliest column but the first from which on every column is one of
    // dates; `dates` is where that column starts, past the end when there is none.
    size_t dates = rest.size() + 1;
    for (size_t end = rest.size();;)
    {
        const size_t at = end == 0 ? std::u16string_view::npos : rest.rfind(separator, end - 1);
        if (at == std::u16string_view::npos || !IsDatesColumn(rest.substr(at + 1, end - at - 1)))
            break;
        dates = at + 1;
        end = at;
    }
    fields[kEventRule] = rest.substr(0, dates - 1);
    for (size_t from = dates; from <= rest.size();)
    {
        const size_t at = std::min(rest.find(separator, from), rest.size());
        const std::u16string_view column = rest.substr(from, at - from);
        if (column.find_first_not_of(u" \t") != std::u16string_view::npos)
        {
            if (!scratch.empty())
                scratch += u',';
            scratch += column;
        }
        from = at + 1;
    }
    fields[kEventExcludedDates] = scratch;
}

bool CsvEventRepeats(std::u16string_view line, char16_t separator)
{
    if (CountUnit(line, separator) < kEventPlainFieldCount)
        return false;
    EventFields fields;
    std::u16string scratch;
    SplitCsvEventFields(line, separator, fields, scratch);
    return !fields[kEventRule].empty();
}

BOOL ReadAccessRows(const CString& path, const CString& table, CStringArray& lines, DatabaseErrors errors)
{
    // The driver takes an empty path for a database of its own choosing and reports on the
    // terminal; there is nothing to read.
    if (path.IsEmpty())
        return FALSE;
    try
    {
        CDatabase database;
        if (!database.OpenEx(CString(u"DRIVER={Microsoft Access Driver (*.mdb)};DBQ=") + path, 0))
            return FALSE;
        CRecordset records(&database);
        if (!records.Open(CRecordset::AFX_DB_USE_DEFAULT_TYPE,
                          (CString(u"SELECT * FROM ") + table).GetString(), CRecordset::none))
            return FALSE;
        const short columns = records.GetODBCFieldCount();
        CString value;
        while (!records.IsEOF())
        {
            CString line;
            int kept = 0; // the length up to the last value that is not empty
            for (short column = 1; column < columns; ++column)
            {
                records.GetFieldValue(column, value);
                if (column > 1)
                    line += kAccessSeparator;
                AppendJoinedField(line, value.view(), kAccessSeparator);
                if (!value.IsEmpty())
                    kept = line.GetLength();
            }
            lines.Add(line.Left(kept));
            records.MoveNext();
        }
        records.Close();
        database.Close();
        return TRUE;
    }
    catch (const CDBException& e)
    {
        if (errors == DatabaseErrors::Shown)
            AfxMessageBox(e.m_strError, MB_ICONEXCLAMATION);
        return FALSE;
    }
    catch (const std::exception&)
    {
        return FALSE;
    }
}

char16_t Windows1252ToUnicode(unsigned char byte)
{
    static constexpr char16_t kHigh[32] = {
        u'\u20AC', u'\u0081', u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
        u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', u'\u008D', u'\u017D', u'\u008F',
        u'\u0090', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
        u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', u'\u009D', u'\u017E', u'\u0178'};
    return byte >= 0x80 && byte < 0xA0 ? kHigh[byte - 0x80] : static_cast<char16_t>(byte);
}

bool IsScriptUrl(std::u16string_view url)
{
    static constexpr std::u16string_view kSchemes[] = {u"javascript", u"vbscript", u"data"};
    // No scheme that runs script is longer than the first; a longer one is no such scheme.
    char16_t scheme[kSchemes[0].size()];
    size_t length = 0;
    for (const char16_t c : url)
    {
        if (c <= 0x20)
            continue;
        if (c == u':')
            return std::find(std::begin(kSchemes), std::end(kSchemes), std::u16string_view(scheme, length)) !=
                   std::end(kSchemes);
        if (length == kSchemes[0].size())
            return false;
        scheme[length++] = (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 0x20) : c;
    }
    return false;
}
