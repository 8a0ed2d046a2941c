/*
 * Keeps registry keys and typed values in one SQLite file behind handle-based functions. A handle
 * holds just a path and access bits; calls that need data get the shared connection from g_store
 * and find rows by lowercased path and name. Writes run in an immediate transaction that also
 * inserts the key's ancestors, while a query is a single SELECT. RegCreateKeyExW allocates the
 * handle that the query and set functions take, and RegCloseKey frees it.
 */
#include "platform/gui/registry.h"

#include <sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

// What an HKEY points to. It holds no database resource, so it stays usable when the store is
// reopened at another path.
struct CRegistryKey
{
    CString path; // as created, "Software\Host\Profile"; empty for the hive itself
    REGSAM access = KEY_ALL_ACCESS;
};

namespace
{
CRegistryKey g_currentUser;

struct CloseDatabase
{
    // sqlite3_close refuses while statements are still open, so no Statement may outlive the call
    // that prepared it.
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};

// One connection per process, reopened when the environment points the store elsewhere.
class CStore
{
public:
    // The store keeps ownership of the returned connection, which lasts until a later call finds a
    // different path. After a failure m_db is empty, so the next call tries again.
    sqlite3* Open()
    {
        const std::string path = RegistryStorePath();
        if (m_db && path == m_path)
            return m_db.get();
        m_db.reset();
        m_path = path;
        std::error_code ignored;
        // An error here needs no handling of its own: without the folder, opening the file below
        // fails.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK)
        {
            // SQLite usually hands out a connection even when opening fails, and it must still be
            // closed.
            sqlite3_close(db);
            return nullptr;
        }
        std::unique_ptr<sqlite3, CloseDatabase> owned(db);
        sqlite3_busy_timeout(db, 5000);
        // Readers and the one writer of the moment do not wait for each other in a write-ahead log,
        // so programs saving at the same time never see a value missing.
        sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
        // The key column of registry_values holds the folded path of registry_keys. The primary
        // key over (key, folded) is what the ON CONFLICT clause in RegSetValueExW depends on.
        const char* schema =
            "CREATE TABLE IF NOT EXISTS registry_keys (folded TEXT PRIMARY KEY, path TEXT NOT NULL);"
            "CREATE TABLE IF NOT EXISTS registry_values (key TEXT NOT NULL, folded TEXT NOT NULL,"
            " name TEXT NOT NULL, type INTEGER NOT NULL, data BLOB NOT NULL, PRIMARY KEY (key, folded));";
        if (sqlite3_exec(db, schema, nullptr, nullptr, nullptr) != SQLITE_OK)
            return nullptr;
        m_db = std::move(owned);
        return m_db.get();
    }

private:
    std::unique_ptr<sqlite3, CloseDatabase> m_db;
    std::string m_path;
};

CStore g_store;

struct FinalizeStatement
{
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

Statement Prepare(sqlite3* db, const char* sql)
{
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK)
        return nullptr;
    return Statement(s);
}

void BindText(sqlite3_stmt* s, int index, const std::string& text)
{
    // SQLITE_TRANSIENT makes SQLite copy the text; callers pass temporaries that are gone before
    // the statement runs.
    sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// Key paths and value names compare without regard to case.
std::string Folded(const CString& text)
{
    CString lower(text);
    lower.MakeLower();
    return lower.ToUtf8();
}

bool ValidHandle(HKEY key)
{
    return key != nullptr;
}

// "A\B\C" with no empty part; empty means the parent itself.
bool ValidSubKey(const CString& subKey)
{
    // Tested first, because the checks below index the first and last characters.
    if (subKey.IsEmpty())
        return true;
    return subKey[0] != u'\\' && subKey[subKey.GetLength() - 1] != u'\\' && subKey.Find(u"\\\\") < 0;
}

CString JoinPath(const CString& parent, const CString& subKey)
{
    if (parent.IsEmpty())
        return subKey;
    if (subKey.IsEmpty())
        return parent;
    return parent + u'\\' + subKey;
}

// Inserts the key and every key above it; true when the key itself was new.
bool InsertKeyChain(sqlite3* db, const CString& path, bool& created)
{
    Statement insert = Prepare(db, "INSERT OR IGNORE INTO registry_keys (folded, path) VALUES (?, ?)");
    if (!insert)
        return false;
    created = false;
    // Runs up to and including the length, so the whole path is the last prefix: "A\B" inserts "A"
    // at end 1 and "A\B" at end 3. An empty path inserts one row for the hive itself.
    for (int end = 0; end <= path.GetLength(); ++end)
    {
        if (end < path.GetLength() && path[end] != u'\\')
            continue;
        const CString prefix = path.Left(end);
        // A statement that has been stepped takes new bindings only after a reset.
        sqlite3_reset(insert.get());
        BindText(insert.get(), 1, Folded(prefix));
        BindText(insert.get(), 2, prefix.ToUtf8());
        if (sqlite3_step(insert.get()) != SQLITE_DONE)
            return false;
        // An ignored insert changes no row. Each round overwrites the flag, so the last one, for
        // the key itself, decides.
        created = sqlite3_changes(db) > 0;
    }
    return true;
}
} // namespace

const HKEY HKEY_CURRENT_USER = &g_currentUser;

std::string RegistryStorePath()
{
    std::filesystem::path folder;
    // A relative XDG_CONFIG_HOME is passed over in favour of HOME, and the temporary folder is the
    // last resort. The variables are read at each call, which lets CStore notice a change.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/')
        folder = config;
    else if (const char* home = std::getenv("HOME"); home && home[0])
        folder = std::filesystem::path(home) / ".config";
    else
        folder = std::filesystem::temp_directory_path();
    return (folder / "kalo-calendar" / "registry.sqlite3").string();
}

// Opens the key, creating it and its ancestors if needed; an empty subkey gives a new handle to
// the parent's own path. The access mask is just stored in the handle, and the query and set
// functions test it later.
LSTATUS RegCreateKeyExW(HKEY parent, const char16_t* subKey, DWORD /*reserved*/,
                        const char16_t* /*classText*/, DWORD /*options*/, REGSAM access,
                        const void* /*security*/, HKEY* result, DWORD* disposition)
{
    if (!ValidHandle(parent) || !result)
        return ERROR_INVALID_HANDLE;
    const CString relative(subKey);
    if (!ValidSubKey(relative))
        return ERROR_INVALID_PARAMETER;
    sqlite3* db = g_store.Open();
    if (!db)
        return ERROR_ACCESS_DENIED;
    const CString path = JoinPath(parent->path, relative);
    bool created = false;
    // Takes the write lock at once, waiting up to the busy timeout for another writer, so that the
    // chain of keys is inserted as a whole.
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    const bool ok = InsertKeyChain(db, path, created);
    sqlite3_exec(db, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
    if (!ok)
        return ERROR_ACCESS_DENIED;
    // Keep the path in the case it was first created with.
    Statement find = Prepare(db, "SELECT path FROM registry_keys WHERE folded = ?");
    // A key created as "Software\Host" and opened as "SOFTWARE\HOST" gets the first spelling; if
    // the lookup finds nothing, the caller's spelling stays.
    CString stored = path;
    if (find)
    {
        BindText(find.get(), 1, Folded(path));
        if (sqlite3_step(find.get()) == SQLITE_ROW)
            stored = CString::FromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(find.get(), 0)));
    }
    *result = new CRegistryKey{stored, access}; // released by RegCloseKey
    if (disposition)
        *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return ERROR_SUCCESS;
}

