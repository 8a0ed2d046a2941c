#include "platform/base/odbc.h"

#include "platform/base/odbc-sql.h"

#include <algorithm>

#include <string>

namespace
{
// The driver manager and the Access driver hand text over in UTF-8, whatever the locale.
CString DriverText(const SQLCHAR* text, size_t length)
{
    return CString::FromUtf8(std::string_view(reinterpret_cast<const char*>(text), length));
}

/// Every diagnostic message of `handle`, one per line, trailing line breaks removed.
CString DiagnosticText(SQLSMALLINT handleType, SQLHANDLE handle)
{
    CString text;
    if (!handle)
        return text;
    for (SQLSMALLINT record = 1;; ++record)
    {
        SQLCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLCHAR message[SQL_MAX_MESSAGE_LENGTH] = {};
        SQLSMALLINT length = 0;
        const SQLRETURN rc =
            SQLGetDiagRec(handleType, handle, record, state, &native, message, sizeof message, &length);
        if (!SQL_SUCCEEDED(rc))
            break;
        const size_t got =
            std::min<size_t>(static_cast<size_t>(std::max<SQLSMALLINT>(length, 0)), sizeof message - 1);
        CString line = DriverText(message, got);
        line.TrimRight();
        if (line.IsEmpty())
            continue;
        if (!text.IsEmpty())
            text += u'\n';
        text += line;
    }
    return text;
}

/// The value of the DBQ attribute (the database file) of a connection string, or empty.
CString DatabaseFileOf(const CString& connect)
{
    CString upper = connect;
    upper.MakeUpper();
    int at = 0;
    while ((at = upper.Find(u"DBQ=", at)) >= 0)
    {
        if (at == 0 || connect[at - 1] == u';')
        {
            const int start = at + 4;
            const int end = connect.Find(u';', start);
            return end < 0 ? connect.Mid(start) : connect.Mid(start, end - start);
        }
        at += 4;
    }
    return CString();
}

CString ConnectFailureText(const CString& connect)
{
    const CString file = DatabaseFileOf(connect);
    if (file.IsEmpty())
        return u"The data source could not be opened.";
    return CString(u"\"") + file + u"\" could not be opened as an Access database.";
}
} // namespace

CDatabase::~CDatabase()
{
    CDatabase::Close();
}

BOOL CDatabase::OpenEx(const CString& connect, DWORD)
{
    Close();
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_henv)))
    {
        m_henv = nullptr;
        throw CDBException(SQL_ERROR, u"The ODBC driver manager could not be started.");
    }
    SQLSetEnvAttr(m_henv, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, m_henv, &m_hdbc)))
    {
        m_hdbc = nullptr;
        CString error = DiagnosticText(SQL_HANDLE_ENV, m_henv);
        Close();
        throw CDBException(SQL_ERROR, error.IsEmpty() ? ConnectFailureText(connect) : error);
    }
    std::string text = connect.ToUtf8();
    SQLCHAR out[1024];
    SQLSMALLINT outLength = 0;
    const SQLRETURN rc = SQLDriverConnect(m_hdbc, nullptr, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS,
                                          out, sizeof out, &outLength, SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(rc))
    {
        CString error = DiagnosticText(SQL_HANDLE_DBC, m_hdbc);
        SQLFreeHandle(SQL_HANDLE_DBC, m_hdbc);
        m_hdbc = nullptr;
        Close();
        throw CDBException(rc, error.IsEmpty() ? ConnectFailureText(connect) : error);
    }
    return TRUE;
}

void CDatabase::Close()
{
    if (m_hdbc)
    {
        SQLDisconnect(m_hdbc);
        SQLFreeHandle(SQL_HANDLE_DBC, m_hdbc);
        m_hdbc = nullptr;
    }
    if (m_henv)
    {
        SQLFreeHandle(SQL_HANDLE_ENV, m_henv);
        m_henv = nullptr;
    }
}

CRecordset::~CRecordset()
{
    CRecordset::Close();
}

BOOL CRecordset::AllocateStatement(UINT openType, DWORD options)
{
    Close();
    m_nOpenType = openType == AFX_DB_USE_DEFAULT_TYPE ? snapshot : openType;
    m_dwOptions = options;
    if (!m_pDatabase || !m_pDatabase->IsOpen())
        return FALSE;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, m_pDatabase->m_hdbc, &m_hstmt)))
    {
        m_hstmt = nullptr;
        return FALSE;
    }
    return TRUE;
}

BOOL CRecordset::Open(UINT openType, const char16_t* sql, DWORD options)
{
    std::string text = (sql && *sql ? CString(sql) : GetDefaultSQL()).ToUtf8();
    return OpenStatement(
        openType, options,
        [&] { return SQLExecDirect(m_hstmt, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS); });
}

