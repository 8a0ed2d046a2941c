// Building the host's string arrays in the output tests.
#pragma once

#include "core/extension.h"

#include <initializer_list>

inline CStringArray Array(std::initializer_list<const char16_t*> items)
{
    CStringArray array;
    for (const char16_t* item : items)
        array.Add(item);
    return array;
}

/// Hands the publish-folder table over as the host does.
inline void HandOver(CMarvaneExtension& e, std::initializer_list<const char16_t*> folders)
{
    CStringArray table = Array(folders);
    e.SetPublishFolders(table);
}
