#include "output/event-import.h"

#include "platform/file.h"
#include "platform/message-box.h"
#include "platform/odbc.h"

#include <algorithm>
#include <exception>
#include <string>

namespace
{
bool IsTrimmedSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

/// The whole file as bytes; false when it cannot be read.
bool ReadLockedFile(CFile& file, std::string& bytes)
{
    try
    {
        bytes.resize(static_cast<size_t>(file.GetLength()));
        size_t done = 0;
        while (done < bytes.size())
        {
            const unsigned want = static_cast<unsigned>(std::min<size_t>(bytes.size() - done, 1U << 30));
            const unsigned got = file.Read(bytes.data() + done, want);
            if (got == 0)
                break;
            done += got;
        }
        bytes.resize(done);
        return true;
    }
    catch (const CFileException&)
    {
        return false;
    }
}

/// Whether `bytes` are well-formed UTF-8: no overlong forms, surrogates or values beyond U+10FFFF.
bool IsValidUtf8(std::string_view bytes)
{
    size_t i = 0;
    while (i < bytes.size())
    {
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

/// Windows-1252 to UTF-16; the five bytes it leaves undefined stand for the C1 controls, as
/// Windows reads them.
std::u16string Windows1252ToText(std::string_view bytes)
{
    static constexpr char16_t kHigh[32] = {
        u'\u20AC', u'\u0081', u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
        u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', u'\u008D', u'\u017D', u'\u008F',
        u'\u0090', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
        u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', u'\u009D', u'\u017E', u'\u0178'};
    std::u16string text(bytes.size(), u'\0');
    for (size_t i = 0; i < bytes.size(); ++i)
    {
        const auto c = static_cast<unsigned char>(bytes[i]);
        text[i] = c >= 0x80 && c < 0xA0 ? kHigh[c - 0x80] : static_cast<char16_t>(c);
    }
    return text;
}

/// The file's text, its byte-order mark dropped.
std::u16string DecodeCsvText(const std::string& bytes)
{
    const auto byte = [&bytes](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (bytes.size() >= 2 && byte(0) == 0xFF && byte(1) == 0xFE)
    {
        std::u16string text(bytes.size() / 2 - 1, u'\0');
        for (size_t i = 0; i < text.size(); ++i)
            text[i] = static_cast<char16_t>(byte(2 * i + 2) | (byte(2 * i + 3) << 8));
        return text;
    }
    if (bytes.size() >= 3 && byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF)
        return CString::FromUtf8(std::string_view(bytes).substr(3)).str();
    // Spreadsheet programs elsewhere often write Windows-1252: where the locale expects UTF-8,
    // a file that is not UTF-8 is read as that rather than with replacement characters.
    if (AnsiCodeSetName() == "UTF-8" && !IsValidUtf8(bytes))
        return Windows1252ToText(bytes);
    return AnsiToString(bytes).str();
}

void SplitCsvLines(std::u16string_view text, CStringArray& lines)
{
    size_t start = 0;
    while (start <= text.size())
    {
        size_t end = text.find(u'\n', start);
        if (end == std::u16string_view::npos)
            end = text.size();
        // Trimming first and removing the carriage returns inside after gives what removing
        // them first and trimming gives, since a carriage return is white space itself.
        size_t first = start;
        size_t last = end;
        while (first < last && IsTrimmedSpace(text[first]))
            ++first;
        while (last > first && IsTrimmedSpace(text[last - 1]))
            --last;
        if (first < last)
        {
            std::u16string line(text.substr(first, last - first));
            line.erase(std::remove(line.begin(), line.end(), u'\r'), line.end());
            lines.Add(CString(std::move(line)));
        }
        start = end + 1;
    }
}
} // namespace

void AppendCsvLines(std::string bytes, CStringArray& lines)
{
    const std::u16string text = DecodeCsvText(bytes);
    bytes = std::string();
    SplitCsvLines(text, lines);
}

BOOL ReadCsvLines(const CString& path, CStringArray& lines)
{
    std::string bytes;
    {
        CFile file;
        if (!file.Open(path, CFile::modeRead | CFile::shareExclusive) || !ReadLockedFile(file, bytes))
            return FALSE;
    }
    AppendCsvLines(std::move(bytes), lines);
    return TRUE;
}

BOOL ReadAccessRows(const CString& path, const CString& table, CStringArray& lines)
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
            for (short column = 1; column < columns; ++column)
            {
                records.GetFieldValue(column, value);
                line += value;
                line += u';';
            }
            line.TrimRight(u';');
            lines.Add(line);
            records.MoveNext();
        }
        records.Close();
        database.Close();
        return TRUE;
    }
    catch (const CDBException& e)
    {
        AfxMessageBox(e.m_strError, MB_ICONEXCLAMATION);
        return FALSE;
    }
    catch (const std::exception&)
    {
        return FALSE;
    }
}

bool IsScriptUrl(const CString& url)
{
    static constexpr std::u16string_view kSchemes[] = {u"javascript", u"vbscript", u"data"};
    std::u16string scheme;
    for (const char16_t c : url.view())
    {
        if (c <= 0x20)
            continue;
        if (c == u':')
            return std::find(std::begin(kSchemes), std::end(kSchemes), scheme) != std::end(kSchemes);
        if (scheme.size() == kSchemes[0].size())
            return false;
        scheme += (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 0x20) : c;
    }
    return false;
}
