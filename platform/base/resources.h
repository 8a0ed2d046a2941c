// Resources compiled into a module, found by type and name (without regard to case) or number,
// through the chain of registered resource modules.
#pragma once

#include "platform/base/cstring.h"

#include <cstddef>
#include <span>
#include <string>

/// One entry of a module's resource table. A resource is named either by text (name set)
/// or by number (name null, id set).
struct CResourceEntry
{
    const char16_t* type; // "JS", "CSS", "BITMAP", "DIALOG", "ICON", ...
    const char16_t* name; // null when the resource is named by number
    unsigned id;
    unsigned language; // 1033
    const unsigned char* data;
    std::size_t size;
};

/// A module's resources, as registered in the chain.
struct CResourceModule
{
    std::span<const CResourceEntry> entries;
    CResourceModule* pNext = nullptr;
};

/// Joins / leaves the class library's chain of resource modules (newest first).
void AfxAddResourceModule(CResourceModule* module);
void AfxRemoveResourceModule(CResourceModule* module);

/// Looks a resource up in one module.
[[nodiscard]] const CResourceEntry* FindResourceIn(const CResourceModule& module, std::u16string_view type,
                                                   std::u16string_view name);
[[nodiscard]] const CResourceEntry* FindResourceIn(const CResourceModule& module, std::u16string_view type,
                                                   unsigned id);
/// Looks a resource up through the whole chain, newest module first.
[[nodiscard]] const CResourceEntry* AfxFindResource(std::u16string_view type, std::u16string_view name);
[[nodiscard]] const CResourceEntry* AfxFindResource(std::u16string_view type, unsigned id);

/// The file name of the shared object (or program) that holds this code (dladdr).
[[nodiscard]] std::string ThisModuleFileName();