// Without a data buffer this reports the type and size, and without a size pointer just the type
// and that the value exists.
LSTATUS RegQueryValueExW(HKEY key, const char16_t* valueName, DWORD* /*reserved*/, DWORD* type, BYTE* data,
                         DWORD* dataSize)
{
    if (!ValidHandle(key))
        return ERROR_INVALID_HANDLE;
    if (data && !dataSize)
        return ERROR_INVALID_PARAMETER;
    if ((key->access & KEY_QUERY_VALUE) == 0)
        return ERROR_ACCESS_DENIED;
    sqlite3* db = g_store.Open();
    if (!db)
        return ERROR_FILE_NOT_FOUND;
    Statement select = Prepare(db, "SELECT type, data FROM registry_values WHERE key = ? AND folded = ?");
    if (!select)
        return ERROR_FILE_NOT_FOUND;
    BindText(select.get(), 1, Folded(key->path));
    BindText(select.get(), 2, Folded(CString(valueName)));
    if (sqlite3_step(select.get()) != SQLITE_ROW)
        return ERROR_FILE_NOT_FOUND;
    const auto storedType = static_cast<DWORD>(sqlite3_column_int64(select.get(), 0));
    const void* bytes = sqlite3_column_blob(select.get(), 1);
    const auto size = static_cast<DWORD>(sqlite3_column_bytes(select.get(), 1));
    if (type)
        *type = storedType;
    if (!dataSize)
        return ERROR_SUCCESS;
    // With 10 bytes stored and room for 4, the size becomes 10 and the buffer is left untouched,
    // so the caller can allocate and ask again.
    if (data && *dataSize < size)
    {
        *dataSize = size;
        return ERROR_MORE_DATA;
    }
    // SQLite gives a null pointer for an empty blob. The bytes belong to the statement and must be
    // copied before it is finalized on return.
    if (data && size > 0)
        std::memcpy(data, bytes, size);
    *dataSize = size;
    return ERROR_SUCCESS;
}

