// The tables of an MS Access database, for the General page's "Table:" list: CTables runs
// the ODBC catalogue query, and the page fills the list and keeps its table name in step.
#pragma once

#include "platform/base/collections.h"
#include "platform/base/odbc.h"

/// The catalogue of a connection's tables (SQLTables), filtered by the four parameters (an
/// empty one does not filter); the five columns are bound as text.
class CTables : public CRecordset
{
public:
    explicit CTables(CDatabase* database);

    /// Runs the catalogue query and moves to the first row; `sql` is not used. FALSE when no
    /// statement could be had; throws CDBException when the driver reports an error.
    BOOL Open(UINT openType = AFX_DB_USE_DEFAULT_TYPE, const char16_t* sql = nullptr,
              DWORD options = none) override;
    CString GetDefaultSQL() override { return u"!"; }
    void DoFieldExchange(CFieldExchange* fx) override;

    CString m_strTableQualifier;
    CString m_strTableOwner;
    CString m_strTableName;
    CString m_strTableType;
    CString m_strRemarks;

    CString m_strQualifierParam;
    CString m_strOwnerParam;
    CString m_strNameParam;
    CString m_strTypeParam;
};

/// Appends the names of the plain tables of the database `fileName`, in the driver's order.
/// Nothing for an empty name or one that is not an existing file (FALSE). Throws CDBException
/// when the driver cannot open or read the database, or cannot be given the name (a ";" in
/// it); the names found until then stay added.
BOOL ListAccessTables(const CString& fileName, CStringArray& names);

/// The entry the "Table:" list selects for a stored table name: the one that equals it
/// without regard to case; else the first, searching from the second to the last and then
/// the first, that begins with `table` without regard to case; else the first; −1 for an
/// empty list. (By the beginning alone, a stored Events would give way to an EventsArchive
/// listed after it, and OK would store that table.)
[[nodiscard]] int TableToSelect(const CStringArray& names, const CString& table);
