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