LSTATUS RegSetValueExW(HKEY key, const char16_t* valueName, DWORD /*reserved*/, DWORD type, const BYTE* data,
                       DWORD dataSize)
{
    // The hive itself takes no values, only keys below it do.
    if (!ValidHandle(key) || key == HKEY_CURRENT_USER)
        return ERROR_INVALID_HANDLE;
    if (!data && dataSize > 0)
        return ERROR_INVALID_PARAMETER;
    if ((key->access & KEY_SET_VALUE) == 0)
        return ERROR_ACCESS_DENIED;
    sqlite3* db = g_store.Open();
    if (!db)
        return ERROR_ACCESS_DENIED;
    const CString name(valueName);
    bool created = false;
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    // Inserts the key again in case the handle's key has no row in the current store, as after a
    // change of path.
    bool ok = InsertKeyChain(db, key->path, created);
    // On a conflict the type and data are replaced but not the name, which keeps its first
    // spelling.
    Statement upsert =
        Prepare(db, "INSERT INTO registry_values (key, folded, name, type, data) VALUES (?, ?, ?, ?, ?)"
                    " ON CONFLICT (key, folded) DO UPDATE SET type = excluded.type, data = excluded.data");
    if (ok && upsert)
    {
        BindText(upsert.get(), 1, Folded(key->path));
        BindText(upsert.get(), 2, Folded(name));
        BindText(upsert.get(), 3, name.ToUtf8());
        sqlite3_bind_int64(upsert.get(), 4, type);
        // A null pointer would bind SQL NULL, which the NOT NULL data column rejects, so an empty
        // value passes a non-null pointer with length 0.
        sqlite3_bind_blob(upsert.get(), 5, dataSize > 0 ? data : reinterpret_cast<const BYTE*>(""),
                          static_cast<int>(dataSize), SQLITE_TRANSIENT);
        ok = sqlite3_step(upsert.get()) == SQLITE_DONE;
    }
    else
        ok = false;
    sqlite3_exec(db, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
    return ok ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

LSTATUS RegCloseKey(HKEY key)
{
    if (!ValidHandle(key))
        return ERROR_INVALID_HANDLE;
    // HKEY_CURRENT_USER points to a static object, so closing it succeeds without freeing
    // anything. Any other handle is invalid after this.
    if (key != HKEY_CURRENT_USER)
        delete key;
    return ERROR_SUCCESS;
}
