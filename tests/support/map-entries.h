// Test helper: a string map's entries in its iteration order.
#pragma once

#include "platform/base/collections.h"

#include <utility>
#include <vector>

using Pairs = std::vector<std::pair<CString, CString>>;

inline Pairs Entries(const CMapStringToString& map)
{
    Pairs out;
    for (POSITION pos = map.GetStartPosition(); pos;)
    {
        CString key;
        CString value;
        map.GetNextAssoc(pos, key, value);
        out.emplace_back(key, value);
    }
    return out;
}
