// Bytes as a calendar's archive record, read into a new object. A record that reads without
// an exception must write back into bytes that read into another new object with the same
// members. (The bytes themselves may differ: reading a map reverses the order of keys that share
// a bucket, so the maps are compared after putting both in one insertion order.)
#include "core/extension.h"
#include "platform/base/archive.h"
#include "platform/base/file.h"
#include "tests/support/record.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

namespace
{
// Re-inserts the map's entries in sorted order, so equal maps give equal bytes.
void SortMap(CMarvaneExtension& e)
{
    std::vector<std::pair<CString, CString>> entries;
    for (POSITION pos = e.m_mapBreakpoints.GetStartPosition(); pos;)
    {
        CString key;
        CString value;
        e.m_mapBreakpoints.GetNextAssoc(pos, key, value);
        entries.emplace_back(key, value);
    }
    std::sort(entries.begin(), entries.end());
    e.m_mapBreakpoints.RemoveAll();
    for (const auto& [key, value] : entries)
        e.m_mapBreakpoints.SetAt(key, value);
}

bool Load(CMarvaneExtension& e, std::vector<unsigned char> bytes)
{
    CMemFile file(std::move(bytes));
    CArchive ar(&file, CArchive::load);
    try
    {
        e.Serialize(ar);
    }
    catch (const CArchiveException&)
    {
        return false;
    }
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CMarvaneExtension object;
    if (!Load(object, std::vector<unsigned char>(data, data + size)))
        return 0;
    CMarvaneExtension again;
    if (!Load(again, Record(object)))
        std::abort();
    SortMap(object);
    SortMap(again);
    if (Record(again) != Record(object))
        std::abort();
    return 0;
}