BOOL CRecordset::OpenStatement(UINT openType, DWORD options, const std::function<RETCODE()>& execute)
{
    if (!AllocateStatement(openType, options))
        return FALSE;
    try
    {
        const RETCODE rc = execute();
        if (!SQL_SUCCEEDED(rc))
            ThrowDBException(rc);
        FetchFirstRow();
    }
    catch (...)
    {
        Close();
        throw;
    }
    return TRUE;
}

RETCODE CRecordset::ExecuteCatalogTables(const CString& qualifier, const CString& owner, const CString& name,
                                         const CString& type)
{
    std::string filters[] = {qualifier.ToUtf8(), owner.ToUtf8(), name.ToUtf8(), type.ToUtf8()};
    SQLCHAR* text[4] = {};
    for (int i = 0; i < 4; ++i)
        text[i] = filters[i].empty() ? nullptr : reinterpret_cast<SQLCHAR*>(filters[i].data());
    SQLRETURN rc = SQL_STILL_EXECUTING;
    while (rc == SQL_STILL_EXECUTING)
        rc = SQLTables(m_hstmt, text[0], SQL_NTS, text[1], SQL_NTS, text[2], SQL_NTS, text[3], SQL_NTS);
    return rc;
}

void CRecordset::FetchFirstRow()
{
    SQLSMALLINT columns = 0;
    const SQLRETURN rc = SQLNumResultCols(m_hstmt, &columns);
    if (!SQL_SUCCEEDED(rc))
        ThrowDBException(rc);
    m_row.assign(static_cast<size_t>(std::max<SQLSMALLINT>(columns, 0)), CString());
    m_bEOF = FALSE;
    FetchRow();
    m_bBOF = m_bEOF;
}

void CRecordset::MoveNext()
{
    if (!m_hstmt || m_bEOF)
        return;
    m_bBOF = FALSE;
    FetchRow();
}

void CRecordset::FetchRow()
{
    const SQLRETURN rc = SQLFetch(m_hstmt);
    if (rc == SQL_NO_DATA)
    {
        m_bEOF = TRUE;
        for (CString& value : m_row)
            value.Empty();
        return;
    }
    if (!SQL_SUCCEEDED(rc))
        ThrowDBException(rc);
    // The whole row is read at once, so columns can be asked for in any order and again.
    std::string bytes;
    SQLCHAR chunk[4096];
    for (size_t column = 0; column < m_row.size(); ++column)
    {
        bytes.clear();
        bool isNull = false;
        for (;;)
        {
            SQLLEN indicator = 0;
            const SQLRETURN got = SQLGetData(m_hstmt, static_cast<SQLUSMALLINT>(column + 1), SQL_C_CHAR,
                                             chunk, sizeof chunk, &indicator);
            if (got == SQL_NO_DATA)
                break;
            if (!SQL_SUCCEEDED(got))
                ThrowDBException(got);
            if (indicator == SQL_NULL_DATA)
            {
                isNull = true;
                break;
            }
            // A value longer than the chunk comes in pieces, each but the last filling it.
            const bool more = got == SQL_SUCCESS_WITH_INFO &&
                              (indicator == SQL_NO_TOTAL || indicator >= static_cast<SQLLEN>(sizeof chunk));
            const size_t length = more ? sizeof chunk - 1 : static_cast<size_t>(indicator);
            bytes.append(reinterpret_cast<const char*>(chunk), std::min(length, sizeof chunk - 1));
            if (!more)
                break;
        }
        m_row[column] =
            isNull ? CString() : DriverText(reinterpret_cast<const SQLCHAR*>(bytes.data()), bytes.size());
    }
    CFieldExchange fx(m_row);
    DoFieldExchange(&fx);
}

void CRecordset::GetFieldValue(short index, CString& value) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_row.size())
        value.Empty();
    else
        value = m_row[static_cast<size_t>(index)];
}

void CRecordset::DoFieldExchange(CFieldExchange*) {}

void CRecordset::ThrowDBException(RETCODE retCode, HSTMT hstmt)
{
    CString error = DiagnosticText(SQL_HANDLE_STMT, hstmt ? hstmt : m_hstmt);
    if (error.IsEmpty() && m_pDatabase)
        error = DiagnosticText(SQL_HANDLE_DBC, m_pDatabase->m_hdbc);
    if (error.IsEmpty())
        error = u"The data source reported an error without a message.";
    throw CDBException(retCode, error);
}

void CRecordset::Close()
{
    if (m_hstmt)
    {
        SQLFreeHandle(SQL_HANDLE_STMT, m_hstmt);
        m_hstmt = nullptr;
    }
    m_row.clear();
    m_bBOF = TRUE;
    m_bEOF = TRUE;
}

CString CFieldExchange::TakeNext()
{
    return m_nField < m_row.size() ? m_row[m_nField++] : CString();
}

void RFX_Text(CFieldExchange* fx, const char16_t*, CString& value)
{
    value = fx->TakeNext();
}
