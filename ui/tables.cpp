/*
 * Lists the tables of an Access database through the ODBC catalogue and picks the entry to
 * preselect. ListAccessTables opens the file, sets the type filter on a CTables, and walks its
 * rows, each of which fills the bound text members; TableToSelect then works on the collected
 * names alone.
 */
#include "ui/tables.h"

#include "platform/base/file.h"

CTables::CTables(CDatabase* database) : CRecordset(database) {}

BOOL CTables::Open(UINT openType, const char16_t*, DWORD options)
{
    return OpenStatement(openType, options,
                         [this] {
                             // The filters are read from the members, so they must be set before
                             // Open.
                             return ExecuteCatalogTables(m_strQualifierParam, m_strOwnerParam, m_strNameParam,
                                                         m_strTypeParam);
                         });
}

void CTables::DoFieldExchange(CFieldExchange* fx)
{
    // The calls follow the column order of the SQLTables result, which must be kept because
    // MFC-style field exchange binds by position.
    RFX_Text(fx, u"table_qualifier", m_strTableQualifier);
    RFX_Text(fx, u"table_owner", m_strTableOwner);
    RFX_Text(fx, u"table_name", m_strTableName);
    RFX_Text(fx, u"table_type", m_strTableType);
    RFX_Text(fx, u"remarks", m_strRemarks);
}

BOOL ListAccessTables(const CString& fileName, CStringArray& names)
{
    // FALSE comes only from here; a later TRUE can still mean that no names were added.
    if (fileName.IsEmpty() || !PathExists(fileName, false))
        return FALSE;
    // The connection string ends the name at a ";", and the driver here takes no braces around
    // it: it would open, or name in its message, another path.
    if (fileName.Find(u';') >= 0)
        throw CDBException(-1,
                           u"\"" + fileName +
                               u"\" could not be opened as an Access database: the ODBC driver cannot take a "
                               u"file name with \";\" in it.");
    CDatabase database;
    if (!database.OpenEx(CString(u"DRIVER={Microsoft Access Driver (*.mdb)};DBQ=") + fileName, 0))
        return TRUE;
    CTables tables(&database);
    tables.m_strTypeParam = u"'TABLE'";
    if (!tables.Open(CRecordset::forwardOnly, nullptr, CRecordset::readOnly))
        return TRUE;
    // The driver here ignores the type filter and lists system tables and saved queries too.
    for (; !tables.IsEOF(); tables.MoveNext())
        if (tables.m_strTableType == u"TABLE")
            names.Add(tables.m_strTableName);
    tables.Close();
    return TRUE;
}

int TableToSelect(const CStringArray& names, const CString& table)
{
    const auto count = static_cast<int>(names.GetSize());
    for (int i = 0; i < count; ++i)
        if (names[i].CompareNoCase(table.view()) == 0)
            return i;
    // Starts at the second entry and wraps: with three names the indexes are 1, 2, 0. An empty
    // table name matches at the first step. With no names the loop is skipped, so the remainder
    // never divides by zero.
    for (int step = 1; step <= count; ++step)
    {
        const CString& name = names[step % count];
        if (name.Left(table.GetLength()).CompareNoCase(table.view()) == 0)
            return step % count;
    }
    return count > 0 ? 0 : -1;
}
