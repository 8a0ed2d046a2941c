/*
 * Keeps the registered resource modules in a singly linked list threaded through their own pNext,
 * with the newest at g_chain. The chain-wide lookups walk it from there and ask each module's
 * table in turn, so a newer module's entry hides an older one's.
 */
#include "platform/base/resources.h"

#include <dlfcn.h>

namespace
{
CResourceModule* g_chain = nullptr;

bool SameName(std::u16string_view a, std::u16string_view b)
{
    return CString(a).CompareNoCase(b) == 0;
}
} // namespace

// The chain stores the pointer itself, so the module must outlive its registration and must not be
// in the chain already.
void AfxAddResourceModule(CResourceModule* module)
{
    module->pNext = g_chain;
    g_chain = module;
}

void AfxRemoveResourceModule(CResourceModule* module)
{
    // Walking the links rather than the modules lets the head be unlinked like an inner one; an
    // unregistered module changes nothing.
    for (CResourceModule** link = &g_chain; *link; link = &(*link)->pNext)
        if (*link == module)
        {
            *link = module->pNext;
            module->pNext = nullptr;
            return;
        }
}

const CResourceEntry* FindResourceIn(const CResourceModule& module, std::u16string_view type,
                                     std::u16string_view name)
{
    for (const CResourceEntry& entry : module.entries)
        if (entry.name && SameName(entry.type, type) && SameName(entry.name, name))
            return &entry;
    return nullptr;
}

// Passes over entries with a name, even when their id matches.
const CResourceEntry* FindResourceIn(const CResourceModule& module, std::u16string_view type, unsigned id)
{
    for (const CResourceEntry& entry : module.entries)
        if (!entry.name && entry.id == id && SameName(entry.type, type))
            return &entry;
    return nullptr;
}

const CResourceEntry* AfxFindResource(std::u16string_view type, std::u16string_view name)
{
    for (const CResourceModule* m = g_chain; m; m = m->pNext)
        if (const CResourceEntry* e = FindResourceIn(*m, type, name))
            return e;
    return nullptr;
}

const CResourceEntry* AfxFindResource(std::u16string_view type, unsigned id)
{
    for (const CResourceModule* m = g_chain; m; m = m->pNext)
        if (const CResourceEntry* e = FindResourceIn(*m, type, id))
            return e;
    return nullptr;
}

std::string ThisModuleFileName()
{
    // The function's own address makes dladdr report the module containing it.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&ThisModuleFileName), &info) == 0 || !info.dli_fname)
        return std::string();
    return info.dli_fname;
}
