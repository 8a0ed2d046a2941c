// CDatabase, CRecordset and CDBException: the class library's ODBC classes over unixODBC.
// Callers never see an ODBC header: the handles are opaque here.
#pragma once

#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"

#include <functional>
#include <vector>

using HENV = void*;
using HDBC = void*;
using HSTMT = void*;
using RETCODE = short;

/// A database error: the driver's return code and its own message text.
class CDBException
{
public:
    CDBException(RETCODE retCode, CString error) : m_nRetCode(retCode), m_strError(std::move(error)) {}

    RETCODE m_nRetCode;
    /// The driver's diagnostic messages, one per line; never empty.
    CString m_strError;
};

/// One connection to a data source.
class CDatabase
{
public:
    CDatabase() = default;
    virtual ~CDatabase();
    CDatabase(const CDatabase&) = delete;
    CDatabase& operator=(const CDatabase&) = delete;

    /// Connects with an ODBC connection string, never prompting. TRUE when connected;
    /// throws CDBException when the driver refuses. Where the driver gives no text, the
    /// message names the connection's database file (DBQ) and says it could not be opened.
    BOOL OpenEx(const CString& connect, DWORD options = 0);
    virtual void Close();
    [[nodiscard]] BOOL IsOpen() const { return m_hdbc != nullptr; }

    HDBC m_hdbc = nullptr;

private:
    HENV m_henv = nullptr;
};

class CFieldExchange;

/// A result set read forward, one row at a time; every column value is read as text.
class CRecordset
{
public:
    enum OpenType : UINT
    {
        dynaset,
        snapshot,
        dynamic,
        forwardOnly,
    };
    enum OpenOptions : DWORD
    {
        none = 0,
        readOnly = 0x0004,
    };
    static constexpr UINT AFX_DB_USE_DEFAULT_TYPE = 0xFFFFFFFF;

    explicit CRecordset(CDatabase* database = nullptr) : m_pDatabase(database) {}
    virtual ~CRecordset();
    CRecordset(const CRecordset&) = delete;
    CRecordset& operator=(const CRecordset&) = delete;

    /// Runs `sql` (or GetDefaultSQL()) on the open connection and moves to the first row.
    /// Throws CDBException when the driver reports an error; FALSE when no statement could
    /// be had (no open connection).
    virtual BOOL Open(UINT openType = AFX_DB_USE_DEFAULT_TYPE, const char16_t* sql = nullptr,
                      DWORD options = none);
    virtual void Close();

    [[nodiscard]] BOOL IsOpen() const { return m_hstmt != nullptr; }
    [[nodiscard]] BOOL IsBOF() const { return m_bBOF; }
    [[nodiscard]] BOOL IsEOF() const { return m_bEOF; }
    /// Moves to the next row; at the end IsEOF() becomes TRUE.
    void MoveNext();

    [[nodiscard]] short GetODBCFieldCount() const { return static_cast<short>(m_row.size()); }
    /// The text of column `index` (from 0) of the current row; empty for NULL.
    void GetFieldValue(short index, CString& value) const;

    virtual CString GetDefaultConnect() { return u"ODBC;"; }
    virtual CString GetDefaultSQL() { return CString(); }
    /// Binds members to the columns in order (RFX_Text); refreshed on every row.
    virtual void DoFieldExchange(CFieldExchange* fx);
    /// Throws CDBException with the diagnostics of `hstmt` (the recordset's statement when null).
    [[noreturn]] virtual void ThrowDBException(RETCODE retCode, HSTMT hstmt = nullptr);

protected:
    /// Records the open type and options, allocates the statement and runs `execute` on it,
    /// then learns the columns and fetches the first row (BOF = EOF). FALSE without a
    /// connection; a failure of `execute` or the fetch closes the recordset and throws
    /// CDBException.
    BOOL OpenStatement(UINT openType, DWORD options, const std::function<RETCODE()>& execute);
    /// Runs the catalogue function SQLTables (narrow form) on the statement with the four
    /// filters, an empty one as none, and repeats it while the driver is still executing.
    /// The driver takes the filters' text in UTF-8, as every text of this layer.
    [[nodiscard]] RETCODE ExecuteCatalogTables(const CString& qualifier, const CString& owner,
                                               const CString& name, const CString& type);

    CDatabase* m_pDatabase;
    HSTMT m_hstmt = nullptr;
    UINT m_nOpenType = snapshot;
    DWORD m_dwOptions = none;
    BOOL m_bBOF = TRUE;
    BOOL m_bEOF = TRUE;

private:
    BOOL AllocateStatement(UINT openType, DWORD options);
    void FetchFirstRow();
    void FetchRow();

    std::vector<CString> m_row;
};

/// What DoFieldExchange is handed: the current row, taken column after column.
class CFieldExchange
{
public:
    explicit CFieldExchange(const std::vector<CString>& row) : m_row(row) {}
    /// The next column's text, or empty past the last column.
    [[nodiscard]] CString TakeNext();

private:
    const std::vector<CString>& m_row;
    size_t m_nField = 0;
};

/// Binds `value` to the next column of the row (the name documents the column).
void RFX_Text(CFieldExchange* fx, const char16_t* columnName, CString& value);
