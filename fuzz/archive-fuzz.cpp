// Bytes as a calendar's archive record, read into a new object. A record that reads without
// an exception must write back into bytes that read and write again to the same bytes.
#include "core/extension.h"
#include "platform/archive.h"
#include "platform/file.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{
std::vector<unsigned char> Store(CMarvaneExtension& e)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    e.Serialize(ar);
    ar.Close();
    return file.Bytes();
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
    const std::vector<unsigned char> written = Store(object);
    CMarvaneExtension again;
    if (!Load(again, written) || Store(again) != written)
        std::abort();
    return 0;
}
