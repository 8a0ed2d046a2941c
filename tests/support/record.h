// A calendar object's archive record as bytes, for the tests, benchmarks and fuzz targets.
#pragma once

#include "core/extension.h"
#include "platform/base/archive.h"
#include "platform/base/file.h"

#include <vector>

/// What the object's Serialize writes into a storing archive.
[[nodiscard]] inline std::vector<unsigned char> Record(CMarvaneExtension& e)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        e.Serialize(ar);
        ar.Close();
    }
    return file.Bytes();
}
